#include "game/controllers/ControllerPathFollow.h"
#include "game/controllers/EntityController.h"
#include "game/entities/AffectEntity.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/world/Element.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "pzui/Path.h"
#include "tests/tools/FloorOutlines.h"
#include "tests/tools/SubLevelFilesTest.h"
#include "tools/contentgen/LevelPlans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A maze holds the corridors its tips speak of: the water of every sub-level of a maze, from its first
// wall of stone to its far side, runs between walls, as the game reads them from the level's files, and
// what goes for a player there patrols along a corridor. What the maze collects lies along the same
// corridors, and what would eat it swims its way clear of it: one it swam into would be gone, and the
// maze could not be won.
namespace {

// No water of the maze lies further from a wall than half the widest a corridor may be: what is wider
// is open water with stones in it, not a corridor.
constexpr double kWidestCorridor = 760.0;
// How far up or down a patrol along a corridor strays at the most.
constexpr double kLevelPatrol = 40.0;
// How finely the water is looked at.
constexpr double kGridStep = 20.0;

using Outline = std::vector<Vector2>;

class MazeContentTest : public contenttest::SubLevelFilesTest {};

// The outlines of every wall of the plane the creatures swim in, the level's edges among them, in
// level units.
std::vector<Outline> wallOutlines(Level& level, double& firstStoneX)
{
    std::vector<Element*> elements;
    level.getElementEngine()->getLayer(level.getCharacterLayer())->collectAll(elements);
    std::vector<Outline> outlines;
    firstStoneX = 1e18;
    for (const contenttest::WallOutline& wall : contenttest::wallOutlinesOf(elements)) {
        for (const Vector2& point : wall.points) {
            if (!wall.edge)
                firstStoneX = std::min(firstStoneX, point.x);
        }
        outlines.push_back(wall.points);
    }
    return outlines;
}

bool inside(const Outline& outline, const Vector2& at)
{
    bool in = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[j];
        if ((a.y > at.y) != (b.y > at.y) && at.x < a.x + (b.x - a.x) * (at.y - a.y) / (b.y - a.y))
            in = !in;
    }
    return in;
}

// How far each spot of the water over a rectangle lies from the nearest wall, on a grid: the walls
// drawn onto it, and beyond its sides all wall, then the nearest wall spot carried from cell to cell.
class Clearances {
public:
    Clearances(const std::vector<Outline>& walls, const Vector2& topLeft, const Vector2& bottomRight)
        : m_topLeft(topLeft)
    {
        m_columns = static_cast<int>((bottomRight.x - topLeft.x) / kGridStep) + 1;
        m_rows = static_cast<int>((bottomRight.y - topLeft.y) / kGridStep) + 1;
        m_nearest.assign(static_cast<std::size_t>(m_columns * m_rows), Vector2(1e9, 1e9));
        for (const Outline& outline : walls) {
            double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
            for (const Vector2& point : outline) {
                x0 = std::min(x0, point.x);
                y0 = std::min(y0, point.y);
                x1 = std::max(x1, point.x);
                y1 = std::max(y1, point.y);
            }
            for (int column = std::max(0, cellOf(x0, topLeft.x)); column <= std::min(m_columns - 1, cellOf(x1, topLeft.x));
                 ++column) {
                for (int row = std::max(0, cellOf(y0, topLeft.y)); row <= std::min(m_rows - 1, cellOf(y1, topLeft.y));
                     ++row) {
                    if (inside(outline, spot(column, row)))
                        m_nearest[index(column, row)] = spot(column, row);
                }
            }
        }
        for (int column = 0; column < m_columns; ++column) {
            for (int row = 0; row < m_rows; ++row) {
                if (column == m_columns - 1 || row == 0 || row == m_rows - 1)
                    m_nearest[index(column, row)] = spot(column, row);
            }
        }
        for (int pass = 0; pass < 2; ++pass) {
            const int step = pass == 0 ? 1 : -1;
            for (int row = pass == 0 ? 0 : m_rows - 1; row >= 0 && row < m_rows; row += step) {
                for (int column = pass == 0 ? 0 : m_columns - 1; column >= 0 && column < m_columns; column += step) {
                    for (const auto& [dc, dr] : {std::pair{-step, 0}, {0, -step}, {-step, -step}, {step, -step}}) {
                        const int c = column + dc;
                        const int r = row + dr;
                        if (c < 0 || r < 0 || c >= m_columns || r >= m_rows)
                            continue;
                        const Vector2 candidate = m_nearest[index(c, r)];
                        Vector2& mine = m_nearest[index(column, row)];
                        if ((candidate - spot(column, row)).length() < (mine - spot(column, row)).length())
                            mine = candidate;
                    }
                }
            }
        }
    }

    double at(const Vector2& at) const
    {
        const int column = std::clamp(cellOf(at.x, m_topLeft.x), 0, m_columns - 1);
        const int row = std::clamp(cellOf(at.y, m_topLeft.y), 0, m_rows - 1);
        return (m_nearest[index(column, row)] - spot(column, row)).length();
    }

