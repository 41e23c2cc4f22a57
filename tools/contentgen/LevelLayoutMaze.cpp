#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/LevelWriter.h"

#include "game/world/Layer.h"

#include <algorithm>
#include <cmath>
#include <map>

// The maze: rows of long walls of piled stones across the water, each broken by passages and set off
// against the next, so that the water between them runs in corridors a player swims along and turns
// out of. The water round the start, to the left of the first walls, stays open for it to come in.
namespace contentgen {

namespace {

// How many rows of walls cross the water, and how thick a wall is.
constexpr int kMazeWallRows = 4;
constexpr double kMazeWallThickness = 240.0;
// A wall is two courses of stones, their middles this far above and below its line.
constexpr double kMazeCourseApart = 55.0;
// Where the walls begin, the water round the start to their left.
constexpr double kMazeFirstWall = -1700.0;
// How long a wall of a row runs, and how wide the passage after it is: wide enough for a grown player
// to turn through.
constexpr double kMazeShortestWall = 850.0;
constexpr double kMazeLongestWall = 1250.0;
constexpr double kMazePassage = 420.0;
// How far apart the stones of a wall lie along it, and how far one strays off its line.
constexpr double kMazeStoneStep = 120.0;
constexpr double kMazeStoneStray = 12.0;

} // namespace

bool LevelLayout::isMaze() const
{
    return !m_sideScroll && m_settings.family && m_settings.family->theme == LevelTheme::Maze;
}

double LevelLayout::mazeCorridorWidth() const
{
    return (m_bottom - m_top - kMazeWallRows * kMazeWallThickness) / (kMazeWallRows + 1);
}

bool LevelLayout::buildMaze(LevelWriter& writer)
{
    Layer* characters = m_layers[kCharacterLayer];
    const double corridor = mazeCorridorWidth();
    m_mazeCorridors.clear();
    m_mazePassages.clear();
    for (int row = 0; row <= kMazeWallRows; ++row)
        m_mazeCorridors.push_back(m_top + (row + 0.5) * corridor + row * kMazeWallThickness);
    // One length for every wall, so that the passages keep their places against the next row's.
    const double wall = randomRange(kMazeShortestWall, kMazeLongestWall);
    for (int row = 0; row < kMazeWallRows; ++row) {
        const double y = m_top + (row + 1) * corridor + (row + 0.5) * kMazeWallThickness;
        // Every other row starts with a wall half as long, so that the passages of one row open on the
        // middles of the walls of the next and a way through turns along a corridor.
        double x = kMazeFirstWall;
        bool first = true;
        while (x < m_right) {
            double end = std::min(x + wall * (first && row % 2 == 1 ? 0.5 : 1.0), m_right);
            // The last wall runs on to the level's edge rather than leave a stub beyond a passage.
            if (m_right - end < kMazePassage + kMazeShortestWall * 0.5)
                end = m_right;
            first = false;
            const int stones = std::max(2, static_cast<int>(std::ceil((end - x) / kMazeStoneStep)) + 1);
            for (int i = 0; i < 2 * stones - 1; ++i) {
                // Two courses of stones, the upper one set over the joints of the lower.
                const bool upper = i % 2 == 1;
                const double width = randomRange(170.0, 220.0);
                const double along = x + 0.5 * width + (end - x - width) * (0.5 * i) / (stones - 1);
                const double course = upper ? -kMazeCourseApart : kMazeCourseApart;
                const Vector2 centre(along, y + course + randomRange(-kMazeStoneStray, kMazeStoneStray));
                const bool flip = randomIndex(2) == 0;
                const int priority = -5 - randomIndex(3);
                const double angle = randomIndex(2) == 0 ? m_stoneDraws.range(-12.0, 12.0) : 0.0;
                const float light = static_cast<float>(m_stoneDraws.range(0.8, 1.0));
                const DrawnStone stone{stoneFor(m_stoneDraws, true), centre, width, angle, flip};
                // Each stone is solid where it is drawn; what it carries rests on its top.
                const std::vector<StonePictures::Span> spans = addSolidStone(writer, stone);
                if (spans.empty())
                    return false;
                writer.addDecoration(characters, stone.cell, stone.centre, width, angle, flip, light, light, light,
                                     1.0f, priority);
                m_obstacles.push_back({centre, 0.5 * width});
                m_pileTops.push_back(spans);
            }
            if (end < m_right)
                m_mazePassages.emplace_back(end + 0.5 * kMazePassage, y);
            x = end + kMazePassage;
        }
    }
    return true;
}

std::vector<Vector2> LevelLayout::mazePassageMouths() const
{
    const double beside = 0.5 * (mazeCorridorWidth() + kMazeWallThickness);
    std::vector<Vector2> mouths;
    for (const Vector2& passage : m_mazePassages) {
        for (const double side : {-1.0, 1.0})
            mouths.emplace_back(passage.x, passage.y + side * beside);
    }
    return mouths;
}

double LevelLayout::mazeCorridorNear(double y) const
{
    double nearest = m_mazeCorridors.empty() ? y : m_mazeCorridors.front();
    for (const double corridor : m_mazeCorridors) {
        if (std::fabs(corridor - y) < std::fabs(nearest - y))
            nearest = corridor;
    }
    return nearest;
}

double LevelLayout::mazeCorridorAt(int index) const
{
    if (m_mazeCorridors.empty())
        return 0.0;
    return m_mazeCorridors[static_cast<std::size_t>(std::max(0, index)) % m_mazeCorridors.size()];
}

} // namespace contentgen
