/*
 * Keeps a convex outline as a sorted list of corners and answers every geometric question from
 * that list. Both readers feed corners one at a time through addPoint, which sorts a trial copy by
 * angle about its mean and keeps it only if isConvex agrees. Area and random points rest on that
 * order: they split the outline into triangles between the mean and each edge. Remapping and
 * scaling rewrite the corners in place, without sorting or testing them again.
 */
#include "game/world/ShapeDefConPoly.h"

#include "game/world/LayerView.h"
#include "game/world/LevelRecordState.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Colour.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"
#include "pzui/XmlElement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Two 8-byte doubles, the size of one corner in the binary form, which readBinary passes to
// readCount.
constexpr std::size_t kPointBytes = 16;

// Written as centre.y - point.y rather than -(point.y - centre.y): a point level with the centre
// on its left must be at 180 degrees, the top of the range, and -0.0 would put it at -180.
double angleAbout(const Vector2& point, const Vector2& centre)
{
    return atan2Degrees(centre.y - point.y, point.x - centre.x);
}

} // namespace

void ShapeDefConPoly::remapToSubLevel(const MultiLevelDef& multiLevel)
{
    for (Vector2& point : m_points)
        point = multiLevel.fromPreviousPoint(point);
}

void ShapeDefConPoly::readXML(XmlElement& element, bool limitPoints)
{
    // Starts from the first child, wherever an earlier walk over this element stopped.
    element.resetIteration();
    for (XmlElement child = element.nextChildElement("p"); child.isValid(); child = element.nextChildElement("p")) {
        Vector2 point;
        child.getDouble("x", point.x);
        child.getDouble("y", point.y);
        // The result is ignored: a refused corner is dropped and reading goes on, so the polygon
        // can end up with fewer corners than the record.
        addPoint(point, limitPoints);
    }
}

void ShapeDefConPoly::writeXML(XmlElement& element) const
{
    for (const Vector2& point : m_points) {
        XmlElement child("p");
        child.setDouble("x", point.x);
        child.setDouble("y", point.y);
        element.addChild(child);
    }
}

bool ShapeDefConPoly::readBinary(BinaryReader& reader, bool limitPoints)
{
    const int32_t count = reader.readCount(kPointBytes);
    if (reader.hasFailed())
        return false;
    for (int32_t i = 0; i < count; ++i) {
        Vector2 point;
        point.x = reader.readDouble();
        point.y = reader.readDouble();
        // A failure here leaves the corners already added in place, so after false the polygon may
        // be partly filled. ShapeDefs discards such a shape.
        if (reader.hasFailed() || !LevelRecordState::checkNumbers("a polygon corner", {point.x, point.y}))
            return false;
        // A corner that addPoint refuses is no read failure. Its bytes are already consumed, so
        // the next corner still starts at the right place.
        addPoint(point, limitPoints);
    }
    return true;
}

void ShapeDefConPoly::writeBinary(BinaryWriter& writer) const
{
    writer.writeInt(static_cast<int32_t>(m_points.size()));
    for (const Vector2& point : m_points) {
        writer.writeDouble(point.x);
        writer.writeDouble(point.y);
    }
}

