#pragma once

#include "pzui/Vector2.h"

// What the ambient effects of a water area need to know of it: its rectangle and the world extent
// around a view that they cover. The area fills it at construction and it never changes.
struct WaterEffectBounds {
    // The area's corners; topLeft.y is the rest surface.
    Vector2 topLeft;
    Vector2 bottomRight;
    // The area's viewSpanWidth and viewSpanHeight.
    double viewSpanWidth = 0.0;
    double viewSpanHeight = 0.0;

    // A region around a view centre, its edges relative to that centre.
    struct Region {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
    };

    // The view span, but never wider or taller than the area.
    double stripWidth() const;
    double stripHeight() const;
    // The view-span box centred on (centreX, centreY), pushed inside the area along each axis
    // where it sticks out (an area smaller than the span gives exactly the area).
    Region regionAround(double centreX, double centreY) const;

    // A value left of low moves right, one right of high moves left, by whole widths
    // (high - low) until it lies inside; a value inside, or an empty range, stays.
    static double wrapInto(double value, double low, double high);
};
