#pragma once

#include <box2d/b2_world_callbacks.h>

// Decides which pairs of fixtures touch at all: two entities unless both of their rule lists give
// a do-nothing effect, an entity and a wall as the wall's type says, everything else always.
// Fixtures of bodies without a live element never touch. Installed on the element world's physics
// world, which calls it from inside its step.
class ElementContactFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
