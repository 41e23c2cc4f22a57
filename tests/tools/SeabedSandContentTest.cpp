#include "game/world/ElementDecoration.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMaps.h"
#include "tests/tools/DrawnPictures.h"
#include "tests/tools/ListedSubLevels.h"
#include "tests/tools/SubLevelFilesTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The seabed a player sees is the floor it meets. Under a surface the floor is a wall of straight
// stretches down to the foot of the level, and the sand drawn on the plane the creatures swim in
// shows it: read from its sheet's pixels as the game draws it, the sand's top in each column lies
// within a few units of the floor's, so that a player never stops in water that looks open nor swims
// through sand, and below it the sand runs on unbroken down past the lowest the view shows.
namespace {

// How far the sand's top and the floor's may part, as for the rocks and their walls.
constexpr double kMostApart = 8.0;
// How far apart the columns compared lie.
constexpr double kColumnStep = 8.0;
// The least opening between two pieces of sand in a column that shows the water behind.
constexpr double kLeastGap = 2.0;

class SeabedSandContentTest : public contenttest::SubLevelFilesTest {};

// The outlines of the walls of the plane that reach down to the foot of the level's sides, in level
// units: the floor under a surface.
std::vector<std::vector<Vector2>> floorOutlines(const std::vector<Element*>& elements)
{
    std::vector<std::pair<std::vector<Vector2>, bool>> outlines;
    double lowestWall = -1e18;
    for (const Element* element : elements) {
        if (element->getElementType() != Element::kWall)
            continue;
        const auto* wall = static_cast<const ElementWall*>(element);
        for (const auto& shape : wall->getShapes()->getShapes()) {
            if (shape->getShapeKind() != ShapeDef::kPolygon)
                continue;
            std::vector<Vector2> outline;
            for (const Vector2& point : static_cast<const ShapeDefConPoly&>(*shape).getPoints()) {
                outline.push_back(wall->getPosition() + point * wall->getWidth());
                lowestWall = std::max(lowestWall, outline.back().y);
            }
            outlines.push_back({outline, wall->getWallType() == ElementWall::kEdge});
        }
    }
    std::vector<std::vector<Vector2>> floor;
    for (const auto& [outline, edge] : outlines) {
        const bool reachesTheFoot = std::any_of(outline.begin(), outline.end(),
                                                [&](const Vector2& point) { return point.y >= lowestWall - 1.0; });
        if (!edge && reachesTheFoot)
            floor.push_back(outline);
    }
    return floor;
}

// The highest point of the outlines in the column at x; false where none crosses it.
bool topOf(const std::vector<std::vector<Vector2>>& outlines, double x, double& top)
{
    bool found = false;
    for (const std::vector<Vector2>& outline : outlines) {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vector2& a = outline[i];
            const Vector2& b = outline[(i + 1) % outline.size()];
            if ((x < a.x && x < b.x) || (x > a.x && x > b.x) || a.x == b.x)
                continue;
            const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            top = found ? std::min(top, y) : y;
            found = true;
        }
    }
    return found;
}

TEST_F(SeabedSandContentTest, TheSandOfThePlayPlaneIsTheFloorItMeetsDownPastTheView)
{
    ASSERT_TRUE(m_window.isOpen());
    contenttest::DrawnPictures pictures;
    int seabeds = 0;
    for (const contenttest::SubLevelEntry& entry : contenttest::listedSubLevels(kLevels)) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        if (!level->isSideScroll())
            continue;
        std::vector<Element*> elements;
        level->getElementEngine()->getLayer(level->getCharacterLayer())->collectAll(elements);
        const std::vector<std::vector<Vector2>> floor = floorOutlines(elements);
        ASSERT_FALSE(floor.empty()) << entry.name << ": no floor under the surface";
        ++seabeds;

        // Each column's pieces of sand, from their highest seen point to their lowest.
        const double left = std::ceil(level->getEdgeLeft());
        const auto columns = static_cast<std::size_t>((level->getEdgeRight() - left) / kColumnStep) + 1;
        std::vector<std::vector<std::pair<double, double>>> sand(columns);
        for (const Element* element : elements) {
            if (element->getElementType() != Element::kDecoration)
                continue;
            const std::string cell = element->getDebugName().substr(std::string("Decoration ").size());
            contenttest::DrawnPictures::Placed placed;
            if (cell.compare(0, 6, "seabed") != 0 ||
                !pictures.place(*static_cast<const ElementDecoration*>(element), cell, placed))
                continue;
            const double from = std::max(0.0, std::ceil((placed.middle.x - placed.reach - left) / kColumnStep));
            for (auto column = static_cast<std::size_t>(from);
                 column < columns && left + column * kColumnStep <= placed.middle.x + placed.reach; ++column) {
                double top = 0.0;
                double bottom = 0.0;
                if (placed.columnSpan(left + column * kColumnStep, top, bottom))
                    sand[column].push_back({top, bottom});
            }
        }

        double apart = 0.0;
        double apartAt = 0.0;
        double sandAt = 0.0;
        double floorAt = 0.0;
        int columnsApart = 0;
        int columnsRead = 0;
        // The first opening in the sand below its top, where one shows.
        bool open = false;
        double openAt = 0.0;
        std::pair<double, double> opening;
        auto note = [&](double x, double from, double to) {
            if (open)
                return;
            open = true;
            openAt = x;
            opening = {from, to};
        };
        for (std::size_t column = 0; column < columns; ++column) {
            const double x = left + column * kColumnStep;
            double floorTop = 0.0;
            if (!topOf(floor, x, floorTop))
                continue;
            ++columnsRead;
            std::vector<std::pair<double, double>>& pieces = sand[column];
            std::sort(pieces.begin(), pieces.end());
            const double sandTop = pieces.empty() ? level->getEdgeBottom() : pieces.front().first;
            if (std::fabs(sandTop - floorTop) > kMostApart)
                ++columnsApart;
            if (std::fabs(sandTop - floorTop) > apart) {
                apart = std::fabs(sandTop - floorTop);
                apartAt = x;
                sandAt = sandTop;
                floorAt = floorTop;
            }
            double covered = sandTop;
            for (const auto& piece : pieces) {
                if (piece.first > covered + kLeastGap)
                    note(x, covered, piece.first);
                covered = std::max(covered, piece.second);
            }
            if (covered + kLeastGap < level->getEdgeBottom())
                note(x, covered, level->getEdgeBottom());
        }
        EXPECT_LE(apart, kMostApart) << entry.name << ": at x = " << std::lround(apartAt)
                                     << " the sand's top is drawn at " << std::lround(sandAt)
                                     << " and the floor's top stands at " << std::lround(floorAt) << "; "
                                     << columnsApart << " of " << columnsRead << " columns part by more than "
                                     << kMostApart << " units";
        EXPECT_FALSE(open) << entry.name << ": at x = " << std::lround(openAt) << " no sand is drawn from "
                           << std::lround(opening.first) << " to " << std::lround(opening.second)
                           << ", under its top and above the foot of the view";
    }
    // Every setting under a surface was read.
    EXPECT_GT(seabeds, 70);
}

} // namespace
