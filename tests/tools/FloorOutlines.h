#pragma once

#include "game/world/Element.h"
#include "game/world/ElementWall.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/Vector2.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace contenttest {

// The outline of a wall of a plane in level units, and whether it is one of the level's edges.
struct WallOutline {
    std::vector<Vector2> points;
    bool edge = false;
};

// The outlines of every wall among the elements, in level units.
inline std::vector<WallOutline> wallOutlinesOf(const std::vector<Element*>& elements)
{
    std::vector<WallOutline> outlines;
    for (const Element* element : elements) {
        if (element->getElementType() != Element::kWall)
            continue;
        const auto* wall = static_cast<const ElementWall*>(element);
        for (const auto& shape : wall->getShapes()->getShapes()) {
            if (shape->getShapeKind() != ShapeDef::kPolygon)
                continue;
            WallOutline outline;
            outline.edge = wall->getWallType() == ElementWall::kEdge;
            for (const Vector2& point : static_cast<const ShapeDefConPoly&>(*shape).getPoints())
                outline.points.push_back(wall->getPosition() + point * wall->getWidth());
            outlines.push_back(std::move(outline));
        }
    }
    return outlines;
}

// The outlines of the walls of the plane that reach down to the foot of the level's sides, in level
// units: the floor under a surface. `foot` is where they end.
inline std::vector<std::vector<Vector2>> floorOutlines(const std::vector<Element*>& elements, double* foot = nullptr)
{
    const std::vector<WallOutline> outlines = wallOutlinesOf(elements);
    double lowestWall = -1e18;
    for (const WallOutline& outline : outlines) {
        for (const Vector2& point : outline.points)
            lowestWall = std::max(lowestWall, point.y);
    }
    std::vector<std::vector<Vector2>> floor;
    for (const WallOutline& outline : outlines) {
        const bool reachesTheFoot = std::any_of(outline.points.begin(), outline.points.end(),
                                                [&](const Vector2& point) { return point.y >= lowestWall - 1.0; });
        if (!outline.edge && reachesTheFoot)
            floor.push_back(outline.points);
    }
    if (foot)
        *foot = lowestWall;
    return floor;
}

// The highest point of a floor's outlines in a column. A wide level's floor has thousands of
// edges, and tests ask for thousands of columns: each column reads only the edges over its own
// stretch of the level.
class FloorTop {
public:
    explicit FloorTop(const std::vector<std::vector<Vector2>>& outlines)
    {
        double right = -1e18;
        m_left = 1e18;
        for (const std::vector<Vector2>& outline : outlines) {
            for (const Vector2& point : outline) {
                m_left = std::min(m_left, point.x);
                right = std::max(right, point.x);
            }
        }
        if (right < m_left)
            return;
        m_stretches.resize(stretchOf(right) + 1);
        for (const std::vector<Vector2>& outline : outlines) {
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const Vector2& a = outline[i];
                const Vector2& b = outline[(i + 1) % outline.size()];
                if (a.x == b.x)
                    continue;
                for (std::size_t at = stretchOf(std::min(a.x, b.x)); at <= stretchOf(std::max(a.x, b.x)); ++at)
                    m_stretches[at].push_back({a, b});
            }
        }
    }

    // False where no outline crosses the column at x.
    bool at(double x, double& top) const
    {
        if (m_stretches.empty() || x < m_left)
            return false;
        const std::size_t stretch = stretchOf(x);
        if (stretch >= m_stretches.size())
            return false;
        bool found = false;
        for (const std::pair<Vector2, Vector2>& edge : m_stretches[stretch]) {
            const Vector2& a = edge.first;
            const Vector2& b = edge.second;
            if ((x < a.x && x < b.x) || (x > a.x && x > b.x))
                continue;
            const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            top = found ? std::min(top, y) : y;
            found = true;
        }
        return found;
    }

private:
    static constexpr double kStretch = 64.0;

    std::size_t stretchOf(double x) const { return static_cast<std::size_t>((x - m_left) / kStretch); }

    double m_left = 0.0;
    std::vector<std::vector<std::pair<Vector2, Vector2>>> m_stretches;
};

} // namespace contenttest
