/*
 * Checks the collision shapes: how circles and polygons keep their corners, measure themselves,
 * draw random points, pass through XML and binary form, and end up as Box2D fixtures. Small
 * helpers build a polygon from a list of corners and turn a body's fixtures into plain values that
 * can be compared. Tests that draw random points and count on their spread fix the seed first, and
 * the test that provokes a read problem clears the shared problem record before and after. Where a
 * shape is refused or skipped, the tests also look at what is left behind.
 */
#include "game/world/ElementDefinedArea.h"
#include "game/world/LevelRecordState.h"
#include "game/world/PhysicsScale.h"
#include "game/world/ShapeDef.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TempDir.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using worldtest::LogCapture;

std::vector<Vector2> pointsOf(const ShapeDefConPoly& polygon)
{
    return polygon.getPoints();
}

// The result of addPoint is dropped, so a refused corner is simply missing from the polygon. The
// test of the corner limit counts on this: nine corners go in and eight come out.
ShapeDefConPoly polygonOf(const std::vector<Vector2>& points, bool limit = true)
{
    ShapeDefConPoly polygon;
    for (const Vector2& point : points)
        polygon.addPoint(point, limit);
    return polygon;
}

// True when the point lies inside or on the convex polygon (corners in the class's order).
bool insideConvex(const std::vector<Vector2>& corners, const Vector2& p)
{
    // Holds the side of the first edge that gives a clear answer; a later edge with the point on
    // its other side puts the point outside. Comparing signs with each other, not with a fixed
    // one, makes the check work for either winding.
    double sign = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector2& a = corners[i];
        const Vector2& b = corners[(i + 1) % corners.size()];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A cross product near zero means the point lies on the line through this edge, where the
        // sign is only rounding noise. The other edges decide then, which is what lets points on
        // the border pass.
        if (std::fabs(cross) < 1e-9)
            continue;
        if (sign == 0.0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    return true;
}

TEST(ShapeDefTest, PolygonKeepsItsCornersInAngularOrderWhateverTheOrderAdded)
{
    // Seen from the middle at (5, 5) these corners lie at -135, -45, 45 and 135 degrees. The
    // second order below jumps across the square and the third runs round it the other way, yet
    // both must give this list with the same first corner.
    const std::vector<Vector2> expected = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<std::vector<Vector2>> orders = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{10, 10}, {0, 0}, {0, 10}, {10, 0}},
        {{0, 10}, {10, 10}, {10, 0}, {0, 0}},
    };
    for (const std::vector<Vector2>& order : orders)
        EXPECT_EQ(pointsOf(polygonOf(order)), expected);
}

TEST(ShapeDefTest, PolygonRefusesCornersThatBreakConvexityOrTheLimit)
{
    ShapeDefConPoly square = polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The point is the middle of the square, so no place in the outline would keep it convex.
    EXPECT_FALSE(square.addPoint(Vector2(5, 5), true));
    EXPECT_EQ(square.getPointCount(), 4);
    // This one lies outside the right edge, so it fits between (10, 0) and (10, 10) and the square
    // becomes a pentagon. The exact list matters, as the new corner must be sorted in and not
    // appended.
    EXPECT_TRUE(square.addPoint(Vector2(15, 5), true));
    EXPECT_EQ(pointsOf(square), (std::vector<Vector2>{{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}}));
    // Neither NaN nor infinity can be placed in an angular order, so both are refused though the
    // polygon still has room for more corners.
    EXPECT_FALSE(square.addPoint(Vector2(std::numeric_limits<double>::quiet_NaN(), 3), true));
    EXPECT_FALSE(square.addPoint(Vector2(std::numeric_limits<double>::infinity(), 3), true));

    // Any two first corners are taken, even the same one twice.
    ShapeDefConPoly pair;
    EXPECT_TRUE(pair.addPoint(Vector2(3, 3), true));
    EXPECT_TRUE(pair.addPoint(Vector2(3, 3), true));

    // A ninth convex corner: refused under the limit, taken without it.
    std::vector<Vector2> ring;
    // Nine corners 40 degrees apart on a circle of radius 10 are convex in themselves, so the
    // limit is the one reason left to refuse the last.
    for (int i = 0; i < 9; ++i)
        ring.emplace_back(std::cos(i * 40.0 * degreesToRadians) * 10.0, std::sin(i * 40.0 * degreesToRadians) * 10.0);
    EXPECT_EQ(polygonOf(ring, true).getPointCount(), 8);
    EXPECT_EQ(polygonOf(ring, false).getPointCount(), 9);

    // A change that makes the outline concave is undone; indexes outside the list change nothing.
    ShapeDefConPoly edited = polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Corner 1 is (10, 0). Its new place lies exactly on the diagonal from (0, 0) to (10, 10), so
    // even three corners in one line are enough for the change to be undone.
    edited.setPoint(1, Vector2(5, 5));
    EXPECT_EQ(edited.getPoint(1), Vector2(10, 0));
    // With four corners the valid indexes are 0 to 3, so -1 and 4 are the nearest ones outside on
    // either end. Reading there gives the zero vector.
    edited.removePoint(-1);
    edited.removePoint(4);
    EXPECT_EQ(edited.getPointCount(), 4);
    EXPECT_EQ(edited.getPoint(-1), Vector2());
    EXPECT_EQ(edited.getPoint(4), Vector2());
}

