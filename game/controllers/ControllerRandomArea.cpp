/*
 * Supplies the defaults and copying of an area wanderer, which bids 0.5 in either mode unless told
 * otherwise.
 */
#include "game/controllers/ControllerRandomArea.h"

#include "game/world/ElementDefinedArea.h"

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
    // The target point is cleared only by resetBaseParameters; neither reset drops the area.
    m_wanderClock = 0.0;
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
