/*
 * Holds a course by storing one heading and steering at a point projected along it. activate()
 * takes the heading and steer() reuses it unchanged, so activate() has to run first or an earlier
 * heading, initially 0, is followed.
 */
#include "game/controllers/ControllerContinueDirection.h"

#include "game/entities/ElementEntity.h"
#include "pzui/Utilities.h"

#include <cmath>

namespace {

// The heading is steered at through a point this far ahead.
constexpr double kAimDistance = 100.0;

} // namespace

ControllerContinueDirection::ControllerContinueDirection()
{
    resetBaseParameters();
}

std::shared_ptr<EntityController> ControllerContinueDirection::clone() const
{
    return std::shared_ptr<EntityController>(new ControllerContinueDirection(*this));
}

void ControllerContinueDirection::resetMembers()
{
    m_heading = 0.0;
    m_steeredHeading = 0.0;
    m_horizontalOnly = false;
}

void ControllerContinueDirection::resetBaseParameters()
{
    m_priority = 0.1;
    m_firstPriority = 0.1;
    m_first = false;
    m_affectDist = 1.0;
    m_firstAffectDist = 1.0;
}

void ControllerContinueDirection::activate()
{
    if (!m_entity)
        return;
    if (m_entity->getSteerFlag()) {
        m_heading = m_entity->getAngle();
        return;
    }
    // Level y points down, so it is negated to get a counter-clockwise angle.
    const Vector2 velocity = m_entity->getVelocity();
    m_heading = atan2Degrees(-velocity.y, velocity.x);
}

void ControllerContinueDirection::steer()
{
    if (!m_entity)
        return;
    // The captured heading is left untouched, so switching horizontal mode off brings it back. In
    // that mode 60 becomes 0, while 120 and exactly 90 become 180.
    m_steeredHeading = m_heading;
    if (m_horizontalOnly)
        m_steeredHeading = std::fabs(angleDifference(m_heading, 0.0)) < 90.0 ? 0.0 : 180.0;
    Vector2 aim;
    aim.setPolar(kAimDistance, m_steeredHeading);
    m_entity->steerTowards(m_entity->getPosition() + aim, m_maxSpeed, m_accel, true);
}
