#pragma once

#include <cmath>

// Box2D works best with bodies of about a metre; the level is measured in pixels. A length of L
// level units is L x physicsScale in the physics world, and a level angle of a degrees is
// -(a x degreesToRadians) radians there (the physics world keeps the level's y-down axis).
constexpr double physicsScale = 0.03;
constexpr double inversePhysicsScale = 1.0 / physicsScale;
constexpr double degreesToRadians = 0.017453292519944444;
constexpr double radiansToDegrees = 57.29577951307855;

// The farthest from the origin, either way, that a level coordinate may lie for the physics world
// to step what stands there. Far out, single precision gives the two ends of a creature's shortest
// look-ahead ray (1 level unit) one value, and the physics library aborts on such a ray. A point
// 1e6 out plus a creature as wide again (wider than the largest area makes one) stays below 2^16
// in the physics world, where a float's step is 1/256: that ray (0.03 there) still spans seven.
// Our levels reach some 3,000.
constexpr double kLargestCoordinate = 1e6;

// Finite and within kLargestCoordinate either way.
inline bool isSteppableCoordinate(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kLargestCoordinate;
}
