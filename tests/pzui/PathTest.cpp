/*
 * Exercises spline paths from raw curve evaluation up to files and debug drawing. Points carry a
 * position and two handles relative to it; segmentPath turns them into nearly evenly spaced
 * samples, and length, position, angle and nearest-point queries are then checked against those
 * samples. Further cases send paths through binary records, XML and generated code, including
 * damaged and oversized input. Cases that touch the shape, log or folder singletons delete them at
 * the end, while the local user folder still exists.
 */
#include "pzui/Path.h"

#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Colour.h"
#include "pzui/DebugLog.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Shapes.h"
#include "pzui/ViewMapping.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using PZUI::Path;
using PZUI::SplinePoint;

// Handles left out are zero, which puts both control points of a segment on its end points: the
// curve is then a straight line, but it starts and ends slowly.
SplinePoint point(double x, double y, double inX = 0, double inY = 0, double outX = 0, double outY = 0)
{
    SplinePoint p;
    p.pos.set(x, y);
    p.coefIn.set(inX, inY);
    p.coefOut.set(outX, outY);
    return p;
}

// Sampling is a separate step after the last point is added, so a path built here is ready for
// length, position and nearest-point queries.
Path makePath(const std::vector<SplinePoint>& points)
{
    Path path;
    for (const SplinePoint& p : points)
        path.addPoint(p);
    path.segmentPath();
    return path;
}

// A gentle S across 300 units, with real tangents.
Path sCurve()
{
    return makePath({point(0, 0, 0, 0, 60, -80), point(150, 0, -60, 80, 60, -80), point(300, 0, -60, 80, 0, 0)});
}

// A circle of radius 100 about the origin from four points, ending where it starts.
Path circle()
{
    // A quarter circle is closely matched by a cubic curve whose handles are about 0.552 times the
    // radius long, hence 55.2 for radius 100. The first point is repeated as the fifth to close
    // the loop.
    const double k = 55.2;
    return makePath({point(100, 0, 0, k, 0, -k), point(0, -100, k, 0, -k, 0), point(-100, 0, 0, -k, 0, k),
                     point(0, 100, -k, 0, k, 0), point(100, 0, 0, k, 0, -k)});
}

double distance(const Vector2& a, const Vector2& b) { return (a - b).length(); }

void expectSamePoints(const Path& a, const Path& b)
{
    // A differing count ends this helper before the loop could index past the shorter path. The
    // calling test still runs on.
    ASSERT_EQ(a.getPointCount(), b.getPointCount());
    for (int i = 0; i < a.getPointCount(); ++i) {
        const SplinePoint p = a.getPoint(i);
        const SplinePoint q = b.getPoint(i);
        EXPECT_EQ(p.pos, q.pos) << i;
        EXPECT_EQ(p.coefIn, q.coefIn) << i;
        EXPECT_EQ(p.coefOut, q.coefOut) << i;
    }
}

TEST(PathTest, BezierAndSplineEvaluation)
{
    Vector2 out;
    // The end point is passed before the two control points, so the argument order is P0, P3, P1,
    // P2.
    const Vector2 p0(0, 0), p3(100, 0), p1(0, 100), p2(100, 100);
    cubicBezierPoint(out, p0, p3, p1, p2, 0.0);
    EXPECT_EQ(out, p0);
    cubicBezierPoint(out, p0, p3, p1, p2, 1.0);
    EXPECT_EQ(out, p3);
    // Halfway the weights are 1/8, 3/8, 3/8 and 1/8, so x is 37.5 + 12.5 = 50 and y is 37.5 + 37.5
    // = 75.
    cubicBezierPoint(out, p0, p3, p1, p2, 0.5);
    EXPECT_DOUBLE_EQ(out.x, 50.0);
    EXPECT_DOUBLE_EQ(out.y, 75.0);

    // The handles are relative to their points: segment 0 is P0 = (0,0), P1 = (0,100), P2 = (100,100), P3 = (100,0).
    const Path path = makePath({point(0, 0, 0, 0, 0, 100), point(100, 0, 0, 100, 0, 0)});
    struct Case {
        double t;
        double x;
        double y;
    };
    // Parameters beyond the path are held at its ends: 2.5 gives the last point and -1 the first.
    // NaN also gives the first point instead of spreading into the result.
    const Case cases[] = {{0.5, 50, 75}, {2.5, 100, 0}, {1.0, 100, 0}, {-1.0, 0, 0}, {NAN, 0, 0}};
    for (const Case& c : cases) {
        path.splinePosition(c.t, out);
        EXPECT_DOUBLE_EQ(out.x, c.x) << c.t;
        EXPECT_DOUBLE_EQ(out.y, c.y) << c.t;
    }
}

