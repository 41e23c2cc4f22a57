#pragma once

#include "pzui/Vector2.h"

#include <vector>

class ElementEntity;

// Whether a walking creature of a side-scrolling level stands on a wall, and which way the ground
// pushes back. Contacts within 50 degrees of straight down count as ground.
class EntityOnGround {
public:
    static constexpr double kGroundCone = 50.0;
    static constexpr double kRecentSeconds = 0.1;
    static constexpr double kLongAgo = 1000.0;

    EntityOnGround() = default;
    EntityOnGround(const EntityOnGround&) = default;
    EntityOnGround& operator=(const EntityOnGround&) = default;
    virtual ~EntityOnGround() = default;

    // Once per update while the entity has a body.
    virtual void update(ElementEntity& entity);
    virtual bool isOnGround() const { return m_onGround; }
    // A unit vector from the ground contact to the entity; kept from the last time on the ground.
    virtual const Vector2& getGroundNormal() const { return m_groundNormal; }
    virtual bool wasOnGroundRecently() const { return m_timeSinceGround <= kRecentSeconds; }
    virtual void reset();

    double getTimeSinceGround() const { return m_timeSinceGround; }

    // One point in level units for each touching contact of the entity's body with a static body,
    // in the body's contact order: where the two shapes meet, as seen from the static side.
    static void collectStaticContactPoints(const ElementEntity& entity, std::vector<Vector2>& points);

private:
    bool m_onGround = false;
    double m_timeSinceGround = kLongAgo;
    Vector2 m_groundNormal;
};
