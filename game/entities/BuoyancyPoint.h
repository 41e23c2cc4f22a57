#pragma once

#include "pzui/Vector2.h"

class ElementEntity;

// A point of an entity where air and water push its body up or down: the body's origin, or an
// offset in entity widths. Out of the water it pulls with its air force, under water it lifts with
// its water lift (both per unit of body mass, positive air force pulling down), blended over a
// band 10 units deep on either side of the surface.
class BuoyancyPoint {
public:
    static constexpr double kBlendDepth = 10.0;

    // Level units; the body's position when it has one.
    Vector2 getWorldPosition(const ElementEntity& entity) const;
    bool isInWater(const ElementEntity& entity) const;
    // airRamp scales the air force above the surface (0 to 1).
    void apply(ElementEntity& entity, double airRamp) const;

    bool atCentre = true;
    Vector2 offset;
    double airForce = 2000.0;
    double waterLift = 0.0;

private:
    static double depthAt(const ElementEntity& entity, const Vector2& point);
};