TEST(PathTest, ResamplingSpacesSamplesEvenlyAndEndsOnTheLastPoint)
{
    // A straight line whose handles have length zero starts so slowly that the step correction
    // cannot settle on its first samples; from then on it spaces them like the others.
    struct Case {
        Path path;
        size_t firstEvenGap;
    };
    // The number beside each path is the first gap held to the even spacing; the straight line's 4
    // leaves out gaps 1 to 3.
    const Case cases[] = {{sCurve(), 1}, {circle(), 1}, {makePath({point(0, 0), point(0, -500)}), 4}};
    for (const Case& c : cases) {
        const Path& path = c.path;
        const std::vector<Vector2>& samples = path.getSamples();
        ASSERT_GT(samples.size(), 10u);
        EXPECT_EQ(samples.front(), path.getPoint(0).pos);
        EXPECT_EQ(samples.back(), path.getPoint(path.getPointCount() - 1).pos);
        // The length is the count of gaps times the nominal spacing, not a sum of measured
        // distances, so it is only as exact as the spacing itself.
        EXPECT_NEAR(path.getLength(), Path::kSampleSpacing * (samples.size() - 1), 1e-9);
        // The last five gaps are respaced by parameter and may differ.
        for (size_t i = c.firstEvenGap; i + 5 < samples.size(); ++i) {
            const double gap = distance(samples[i - 1], samples[i]);
            EXPECT_GE(gap, 3.0 - 1e-9) << i;
            EXPECT_LE(gap, 3.01 + 1e-9) << i;
        }
        // Starting at size minus five cannot wrap below zero, because more than ten samples were
        // required above.
        for (size_t i = samples.size() - 5; i < samples.size(); ++i)
            EXPECT_LT(distance(samples[i - 1], samples[i]), 6.0) << i;
    }
    // A straight line of 500 units measures about its length.
    EXPECT_NEAR(cases[2].path.getLength(), 500.0, 6.0);
}

TEST(PathTest, ShortAndDegeneratePathsResampleSafely)
{
    // Without points there are no samples, and each query falls back to a zero value instead of
    // indexing an empty list.
    Path empty;
    empty.segmentPath();
    EXPECT_TRUE(empty.getSamples().empty());
    EXPECT_EQ(empty.getLength(), 0.0);
    EXPECT_EQ(empty.getPositionAt(0.5), Vector2());
    EXPECT_EQ(empty.findNearestFraction(10, 10, false, 0.0), 0.0);

    // One point makes no segment, so there is nothing to sample even though the path is not empty.
    const Path single = makePath({point(5, 5)});
    EXPECT_TRUE(single.getSamples().empty());
    EXPECT_EQ(single.getLength(), 0.0);

    // Shorter than the respaced tail, points that coincide, and a path that never moves.
    const std::vector<std::vector<SplinePoint>> cases = {
        {point(0, 0), point(10, 0)},
        {point(0, 0), point(0, 0), point(50, 0)},
        {point(7, 7), point(7, 7), point(7, 7)},
        {point(0, 0), point(1e-12, 0)},
    };
    for (const auto& points : cases) {
        const Path path = makePath(points);
        const std::vector<Vector2>& samples = path.getSamples();
        ASSERT_GE(samples.size(), 2u);
        // However short the path, its last sample is exactly its last point, so an object
        // following it arrives where the path ends.
        EXPECT_EQ(samples.back(), points.back().pos);
        for (const Vector2& s : samples) {
            EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
        }
        EXPECT_EQ(path.getPositionAt(1.0), points.back().pos);
        // Neighbouring samples may coincide here and give no direction, yet the angle must still
        // be a finite number.
        EXPECT_TRUE(std::isfinite(path.getAngleAt(0.5)));
    }
}

