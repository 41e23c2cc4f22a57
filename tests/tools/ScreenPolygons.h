#pragma once

#include "game/entities/ElementEntity.h"
#include "game/world/LayerView.h"
#include "pzui/Utilities.h"
#include "pzui/Vector2.h"
#include "tests/tools/HeadsUpPanels.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Shapes as a view shows them, in its pixels, and how far apart they lie.
namespace contenttest {

using Polygon = std::vector<Vector2>;

// How far apart two convex polygons lie along the normal of an edge of either that parts them most:
// above 0 at least that far apart, below 0 overlapping by as much (screen pixels).
inline double gapBetween(const Polygon& a, const Polygon& b)
{
    double widest = -1e300;
    for (const Polygon* shape : {&a, &b}) {
        for (std::size_t i = 0; i < shape->size(); ++i) {
            const Vector2 edge = (*shape)[(i + 1) % shape->size()] - (*shape)[i];
            const double length = edge.length();
            if (length < 1e-9)
                continue;
            const Vector2 axis(-edge.y / length, edge.x / length);
            double lowA = 1e300, highA = -1e300, lowB = 1e300, highB = -1e300;
            for (const Vector2& point : a) {
                lowA = std::min(lowA, dot(point, axis));
                highA = std::max(highA, dot(point, axis));
            }
            for (const Vector2& point : b) {
                lowB = std::min(lowB, dot(point, axis));
                highB = std::max(highB, dot(point, axis));
            }
            widest = std::max(widest, std::max(lowB - highA, lowA - highB));
        }
    }
    return widest;
}

inline Polygon boxOf(const ViewRect& rect)
{
    return {Vector2(rect.left, rect.top), Vector2(rect.right, rect.top), Vector2(rect.right, rect.bottom),
            Vector2(rect.left, rect.bottom)};
}

// A player's creature as the view shows it: the hull of the outline of all it draws.
inline Polygon creatureOnScreen(const ElementEntity& creature, const LayerView& view)
{
    std::vector<Vector2> outline;
    creature.getDrawnOutline(outline);
    const Matrix2x3 transform = creature.getUnsquashedTransform();
    Polygon points;
    for (const Vector2& point : outline) {
        const Vector2 at = transform.transform(point);
        points.emplace_back(view.toScreenX(at.x), view.toScreenY(at.y));
    }
    return convexHull(points);
}

} // namespace contenttest