TEST(ShapeDefTest, AreasAndBoundsOfCirclesAndPolygons)
{
    EXPECT_DOUBLE_EQ(polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).getArea(), 100.0);
    // The expected value is 3.14159 * 2 * 2. With a tolerance of 1e-9 a more exact pi would fail,
    // as it gives 12.56637 and more; the area test further down divides by the same 3.14159.
    EXPECT_NEAR(ShapeDefCircle(Vector2(), 2.0).getArea(), 12.56636, 1e-9);
    const ShapeDefConPoly empty;
    EXPECT_EQ(empty.getArea(), 0.0);
    EXPECT_EQ(empty.getLeft(), 0.0);
    EXPECT_EQ(empty.getBottom(), 0.0);
    EXPECT_EQ(empty.getTopPoint(), Vector2());

    ShapeDefCircle circle(Vector2(1, 1), 1.0);
    // The offset is added before the scaling: (1 + 1) * 3 = 6 and (1 + 2) * 3 = 9. The radius
    // takes the scale alone.
    circle.scaleAndOffset(1, 2, 3);
    EXPECT_EQ(circle.getPosition(), Vector2(6, 9));
    EXPECT_EQ(circle.getRadius(), 3.0);
}

TEST(ShapeDefTest, ExtentsAlongADirectionTurnIntoThatDirection)
{
    Vector2 top;
    Vector2 bottom;
    double maxX = 0.0;
    // The direction of 90 degrees turns the centre from (10, 0) to (0, 10), so the extents along y
    // are 10 - 2 = 8 and 10 + 2 = 12, and the largest x is the radius.
    ShapeDefCircle(Vector2(10, 0), 2.0).getExtentsAlong(90.0, false, top, bottom, maxX);
    EXPECT_NEAR(top.x, 0.0, 1e-9);
    EXPECT_NEAR(top.y, 8.0, 1e-9);
    EXPECT_NEAR(bottom.y, 12.0, 1e-9);
    EXPECT_NEAR(maxX, 2.0, 1e-9);

    // The flag mirrors y: the centre goes from 5 to -5, and the radius of 1 takes the top to -6.
    ShapeDefCircle(Vector2(0, 5), 1.0).getExtentsAlong(0.0, true, top, bottom, maxX);
    EXPECT_NEAR(top.y, -6.0, 1e-9);

    // Both circles reach equally far up and down, so this settles a tie: the points reported are
    // those of the shape added first, at x = -1. The largest x still comes from the second circle,
    // 1 + 1 = 2.
    ShapeDefs pair;
    pair.addShape(std::make_shared<ShapeDefCircle>(Vector2(-1, 0), 1.0));
    pair.addShape(std::make_shared<ShapeDefCircle>(Vector2(1, 0), 1.0));
    pair.getExtentsAlong(0.0, false, top, bottom, maxX);
    EXPECT_EQ(top, Vector2(-1, -1));
    EXPECT_EQ(bottom, Vector2(-1, 1));
    EXPECT_EQ(maxX, 2.0);
}