void ShapeDefConPoly::writeXMLBoxForm(XmlElement& element) const
{
    // Works on a copy that is brought to exactly four corners, because the box is worked out from
    // two pairs of opposite edges. An empty polygon becomes one corner at (0, 0), which gives a
    // box of size 0.
    std::vector<Vector2> points = m_points;
    if (points.empty())
        points.emplace_back();
    // Each round drops the first corner of the shortest edge, the loss that changes the outline
    // little; among equal edges the first is taken. The modulo includes the closing edge from the
    // last corner to the first.
    while (points.size() > 4) {
        std::size_t shortest = 0;
        double shortestLength = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double length = (points[(i + 1) % points.size()] - points[i]).length();
            if (length < shortestLength) {
                shortestLength = length;
                shortest = i;
            }
        }
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(shortest));
    }
    // Repeats the last corner, so a triangle gets a fourth edge of length 0 between corners 2 and
    // 3, and its width is half the length of its first edge.
    while (points.size() < 4)
        points.push_back(points.back());

    const Vector2 centre = (points[0] + points[1] + points[2] + points[3]) * 0.25;
    // Width averages edges 0-1 and 2-3, height the other two. The corners (0,0), (10,0), (10,10),
    // (0,10) give centre (5, 5), width 10 and height 10; the middles are (10, 5) and (0, 5), and
    // their angles after the 90 degree shift are 90 and 270.
    const double width = ((points[1] - points[0]).length() + (points[3] - points[2]).length()) / 2.0;
    const double height = ((points[2] - points[1]).length() + (points[0] - points[3]).length()) / 2.0;
    const Vector2 middle1 = (points[1] + points[2]) * 0.5;
    const Vector2 middle2 = (points[3] + points[0]) * 0.5;
    // Brings an angle into 0 up to but not including 360; -90 becomes 270.
    auto wrapped = [](double a) { return a - std::floor(a / 360.0) * 360.0; };
    const double angle1 = wrapped(angleAbout(middle1, centre) + 90.0);
    const double angle2 = wrapped(angleAbout(middle2, centre) + 90.0);
    element.setDouble("posx", centre.x);
    element.setDouble("posy", centre.y);
    element.setDouble("width", width);
    element.setDouble("height", height);
    element.setDouble("angle", angleMidpoint(angle1, angle2));
}

double ShapeDefConPoly::getLeft() const
{
    if (m_points.empty())
        return 0.0;
    // Seeded from a real corner rather than 0; otherwise a polygon wholly to the right of x = 0
    // would report 0 as its left side. The other three bounds do the same.
    double value = m_points[0].x;
    for (const Vector2& point : m_points)
        value = std::min(value, point.x);
    return value;
}

double ShapeDefConPoly::getTop() const
{
    if (m_points.empty())
        return 0.0;
    double value = m_points[0].y;
    for (const Vector2& point : m_points)
        value = std::min(value, point.y);
    return value;
}

double ShapeDefConPoly::getRight() const
{
    if (m_points.empty())
        return 0.0;
    double value = m_points[0].x;
    for (const Vector2& point : m_points)
        value = std::max(value, point.x);
    return value;
}

double ShapeDefConPoly::getBottom() const
{
    if (m_points.empty())
        return 0.0;
    double value = m_points[0].y;
    for (const Vector2& point : m_points)
        value = std::max(value, point.y);
    return value;
}

Vector2 ShapeDefConPoly::getTopPoint() const
{
    if (m_points.empty())
        return Vector2();
    Vector2 top = m_points[0];
    for (const Vector2& point : m_points) {
        // Y grows downwards, so the top is the smallest y. The strict comparison keeps the earlier
        // corner on a tie.
        if (point.y < top.y)
            top = point;
    }
    return top;
}

Vector2 ShapeDefConPoly::getBottomPoint() const
{
    if (m_points.empty())
        return Vector2();
    Vector2 bottom = m_points[0];
    for (const Vector2& point : m_points) {
        if (point.y > bottom.y)
            bottom = point;
    }
    return bottom;
}

void ShapeDefConPoly::getExtentsAlong(double angle, bool flipY, Vector2& top, Vector2& bottom, double& maxX) const
{
    // With no corners these extremes stay as they are. ShapeDefs::getExtentsAlong compares
    // strictly against the same values, so an empty polygon never wins there.
    top.y = std::numeric_limits<double>::max();
    bottom.y = -std::numeric_limits<double>::max();
    maxX = -std::numeric_limits<double>::max();
    // Every corner turns by the same angle: one cosine and sine for them all.
    Vector2 turn(1.0, 0.0);
    turn.rotate(-angle);
    for (Vector2 point : m_points) {
        if (flipY)
            point.y = -point.y;
        // Rotation written as a complex product with the turned unit vector. The mirror above must
        // come first, as in draw, and the results stay in the turned frame.
        point = Vector2(turn.x * point.x - turn.y * point.y, turn.x * point.y + turn.y * point.x);
        if (point.y < top.y)
            top = point;
        if (point.y > bottom.y)
            bottom = point;
        if (point.x > maxX)
            maxX = point.x;
    }
}

void ShapeDefConPoly::scaleAndOffset(double offsetX, double offsetY, double factor)
{
    for (Vector2& point : m_points)
        point = Vector2(point.x + offsetX, point.y + offsetY) * factor;
}

