#pragma once

#include "game/controllers/EntityController.h"

// Keeps its entity going the way it was going when the controller became active; with its low
// bid it is the fallback when no other behaviour bids.
class ControllerContinueDirection : public EntityController {
public:
    ControllerContinueDirection();

    // Captures the heading: the facing of a heading-steered entity, else the direction it moves.
    void activate() override;
    double getPriority() const override { return getCurrentPriority(); }
    void steer() override;
    int getTypeId() const override { return kContinueDirection; }
    std::shared_ptr<EntityController> clone() const override;

    void resetMembers();
    void resetBaseParameters();
    // Steer only to the right (0) or to the left (180).
    void setHorizontalOnly(bool horizontal) { m_horizontalOnly = horizontal; }
    double getHeading() const { return m_heading; }
    double getSteeredHeading() const { return m_steeredHeading; }

protected:
    ControllerContinueDirection(const ControllerContinueDirection&) = default;

private:
    double m_heading = 0.0;
    double m_steeredHeading = 0.0;
    bool m_horizontalOnly = false;
};
