/*
 * Supplies the defaults, copying and bid of a path follower, whose bid falls to 0 once it is
 * finished or its position reaches 1.
 */
#include "game/controllers/ControllerPathFollow.h"

#include "game/world/ElementPath.h"

ControllerPathFollow::ControllerPathFollow()
{
    resetBaseParameters();
}

std::shared_ptr<EntityController> ControllerPathFollow::clone() const
{
    return std::shared_ptr<EntityController>(new ControllerPathFollow(*this));
}

double ControllerPathFollow::getPriority() const
{
    // With the default priorities this bids 0.55 in first mode and 0 otherwise.
    return !m_finished && m_position < 1.0 ? getCurrentPriority() : 0.0;
}

void ControllerPathFollow::resetMembers()
{
    m_position = 0.0;
    m_lateralOffset = 0.0;
    m_finished = false;
    m_aimAhead = 1.0;
    m_loop = false;
    m_type = 0;
}

void ControllerPathFollow::resetBaseParameters()
{
    m_priority = 0.0;
    m_firstPriority = 0.55;
    m_first = false;
    m_affectDist = 1.0;
    m_firstAffectDist = 1.0;
}