TEST(ShapeDefTest, RandomPointsLieInsideTheirShapes)
{
    // A fixed seed makes a failure repeat with the same points. The triangle is long and thin, 30
    // by 5, so points drawn carelessly from its bounding box would soon fall outside.
    seedRandomDraw(7);
    const ShapeDefConPoly pentagon = polygonOf({{0, -10}, {9, -3}, {6, 8}, {-6, 8}, {-9, -3}});
    const ShapeDefConPoly triangle = polygonOf({{0, 0}, {30, 0}, {0, 5}});
    const ShapeDefCircle circle(Vector2(100, 50), 4.0);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_TRUE(insideConvex(pentagon.getPoints(), pentagon.randomPointInside()));
        EXPECT_TRUE(insideConvex(triangle.getPoints(), triangle.randomPointInside()));
        EXPECT_LE((circle.randomPointInside() - Vector2(100, 50)).length(), 4.0 + 1e-9);
    }
}

TEST(ShapeDefTest, ShapesWithoutAreaGiveTheirCentreNotNaN)
{
    EXPECT_EQ(ShapeDefConPoly().randomPointInside(), Vector2());
    // Two corners enclose nothing, so a draw weighted by area would divide by zero; the middle of
    // the two is expected instead.
    const ShapeDefConPoly line = polygonOf({{0, 0}, {4, 0}});
    EXPECT_EQ(line.randomPointInside(), Vector2(2, 0));

    ShapeDefs noShapes;
    EXPECT_EQ(noShapes.randomPointInside(), Vector2());
    // A set whose areas add up to zero gives the origin, not the position of the circle at (3, 3),
    // because no shape can be picked by area.
    ShapeDefs noArea;
    noArea.addShape(std::make_shared<ShapeDefCircle>(Vector2(3, 3), 0.0));
    noArea.addShape(std::make_shared<ShapeDefConPoly>());
    EXPECT_EQ(noArea.randomPointInside(), Vector2());

    // With no shapes at all the area falls back to its own position, which is the set's zero
    // vector moved into the world.
    ElementDefinedArea empty;
    empty.setPosition(Vector2(30, 40));
    EXPECT_EQ(empty.getRandomPoint(), Vector2(30, 40));
    ElementDefinedArea round;
    round.setPosition(Vector2(1000, 500));
    round.setWidth(200);
    // The radius counts in widths of the owner: 0.5 * 200 = 100, the limit checked below.
    round.getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
    for (int i = 0; i < 200; ++i)
        EXPECT_LE((round.getRandomPoint() - Vector2(1000, 500)).length(), 100.0 + 1e-9);
}

TEST(ShapeDefTest, ASetPicksItsShapeByArea)
{
    ShapeDefs set;
    // The radii are worked back from the areas 3 and 1, so the first circle should get 3 / 4 of
    // the draws. The circles are about 100 either side of zero and at most 1 in radius, so the
    // sign of x tells which one was picked.
    set.addShape(std::make_shared<ShapeDefCircle>(Vector2(-100, 0), std::sqrt(3.0 / 3.14159)));
    set.addShape(std::make_shared<ShapeDefCircle>(Vector2(100, 0), std::sqrt(1.0 / 3.14159)));
    seedRandomDraw(99);
    int first = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
        first += set.randomPointInside().x < 0 ? 1 : 0;
    // Over 4000 draws the share has a standard deviation of about 0.007, so 0.03 leaves room for
    // more than four of them while still telling 0.75 from an even split.
    EXPECT_NEAR(static_cast<double>(first) / draws, 0.75, 0.03);
}

TEST(ShapeDefTest, CircleXmlFallsBackToDefaultsAndTypeNamesAreExact)
{
    XmlDocument document;
    document.parse("<shape type=\"circle\" radius=\"3\"/>");
    XmlElement element = document.rootElement();
    ShapeDefCircle circle(Vector2(5, 5), 1.0);
    // The element names no position, and the circle starts at (5, 5): reading must put the default
    // in its place and not keep the old value.
    circle.readXML(element, true);
    EXPECT_EQ(circle.getPosition(), Vector2());
    EXPECT_EQ(circle.getRadius(), 3.0);

    EXPECT_NE(makeShapeDef("circle"), nullptr);
    EXPECT_EQ(makeShapeDef("poly")->getShapeKind(), ShapeDef::kPolygon);
    // The names are matched with their case, and a name that is not known gives null, which
    // callers must expect.
    EXPECT_EQ(makeShapeDef("Circle"), nullptr);
    EXPECT_EQ(makeShapeDef(""), nullptr);

    XmlElement box("shape");
    // The box form has attribute names of its own: the position goes under posx, and x stays
    // absent.
    ShapeDefCircle(Vector2(1, 2), 3).writeXMLBoxForm(box);
    double value = 0.0;
    EXPECT_EQ(box.getDouble("posx", value), XmlGet::Read);
    EXPECT_EQ(box.getDouble("x", value), XmlGet::NoValue);
}