    // The spot of the water furthest from any wall, and how far that is.
    double widest(Vector2& where) const
    {
        double widest = 0.0;
        for (int column = 0; column < m_columns; ++column) {
            for (int row = 0; row < m_rows; ++row) {
                const double free = (m_nearest[index(column, row)] - spot(column, row)).length();
                if (free > widest) {
                    widest = free;
                    where = spot(column, row);
                }
            }
        }
        return widest;
    }

private:
    static int cellOf(double value, double from) { return static_cast<int>(std::lround((value - from) / kGridStep)); }
    Vector2 spot(int column, int row) const { return m_topLeft + Vector2(column * kGridStep, row * kGridStep); }
    std::size_t index(int column, int row) const { return static_cast<std::size_t>(row * m_columns + column); }

    Vector2 m_topLeft;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<Vector2> m_nearest;
};

bool goesForAPlayer(const ElementEntity& entity)
{
    for (int i = 0; i < entity.getControllerCount(); ++i) {
        const EntityController& controller = *entity.getController(i);
        if (controller.getTypeId() != EntityController::kAttack)
            continue;
        for (const auto& affect : controller.getAffectList()) {
            if (affect->affect && (affect->all || affect->name == "player"))
                return true;
        }
    }
    return false;
}

const ElementPath* pathOf(const ElementEntity& entity)
{
    const ElementPath* path = nullptr;
    for (int i = 0; i < entity.getControllerCount(); ++i) {
        if (const auto* follower = dynamic_cast<const ControllerPathFollow*>(entity.getController(i).get()))
            path = follower->getPath().get();
    }
    return path;
}

bool eats(const ElementEntity& eater, const ElementEntity& meal)
{
    for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
        if (InteractionRuleLists::getCode(eater, meal, list) == InteractionRule::kEat)
            return true;
    }
    return false;
}

TEST_F(MazeContentTest, TheMazesWaterRunsInCorridorsBetweenWallsAndWhatHuntsTherePatrolsThem)
{
    ASSERT_TRUE(m_window.isOpen());
    int mazes = 0;
    int patrolsInAll = 0;
    for (const contentgen::SubLevelFamily& family : contentgen::subLevelFamilies()) {
        if (family.theme != contentgen::LevelTheme::Maze)
            continue;
        for (int index = 0; index < family.count; ++index) {
            const std::string name = contentgen::subLevelName(family, index);
            SCOPED_TRACE(name);
            std::unique_ptr<Level> level = loadSubLevel(name);
            ASSERT_NE(level, nullptr);
            ++mazes;
            double firstStoneX = 0.0;
            const std::vector<Outline> walls = wallOutlines(*level, firstStoneX);
            ASSERT_LT(firstStoneX, 0.0) << "no wall of stone";
            const Clearances clearances(walls, Vector2(firstStoneX, level->getEdgeTop()),
                                        Vector2(level->getEdgeRight(), level->getEdgeBottom()));
            Vector2 widestAt;
            const double widest = clearances.widest(widestAt);
            EXPECT_LE(2.0 * widest, kWidestCorridor)
                << "the water at (" << widestAt.x << ", " << widestAt.y << ") lies " << widest << " from any wall";

            std::vector<std::shared_ptr<ElementEntity>> entities;
            level->getElementEngine()->collectEntities(entities);
            int patrols = 0;
            for (const auto& entity : entities) {
                if (!goesForAPlayer(*entity))
                    continue;
                SCOPED_TRACE(entity->getName());
                const ElementPath* path = pathOf(*entity);
                ASSERT_NE(path, nullptr) << "goes for a player without a patrol";
                ++patrols;
                // Along its corridor: level, and clear of the walls by half its body all the way.
                double highest = 1e18;
                double lowest = -1e18;
                for (double along = 0.0; along <= 1.0; along += 0.02) {
                    const Vector2 at = path->getPath()->getPositionAt(along);
                    highest = std::min(highest, at.y);
                    lowest = std::max(lowest, at.y);
                    EXPECT_GE(clearances.at(at), 0.25 * entity->getWidth())
                        << "its patrol passes (" << at.x << ", " << at.y << ") beside a wall";
                }
                EXPECT_LT(lowest - highest, kLevelPatrol) << "its patrol turns out of its corridor";
            }
            patrolsInAll += patrols;

            for (const auto& eater : entities) {
                const ElementPath* path = pathOf(*eater);
                if (!path)
                    continue;
                for (const auto& collected : entities) {
                    if (collected->getSpecial() <= 0 || !eats(*eater, *collected))
                        continue;
                    // Edge to edge, all along its way there and back.
                    double closest = 1e18;
                    for (double along = 0.0; along <= 1.0; along += 0.002) {
                        const double apart = (path->getPath()->getPositionAt(along) - collected->getPosition()).length();
                        closest = std::min(closest, apart - eater->getRadius() - collected->getRadius());
                    }
                    EXPECT_GT(closest, 0.0) << eater->getName() << " swims into the " << collected->getName()
                                            << " the maze collects at (" << collected->getPosition().x << ", "
                                            << collected->getPosition().y << ")";
                }
            }
        }
    }
    EXPECT_GT(mazes, 0);
    EXPECT_GT(patrolsInAll, 0) << "nothing patrols the corridors";
}

} // namespace
