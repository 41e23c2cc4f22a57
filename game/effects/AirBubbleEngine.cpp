#include "game/effects/AirBubbleEngine.h"

#include "game/effects/WaterAreas.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStep = 0.01;
constexpr double kPopInSeconds = 0.07;
constexpr double kBurstStageSeconds = 0.1;
// Far enough below any surface that a bubble without water never bursts.
constexpr double kNoSurface = 1.0e30;

} // namespace

void AirBubbleParticle::update(double levelScale, const WaterAreas* water)
{
    age += kStep;
    if (age > lifetime) {
        dead = true;
        return;
    }
    if (age < kPopInSeconds)
        growScale = std::clamp(age / kPopInSeconds, 0.05, 1.0);
    opacity = static_cast<float>(std::clamp((lifetime - age) / (0.5 * lifetime), 0.0, 1.0));
    const double scaled = levelScale > 0.0 ? (1.0 / 0.6) / levelScale : 300.0;
    const double rise = std::clamp(scaled, 50.0, 300.0) * std::sqrt(0.125 * diameter);
    velocity -= velocity * (10.0 * kStep);
    const double wobbleY = randomRange(-rise, rise);
    const double wobbleX = randomRange(-rise, rise);
    acceleration += Vector2(wobbleX, wobbleY) * kStep;
    acceleration -= acceleration * (0.3 * kStep);
    position += (velocity + acceleration + Vector2(0.0, -rise)) * kStep;
    diameter += 0.05 * diameter * kStep;

    const double depth = water ? water->depthBelowWave(position.x, position.y) : kNoSurface;
    if (depth < 0.2 * diameter) {
        position.y += 0.2 * diameter - depth;
        if (stage == kRising) {
            image = AirBubbleEngine::kBurstImage1;
            stage = kBurstFirst;
            stageTimer = 0.0;
        }
    }
    if (stage == kBurstFirst) {
        stageTimer += kStep;
        if (stageTimer > kBurstStageSeconds) {
            image = AirBubbleEngine::kBurstImage2;
            stage = kBurstSecond;
            stageTimer = 0.0;
        }
    } else if (stage == kBurstSecond) {
        stageTimer += kStep;
        if (stageTimer > kBurstStageSeconds)
            dead = true;
    }
    if (opacity < 0.01f)
        dead = true;
}

AirBubbleEngine::AirBubbleEngine(int bubbleCount)
    : m_bubbles(static_cast<std::size_t>(std::max(bubbleCount, 0)))
{
    m_free.reserve(m_bubbles.size());
    m_active.reserve(m_bubbles.size());
    for (int index = static_cast<int>(m_bubbles.size()) - 1; index >= 0; --index)
        m_free.push_back(index);
}

AirBubbleParticle* AirBubbleEngine::spawn()
{
    if (m_free.empty())
        return nullptr;
    AirBubbleParticle& bubble = m_bubbles[static_cast<std::size_t>(m_free.back())];
    bubble = AirBubbleParticle();
    return &bubble;
}

void AirBubbleEngine::add(AirBubbleParticle* bubble)
{
    if (!bubble || m_bubbles.empty() || bubble < &m_bubbles.front() || bubble > &m_bubbles.back())
        return;
    const int index = static_cast<int>(bubble - m_bubbles.data());
    // A spawned bubble is the last free one, unless the caller spawned several before adding.
    auto free = m_free.end();
    if (!m_free.empty() && m_free.back() == index)
        free = m_free.end() - 1;
    else
        free = std::find(m_free.begin(), m_free.end(), index);
    if (free == m_free.end())
        return;
    m_free.erase(free);
    bubble->active = true;
    bubble->dead = false;
    m_active.push_back(index);
}

void AirBubbleEngine::update(double levelScale)
{
    std::size_t kept = 0;
    for (const int index : m_active) {
        AirBubbleParticle& bubble = m_bubbles[static_cast<std::size_t>(index)];
        bubble.update(levelScale, m_owner);
        if (bubble.dead) {
            bubble.active = false;
            m_free.push_back(index);
        } else {
            m_active[kept++] = index;
        }
    }
    m_active.resize(kept);
}

void AirBubbleEngine::clear()
{
    for (const int index : m_active)
        m_bubbles[static_cast<std::size_t>(index)].active = false;
    m_free.insert(m_free.end(), m_active.begin(), m_active.end());
    m_active.clear();
}

const AirBubbleParticle* AirBubbleEngine::getActive(int index) const
{
    if (index < 0 || index >= getActiveCount())
        return nullptr;
    return &m_bubbles[static_cast<std::size_t>(m_active[static_cast<std::size_t>(index)])];
}
