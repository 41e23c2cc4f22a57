#pragma once

#include "game/controllers/EntityController.h"
#include "pzui/Vector2.h"

class ElementDefinedArea;

// Makes its entity wander inside a named defined area of the level. So far it keeps its settings
// and bids, and steers nothing: the wandering comes with the level's defined areas.
class ControllerRandomArea : public EntityController {
public:
    ControllerRandomArea();

    double getPriority() const override { return getCurrentPriority(); }
    int getTypeId() const override { return kRandomArea; }
    std::shared_ptr<EntityController> clone() const override;

    void resetMembers();
    void resetBaseParameters();
    // Shared with the level.
    void setArea(const std::shared_ptr<ElementDefinedArea>& area) { m_area = area; }
    const std::shared_ptr<ElementDefinedArea>& getArea() const { return m_area; }

protected:
    ControllerRandomArea(const ControllerRandomArea&) = default;

private:
    Vector2 m_targetPoint;
    double m_wanderClock = 0.0;
    std::shared_ptr<ElementDefinedArea> m_area;
};