double ShapeDefConPoly::getArea() const
{
    const std::size_t count = m_points.size();
    if (count == 0)
        return 0.0;
    // The mean of a convex outline's corners lies within it, so the triangles from it to each edge
    // cover the area without overlap. For a 10 by 10 square they are four triangles of 25, 100 in
    // all. One or two corners give 0.
    const Vector2 centre = getCentre();
    double area = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        area += areaOfTriangle(centre, m_points[i], m_points[(i + 1) % count]);
    return area;
}

Vector2 ShapeDefConPoly::randomPointInside() const
{
    const std::size_t count = m_points.size();
    if (count == 0)
        return Vector2();
    const Vector2 centre = getCentre();
    // Running sums of the triangle areas let one draw pick a triangle in proportion to its area;
    // picking each equally often would crowd points into the small ones.
    std::vector<double> running(count);
    double total = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        total += areaOfTriangle(centre, m_points[i], m_points[(i + 1) % count]);
        running[i] = total;
    }
    // Written as a negated test so that a NaN total also ends here, before the division.
    if (!(total > 0.0))
        return centre;
    const double draw = randomUnit();
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // With four triangles of 25 the ratios are 0.25, 0.5, 0.75 and 1, so a draw of 0.6 chooses
        // index 2.
        if (running[i] / total >= draw) {
            chosen = i;
            break;
        }
    }
    // The mean goes first and the edge follows in list order; swapping the edge's ends would
    // reverse the side test in randomPointInTriangle.
    return randomPointInTriangle(centre, m_points[chosen], m_points[(chosen + 1) % count]);
}

void ShapeDefConPoly::draw(LayerView* view, const Vector2& position, double angle, double scale, bool flipY,
                           const Colour& colour, bool filled) const
{
    std::vector<Vector2> corners;
    corners.reserve(m_points.size());
    for (Vector2 point : m_points) {
        if (flipY)
            point.y = -point.y;
        point.rotate(angle);
        corners.push_back(point * scale + position);
    }
    Shapes* shapes = Shapes::getInstance();
    if (filled)
        shapes->fillPolygon(view, corners, colour.r, colour.g, colour.b, colour.a);
    else
        shapes->drawPolygon(view, corners, colour.r, colour.g, colour.b, colour.a);
    // Corners are marked in both the filled and the outline mode: a black square shifted by 1 in x
    // and y, then a half-transparent white one centred on the corner. The marks do not grow with
    // scale.
    for (const Vector2& corner : corners) {
        shapes->drawRect(view, corner.x - 1, corner.y - 1, corner.x + 3, corner.y + 3, 0.0, 0.0, 0.0, 1.0);
        shapes->drawRect(view, corner.x - 2, corner.y - 2, corner.x + 2, corner.y + 2, 1.0, 1.0, 1.0, 0.5);
    }
}

std::shared_ptr<ShapeDef> ShapeDefConPoly::clone() const
{
    return std::make_shared<ShapeDefConPoly>(*this);
}

bool ShapeDefConPoly::addPoint(const Vector2& point, bool limitToEight)
{
    // The angular sort needs ordered angles; a corner at infinity or NaN has none.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    // One or two corners cannot pass isConvex, which needs three, so they are taken without that
    // test.
    if (m_points.size() < 2) {
        m_points.push_back(point);
        sortByAngle(m_points);
        return true;
    }
    if (limitToEight && m_points.size() >= static_cast<std::size_t>(kMaxPhysicsPoints))
        return false;
    // Sorting and testing happen on a copy, so a refusal leaves the polygon untouched. The new
    // corner moves the mean and is sorted in, so indices that a caller holds may point to other
    // corners afterwards.
    std::vector<Vector2> trial = m_points;
    trial.push_back(point);
    sortByAngle(trial);
    if (!isConvex(trial))
        return false;
    m_points = std::move(trial);
    return true;
}

void ShapeDefConPoly::setPoint(int index, const Vector2& point)
{
    if (index < 0 || index >= getPointCount())
        return;
    const Vector2 old = m_points[static_cast<std::size_t>(index)];
    m_points[static_cast<std::size_t>(index)] = point;
    // The moved corner keeps its index, as nothing is sorted here.
    if (!isConvex(m_points))
        m_points[static_cast<std::size_t>(index)] = old;
}