TEST(PathTest, PointsFromADamagedFileNeitherHangNorCrash)
{
    // At roughly 3 units a sample, a length of 1e12 would ask for more than 300 billion samples,
    // so sampling has to stop at a limit. The other two cases put NaN and infinity into the
    // distances themselves.
    const std::vector<std::vector<SplinePoint>> cases = {
        {point(0, 0), point(1e12, 0)},
        {point(NAN, 0), point(10, 0)},
        {point(INFINITY, 0), point(0, 0), point(5, 5)},
    };
    for (const auto& points : cases) {
        const Path path = makePath(points);
        EXPECT_LT(path.getSamples().size(), 2000000u);
        // The results are not compared, since no answer is right for such points; the calls only
        // have to return, on both the open and the closed search.
        path.getPositionAt(0.5);
        path.getAngleAt(0.5);
        path.findNearestFraction(3, 3, false, 0.5);
        path.findNearestFraction(3, 3, true, 0.5);
    }
}

TEST(PathTest, PositionAndAngleAlongTheSamples)
{
    const Path path = makePath({point(0, 0), point(300, 0)});
    const std::vector<Vector2>& samples = path.getSamples();
    EXPECT_EQ(path.getPositionAt(0.0), samples.front());
    EXPECT_EQ(path.getPositionAt(1.0), samples.back());
    // Fractions outside 0 to 1 are held at the ends, so 7 reads the last sample and -1 the first.
    EXPECT_EQ(path.getPositionAt(7.0), samples.back());
    EXPECT_EQ(path.getPositionAt(-1.0), samples.front());
    const Vector2 middle = path.getPositionAt(0.5);
    EXPECT_NEAR(middle.x, 150.0, 3.0);
    EXPECT_NEAR(middle.y, 0.0, 1e-9);

    struct Case {
        SplinePoint from;
        SplinePoint to;
        double degrees;
    };
    // Screen convention: y grows downwards, so up the screen is 90.
    const Case cases[] = {
        {point(0, 0), point(100, 0), 0.0},
        {point(0, 0), point(0, -100), 90.0},
        {point(0, 0), point(-100, 0), 180.0},
        {point(0, 0), point(0, 100), -90.0},
    };
    for (const Case& c : cases) {
        const Path line = makePath({c.from, c.to});
        // Taking the remainder by 360 compares directions and not numbers, so 180 and -180 count
        // as equal.
        for (double f : {0.0, 0.5, 1.0})
            EXPECT_NEAR(std::remainder(line.getAngleAt(f) - c.degrees, 360.0), 0.0, 1e-9) << c.degrees << " at " << f;
    }
}

TEST(PathTest, NearestFractionOnAnOpenPath)
{
    const Path path = makePath({point(0, 0), point(300, 0)});
    const double n = static_cast<double>(path.getSamples().size());

    // A point beside the middle, found from the start (local walk runs out) and from nearby.
    for (double hint : {0.0, 0.45, 0.5}) {
        const double f = path.findNearestFraction(150, 20, false, hint);
        // The returned fraction counts over n samples while the position lookup spans the n - 1
        // gaps between them, hence the scaling. With 101 samples, sample 50 is 50/101, which
        // becomes 0.5.
        EXPECT_NEAR(path.getPositionAt(f * n / (n - 1)).x, 150.0, 4.0) << hint;
    }
    // Off either end, near or far, the fraction stays within 0..1.
    for (double x : {-50.0, -5000.0, 350.0, 5000.0}) {
        for (double hint : {0.0, 0.5, 1.0}) {
            // A target beyond an end has its nearest sample at that end, whichever hint the search
            // starts from.
            const double f = path.findNearestFraction(x, 10, false, hint);
            EXPECT_GE(f, 0.0) << x << " " << hint;
            EXPECT_LE(f, 1.0) << x << " " << hint;
        }
    }
    // Far from the path the global search still finds the right end.
    EXPECT_LT(path.findNearestFraction(-5000, 0, false, 1.0), 0.05);
    // The hint lies at the opposite end from the answer, so a search that stayed near the hint
    // would fail here.
    EXPECT_GT(path.findNearestFraction(5000, 0, false, 0.0), 0.95);
}