TEST(ShapeDefTest, PolygonBoxFormDropsTheShortestEdgesFirst)
{
    // A 10 x 4 rectangle with two extra corners close to two of its corners.
    const ShapeDefConPoly hexagon = polygonOf({{0, 0}, {10, 0}, {10.5, 2}, {10, 4}, {0, 4}, {-0.5, 2}}, false);
    XmlElement element("shape");
    // The box form cuts the outline down to four corners, here (0, 0), (10.5, 2), (10, 4) and (0,
    // 4). Each side of the box is the mean of two opposite edges: the width from sqrt(114.25) and
    // 10, about 10.34, the height from sqrt(4.25) and 4, about 3.03. The four slanted edges start
    // out equally short, so the order of removal decides which corners remain.
    hexagon.writeXMLBoxForm(element);
    double width = 0.0;
    double height = 0.0;
    double x = 0.0;
    element.getDouble("width", width);
    element.getDouble("height", height);
    // The corners at (-0.5, 2) and then (10, 0) start the shortest edges and go.
    EXPECT_NEAR(width, (std::sqrt(114.25) + 10.0) / 2.0, 1e-5);
    EXPECT_NEAR(height, (std::sqrt(4.25) + 4.0) / 2.0, 1e-5);

    XmlElement triangleBox("shape");
    // Three corners are already fewer than a box has, and the form must still be written, with its
    // angle.
    polygonOf({{0, 0}, {2, 0}, {0, 2}}).writeXMLBoxForm(triangleBox);
    EXPECT_EQ(triangleBox.getDouble("angle", x), XmlGet::Read);
}

TEST(ShapeDefTest, SetRoundTripsThroughItsBinaryFormAndRefusesUnknownTypes)
{
    testsupport::TempDir dir;
    ShapeDefs written;
    written.addShape(std::make_shared<ShapeDefCircle>(Vector2(0.25, -0.5), 0.75));
    written.addShape(worldtest::unitSquare());
    written.setSmallShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.4));
    {
        // The writer has a scope of its own and is closed before the reader opens the same file,
        // so the bytes are on disk by then.
        BinaryWriter writer;
        ASSERT_TRUE(writer.open(dir.file("set.bin")));
        written.writeBinary(writer);
        // A marker behind the set. Reading 77 back shows that readBinary took exactly the bytes
        // writeBinary had put there, neither stopping short nor running on.
        writer.writeInt(77);
        ASSERT_TRUE(writer.close());
    }
    BinaryReader reader;
    ASSERT_TRUE(reader.open(dir.file("set.bin")));
    ShapeDefs read;
    ASSERT_TRUE(read.readBinary(reader, true));
    EXPECT_EQ(reader.readInt(), 77);
    ASSERT_EQ(read.getShapes().size(), 2u);
    // The static casts rest on the set keeping its order: the circle was added first, the square
    // second.
    const auto& circle = static_cast<const ShapeDefCircle&>(*read.getShapes()[0]);
    EXPECT_EQ(circle.getPosition(), Vector2(0.25, -0.5));
    EXPECT_EQ(circle.getRadius(), 0.75);
    EXPECT_EQ(static_cast<const ShapeDefConPoly&>(*read.getShapes()[1]).getPoints(), worldtest::unitSquare()->getPoints());
    ASSERT_NE(read.getSmallShape(), nullptr);
    EXPECT_EQ(read.getSmallShape()->getTypeName(), "circle");

    {
        BinaryWriter writer;
        // A record written by hand: a count of one shape, then a type name the reader must refuse,
        // then a number it must not mistake for a shape.
        ASSERT_TRUE(writer.open(dir.file("odd.bin")));
        writer.writeInt(1);
        writer.writeString("hexagon");
        writer.writeDouble(1.0);
        ASSERT_TRUE(writer.close());
    }
    // The problem record is shared by the whole program. Clearing it first makes sure the text
    // found below comes from this read, and clearing it at the end keeps it from later tests.
    LevelRecordState::clear();
    BinaryReader odd;
    ASSERT_TRUE(odd.open(dir.file("odd.bin")));
    ShapeDefs refused;
    EXPECT_FALSE(refused.readBinary(odd, true));
    EXPECT_TRUE(refused.getShapes().empty());
    EXPECT_NE(LevelRecordState::getProblem().find("hexagon"), std::string::npos);
    LevelRecordState::clear();
}

