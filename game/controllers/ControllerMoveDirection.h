#pragma once

#include "game/controllers/EntityController.h"

// Makes its entity swim along a heading: a base direction plus a random variation, redrawn at
// random intervals while the controller steers (never when the minimum period is negative).
// Angles in degrees, 0 to the right, 90 up the screen.
class ControllerMoveDirection : public EntityController {
public:
    ControllerMoveDirection();

    void start() override;
    double getPriority() const override { return getCurrentPriority(); }
    void steer() override;
    int getTypeId() const override { return kMoveDirection; }
    std::shared_ptr<EntityController> clone() const override;

    void resetMembers();
    void resetBaseParameters();
    void setHeading(double degrees) { m_heading = degrees; }
    void setDirection(double degrees) { m_direction = degrees; }
    void setDirectionVariation(double degrees) { m_directionVariation = degrees; }
    void setChangeDirectionMinPeriod(double seconds) { m_changeMinPeriod = seconds; }
    void setChangeDirectionMaxPeriod(double seconds) { m_changeMaxPeriod = seconds; }

    double getHeading() const { return m_heading; }
    double getChangeTimer() const { return m_changeTimer; }
    // The direction plus a uniform variation, folded into [0, 360).
    double newHeading() const;

protected:
    ControllerMoveDirection(const ControllerMoveDirection&) = default;

private:
    double m_heading = 0.0;
    double m_direction = 0.0;
    double m_directionVariation = 0.0;
    double m_changeMinPeriod = -1.0;
    double m_changeMaxPeriod = -1.0;
    double m_changeTimer = 0.0;
};