TEST(PathTest, NearestFractionNeverFallsBehindTheHint)
{
    const Path path = makePath({point(0, 0), point(300, 0)});
    const double hint = 0.5;
    const double n = static_cast<double>(path.getSamples().size());
    // The hint is turned into a sample index by rounding to the nearest one, which gives a
    // position to place targets just behind and just ahead of.
    const Vector2 atHint = path.getSamples()[static_cast<size_t>((n - 1) * hint + 0.5)];
    // The closest sample lies two units behind the hint, but the hint itself comes back, so
    // progress along the path does not run backwards.
    EXPECT_DOUBLE_EQ(path.findNearestFraction(atHint.x - 2.0, 5, false, hint), hint);
    // Ahead of the hint the result moves on.
    EXPECT_GT(path.findNearestFraction(atHint.x + 20.0, 5, false, hint), hint);
}

TEST(PathTest, NearestFractionWrapsOnAClosedPath)
{
    const Path path = circle();
    // Start and end meet at (100, 0); the path runs up the screen from there.
    const double justPastSeam = path.findNearestFraction(100, -6, true, 0.95);
    // Six units past the seam is about 0.01 of the 628-unit circle. The low result is correct
    // though it is below the hint, since on a closed path going on past 1 starts again at 0.
    EXPECT_LT(justPastSeam, 0.2);
    EXPECT_GE(justPastSeam, 0.0);
    // Just before the seam the hint holds or the result moves on towards 1.
    EXPECT_GE(path.findNearestFraction(100, 6, true, 0.95), 0.95);
    // Far away, the global search on a closed path stays within 0..1.
    const double far = path.findNearestFraction(-900, 0, true, 0.1);
    EXPECT_GE(far, 0.0);
    EXPECT_LT(far, 1.0);
    // The point of the circle closest to (-900, 0) is (-100, 0), half way round from the start.
    EXPECT_NEAR(far, 0.5, 0.05);
}

TEST(PathTest, TheDevelopersPathDisplayMarksTheSampleFound)
{
    testsupport::UserFolder userFolder;
    const Path path = makePath({point(0, 0), point(300, 0)});
    bool showPaths = false;
    // The query refers to a local flag, so flipping the flag changes the answer without setting
    // the query again. It also means the query must be removed before this test returns.
    Path::setDebugMarkQuery([&] { return showPaths; });
    Shapes* shapes = Shapes::getInstance();
    path.findNearestFraction(150, 5, false, 0.5);
    EXPECT_EQ(shapes->getDelayedShapeCount(), 0u);
    showPaths = true;
    // Each search made while the display is on queues one more shape, and the count is not reset
    // in between, so the later expectations build on this one.
    path.findNearestFraction(150, 5, false, 0.5);
    EXPECT_EQ(shapes->getDelayedShapeCount(), 1u);
    Path::setDebugMarkQuery(nullptr);
    path.findNearestFraction(150, 5, false, 0.5);
    EXPECT_EQ(shapes->getDelayedShapeCount(), 1u);

    // Without a query the game's path-display flag decides.
    Manager::Services services;
    services.showPathDebug = [&] { return showPaths; };
    // These services also hold a reference to the local flag, which is why empty ones are put back
    // before the test ends.
    Manager::setServices(services);
    path.findNearestFraction(150, 5, false, 0.5);
    EXPECT_EQ(shapes->getDelayedShapeCount(), 2u);
    showPaths = false;
    path.findNearestFraction(150, 5, false, 0.5);
    EXPECT_EQ(shapes->getDelayedShapeCount(), 2u);

    Manager::setServices(Manager::Services());
    Shapes::deleteInstance();
    DebugLog::deleteInstance();
    Paths::deleteInstance();
}

