#pragma once

#include "game/controllers/EntityController.h"
#include "pzui/Vector2.h"

class ElementDefinedArea;

// Makes its entity wander inside a named defined area of the level: it steers toward a random
// point of the area and picks a new one on arrival or after a minute of steering. The heading
// settings are kept for the level's block only; the wandering does not read them.
class ControllerRandomArea : public EntityController {
public:
    // Seconds of steering toward one point before another is picked.
    static constexpr double kWanderLimit = 60.0;

    ControllerRandomArea();

    void start() override;
    double getPriority() const override { return getCurrentPriority(); }
    void steer() override;
    int getTypeId() const override { return kRandomArea; }
    std::shared_ptr<EntityController> clone() const override;

    void resetMembers();
    void resetBaseParameters();
    // Shared with the level.
    void setArea(const std::shared_ptr<ElementDefinedArea>& area) { m_area = area; }
    const std::shared_ptr<ElementDefinedArea>& getArea() const { return m_area; }
    void setHeading(double degrees) { m_heading = degrees; }
    void setDirection(double degrees) { m_direction = degrees; }
    void setDirectionVariation(double degrees) { m_directionVariation = degrees; }
    void setChangeDirectionMinPeriod(double seconds) { m_changeMinPeriod = seconds; }
    void setChangeDirectionMaxPeriod(double seconds) { m_changeMaxPeriod = seconds; }

    const Vector2& getTargetPoint() const { return m_targetPoint; }
    double getWanderClock() const { return m_wanderClock; }
    double getHeading() const { return m_heading; }

protected:
    ControllerRandomArea(const ControllerRandomArea&) = default;

private:
    void pickTargetPoint();

    Vector2 m_targetPoint;
    double m_wanderClock = 0.0;
    std::shared_ptr<ElementDefinedArea> m_area;
    double m_heading = 0.0;
    double m_direction = 0.0;
    double m_directionVariation = 0.0;
    double m_changeMinPeriod = -1.0;
    double m_changeMaxPeriod = -1.0;
    double m_changeTimer = 0.0;
};