TEST(ShapeDefTest, SetXmlReadsShapesAndOnlyTheFirstSmallShape)
{
    XmlDocument document;
    document.parse("<shapes><shape type=\"circle\" radius=\"0.5\"/><shape type=\"blob\"/>"
                   "<shape type=\"poly\"><p x=\"0\" y=\"0\"/><p x=\"1\" y=\"0\"/><p x=\"1\" y=\"1\"/></shape>"
                   "<smallshape type=\"circle\" radius=\"0.1\"/><smallshape type=\"circle\" radius=\"0.2\"/></shapes>");
    XmlElement element = document.rootElement();
    // The capture has to exist before the read, which logs the unknown type. That shape is skipped
    // alone: the polygon after it is still read and takes index 1.
    LogCapture log;
    ShapeDefs set;
    set.readXML(element, true);
    ASSERT_EQ(set.getShapes().size(), 2u);
    EXPECT_EQ(set.getShapes()[1]->getTypeName(), "poly");
    ASSERT_NE(set.getSmallShape(), nullptr);
    EXPECT_EQ(static_cast<const ShapeDefCircle&>(*set.getSmallShape()).getRadius(), 0.1);
    EXPECT_EQ(log.count("blob"), 1);
}

// Plain copies of what the checks need from a fixture. The vertices stay empty for a circle, and
// the radius is of use for circles, since Box2D gives polygons a small skin radius of its own.
struct FixtureView {
    int type;
    bool sensor;
    float density;
    float radius;
    std::vector<b2Vec2> vertices;
};

// Returns the fixtures in the order they were added, so that index 0 belongs to the first shape of
// the set.
std::vector<FixtureView> fixturesOf(b2Body* body)
{
    std::vector<FixtureView> views;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        FixtureView view{fixture->GetType(), fixture->IsSensor(), fixture->GetDensity(), fixture->GetShape()->m_radius, {}};
        if (fixture->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
            view.vertices.assign(polygon->m_vertices, polygon->m_vertices + polygon->m_count);
        }
        views.push_back(view);
    }
    // Box2D keeps the newest fixture first.
    return std::vector<FixtureView>(views.rbegin(), views.rend());
}

// Compares corners without regard to order, as Box2D builds its own hull and may begin at another
// corner. The winding is left to signedArea.
bool sameCorners(std::vector<b2Vec2> a, std::vector<b2Vec2> b)
{
    if (a.size() != b.size())
        return false;
    for (const b2Vec2& corner : a) {
        bool found = false;
        for (const b2Vec2& other : b)
            found = found || (std::fabs(corner.x - other.x) < 1e-5f && std::fabs(corner.y - other.y) < 1e-5f);
        if (!found)
            return false;
    }
    return true;
}