class PathFileTest : public ::testing::Test {
protected:
    // Leaves the record in the temporary folder as well as returning its bytes, so a test can open
    // path.bin itself afterwards.
    std::string writeBinary(const Path& path)
    {
        BinaryWriter writer;
        EXPECT_TRUE(writer.open(m_dir.file("path.bin")));
        path.writeBinary(writer, 7);
        EXPECT_TRUE(writer.close());
        return m_dir.readFile("path.bin");
    }

    testsupport::TempDir m_dir;
};

TEST_F(PathFileTest, BinaryRecordRoundTrips)
{
    const Path original = sCurve();
    const std::string bytes = writeBinary(original);
    // A record is a 4-byte count and then six 8-byte numbers for each point, so three points take
    // 148 bytes.
    EXPECT_EQ(bytes.size(), 4u + 48u * 3u);

    BinaryReader reader;
    ASSERT_TRUE(reader.open(m_dir.file("path.bin")));
    Path copy;
    EXPECT_TRUE(copy.readBinary(reader, 3));
    expectSamePoints(original, copy);
    EXPECT_EQ(copy.getSamples(), original.getSamples());
    EXPECT_EQ(copy.getLength(), original.getLength());

    // Reading appends to the points already there.
    BinaryReader again;
    ASSERT_TRUE(again.open(m_dir.file("path.bin")));
    EXPECT_TRUE(copy.readBinary(again));
    // The copy already held three points, and a second reader, starting at the front of the file,
    // adds the same three again.
    EXPECT_EQ(copy.getPointCount(), 6);
}

TEST_F(PathFileTest, DamagedBinaryRecordsAddNothing)
{
    const std::string good = writeBinary(sCurve());
    // Only the four count bytes are swapped; the point data behind them stays whole, so it is the
    // count alone that must be refused.
    const std::string hugeCount = std::string("\xff\xff\xff\x0f", 4) + good.substr(4);
    const std::string negativeCount = std::string("\xfe\xff\xff\xff", 4) + good.substr(4);
    // The first two cuts differ in where reading fails: one record lacks the last byte of its last
    // point, the other ends inside the count.
    for (const std::string& bytes : {good.substr(0, good.size() - 1), good.substr(0, 2), hugeCount, negativeCount}) {
        m_dir.writeFile("bad.bin", bytes);
        BinaryReader reader;
        ASSERT_TRUE(reader.open(m_dir.file("bad.bin")));
        Path path = makePath({point(1, 2), point(30, 40)});
        // The samples are copied before the failed read, so the comparison shows that neither
        // points nor samples were touched.
        const std::vector<Vector2> samples = path.getSamples();
        EXPECT_FALSE(path.readBinary(reader)) << bytes.size();
        EXPECT_EQ(path.getPointCount(), 2);
        EXPECT_EQ(path.getSamples(), samples);
    }
}

