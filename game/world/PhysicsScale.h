#pragma once

// Box2D works best with bodies of about a metre; the level is measured in pixels. A length of L
// level units is L x physicsScale in the physics world, and a level angle of a degrees is
// -(a x degreesToRadians) radians there (the physics world keeps the level's y-down axis).
constexpr double physicsScale = 0.03;
constexpr double inversePhysicsScale = 1.0 / physicsScale;
constexpr double degreesToRadians = 0.017453292519944444;
constexpr double radiansToDegrees = 57.29577951307855;
