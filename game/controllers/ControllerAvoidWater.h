#pragma once

#include "game/controllers/EntityController.h"
#include "pzui/Vector2.h"

// Keeps a creature of air or land out of the water. Each think it checks whether its entity is
// already near or below the surface, or whether water lies ahead on its course; while either holds
// it bids and steers away. An entity that makes no headway for 5 s reverses away from the water
// for 4 s.
class ControllerAvoidWater : public EntityController {
public:
    static constexpr double kStuckSeconds = 5.0;
    static constexpr double kReverseSeconds = 4.0;
    // Moving further than this, in level units, counts as headway.
    static constexpr double kHeadwayDistance = 30.0;

    ControllerAvoidWater();
    ~ControllerAvoidWater() override;

    void think(const EntityController* active) override;
    double getPriority() const override { return m_escaping || m_reversing ? getCurrentPriority() : 0.0; }
    void steer() override;
    int getTypeId() const override { return kAvoidWater; }
    std::shared_ptr<EntityController> clone() const override;

    void resetMembers();
    void resetBaseParameters();

    // In entity widths below the surface: deeper than this the entity counts as in the water.
    double getDepthFactor() const { return m_depthFactor; }
    bool isEscaping() const { return m_escaping; }
    bool isReversing() const { return m_reversing; }
    const Vector2& getEscapePoint() const { return m_escapePoint; }
    const Vector2& getEscapeDirection() const { return m_escapeDirection; }

protected:
    // Parameters and the depth factor are copied; the copy starts dry.
    ControllerAvoidWater(const ControllerAvoidWater& other);

private:
    void watchHeadway();
    Vector2 choosePoint() const;

    bool m_escaping = false;
    double m_depthFactor = -1.0;
    Vector2 m_escapePoint;
    Vector2 m_escapeDirection;
    bool m_stuckWatch = false;
    Vector2 m_stuckPosition;
    double m_stuckStart = 0.0;
    bool m_reversing = false;
    double m_reversingStart = 0.0;
};