// Many small records of long paths: each within the limit of one path, together far beyond
// what one file may cost.
TEST_F(PathFileTest, ThePathsOfOneFileShareOneBudgetOfSamples)
{
    // At about 3 units a sample this path takes roughly 200,000 samples from only two points, so a
    // tiny record can ask for a lot of memory.
    const Path longPath = makePath({point(0, 0), point(600000, 0)});
    const std::size_t perPath = longPath.getSamples().size();
    ASSERT_GT(perPath, Path::kMaxSamples / 6);
    // Each path needs more than a sixth of the limit, so at most five fit and the 40 records
    // written below run well past it.
    const std::size_t fitting = Path::kMaxSamples / perPath;
    BinaryWriter writer;
    ASSERT_TRUE(writer.open(m_dir.file("paths.bin")));
    for (std::size_t i = 0; i < 40; ++i)
        longPath.writeBinary(writer);
    ASSERT_TRUE(writer.close());

    BinaryReader reader;
    ASSERT_TRUE(reader.open(m_dir.file("paths.bin")));
    std::size_t read = 0;
    for (std::size_t i = 0; i < 40; ++i) {
        Path path;
        if (!path.readBinary(reader)) {
            // The path that breaks the budget is refused whole and keeps no points.
            EXPECT_EQ(path.getPointCount(), 0);
            break;
        }
        ++read;
    }
    EXPECT_EQ(read, fitting);

    // Another file, or the same one opened again, has a budget of its own.
    ASSERT_TRUE(reader.open(m_dir.file("paths.bin")));
    // Opening the file starts the count afresh, even on the same reader object that was refused
    // just before.
    Path again;
    EXPECT_TRUE(again.readBinary(reader));

    std::string text = "<level>";
    // The same path as in the binary file, with the missing y read as zero, so the same number of
    // paths must fit.
    for (std::size_t i = 0; i < 40; ++i)
        text += "<path><point x=\"0\"/><point x=\"600000\"/></path>";
    text += "</level>";
    XmlDocument document;
    document.parse(text);
    XmlElement level = document.rootElement();
    read = 0;
    // The parent element remembers how far it has been read, so the same call on it gives the next
    // path each time until an invalid element ends the loop.
    for (XmlElement element = level.nextChildElement("path"); element.isValid(); element = level.nextChildElement("path")) {
        Path path;
        if (!path.readXML(element))
            break;
        ++read;
    }
    EXPECT_EQ(read, fitting);
}

TEST(PathTest, XmlRoundTripsAndMissingAttributesReadAsZero)
{
    const Path original = makePath({point(1.5, -2.25, 0.125, 3, -4, 5.5), point(100, 50, -10, 0, 10, 0.000001)});
    XmlElement element("path");
    original.writeXML(element);
    Path copy;
    copy.readXML(element);
    expectSamePoints(original, copy);
    // Equal samples show that reading also resamples the path; no segmentPath call is needed
    // afterwards.
    EXPECT_EQ(copy.getSamples(), original.getSamples());

    XmlElement sparse("path");
    XmlElement first("point");
    first.setDouble("x", 10);
    sparse.addChild(first);
    // Children with another name are passed over, so this one adds no point and its x of 99 must
    // not turn up in either neighbour.
    XmlElement other("notapoint");
    other.setDouble("x", 99);
    sparse.addChild(other);
    XmlElement second("point");
    second.setDouble("coefouty", 4);
    sparse.addChild(second);
    Path read;
    read.readXML(sparse);
    ASSERT_EQ(read.getPointCount(), 2);
    EXPECT_EQ(read.getPoint(0).pos, Vector2(10, 0));
    EXPECT_EQ(read.getPoint(1).pos, Vector2(0, 0));
    EXPECT_EQ(read.getPoint(1).coefOut, Vector2(0, 4));
}

TEST(PathTest, GeneratedCodeRebuildsThePathAtFourTimesTheSize)
{
    // Even an empty path yields code that declares the point variable and samples the path.
    EXPECT_EQ(Path().generateCode(),
              "PZUI::Path* path = new PZUI::Path( ) ;\nPZUI::SplinePoint point;\npath->segmentPath( ) ;");
    Path path;
    path.addPoint(point(100, 50, -1, 2, 0.5, 0));
    // Positions and handles are both multiplied by four, so x 100 becomes 400 and the incoming
    // handle's -1 becomes -4. The last line has no newline after it.
    EXPECT_EQ(path.generateCode(),
              "PZUI::Path* path = new PZUI::Path( ) ;\n"
              "PZUI::SplinePoint point;\n"
              "point.coefIn.x = -4.000000;\n"
              "point.coefIn.y = 8.000000;\n"
              "point.coefOut.x = 2.000000;\n"
              "point.coefOut.y = 0.000000;\n"
              "point.pos.x = 400.000000;\n"
              "point.pos.y = 200.000000;\n"
              "path->addPoint( point );\n"
              "path->segmentPath( ) ;");
}

