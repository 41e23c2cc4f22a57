#pragma once

#include "pzui/Vector2.h"

class ImageMapCellRef;
class Matrix2x3;

// One speck of a MoteLayer. Its position is relative to the layer's centre (the view centre of the
// last update); the layer respawns it somewhere in its region after it dies.
struct Mote {
    double parallaxX = 1.0;
    double parallaxY = 1.0;
    Vector2 position;
    // World units per second.
    Vector2 velocity;
    float baseAlpha = 1.0f;
    float alpha = 1.0f;
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 0.0f;
    bool dead = false;

    // Back to the values of a new mote; position and velocity are left for the respawn.
    void reset();
    // One fixed step: ages, drifts, moves against the camera move delta by its parallax, wraps
    // into the region (corners relative to the layer centre) and fades in below fadeLine.
    void update(const Vector2& delta, const Vector2& regionMin, const Vector2& regionMax, double fadeLine,
                double inverseFadeDepth);
    // The cell centred on the mote, its size scaled with the view; viewTransform already holds the
    // layer centre. Nothing without a cell.
    void draw(const ImageMapCellRef* cell, const Matrix2x3& viewTransform, float alpha, float sizeFactor) const;
};
