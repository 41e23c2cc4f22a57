#pragma once

#include "game/controllers/EntityController.h"
#include "pzui/Vector2.h"

// Steers its entity around obstacles ahead: walls, and the entities its affect list names. Each
// think it casts the look-ahead rays; while something lies ahead it bids and turns away from it.
// An entity that makes no headway for 2.5 s turns back for 2 s. Creatures of one kind chasing the
// same object do not avoid each other.
class ControllerAvoid : public EntityController {
public:
    static constexpr double kStuckSeconds = 2.5;
    static constexpr double kTurnSeconds = 2.0;
    // Moving less than this share of its diameter counts as no headway.
    static constexpr double kHeadwayShare = 0.16;

    ControllerAvoid();
    ~ControllerAvoid() override;

    void think(const EntityController* active) override;
    double getPriority() const override { return m_obstacle || m_turning ? getCurrentPriority() : 0.0; }
    void steer() override;
    int getTypeId() const override { return kAvoid; }
    std::shared_ptr<EntityController> clone() const override;

    void resetMembers();
    void resetBaseParameters();

    const std::shared_ptr<Element>& getObstacle() const { return m_obstacle; }
    const Vector2& getHitPoint() const { return m_hitPoint; }
    bool isTurning() const { return m_turning; }

protected:
    // Parameters are copied; the copy starts clear.
    ControllerAvoid(const ControllerAvoid& other);

private:
    void watchHeadway();
    // Creatures of one kind chasing the same object let each other be.
    void applySchoolRule(const EntityController& active);
    // The point to steer through, or false for no steering this frame.
    bool chooseAvoidPoint(Vector2& point) const;

    std::shared_ptr<Element> m_obstacle;
    Vector2 m_hitPoint;
    Vector2 m_hitNormal;
    bool m_stuckWatch = false;
    Vector2 m_stuckPosition;
    double m_stuckStart = 0.0;
    bool m_turning = false;
    double m_turnStart = 0.0;
    double m_turnAngle = 0.0;
};
