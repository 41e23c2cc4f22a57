/*
 * Steers an entity by aiming at a point a fixed distance ahead along the current heading, so the
 * aim moves with it and is never reached. start draws the first heading and, if changes are
 * enabled, the first waiting time. After that steer counts the time down and redraws both, so the
 * timer stands still while another controller steers.
 */
#include "game/controllers/ControllerMoveDirection.h"

#include "game/entities/ElementEntity.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <cmath>

namespace {

// The heading is steered at through a point this far ahead.
constexpr double kAimDistance = 100.0;

} // namespace

ControllerMoveDirection::ControllerMoveDirection()
{
    resetBaseParameters();
}

std::shared_ptr<EntityController> ControllerMoveDirection::clone() const
{
    return std::shared_ptr<EntityController>(new ControllerMoveDirection(*this));
}

void ControllerMoveDirection::resetMembers()
{
    m_heading = 0.0;
    m_direction = 0.0;
    m_directionVariation = 0.0;
    m_changeMinPeriod = -1.0;
    m_changeMaxPeriod = -1.0;
    m_changeTimer = 0.0;
}

void ControllerMoveDirection::resetBaseParameters()
{
    m_priority = 0.5;
    m_firstPriority = 0.5;
    m_first = false;
    m_affectDist = 1.0;
    m_firstAffectDist = 1.0;
}

double ControllerMoveDirection::newHeading() const
{
    // The floor folds negative angles too: 370 becomes 10, and -30 becomes 330.
    const double heading = m_direction + randomRange(-m_directionVariation, m_directionVariation);
    return heading - std::floor(heading / 360.0) * 360.0;
}

void ControllerMoveDirection::start()
{
    // Replaces a heading given earlier through setHeading, so one meant to last must be set after
    // start.
    m_heading = newHeading();
    if (m_changeMinPeriod >= 0.0)
        m_changeTimer = randomRange(m_changeMinPeriod, m_changeMaxPeriod);
}

void ControllerMoveDirection::steer()
{
    if (!m_entity)
        return;
    if (m_changeMinPeriod >= 0.0) {
        m_changeTimer -= Timer::getFrameStep();
        if (m_changeTimer <= 0.0) {
            m_heading = newHeading();
            m_changeTimer = randomRange(m_changeMinPeriod, m_changeMaxPeriod);
        }
    }
    Vector2 aim;
    aim.setPolar(kAimDistance, m_heading);
    m_entity->steerTowards(m_entity->getPosition() + aim, m_maxSpeed, m_accel, true);
}
