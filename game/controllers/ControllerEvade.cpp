/*
 * Steers an entity away from the threat its last think found: think stores the nearest affected
 * entity or null, the priority drops to 0 while there is none, and steer heads for a point on the
 * opposite side.
 */
#include "game/controllers/ControllerEvade.h"

#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"

namespace {

// Fleeing steers through a point this far off.
constexpr double kFleeReach = 1000.0;

} // namespace

ControllerEvade::ControllerEvade()
{
    m_priority = 0.7;
    m_firstPriority = 0.7;
    m_affectDist = 200.0;
    m_firstAffectDist = 200.0;
}

ControllerEvade::ControllerEvade(const ControllerEvade& other)
    : EntityController(other)
{
}

ControllerEvade::~ControllerEvade() = default;

std::shared_ptr<EntityController> ControllerEvade::clone() const
{
    return std::shared_ptr<EntityController>(new ControllerEvade(*this));
}

void ControllerEvade::think(const EntityController* active)
{
    const ElementEngine* engine = m_level ? m_level->getElementEngine() : nullptr;
    m_threat = engine ? engine->findNearestAffected(*this, getCurrentAffectDist(active), false) : nullptr;
}

void ControllerEvade::steer()
{
    if (!m_entity || !m_threat)
        return;
    // With the entity at (100, 0) and the threat at (160, 0), the offset (60, 0) is stretched to
    // (1000, 0) and the goal becomes (-900, 0).
    const Vector2 position = m_entity->getPosition();
    Vector2 toThreat = m_threat->getPosition() - position;
    toThreat.setLength(kFleeReach);
    m_entity->steerTowards(position - toThreat, m_maxSpeed, m_accel, true);
}