TEST(PathTest, PointAccessOutsideTheListChangesNothing)
{
    Path path = makePath({point(1, 1), point(2, 2)});
    // Writes beyond either end are dropped rather than growing the list, and a read beyond it
    // gives a zero point.
    path.setPoint(5, point(9, 9));
    path.setPoint(-1, point(9, 9));
    EXPECT_EQ(path.getPoint(0).pos, Vector2(1, 1));
    EXPECT_EQ(path.getPoint(1).pos, Vector2(2, 2));
    EXPECT_EQ(path.getPoint(2).pos, Vector2());
    path.setPoint(1, point(50, 0));
    EXPECT_EQ(path.getPoint(1).pos, Vector2(50, 0));
}

TEST(PathTest, DebugDrawingMarksPointsHandlesAndTheCurve)
{
    testsupport::UserFolder userFolder;
    testsupport::HeadlessWindow screen(320, 240);
    ASSERT_TRUE(screen.isOpen());
    // On white, the red, blue, grey and green marks can each be told from untouched background.
    screen.clear(255, 255, 255);

    // Not resampled: drawing does it. World (x, y) lands on pixel (x + 10, y + 20).
    Path path;
    path.addPoint(point(40, 100, -30, 0, 0, -60));
    path.addPoint(point(240, 100, 0, -60, 30, 0));
    PZUI::ViewMapping view;
    view.setScreenRect(0, 0, 320, 240);
    view.setScaleAndOffset(1.0, 1.0, -10.0, -20.0);
    path.draw(&view, Colour(0.0f, 1.0f, 0.0f, 1.0f));

    const auto rgb = [&](int x, int y) { return screen.pixelAt(x, y) & 0xFFFFFF; };
    // The curve is drawn last, through the middle of each point's square.
    EXPECT_EQ(rgb(46, 124), 0xFF0000u);   // the first point
    EXPECT_EQ(rgb(246, 124), 0xFF0000u);  // the last point
    // The first point's outgoing handle ends at (40, 100) + (0, -60) = (40, 40) in the world,
    // which is pixel (50, 60). Its incoming handle ends at (10, 100), pixel (20, 120).
    EXPECT_EQ(rgb(50, 60), 0x0000FFu);    // a handle end
    EXPECT_EQ(rgb(20, 120), 0x0000FFu);
    const uint32_t line = rgb(50, 90);    // the grey line to it
    // Only an even grey of middle brightness is required, because blending at the line's edge may
    // shift the exact shade.
    EXPECT_TRUE((line & 0xFF) == ((line >> 8) & 0xFF) && (line & 0xFF) == (line >> 16) && (line & 0xFF) > 0x60 &&
                (line & 0xFF) < 0xA0)
        << std::hex << line;
    // A positive length proves that drawing sampled the path, since segmentPath was not called
    // here.
    EXPECT_GT(path.getLength(), 0.0);
    const Vector2 top = path.getPositionAt(0.5);
    int green = 0;
    // The curve's middle is near world (140, 55), or pixel (150, 75). Five rows are searched
    // because rounding may move the thin line by a pixel or so.
    for (int dy = -2; dy <= 2; ++dy) {
        if (rgb(static_cast<int>(top.x) + 10, static_cast<int>(top.y) + 20 + dy) == 0x00FF00u)
            ++green;
    }
    EXPECT_GT(green, 0);

    // The singletons go while the screen and the user folder are still alive, as both are locals
    // of this test.
    Shapes::deleteInstance();
    DebugLog::deleteInstance();
    Paths::deleteInstance();
}

} // namespace
