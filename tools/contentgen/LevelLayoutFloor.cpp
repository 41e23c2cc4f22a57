#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/FloorSand.h"
#include "tools/contentgen/LevelWriter.h"

#include "game/world/ElementDecoration.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapSprite.h"

#include <algorithm>
#include <cmath>

// The floor a player meets under a surface: straight stretches from knot to knot, rounded at the
// bends, laid as points a step apart along it; the walls that make it solid, and where it lies.
namespace contentgen {

namespace {

// How round a bend is at the most: the arc's radius, where the stretches on either side leave room
// for it. The least the knots' spread leaves is about 270 units, over which a step of the floor
// turns by under 7 degrees.
constexpr double kBendRadius = 400.0;
// A box of the physics takes at most eight corners: a crest's wall joins up to five steps.
constexpr std::size_t kMostStepsInAWall = 5;
// How far below the floor the sand in front covers whatever lies behind it, past its rim.
constexpr double kCoveredBelowFloor = 16.0;

double cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Whether the floor turns at the point between two pieces of it: a straight stretch's points do not.
bool bendsAt(const Vector2& before, const Vector2& at, const Vector2& after)
{
    const Vector2 in = at - before;
    const Vector2 out = after - at;
    return std::fabs(cross(in, out)) > 1e-9 * in.length() * out.length();
}

// One stretch of the rounded floor: a straight line, or an arc round a bend.
struct FloorPiece {
    Vector2 from;
    // Along the line, or the way the arc sets out.
    Vector2 along;
    double length = 0.0;
    // For an arc: its middle, its radius and which way it turns (1 clockwise on the screen, -1 not).
    Vector2 middle;
    double radius = 0.0;
    double turn = 0.0;

