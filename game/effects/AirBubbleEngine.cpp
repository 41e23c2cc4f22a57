#include "game/effects/AirBubbleEngine.h"

#include <algorithm>

AirBubbleEngine::AirBubbleEngine(int bubbleCount)
    : m_bubbles(static_cast<std::size_t>(std::max(bubbleCount, 0)))
{
}

AirBubbleParticle* AirBubbleEngine::spawn()
{
    for (AirBubbleParticle& bubble : m_bubbles) {
        if (!bubble.active) {
            bubble = AirBubbleParticle();
            return &bubble;
        }
    }
    return nullptr;
}

void AirBubbleEngine::add(AirBubbleParticle* bubble)
{
    if (bubble)
        bubble->active = true;
}

int AirBubbleEngine::getActiveCount() const
{
    return static_cast<int>(std::count_if(m_bubbles.begin(), m_bubbles.end(),
                                          [](const AirBubbleParticle& bubble) { return bubble.active; }));
}
