#pragma once

#include "pzui/Vector2.h"

// A point of an entity where water and air push: the body's origin, or an offset in natural
// widths, with its air force and water lift.
struct BuoyancyPoint {
    bool atCentre = true;
    Vector2 offset;
    double first = 0.0;
    double second = 0.0;
};
