/*
 * Runs a fixed pool of air bubbles that rise, wobble, grow and burst at the water surface. An
 * index sits in either the free or the active list: spawn only looks at the last free one, the
 * caller fills it in, and add moves it across. update then steps the live bubbles against the
 * owner's water and hands dead ones back, while draw picks the picture from the image number that
 * the burst stages set.
 */
#include "game/effects/AirBubbleEngine.h"

#include "game/effects/WaterArea.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kStep = 0.01;
constexpr double kPopInSeconds = 0.07;
constexpr double kBurstStageSeconds = 0.1;
// Far enough below any surface that a bubble without water never bursts.
constexpr double kNoSurface = 1.0e30;

} // namespace

void AirBubbleParticle::update(double levelScale, const WaterArea* area)
{
    age += kStep;
    // The default lifetime of 0 ends a bubble on its first step, so the spawner must set one
    // before adding it.
    if (age > lifetime) {
        dead = true;
        return;
    }
    if (age < kPopInSeconds)
        growScale = std::clamp(age / kPopInSeconds, 0.05, 1.0);
    // Full opacity for the first half of the life, then a straight fade: with a lifetime of 4, age
    // 3 gives (4 - 3) / 2 = 0.5.
    opacity = static_cast<float>(std::clamp((lifetime - age) / (0.5 * lifetime), 0.0, 1.0));
    // Smaller level scales give faster bubbles: 0.01 gives about 167, while 1 gives 1.67, which is
    // raised to 50 below. A scale of zero or less takes the top speed instead of dividing by it.
    const double scaled = levelScale > 0.0 ? (1.0 / 0.6) / levelScale : 300.0;
    const double rise = std::clamp(scaled, 50.0, 300.0) * std::sqrt(0.125 * diameter);
    // The starting push loses a tenth per step, but the wander loses only 0.3 percent, so it
    // outlasts the push. Both are added to the position as speeds, and the rise is negative
    // because y grows downwards.
    velocity -= velocity * (10.0 * kStep);
    const double wobbleY = randomRange(-rise, rise);
    const double wobbleX = randomRange(-rise, rise);
    acceleration += Vector2(wobbleX, wobbleY) * kStep;
    acceleration -= acceleration * (0.3 * kStep);
    position += (velocity + acceleration + Vector2(0.0, -rise)) * kStep;
    diameter += 0.05 * diameter * kStep;

    const double depth = area ? area->surfaceDepthAt(position) : kNoSurface;
    // Holds the bubble a fifth of its diameter under the surface: at diameter 10 and depth 1.5 it
    // moves down 0.5, to depth 2. This goes on during the burst, so the pictures follow the waves,
    // and the stage test keeps the burst from restarting.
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
    // Pushed from the highest index down, so that the first spawn takes bubble 0 from the back.
    for (int index = static_cast<int>(m_bubbles.size()) - 1; index >= 0; --index)
        m_free.push_back(index);
}

AirBubbleParticle* AirBubbleEngine::spawn()
{
    if (m_free.empty())
        return nullptr;
    // The index stays on the free list until add takes it, so a second spawn before add returns
    // the same bubble, reset again.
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
    // A bubble that is already live is not on the free list, so adding it twice changes nothing.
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
            // Survivors move forward in place and keep their order: 4, 7, 2 with 7 dead becomes 4,
            // 2. The write position never passes the read position.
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

void AirBubbleEngine::draw(const Matrix2x3& viewTransform, double alpha) const
{
    // Built once: a lookup by a fresh string would allocate on every draw.
    static const std::string kImageNames[] = {"particleairbubble", "particleairbubbleburst1",
                                              "particleairbubbleburst2"};
    const ImageMapCellRef* cells[3] = {};
    for (int i = 0; i < 3; ++i)
        cells[i] = ImageMaps::getInstance()->findCell(kImageNames[i]);
    const double viewScale = viewTransform.getScale();
    for (const int index : m_active) {
        const AirBubbleParticle& bubble = m_bubbles[static_cast<std::size_t>(index)];
        const ImageMapCellRef* cell = bubble.image >= 0 && bubble.image < 3 ? cells[bubble.image] : nullptr;
        ImageMap* map = ImageMapCellRef::selectCell(cell);
        const int width = ImageMapCellRef::cellWidth(cell);
        if (!map || width <= 0)
            continue;
        const Vector2 at = viewTransform.transform(bubble.position);
        // The zoom turns cell pixels into the wanted width: diameter 12 in a cell 24 wide gives
        // 0.5 before the view scale.
        const double zoom = viewScale * bubble.diameter * bubble.growScale / width;
        map->setColour(bubble.colour[0], bubble.colour[1], bubble.colour[2], bubble.colour[3]);
        map->drawCellCentred(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(bubble.spin),
                             static_cast<float>(zoom), static_cast<float>(alpha * bubble.opacity), false, false);
        // The sheet is shared with every other particle picture: leave it untinted.
        map->resetColour();
    }
}

const AirBubbleParticle* AirBubbleEngine::getActive(int index) const
{
    if (index < 0 || index >= getActiveCount())
        return nullptr;
    return &m_bubbles[static_cast<std::size_t>(m_active[static_cast<std::size_t>(index)])];
}