Vector2 ShapeDefConPoly::getPoint(int index) const
{
    if (index < 0 || index >= getPointCount())
        return Vector2();
    return m_points[static_cast<std::size_t>(index)];
}

void ShapeDefConPoly::removePoint(int index)
{
    if (index < 0 || index >= getPointCount())
        return;
    // Needs no convexity test, because a convex outline stays convex when it loses a corner.
    m_points.erase(m_points.begin() + index);
}

Vector2 ShapeDefConPoly::getCentre() const
{
    return centreOf(m_points);
}

Vector2 ShapeDefConPoly::centreOf(const std::vector<Vector2>& points)
{
    if (points.empty())
        return Vector2();
    Vector2 sum;
    for (const Vector2& point : points)
        sum += point;
    return sum * (1.0 / static_cast<double>(points.size()));
}

void ShapeDefConPoly::sortByAngle(std::vector<Vector2>& points)
{
    // The mean is taken once, before the sort, so every comparison uses the same centre. For the
    // square (0,0), (10,0), (10,10), (0,10) the angles about (5, 5) are 135, 45, -45 and -135,
    // which is already the sorted order.
    const Vector2 centre = centreOf(points);
    std::sort(points.begin(), points.end(), [&centre](const Vector2& a, const Vector2& b) {
        return angleAbout(a, centre) > angleAbout(b, centre);
    });
}

bool ShapeDefConPoly::isSimple(const std::vector<Vector2>& points)
{
    const std::size_t count = points.size();
    if (count < 3)
        return false;
    for (std::size_t i = 0; i + 2 < count; ++i) {
        const Vector2& a1 = points[i];
        const Vector2& a2 = points[i + 1];
        for (std::size_t j = i + 2; j < count; ++j) {
            // The first and the closing edge share corner 0 and would always meet there. With four
            // corners this leaves the pairs 0-2 and 1-3; a triangle has no pair to test.
            if (i == 0 && j == count - 1)
                continue;
            const Vector2& b1 = points[j];
            const Vector2& b2 = points[(j + 1) % count];
            if (segmentsIntersect(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y))
                return false;
        }
    }
    return true;
}

bool ShapeDefConPoly::isConvex(const std::vector<Vector2>& points)
{
    if (!isSimple(points))
        return false;
    const std::size_t count = points.size();
    bool firstSign = false;
    // Runs until every corner has been the middle one, ending with corner 0, and demands the same
    // turning sign at each.
    for (std::size_t i = 2; i <= count + 1; ++i) {
        const Vector2& previous = points[i - 2];
        const Vector2& current = points[(i - 1) % count];
        const Vector2& next = points[i % count];
        // The angle from the previous to the next corner, seen from the current one. At (10, 0)
        // between (0, 0) and (10, 10) it is -90 - 180 = -270, which wraps to 90; without the wrap
        // the sign would depend on where the angles jump from 180 to -180.
        double turn = angleAbout(next, current) - angleAbout(previous, current);
        if (turn > 180.0)
            turn -= 360.0;
        else if (turn < -180.0)
            turn += 360.0;
        const bool positive = turn > 0.0;
        if (i == 2)
            firstSign = positive;
        else if (positive != firstSign)
            return false;
    }
    return true;
}

double ShapeDefConPoly::areaOfTriangle(const Vector2& a, const Vector2& b, const Vector2& c)
{
    // Half the cross product of two sides. The absolute value makes the corner order irrelevant.
    return std::fabs((b.y - a.y) * (a.x - c.x) - (c.y - a.y) * (a.x - b.x)) / 2.0;
}

Vector2 ShapeDefConPoly::randomPointInTriangle(const Vector2& a, const Vector2& b, const Vector2& c)
{
    const double u = randomUnit();
    const double v = randomUnit();
    // Two draws span the parallelogram on a, twice the triangle. With a (5, 5), b (0, 0), c (10,
    // 0), draws of 0.25 give (5, 2.5), which is kept; draws of 0.75 give (5, -2.5), beyond b-c,
    // which is mirrored to (5, 2.5).
    const Vector2 point = a + (c - a) * u + (b - a) * v;
    if ((point.y - b.y) * (c.x - b.x) - (c.y - b.y) * (point.x - b.x) > 0.0)
        return point;
    return b + c - point;
}
