/*
 * Checks that an element's spline follows the element when it is moved, scaled or rotated, and
 * that a binary record without a spline is read to its end. The spline holds control points, with
 * handles stored as offsets from their point, and samples computed from them. Both must change
 * together, so the first test looks at a point and at the sampled end of the path.
 */
#include "game/world/ElementPath.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Path.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A path centred at `centre` through (0, 0) and (100, 0), each point with handles of 10.
std::shared_ptr<ElementPath> straightPath(const Vector2& centre)
{
    // The centre is set first, which leaves the points where they are added. The samples are built
    // last, once both points are there.
    auto path = std::make_shared<ElementPath>();
    path->setCentre(centre);
    path->getPath()->addPoint(PZUI::SplinePoint{Vector2(0, 0), Vector2(-10, 0), Vector2(10, 0)});
    path->getPath()->addPoint(PZUI::SplinePoint{Vector2(100, 0), Vector2(-10, 0), Vector2(10, 0)});
    path->getPath()->segmentPath();
    return path;
}

TEST(ElementPathTest, MovingScalingAndRotatingKeepTheSplineWithTheElement)
{
    struct Case {
        const char* name;
        Vector2 centre;
        // A plain function pointer is enough here because the lambdas in the table capture
        // nothing.
        void (*change)(ElementPath&);
        Vector2 second;
        Vector2 handleOut;
    };
    const double tolerance = 1e-9;
    const Case cases[] = {
        {"moved by (10, 0)", Vector2(0, 0), [](ElementPath& p) { p.setPosition(Vector2(10, 0)); }, Vector2(110, 0),
         Vector2(10, 0)},
        {"scaled by 2 about (50, 0)", Vector2(50, 0), [](ElementPath& p) { p.scale(2); }, Vector2(150, 0),
         Vector2(20, 0)},
        {"rotated by 90 about (0, 0): up the screen", Vector2(0, 0), [](ElementPath& p) { p.rotate(90); },
         Vector2(0, -100), Vector2(0, -10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = straightPath(c.centre);
        c.change(*path);
        // The second point starts at (100, 0). Scaling by 2 about (50, 0) gives 50 + 2 x 50 = 150
        // and a handle of 20. Moving leaves the handle at 10, as it is relative to its point. With
        // y pointing down the screen, a turn by 90 ends at y -100.
        const PZUI::SplinePoint point = path->getPath()->getPoint(1);
        EXPECT_NEAR(point.pos.x, c.second.x, tolerance);
        EXPECT_NEAR(point.pos.y, c.second.y, tolerance);
        EXPECT_NEAR(point.coefOut.x, c.handleOut.x, tolerance);
        EXPECT_NEAR(point.coefOut.y, c.handleOut.y, tolerance);
        // The samples follow the points.
        const Vector2 end = path->getPath()->getPositionAt(1.0);
        EXPECT_NEAR(end.x, c.second.x, 1e-6);
        EXPECT_NEAR(end.y, c.second.y, 1e-6);
    }

    auto path = straightPath(Vector2());
    path->setCentre(Vector2(500, 500));
    EXPECT_DOUBLE_EQ(path->getPath()->getPoint(1).pos.x, 100) << "the centre alone moves no point";
    EXPECT_TRUE(ElementPath().getPathCode().empty());
}

TEST(ElementPathTest, OnlyAPresenceByteOfOneIsFollowedByASpline)
{
    testsupport::TempDir files;
    // Neither 0 nor 2 announces a spline, so no point count is written after the byte. A reader
    // that took any nonzero byte as a yes would take the priority 4 for that count.
    for (int presence : {0, 2}) {
        SCOPED_TRACE(presence);
        BinaryWriter writer;
        ASSERT_TRUE(writer.open(files.file("path.bin")));
        writer.writeString("route");
        for (double value : {10.0, 20.0, 100.0, 50.0})
            writer.writeDouble(value);
        writer.writeByte(static_cast<uint8_t>(presence));
        writer.writeInt(4);
        ASSERT_TRUE(writer.close());

        BinaryReader reader;
        ASSERT_TRUE(reader.open(files.file("path.bin")));
        ElementPath path;
        ASSERT_TRUE(path.readBinary(reader, 1));
        EXPECT_EQ(path.getName(), "route");
        EXPECT_EQ(path.getPath()->getPointCount(), 0);
        EXPECT_EQ(path.getPriority(), 4) << "the priority follows the byte directly";
    }
}

} // namespace