    Vector2 at(double distance) const
    {
        if (radius <= 0.0)
            return from + along * distance;
        const double turns = turn * distance / radius / (2.0 * kPi);
        const double c = cosTurns(turns);
        const double s = sinTurns(turns);
        const Vector2 outward = from - middle;
        return middle + Vector2(outward.x * c - outward.y * s, outward.x * s + outward.y * c);
    }
};

} // namespace

double LevelLayout::seabedKnotX(std::size_t index) const
{
    const std::size_t knots = std::max<std::size_t>(m_seabed.size(), 2);
    const double spacing = (m_right - m_left + 400.0) / static_cast<double>(knots - 1);
    return m_left - 200.0 + spacing * static_cast<double>(index);
}

double LevelLayout::seabedAt(double x) const
{
    if (m_floor.size() < 2)
        return m_bottom;
    if (x <= m_floor.front().x)
        return m_floor.front().y;
    if (x >= m_floor.back().x)
        return m_floor.back().y;
    const auto after = std::upper_bound(m_floor.begin(), m_floor.end(), x,
                                        [](double value, const Vector2& point) { return value < point.x; });
    const Vector2& a = *(after - 1);
    const Vector2& b = *after;
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

double LevelLayout::seabedLowest(double left, double right) const
{
    // Straight between its points: lowest at an end or at a point between.
    double lowest = std::max(seabedAt(left), seabedAt(right));
    for (const Vector2& point : m_floor) {
        if (point.x > left && point.x < right)
            lowest = std::max(lowest, point.y);
    }
    return lowest;
}

double LevelLayout::seabedLowestSeenBehind(const Layer& layer, double left, double right) const
{
    const double parallax = layer.getParallaxX();
    const double behind = 1.0 - parallax;
    const double middle = 0.5 * (left + right) / parallax;
    const double first = std::max(m_left, middle - kFarthestSeen);
    const double last = std::min(m_right, middle + kFarthestSeen);
    return seabedLowest(left + behind * first, right + behind * last);
}

double LevelLayout::seabedHighest(double left, double right) const
{
    double highest = std::min(seabedAt(left), seabedAt(right));
    for (const Vector2& point : m_floor) {
        if (point.x > left && point.x < right)
            highest = std::min(highest, point.y);
    }
    return highest;
}

void LevelLayout::roundSeabed()
{
    m_floorSteps.clear();
    m_floor.clear();
    const std::size_t knots = m_seabed.size();
    if (knots < 2)
        return;
    std::vector<Vector2> points;
    for (std::size_t i = 0; i < knots; ++i)
        points.emplace_back(seabedKnotX(i), m_seabed[i]);
    // How far each bend's arc reaches along the stretches on either side, and how sharply they meet.
    std::vector<double> reach(knots, 0.0);
    std::vector<double> halfTurnTangent(knots, 0.0);
    for (std::size_t i = 1; i + 1 < knots; ++i) {
        Vector2 in = points[i] - points[i - 1];
        Vector2 out = points[i + 1] - points[i];
        in.normalize();
        out.normalize();
        const double sine = std::fabs(cross(in, out));
        const double cosine = in.x * out.x + in.y * out.y;
        halfTurnTangent[i] = sine / (1.0 + cosine);
        reach[i] = kBendRadius * halfTurnTangent[i];
    }
    // Two bends share the stretch between them.
    for (std::size_t i = 0; i + 1 < knots; ++i) {
        const double length = (points[i + 1] - points[i]).length();
        if (reach[i] + reach[i + 1] > length) {
            const double share = length / (reach[i] + reach[i + 1]);
            reach[i] *= share;
            reach[i + 1] *= share;
        }
    }
    std::vector<FloorPiece> pieces;
    Vector2 from = points.front();
    for (std::size_t i = 0; i + 1 < knots; ++i) {
        Vector2 along = points[i + 1] - points[i];
        along.normalize();
        const Vector2 arcStart = points[i + 1] - along * reach[i + 1];
        pieces.push_back({from, along, (arcStart - from).length(), Vector2(), 0.0, 0.0});
        from = arcStart;
        if (i + 2 >= knots || reach[i + 1] <= 0.0)
            continue;
        Vector2 next = points[i + 2] - points[i + 1];
        next.normalize();
        const double turn = cross(along, next) > 0.0 ? 1.0 : -1.0;
        const double radius = reach[i + 1] / halfTurnTangent[i + 1];
        // The middle lies on the side the floor turns to.
        const Vector2 middle = arcStart + Vector2(-along.y, along.x) * (turn * radius);
        const double angle = detAtan2(std::fabs(cross(along, next)), along.x * next.x + along.y * next.y);
        pieces.push_back({arcStart, along, radius * angle, middle, radius, turn});
        from = points[i + 1] + next * reach[i + 1];
    }
    // The points a step apart along it, and the last where it ends.
    double total = 0.0;
    for (const FloorPiece& piece : pieces)
        total += piece.length;
    std::size_t current = 0;
    double start = 0.0;
    for (double distance = 0.0; distance < total; distance += kFloorStep) {
        while (current + 1 < pieces.size() && distance >= start + pieces[current].length) {
            start += pieces[current].length;
            ++current;
        }
        m_floorSteps.push_back(pieces[current].at(std::min(distance - start, pieces[current].length)));
    }
    if (m_floorSteps.empty() || (m_floorSteps.back() - points.back()).length() > 1e-6)
        m_floorSteps.push_back(points.back());
    // The straight stretches' points between their ends add nothing.
    for (std::size_t i = 0; i < m_floorSteps.size(); ++i) {
        if (i == 0 || i + 1 == m_floorSteps.size() ||
            bendsAt(m_floorSteps[i - 1], m_floorSteps[i], m_floorSteps[i + 1]))
            m_floor.push_back(m_floorSteps[i]);
    }
}

void LevelLayout::cutWhatTheFloorHides()
{
    if (!m_sideScroll || m_floor.size() < 2 || m_floorSteps.empty())
        return;
    // The layers behind keep to the height of the play plane, and one of them shows its point at x
    // over the play plane's x + (1 - its parallax) * the camera's x, which stays over the level.
    // Below the deepest the floor lies across all the play plane a picture may show over, the sand
    // and the fill under it cover the picture in every view; those rows of it are not drawn, which
    // spares every frame near the seabed their pixels, many times over where the ridge's pieces
    // overlap.
    const double floorLeft = m_floorSteps.front().x;
    const double floorRight = m_floorSteps.back().x;
    for (int layerIndex = 0; layerIndex < kCharacterLayer; ++layerIndex) {
        const Layer* layer = m_layers[layerIndex];
        if (layer->getParallaxY() != 1.0)
            continue;
        const double behind = 1.0 - layer->getParallaxX();
        std::vector<Element*> elements;
        layer->collectAll(elements);
        for (Element* element : elements) {
            auto* decoration = dynamic_cast<ElementDecoration*>(element);
            if (!decoration || decoration->getAngle() != 0.0 || decoration->getFlipY() ||
                decoration->getClipBottom() != 0)
                continue;
            const ImageMapSprite* sprite = decoration->getSprite();
            if (!sprite || sprite->getAnimation() || !sprite->getImageMap())
                continue;
            const ImageMapCell& cell = sprite->getImageMap()->getCell(sprite->getCellIndex());
            if (cell.imageWidth <= 0 || cell.rectHeight <= 0 || cell.scale != 1.0)
                continue;
            const Vector2 at = decoration->getPosition();
            const double half = 0.5 * decoration->getWidth();
            const double from = at.x - half + behind * m_left;
            const double to = at.x + half + behind * m_right;
            if (from < floorLeft || to > floorRight)
                continue;
            const double covered = seabedLowest(from, to) + kCoveredBelowFloor;
            // The picture's rows are its stored rectangle's, placed in the whole image round its middle.
            const double zoom = decoration->getWidth() / cell.imageWidth;
            const double firstCovered = std::ceil((covered - at.y) / zoom + 0.5 * cell.imageHeight - cell.cropOffsetY);
            const int cut = cell.rectHeight - static_cast<int>(std::max(firstCovered, 1.0));
            if (cut > 0)
                decoration->setClip(decoration->getClipLeft(), decoration->getClipTop(), decoration->getClipRight(),
                                    cut);
        }
    }
}

void LevelLayout::addFloorWalls(LevelWriter& writer, Layer* layer, double bottom) const
{
    // Where the floor bends down, over a crest, a few of its steps make one convex wall, so that
    // nothing meets a corner between them; in a dip each step is a wall of its own.
    std::size_t first = 0;
    while (first + 1 < m_floor.size()) {
        std::size_t last = first + 1;
        while (last + 1 < m_floor.size() && last - first < kMostStepsInAWall &&
               cross(m_floor[last] - m_floor[last - 1], m_floor[last + 1] - m_floor[last]) > 0.0)
            ++last;
        std::vector<Vector2> outline(m_floor.begin() + static_cast<std::ptrdiff_t>(first),
                                     m_floor.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        double highest = outline.front().y;
        for (const Vector2& point : outline)
            highest = std::min(highest, point.y);
        outline.emplace_back(m_floor[last].x, bottom);
        outline.emplace_back(m_floor[first].x, bottom);
        writer.addWall(layer, Vector2(0.5 * (m_floor[first].x + m_floor[last].x), 0.5 * (highest + bottom)), outline,
                       ElementWall::kEverything);
        first = last;
    }
}

} // namespace contentgen
