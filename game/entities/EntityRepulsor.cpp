/*
 * Pushes an entity away from close neighbours of its own type. The neighbour list is renewed only
 * when a random timer runs out, but the push is worked out in each update, so it uses current
 * positions with a list up to about 1.2 s old. Only the given entity is pushed, not the neighbour.
 */
#include "game/entities/EntityRepulsor.h"

#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <algorithm>

namespace {

constexpr double kScanMaxArea = 10000000.0;

} // namespace

EntityRepulsor::EntityRepulsor()
    : m_scanTimer(randomRange(kScanMin, kScanMax))
{
}

// The neighbour list starts empty, so a copy pushes nothing until its timer runs out.
EntityRepulsor::EntityRepulsor(const EntityRepulsor& other)
    : m_scanTimer(other.m_scanTimer)
{
}

double EntityRepulsor::outerRadius(const ElementEntity& entity) const
{
    return entity.getRadius() * kOuterFactor;
}

double EntityRepulsor::innerRadius(const ElementEntity& entity) const
{
    return outerRadius(entity) * kInnerFactor;
}

void EntityRepulsor::scan(const ElementEntity& entity)
{
    const double reach = outerRadius(entity);
    // The entity's own level is the running one while it plays.
    const Level* level = entity.getLevel();
    const ElementEngine* engine = level ? level->getElementEngine() : nullptr;
    // Cleared before the engine check, so an entity outside a level keeps no old neighbours.
    m_neighbours.clear();
    if (!engine)
        return;
    std::vector<std::shared_ptr<ElementEntity>> found;
    engine->collectInRangeShared(entity.getPosition(), reach, kScanMaxArea, found);
    const Vector2 position = entity.getPosition();
    for (const std::shared_ptr<ElementEntity>& other : found) {
        if (other.get() == &entity || other->getTypeId() != entity.getTypeId())
            continue;
        if ((other->getPosition() - position).lengthSquared() < reach * reach)
            m_neighbours.push_back(other);
    }
}

void EntityRepulsor::repel(ElementEntity& entity)
{
    const double outer = outerRadius(entity);
    const double inner = innerRadius(entity);
    const double band = outer - inner;
    // A creature without size has no band to push across.
    if (band <= 0.0)
        return;
    const Vector2 position = entity.getPosition();
    for (const std::weak_ptr<ElementEntity>& weak : m_neighbours) {
        const std::shared_ptr<ElementEntity> other = weak.lock();
        if (!other)
            continue;
        Vector2 away = position - other->getPosition();
        const double distance = away.length();
        // Falls from 1 at the inner radius to 0 at the outer. An entity of radius 40 has radii
        // 37.5 and 50, so a distance of 45 gives 1 - 7.5 / 12.5 = 0.4 and an impulse of 120.
        const double strength = 1.0 - std::clamp((distance - inner) / band, 0.0, 1.0);
        // Two entities at the same spot have no direction to push in, so they are skipped.
        if (strength <= 0.0 || away.lengthSquared() <= 0.0)
            continue;
        away.normalize();
        entity.applyImpulse(away, strength * kPushStrength);
    }
}

void EntityRepulsor::update(ElementEntity& entity)
{
    m_scanTimer -= Timer::getFrameStep();
    if (m_scanTimer < 0.0) {
        scan(entity);
        m_scanTimer = randomRange(kScanMin, kScanMax);
    }
    repel(entity);
}
