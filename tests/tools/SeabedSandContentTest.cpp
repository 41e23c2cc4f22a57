#include "game/world/ElementDecoration.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMapSprite.h"
#include "pzui/ImageMaps.h"
#include "tests/tools/DrawnPictures.h"
#include "tests/tools/FloorOutlines.h"
#include "tests/tools/ListedSubLevels.h"
#include "tests/tools/SubLevelFilesTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The seabed a player sees is the floor it meets. Under a surface the floor is a wall down to the foot
// of the level, and the sand drawn on the plane the creatures swim in shows it: read from its sheet's
// pixels as the game draws it, the sand's top in each column lies within a few units of the floor's,
// so that a player never stops in water that looks open nor swims through sand, and below it the sand
// runs on unbroken down past the lowest any view shows. The floor rolls: it bends gently everywhere,
// and the sand that follows it joins piece to piece without a line or a rim showing inside it.
namespace {

// How far the sand's top and the floor's may part, as for the rocks and their walls.
constexpr double kMostApart = 8.0;
// How far apart the columns compared lie.
constexpr double kColumnStep = 8.0;
// The least opening between two pieces of sand in a column that shows the water behind.
constexpr double kLeastGap = 2.0;

class SeabedSandContentTest : public contenttest::SubLevelFilesTest {};

using contenttest::floorOutlines;

// The floor's top line from left to right: the corners of its walls that lie on it.
std::vector<Vector2> floorLine(const std::vector<std::vector<Vector2>>& outlines)
{
    const contenttest::FloorTop floorTop(outlines);
    std::vector<Vector2> line;
    for (const std::vector<Vector2>& outline : outlines) {
        for (const Vector2& point : outline) {
            double top = 0.0;
            if (floorTop.at(point.x, top) && point.y <= top + 0.01)
                line.push_back(point);
        }
    }
    std::sort(line.begin(), line.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
    std::vector<Vector2> distinct;
    for (const Vector2& point : line) {
        if (distinct.empty() || point.x - distinct.back().x > 0.01)
            distinct.push_back(point);
    }
    return distinct;
}

// The sand's pictures of the plane the creatures swim in, as the game draws them.
struct SandPiece {
    contenttest::DrawnPictures::Placed placed;
    int priority = 0;
    // Its place in the level's file, which settles nothing between equal priorities: the game sorts
    // what it draws by priority alone, in no set order among equals.
    std::size_t order = 0;
    // Opaque all over below its top: a piece of the sand itself, not grain strewn over it.
    bool solid = false;
    std::string cell;
};

std::vector<SandPiece> sandPieces(const std::vector<Element*>& elements, contenttest::DrawnPictures& pictures)
{
    std::map<const ImageMapCell*, bool> solidCells;
    std::vector<SandPiece> pieces;
    for (const Element* element : elements) {
        if (element->getElementType() != Element::kDecoration)
            continue;
        const std::string cell = element->getDebugName().substr(std::string("Decoration ").size());
        SandPiece piece;
        if (cell.compare(0, 6, "seabed") != 0 ||
            !pictures.place(*static_cast<const ElementDecoration*>(element), cell, piece.placed))
            continue;
        piece.priority = element->getPriority();
        piece.order = pieces.size();
        piece.cell = cell;
        auto known = solidCells.find(piece.placed.cell);
        if (known == solidCells.end()) {
            const ImageMapCell& c = *piece.placed.cell;
            const contenttest::PicturePixels& sheet = *piece.placed.sheet;
            int first = c.y1;
            while (first < c.y2 && sheet.at((c.x1 + c.x2) / 2, first)[3] < 128)
                ++first;
            bool solid = first < c.y2;
            for (int y = first + 1; y < c.y2 && solid; ++y) {
                for (int x = c.x1; x < c.x2 && solid; ++x)
                    solid = sheet.at(x, y)[3] >= 250;
            }
            known = solidCells.emplace(piece.placed.cell, solid).first;
        }
        piece.solid = known->second;
        pieces.push_back(piece);
    }
    return pieces;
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
        // A view reaches no further down than the foot of the floor's wall, below the level's edge.
        double foot = 0.0;
        const std::vector<std::vector<Vector2>> floor = floorOutlines(elements, &foot);
        ASSERT_FALSE(floor.empty()) << entry.name << ": no floor under the surface";
        const contenttest::FloorTop floorTopAt(floor);
        ASSERT_GE(foot, level->getEdgeBottom()) << entry.name;
        ++seabeds;

        // Each column's pieces of sand, from their highest seen point to their lowest: of every
        // picture of it for the sand's top, of those that cover what lies behind for its openings.
        const double left = std::ceil(level->getEdgeLeft());
        const auto columns = static_cast<std::size_t>((level->getEdgeRight() - left) / kColumnStep) + 1;
        std::vector<double> seenTop(columns, 1e18);
        std::vector<std::vector<std::pair<double, double>>> sand(columns);
        for (const SandPiece& piece : sandPieces(elements, pictures)) {
            const contenttest::DrawnPictures::Placed& placed = piece.placed;
            const double from = std::max(0.0, std::ceil((placed.middle.x - placed.reach - left) / kColumnStep));
            for (auto column = static_cast<std::size_t>(from);
                 column < columns && left + column * kColumnStep <= placed.middle.x + placed.reach; ++column) {
                double top = 0.0;
                double bottom = 0.0;
                if (!placed.columnSpan(left + column * kColumnStep, top, bottom))
                    continue;
                seenTop[column] = std::min(seenTop[column], top);
                if (piece.solid)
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
            if (!floorTopAt.at(x, floorTop))
                continue;
            ++columnsRead;
            std::vector<std::pair<double, double>>& pieces = sand[column];
            std::sort(pieces.begin(), pieces.end());
            const double sandTop = std::min(seenTop[column], foot);
            if (std::fabs(sandTop - floorTop) > kMostApart)
                ++columnsApart;
            if (std::fabs(sandTop - floorTop) > apart) {
                apart = std::fabs(sandTop - floorTop);
                apartAt = x;
                sandAt = sandTop;
                floorAt = floorTop;
            }
            double covered = pieces.empty() ? foot : pieces.front().first;
            if (covered > sandTop + kMostApart)
                note(x, sandTop, covered);
            for (const auto& piece : pieces) {
                if (piece.first > covered + kLeastGap)
                    note(x, covered, piece.first);
                covered = std::max(covered, piece.second);
            }
            if (covered + kLeastGap < foot)
                note(x, covered, foot);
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

// A rolling seabed: walking along the floor's top line in chords of 32 units, its direction turns by
// at most 10 degrees from one chord to the next, so that its dips and crests are rounded, not kinks
// a player sees as the corners of a drawn polygon. Read from the floor's walls as the game loads them,
// from a few starting points, so that no bend falls between the chords' ends.
TEST_F(SeabedSandContentTest, TheFloorRollsWithoutAKink)
{
    constexpr double kChord = 32.0;
    constexpr double kMostTurnDegrees = 10.0;
    ASSERT_TRUE(m_window.isOpen());
    std::vector<double> sharpest;
    int sharpTurns = 0;
    for (const contenttest::SubLevelEntry& entry : contenttest::listedSubLevels(kLevels)) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        if (!level->isSideScroll())
            continue;
        std::vector<Element*> elements;
        level->getElementEngine()->getLayer(level->getCharacterLayer())->collectAll(elements);
        const std::vector<Vector2> line = floorLine(floorOutlines(elements));
        ASSERT_GE(line.size(), 2u) << entry.name;
        double turnMost = 0.0;
        double turnAt = 0.0;
        for (double offset = 0.0; offset < kChord; offset += kChord / 4.0) {
            // The point of the line at x, and the next one a chord further along it.
            std::size_t segment = 0;
            const double startX = level->getEdgeLeft() + offset;
            while (segment + 2 < line.size() && line[segment + 1].x <= startX)
                ++segment;
            const Vector2& a = line[segment];
            const Vector2& b = line[segment + 1];
            Vector2 at = a + (b - a) * ((startX - a.x) / (b.x - a.x));
            double previous = 0.0;
            bool first = true;
            while (true) {
                // The first point of a later segment, or of this one past `at`, a chord away.
                bool found = false;
                Vector2 next;
                for (std::size_t k = segment; k + 1 < line.size() && !found; ++k) {
                    if ((line[k + 1] - at).length() < kChord)
                        continue;
                    const Vector2 d = line[k + 1] - line[k];
                    const Vector2 f = line[k] - at;
                    const double qa = d.x * d.x + d.y * d.y;
                    const double qb = 2.0 * (f.x * d.x + f.y * d.y);
                    const double qc = f.x * f.x + f.y * f.y - kChord * kChord;
                    const double t = (-qb + std::sqrt(std::max(0.0, qb * qb - 4.0 * qa * qc))) / (2.0 * qa);
                    next = line[k] + d * std::clamp(t, 0.0, 1.0);
                    segment = k;
                    found = true;
                }
                if (!found || next.x > level->getEdgeRight())
                    break;
                const double direction = std::atan2(next.y - at.y, next.x - at.x) * 180.0 / 3.14159265358979323846;
                if (!first && std::fabs(direction - previous) > turnMost) {
                    turnMost = std::fabs(direction - previous);
                    turnAt = at.x;
                }
                if (!first && std::fabs(direction - previous) > kMostTurnDegrees)
                    ++sharpTurns;
                previous = direction;
                first = false;
                at = next;
            }
        }
        sharpest.push_back(turnMost);
        EXPECT_LE(turnMost, kMostTurnDegrees)
            << entry.name << ": at x = " << std::lround(turnAt) << " the floor turns by " << turnMost
            << " degrees from one chord of " << kChord << " units to the next";
    }
    ASSERT_GT(sharpest.size(), 70u);
    std::sort(sharpest.begin(), sharpest.end());
    std::printf("the sharpest turn of a seabed's floor, over %zu sub-levels: at most %.1f degrees, median %.1f; %d "
                "turns over %.0f degrees\n",
                sharpest.size(), sharpest.back(), sharpest[sharpest.size() / 2], sharpTurns, kMostTurnDegrees);
}

// Where two pieces of sand meet, no line shows and no rim is drawn inside the sand. The pieces are
// read from their sheets' pixels as the game draws them, in its order: by priority, in no set order
// among equal priorities, so both ways are tried there. Just inside every side of every piece (its
// top, where its rim lies, as much as its other sides), wherever the side is seen (no piece drawn
// later and opaque there covers either side of it) and other sand lies under it, the piece must show
// what the sand under it shows: else its edge, or its rim, is drawn across the sand. Over a few units
// the colours may differ by what a shade or a rim turned a few degrees changes.
TEST_F(SeabedSandContentTest, NoLineNorRimShowsWherePiecesOfSandMeet)
{
    // How far apart the colours may be, in a channel of 255; how far from the side they are read,
    // and how often along it; how many readings in a row make a line.
    constexpr int kMostDifference = 8;
    constexpr double kBeside = 1.0;
    constexpr double kAlong = 2.0;
    constexpr int kLine = 3;
    constexpr double kLongSide = 256.0;
    ASSERT_TRUE(m_window.isOpen());
    contenttest::DrawnPictures pictures;
    int seabeds = 0;
    int sidesRead = 0;
    for (const contenttest::SubLevelEntry& entry : contenttest::listedSubLevels(kLevels)) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        if (!level->isSideScroll())
            continue;
        ++seabeds;
        std::vector<Element*> elements;
        level->getElementEngine()->getLayer(level->getCharacterLayer())->collectAll(elements);
        double foot = 0.0;
        floorOutlines(elements, &foot);
        std::vector<SandPiece> pieces = sandPieces(elements, pictures);
        std::vector<const SandPiece*> solid;
        for (const SandPiece& piece : pieces) {
            if (piece.solid)
                solid.push_back(&piece);
        }
        // The pieces by the squares of the level their pictures reach into.
        constexpr double kSquare = 48.0;
        const double left = level->getEdgeLeft() - 1000.0;
        const double levelTop = level->getEdgeTop();
        const auto across = static_cast<std::size_t>((level->getEdgeRight() + 1000.0 - left) / kSquare) + 1;
        const auto down = static_cast<std::size_t>((foot + 1000.0 - levelTop) / kSquare) + 1;
        std::vector<std::vector<const SandPiece*>> squares(across * down);
        auto squareOf = [&](double x, double y) {
            const auto i = static_cast<std::size_t>(std::clamp((x - left) / kSquare, 0.0, across - 1.0));
            const auto j = static_cast<std::size_t>(std::clamp((y - levelTop) / kSquare, 0.0, down - 1.0));
            return std::make_pair(i, j);
        };
        for (const SandPiece* piece : solid) {
            const contenttest::DrawnPictures::Placed& placed = piece->placed;
            const double w = placed.cell->x2 - placed.cell->x1;
            const double h = placed.cell->y2 - placed.cell->y1;
            double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
            for (const Vector2& corner :
                 {placed.toLevel(0, 0), placed.toLevel(w, 0), placed.toLevel(0, h), placed.toLevel(w, h)}) {
                x0 = std::min(x0, corner.x);
                y0 = std::min(y0, corner.y);
                x1 = std::max(x1, corner.x);
                y1 = std::max(y1, corner.y);
            }
            const auto [i0, j0] = squareOf(x0, y0);
            const auto [i1, j1] = squareOf(x1, y1);
            for (std::size_t i = i0; i <= i1; ++i) {
                for (std::size_t j = j0; j <= j1; ++j)
                    squares[j * across + i].push_back(piece);
            }
        }
        auto near = [&](const Vector2& at) -> const std::vector<const SandPiece*>& {
            const auto [i, j] = squareOf(at.x, at.y);
            return squares[j * across + i];
        };
        // What the sand drawn up to a piece shows at a point, equal priorities drawn in file order or
        // in its reverse; its alpha 0 where none of it is seen.
        struct Colour {
            double rgb[3] = {0.0, 0.0, 0.0};
            double alpha = 0.0;
        };
        auto shown = [&](const Vector2& at, const SandPiece& upTo, bool reversed, bool withIt) {
            auto before = [&](const SandPiece* a, const SandPiece* b) {
                return a->priority != b->priority ? a->priority < b->priority : (a->order < b->order) != reversed;
            };
            struct Hit {
                const SandPiece* piece;
                const unsigned char* pixel;
            };
            Hit hits[16];
            std::size_t count = 0;
            for (const SandPiece* piece : near(at)) {
                if (piece == &upTo ? !withIt : !before(piece, &upTo))
                    continue;
                const unsigned char* pixel = piece->placed.pixel(at.x, at.y);
                if (pixel && pixel[3] > 0 && count < std::size(hits))
                    hits[count++] = {piece, pixel};
            }
            std::sort(hits, hits + count, [&](const Hit& a, const Hit& b) { return before(a.piece, b.piece); });
            Colour colour;
            for (std::size_t i = 0; i < count; ++i) {
                const double a = hits[i].pixel[3] / 255.0;
                for (int c = 0; c < 3; ++c)
                    colour.rgb[c] = hits[i].pixel[c] * a + colour.rgb[c] * (1.0 - a);
                colour.alpha = a + colour.alpha * (1.0 - a);
            }
            return colour;
        };
        // Whether a piece surely drawn later covers the point.
        auto coveredOver = [&](const Vector2& at, const SandPiece& piece) {
            return std::any_of(near(at).begin(), near(at).end(), [&](const SandPiece* other) {
                const unsigned char* pixel =
                    other->priority > piece.priority ? other->placed.pixel(at.x, at.y) : nullptr;
                return pixel && pixel[3] >= 250;
            });
        };

        bool lineFound = false;
        for (const SandPiece* piece : solid) {
            if (lineFound)
                break;
            const contenttest::DrawnPictures::Placed& placed = piece->placed;
            const int width = placed.cell->x2 - placed.cell->x1;
            const int height = placed.cell->y2 - placed.cell->y1;
            // The picture's first and last seen row and column.
            int top = 0;
            while (top < height && placed.sheet->at(placed.cell->x1 + width / 2, placed.cell->y1 + top)[3] < 128)
                ++top;
            // Each side from one corner to the other, in the picture's pixels, with the way inward.
            const struct {
                const char* name;
                double x0, y0, x1, y1, inX, inY;
            } sides[] = {
                {"top", 0.0, static_cast<double>(top), static_cast<double>(width), static_cast<double>(top), 0.0, 1.0},
                {"left", 0.0, static_cast<double>(top), 0.0, static_cast<double>(height), 1.0, 0.0},
                {"right", static_cast<double>(width), static_cast<double>(top), static_cast<double>(width),
                 static_cast<double>(height), -1.0, 0.0},
                {"bottom", 0.0, static_cast<double>(height), static_cast<double>(width), static_cast<double>(height),
                 0.0, -1.0},
            };
            for (const auto& side : sides) {
                const Vector2 from = placed.toLevel(side.x0, side.y0);
                const Vector2 to = placed.toLevel(side.x1, side.y1);
                Vector2 inward = placed.toLevel(side.x0 + side.inX, side.y0 + side.inY) - from;
                inward.normalize();
                const double length = (to - from).length();
                int run = 0;
                ++sidesRead;
                // The long sides of the fill more sparsely.
                const double step = length > kLongSide ? 4.0 * kAlong : kAlong;
                for (double along = step * 0.5; along < length && !lineFound; along += step) {
                    const Vector2 onSide = from + (to - from) * (along / length);
                    const Vector2 inside = onSide + inward * kBeside;
                    const Vector2 outside = onSide - inward * kBeside;
                    bool differs = false;
                    // Where a player may see it.
                    const bool inView =
                        onSide.x > level->getEdgeLeft() && onSide.x < level->getEdgeRight() && onSide.y < foot;
                    if (inView && placed.shows(inside.x, inside.y) && !coveredOver(inside, *piece) &&
                        !coveredOver(outside, *piece)) {
                        for (const bool reversed : {false, true}) {
                            const Colour with = shown(inside, *piece, reversed, true);
                            const Colour under = shown(inside, *piece, reversed, false);
                            if (under.alpha < 0.5)
                                continue;
                            for (int c = 0; c < 3; ++c)
                                differs = differs || std::fabs(with.rgb[c] - under.rgb[c]) > kMostDifference;
                        }
                    }
                    run = differs ? run + 1 : 0;
                    if (run >= kLine) {
                        lineFound = true;
                        ADD_FAILURE() << entry.name << ": the " << side.name << " side of " << piece->cell << " at ("
                                      << std::lround(placed.middle.x) << ", " << std::lround(placed.middle.y)
                                      << "), priority " << piece->priority << ", shows across the sand under it at ("
                                      << std::lround(onSide.x) << ", " << std::lround(onSide.y) << ")";
                    }
                }
            }
        }
    }
    EXPECT_GT(seabeds, 70);
    EXPECT_GT(sidesRead, 1000);
}

// What a picture behind the plane the creatures swim in leaves undrawn is what the sand covers: the
// rows it cuts off lie below the floor's top, read from the walls, in every column of the plane it
// can show over while the view's middle stays over the level, where the sand and the fill under it
// hide them; or the rest of the picture, drawn in its place in a tint of its own, draws them. Layers
// behind keep to the plane's height under a surface; one of them shows its point at x over the plane's
// x + (1 - its parallax) * the view's middle.
TEST_F(SeabedSandContentTest, WhatAPictureBehindLeavesUndrawnLiesUnderTheSand)
{
    // Below the floor's top, past the light rim of the sand.
    constexpr double kUnderTheRim = 8.0;
    ASSERT_TRUE(m_window.isOpen());
    int cut = 0;
    for (const contenttest::SubLevelEntry& entry : contenttest::listedSubLevels(kLevels)) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        if (!level->isSideScroll())
            continue;
        ElementEngine* engine = level->getElementEngine();
        std::vector<Element*> plane;
        engine->getLayer(level->getCharacterLayer())->collectAll(plane);
        const contenttest::FloorTop floor(floorOutlines(plane));
        for (int index = 0; index < level->getCharacterLayer(); ++index) {
            const Layer* layer = engine->getLayer(index);
            std::vector<Element*> elements;
            layer->collectAll(elements);
            // The pictures drawn from a row down, by picture, place, width and row.
            std::set<std::tuple<std::string, double, double, double, int>> rests;
            for (const Element* element : elements) {
                const auto* decoration = static_cast<const ElementDecoration*>(element);
                if (element->getElementType() == Element::kDecoration && decoration->getClipTop() > 0)
                    rests.insert({decoration->getDebugName(), decoration->getX(), decoration->getY(),
                                  decoration->getWidth(), decoration->getClipTop()});
            }
            for (const Element* element : elements) {
                if (element->getElementType() != Element::kDecoration)
                    continue;
                const auto* decoration = static_cast<const ElementDecoration*>(element);
                const ImageMapSprite* sprite = decoration->getSprite();
                if (decoration->getClipBottom() <= 0 || !sprite || !sprite->getImageMap())
                    continue;
                // The rows it leaves are drawn by the rest of the same picture in its place, in a tint of
                // its own: a pier's pile, wood in the air and the water's colour under it.
                const int rows = sprite->getImageMap()->getCell(sprite->getCellIndex()).rectHeight;
                if (rests.count({decoration->getDebugName(), decoration->getX(), decoration->getY(),
                                 decoration->getWidth(), rows - decoration->getClipBottom()}) > 0)
                    continue;
                ++cut;
                const ImageMapCell& cell = sprite->getImageMap()->getCell(sprite->getCellIndex());
                const std::string name = entry.name + ": " + decoration->getDebugName() + " at (" +
                                         std::to_string(std::lround(decoration->getX())) + ", " +
                                         std::to_string(std::lround(decoration->getY())) + ") on layer " +
                                         std::to_string(index);
                ASSERT_EQ(layer->getParallaxY(), 1.0) << name;
                ASSERT_EQ(decoration->getAngle(), 0.0) << name;
                ASSERT_FALSE(decoration->getFlipY()) << name;
                ASSERT_GT(cell.imageWidth, 0) << name;
                const double zoom = decoration->getWidth() / cell.imageWidth;
                const double cutAt =
                    decoration->getY() +
                    zoom * (cell.cropOffsetY + cell.rectHeight - decoration->getClipBottom() - cell.halfImageHeight);
                const double behind = 1.0 - layer->getParallaxX();
                const double half = 0.5 * decoration->getWidth();
                const double from = decoration->getX() - half + behind * level->getEdgeLeft();
                const double to = decoration->getX() + half + behind * level->getEdgeRight();
                for (double x = from; x <= to; x += 8.0) {
                    double top = 0.0;
                    ASSERT_TRUE(floor.at(x, top)) << name << " is cut where no floor lies, at x = " << x;
                    ASSERT_GE(cutAt, top + kUnderTheRim)
                        << name << " is cut off at y = " << std::lround(cutAt) << ", over the floor at ("
                        << std::lround(x) << ", " << std::lround(top) << ")";
                }
            }
        }
    }
    // The ridges behind every seabed reach down into it.
    EXPECT_GT(cut, 1000);
}

} // namespace
