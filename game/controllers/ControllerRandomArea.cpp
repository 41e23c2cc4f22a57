#include "game/controllers/ControllerRandomArea.h"

#include "game/app/input/Cheats.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementDefinedArea.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <cmath>

ControllerRandomArea::ControllerRandomArea()
{
    resetBaseParameters();
}

std::shared_ptr<EntityController> ControllerRandomArea::clone() const
{
    return std::shared_ptr<EntityController>(new ControllerRandomArea(*this));
}

void ControllerRandomArea::resetMembers()
{
    m_wanderClock = 0.0;
    m_heading = 0.0;
    m_direction = 0.0;
    m_directionVariation = 0.0;
    m_changeMinPeriod = -1.0;
    m_changeMaxPeriod = -1.0;
    m_changeTimer = 0.0;
}

void ControllerRandomArea::resetBaseParameters()
{
    m_targetPoint = Vector2();
    m_wanderClock = 0.0;
    m_priority = 0.5;
    m_firstPriority = 0.5;
    m_first = false;
    m_affectDist = 1.0;
    m_firstAffectDist = 1.0;
}

void ControllerRandomArea::pickTargetPoint()
{
    if (m_area)
        m_targetPoint = m_area->getRandomPoint();
    m_wanderClock = 0.0;
}

void ControllerRandomArea::start()
{
    pickTargetPoint();
    // Drawn as a move-direction controller draws them, so the random sequence matches it.
    const double heading = m_direction + randomRange(-m_directionVariation, m_directionVariation);
    m_heading = heading - std::floor(heading / 360.0) * 360.0;
    if (m_changeMinPeriod >= 0.0)
        m_changeTimer = randomRange(m_changeMinPeriod, m_changeMaxPeriod);
}

void ControllerRandomArea::steer()
{
    if (!m_entity || !m_area)
        return;
    m_wanderClock += Timer::getFrameStep();
    if (m_entity->getBoundsSize() > vectorDistance(m_entity->getPosition(), m_targetPoint))
        pickTargetPoint();
    if (m_wanderClock > kWanderLimit)
        pickTargetPoint();
    m_entity->steerTowards(m_targetPoint, m_maxSpeed, m_accel, true);
    if (Cheats::hasInstance() && Cheats::getInstance()->showPhysicsDebug) {
        const Vector2 from = m_entity->getPosition();
        Shapes::getInstance()->drawLineDelayed(true, from.x, from.y, m_targetPoint.x, m_targetPoint.y, 1.0, 0.6, 0.6,
                                               1.0);
    }
}
