#pragma once

#include "pzui/Vector2.h"

#include <memory>
#include <vector>

class Element;
class b2Body;
class b2Fixture;
class b2World;

// The one place where the level world meets Box2D's body and fixture calls. Every body made here
// carries a link record as its user data: a weak pointer to its element, the forces applied to it
// since the last world step, and whether it takes part in the next continuous-collision pass.
// Main thread only.
class PhysicsBridge {
public:
    // Level units and degrees; converted to physics units and radians on creation.
    struct BodySettings {
        Vector2 position;
        double angle = 0.0;
        float linearDamping = 0.0f;
        float angularDamping = 0.0f;
        bool fixedRotation = false;
        bool isStatic = true;
    };

    struct FixtureSettings {
        bool isSensor = false;
        float density = 1.0f;
        float friction = 0.0f;
        float restitution = 0.0f;
    };

    // A body that may sleep, awake, not a bullet, whose user data links back to the owner. An
    // empty owner gives a body without a link (nothing can turn it back into an element).
    static b2Body* createBody(b2World& world, const BodySettings& settings, const std::shared_ptr<Element>& owner);
    // Frees the link and destroys the body; the pointer becomes null. Nothing for a null body.
    static void destroyBody(b2World& world, b2Body*& body);

    // The element a body or fixture belongs to; empty when it has no link or the element is gone.
    static std::shared_ptr<Element> elementOf(const b2Body* body);
    static std::shared_ptr<Element> elementOf(const b2Fixture* fixture);
    static bool hasLink(const b2Body* body);

    // Centre and radius in physics units.
    static b2Fixture* addCircle(b2Body* body, const Vector2& centre, double radius, const FixtureSettings& settings);
    // Corners in physics units, counter-clockwise in Box2D's frame. A polygon of more than eight
    // corners, or one that has fewer than three corners left once Box2D would weld its near
    // points or drop its collinear ones, is refused with a log line (null).
    static b2Fixture* addPolygon(b2Body* body, const std::vector<Vector2>& corners, const FixtureSettings& settings);
    // Whether Box2D would accept these corners as a polygon.
    static bool isUsablePolygon(const std::vector<Vector2>& corners);

    // A force in physics units at the centre of mass; wakes the body and is remembered until the
    // next world step or clearForces.
    static void applyForce(b2Body* body, const Vector2& force);
    // The same at a point of the world (physics units), which also turns the body.
    static void applyForceAt(b2Body* body, const Vector2& force, const Vector2& point);
    static Vector2 getAccumulatedForce(const b2Body* body);
    // Clears Box2D's force and torque and the remembered force.
    static void clearForces(b2Body* body);

    // A body taken out of the continuous-collision pass is treated there as if it had not moved.
    // Box2D 2.4 has no such flag per body, so a step in which any body is out runs without the
    // continuous pass at all; the entities set their flag again on every update.
    static void setInContinuousPass(b2Body* body, bool inPass);
    static bool isInContinuousPass(const b2Body* body);

    // One world step with the given iterations; afterwards every remembered force is cleared, as
    // Box2D clears its own.
    static void step(b2World& world, float seconds, int velocityIterations, int positionIterations);
};
