#pragma once

#include "pzui/Vector2.h"

class ImageMapCellRef;
class Matrix2x3;

// One beam of a LightRaySet: it hangs from just below the surface, sways sideways and turns so
// that it points away from a source high above the water. Its position is relative to the set's
// centre.
struct LightRay {
    // The view centre this ray last saw.
    Vector2 centre;
    double parallaxX = 1.0;
    double parallaxY = 1.0;
    Vector2 position;
    Vector2 velocity;
    float baseAlpha = 1.0f;
    float alpha = 1.0f;
    float width = 1.0f;
    float length = 1.0f;
    // Degrees; 0 hangs straight down.
    float angle = 0.0f;
    float age = 0.0f;
    float lifetime = 0.0f;
    bool dead = false;

    // Back to the values of a new ray; position, velocity and angle are left for the respawn.
    void reset();
    // One fixed step with the view centre (centreX, centreY), the source relative to it and the
    // region's left and right edges relative to it.
    void update(double centreX, double centreY, const Vector2& source, double regionLeft, double regionRight);
    // The corners of the beam's quadrilateral in the units of the view transform that holds the
    // set centre: top left, top right, bottom right, bottom left.
    void getCorners(const Matrix2x3& viewTransform, double widthFactor, Vector2 (&corners)[4]) const;
    // The cell stretched over the beam's quadrilateral; viewTransform already holds the set centre.
    // Nothing without a cell.
    void draw(const ImageMapCellRef* cell, const Matrix2x3& viewTransform, float alpha, double widthFactor) const;
};