// The shoelace sum, positive when the corners run from the x axis towards the y axis: (0, 0), (1,
// 0), (1, 1) gives 0.5, and the reverse order -0.5. The products are formed in double to lose less
// to rounding.
double signedArea(const std::vector<b2Vec2>& corners)
{
    double area = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const b2Vec2& a = corners[i];
        const b2Vec2& b = corners[(i + 1) % corners.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area / 2.0;
}

TEST(ShapeDefTest, FixturesAreScaledMirroredAndMarkedAsAsked)
{
    b2World world(b2Vec2(0, 0));
    ShapeDefs set;
    set.addShape(std::make_shared<ShapeDefCircle>(Vector2(0.1, 0.2), 0.5));
    set.addShape(std::make_shared<ShapeDefConPoly>(polygonOf({{0, 0}, {1, 0}, {1, 1}})));
    set.setSmallShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.25));
    const double scale = 200.0;
    // The length of one shape unit in the physics world. The position check below has 100 become
    // 3, a factor of 0.03, so a scale of 200 makes this 6.
    const float unit = static_cast<float>(scale * physicsScale);

    struct Case {
        bool flipY;
        bool small;
        bool sensor;
        std::vector<b2Vec2> triangle;
        float circleY;
    };
    // In the mirrored case each y changes sign, so the corner (1, 1) lands at (unit, -unit) and
    // the circle's centre at -0.2 units.
    const Case cases[] = {
        {false, false, false, {{0, 0}, {unit, 0}, {unit, unit}}, 0.2f * unit},
        {true, false, false, {{unit, -unit}, {unit, 0}, {0, 0}}, -0.2f * unit},
        {false, false, true, {{0, 0}, {unit, 0}, {unit, unit}}, 0.2f * unit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flip " << c.flipY << " sensor " << c.sensor);
        b2Body* body = set.createBody(world, Vector2(100, 50), 0.0, 1.0, 1.0, nullptr, false, false);
        set.addFixtures(body, c.flipY, scale, c.small, c.sensor, 2.0, 0.5f, 0.0f);
        const std::vector<FixtureView> fixtures = fixturesOf(body);
        ASSERT_EQ(fixtures.size(), 2u);
        EXPECT_EQ(fixtures[0].type, b2Shape::e_circle);
        EXPECT_FLOAT_EQ(fixtures[0].radius, 0.5f * unit);
        // The list starts with the newest fixture, so the circle, added first, is the second of
        // the two. The size check above must come first, or this could follow a null pointer.
        EXPECT_NEAR(static_cast<const b2CircleShape*>(body->GetFixtureList()->GetNext()->GetShape())->m_p.y, c.circleY, 1e-5);
        EXPECT_TRUE(sameCorners(fixtures[1].vertices, c.triangle));
        // Mirroring turns the winding round, and Box2D wants its polygons counter-clockwise, so
        // the corners have to come out in that order with the flip as well.
        EXPECT_GT(signedArea(fixtures[1].vertices), 0.0);
        for (const FixtureView& fixture : fixtures) {
            EXPECT_EQ(fixture.sensor, c.sensor);
            // A sensor gets density 0 in place of the 2.0 asked for, so it adds no mass to the
            // body.
            EXPECT_FLOAT_EQ(fixture.density, c.sensor ? 0.0f : 2.0f);
        }
        EXPECT_NEAR(body->GetPosition().x, 3.0f, 1e-5);
        world.DestroyBody(body);
    }

    b2Body* small = set.createBody(world, Vector2(), 0.0, 1.0, 1.0, nullptr, false, false);
    // Asking for the small shape uses it in place of the whole set, hence one fixture and not
    // three. A set without one falls back to its ordinary shapes, as the square shows below.
    set.addFixtures(small, false, scale, true, false, 1.0, 0.0f, 0.0f);
    ASSERT_EQ(fixturesOf(small).size(), 1u);
    EXPECT_FLOAT_EQ(fixturesOf(small)[0].radius, 0.25f * unit);
    ShapeDefs withoutSmall;
    withoutSmall.addShape(worldtest::unitSquare());
    b2Body* fallback = withoutSmall.createBody(world, Vector2(), 0.0, 1.0, 1.0, nullptr, false, false);
    withoutSmall.addFixtures(fallback, false, scale, true, false, 1.0, 0.0f, 0.0f);
    EXPECT_EQ(fixturesOf(fallback).size(), 1u);
}

TEST(ShapeDefTest, PolygonsBox2DCannotTakeAreLeftOutWithALogLine)
{
    b2World world(b2Vec2(0, 0));
    ShapeDefs set;
    // Two corners are too few for a Box2D polygon, which needs three.
    set.addShape(std::make_shared<ShapeDefConPoly>(polygonOf({{0, 0}, {1, 0}})));
    // Three corners so close together that Box2D would weld them into one.
    set.addShape(std::make_shared<ShapeDefConPoly>(polygonOf({{0, 0}, {0.00001, 0}, {0, 0.00001}})));
    set.addShape(worldtest::unitSquare());
    LogCapture log;
    b2Body* body = set.buildBody(world, Vector2(), 0.0, false, 1.0, 1.0, nullptr, 10.0, false, false, false, 1.0f,
                                 0.0f, 0.0f);
    ASSERT_EQ(fixturesOf(body).size(), 1u);
    EXPECT_EQ(fixturesOf(body)[0].vertices.size(), 4u);
    // One line for each of the two polygons left out. The body is made all the same and has its
    // mass from the square.
    EXPECT_EQ(log.count("polygon"), 2);
    EXPECT_GT(body->GetMass(), 0.0f);
}

} // namespace
