#include "tools/contentgen/WayFinder.h"

#include "game/world/Element.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace contentgen {

namespace {

// How wide a cell of the grid is, and how far off a wall a cell must lie to be open: about a
// player's body at its start size, so that a way leads through a passage it fits.
constexpr double kCell = 60.0;
constexpr double kMargin = 45.0;

// Whether a point lies inside a wall.
bool inWall(b2World& world, const Vector2& at)
{
    struct Query : b2QueryCallback {
        b2Vec2 point;
        bool found = false;
        bool ReportFixture(b2Fixture* fixture) override
        {
            const std::shared_ptr<Element> element = PhysicsBridge::elementOf(fixture);
            if (element && element->getElementType() == Element::kWall && fixture->TestPoint(point))
                found = true;
            return !found;
        }
    };
    Query query;
    query.point = b2Vec2(static_cast<float>(at.x * physicsScale), static_cast<float>(at.y * physicsScale));
    b2AABB box;
    box.lowerBound = query.point - b2Vec2(0.001f, 0.001f);
    box.upperBound = query.point + b2Vec2(0.001f, 0.001f);
    world.QueryAABB(&query, box);
    return query.found;
}

} // namespace

WayFinder::WayFinder(const Level& level)
{
    const ElementEngine* engine = level.getElementEngine();
    if (!engine || !engine->getWorld())
        return;
    b2World& world = *engine->getWorld();
    m_left = level.getEdgeLeft();
    m_top = level.getEdgeTop();
    m_columns = std::max(1, static_cast<int>(std::ceil((level.getEdgeRight() - m_left) / kCell)));
    m_rows = std::max(1, static_cast<int>(std::ceil((level.getEdgeBottom() - m_top) / kCell)));
    m_blocked.assign(static_cast<std::size_t>(m_columns * m_rows), false);
    // A cell is blocked where its middle, or a point a margin off it either way, lies in a wall.
    const double d = kMargin * std::sqrt(0.5);
    const Vector2 around[] = {{0.0, 0.0},    {kMargin, 0.0}, {-kMargin, 0.0}, {0.0, kMargin}, {0.0, -kMargin},
                              {d, d},        {d, -d},        {-d, d},         {-d, -d}};
    for (int cell = 0; cell < m_columns * m_rows; ++cell) {
        const Vector2 middle = middleOf(cell);
        const bool wall = std::any_of(std::begin(around), std::end(around),
                                      [&](const Vector2& offset) { return inWall(world, middle + offset); });
        m_blocked[static_cast<std::size_t>(cell)] = wall;
        m_anyWall = m_anyWall || wall;
    }
}

int WayFinder::cellOf(const Vector2& at) const
{
    const int column = static_cast<int>(std::floor((at.x - m_left) / kCell));
    const int row = static_cast<int>(std::floor((at.y - m_top) / kCell));
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return -1;
    return row * m_columns + column;
}

Vector2 WayFinder::middleOf(int cell) const
{
    return Vector2(m_left + (cell % m_columns + 0.5) * kCell, m_top + (cell / m_columns + 0.5) * kCell);
}

bool WayFinder::clear(const Vector2& from, const Vector2& to) const
{
    const double length = (to - from).length();
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (0.5 * kCell))));
    for (int step = 0; step <= steps; ++step) {
        const int cell = cellOf(from + (to - from) * (static_cast<double>(step) / steps));
        // The ends may lie beside a wall, within the margin kept from it.
        if (cell >= 0 && blocked(cell) && cell != cellOf(from) && cell != cellOf(to))
            return false;
    }
    return true;
}

Vector2 WayFinder::towards(const Vector2& from, const Vector2& to) const
{
    if (!m_anyWall || clear(from, to))
        return to;
    const int start = cellOf(from);
    const int goal = cellOf(to);
    if (start < 0 || goal < 0)
        return to;
    // The shortest way over open cells, from the goal back, so that each cell knows its next one.
    std::vector<int> next(m_blocked.size(), -2);
    std::deque<int> open = {goal};
    next[static_cast<std::size_t>(goal)] = -1;
    while (!open.empty() && next[static_cast<std::size_t>(start)] == -2) {
        const int cell = open.front();
        open.pop_front();
        const int column = cell % m_columns;
        const int neighbours[] = {column > 0 ? cell - 1 : -1, column + 1 < m_columns ? cell + 1 : -1,
                                  cell - m_columns, cell + m_columns};
        for (const int neighbour : neighbours) {
            if (neighbour < 0 || neighbour >= static_cast<int>(next.size()) ||
                next[static_cast<std::size_t>(neighbour)] != -2)
                continue;
            // The player's own cell may lie within the margin of a wall.
            if (blocked(neighbour) && neighbour != start)
                continue;
            next[static_cast<std::size_t>(neighbour)] = cell;
            open.push_back(neighbour);
        }
    }
    if (next[static_cast<std::size_t>(start)] == -2)
        return to;
    // The furthest cell along the way that it sees from where it is.
    Vector2 aim = to;
    bool found = false;
    for (int cell = next[static_cast<std::size_t>(start)]; cell >= 0; cell = next[static_cast<std::size_t>(cell)]) {
        if (!clear(from, middleOf(cell)))
            break;
        aim = middleOf(cell);
        found = true;
    }
    const int first = next[static_cast<std::size_t>(start)];
    return found || first < 0 ? aim : middleOf(first);
}

} // namespace contentgen
