#include "tools/contentgen/WayFinder.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using worldtest::TestLevel;
using worldtest::wallBox;

// A square of water 2000 across with a wall standing across its middle, from above the level's
// top down to the depth given: open water round its lower end only, or none where it reaches the
// floor.
class WayFinderTest : public worldtest::WorldFixture {
protected:
    void standTheWall(double bottom)
    {
        m_world.level().setEdges(-1000.0, -1000.0, 1000.0, 1000.0);
        const double top = -1100.0;
        m_world.add(wallBox(Vector2(0.0, 0.5 * (top + bottom)), 2.0 * kHalfThickness, bottom - top));
        m_world.step();
    }

    static bool inTheWall(const Vector2& at, double bottom)
    {
        return at.x > -kHalfThickness && at.x < kHalfThickness && at.y < bottom;
    }

    static constexpr double kHalfThickness = 50.0;
    TestLevel m_world;
};

// Swum step by step toward where the way finder aims, a player on one side of the wall comes round
// its end to a point on the other side without ever swimming into it.
TEST_F(WayFinderTest, AWayBlockedByAWallLeadsRoundItsEnd)
{
    const double bottom = 600.0;
    standTheWall(bottom);
    const contentgen::WayFinder ways(m_world.level());
    const Vector2 to(500.0, -500.0);
    Vector2 at(-500.0, -500.0);
    EXPECT_GT(ways.towards(at, to).y, 0.0) << "the way starts down toward the wall's end";
    int steps = 0;
    for (; steps < 400 && (to - at).length() > 20.0; ++steps) {
        const Vector2 offset = ways.towards(at, to) - at;
        ASSERT_GT(offset.length(), 0.0);
        at = at + offset * (std::min(20.0, offset.length()) / offset.length());
        ASSERT_FALSE(inTheWall(at, bottom)) << "swam into the wall at (" << at.x << ", " << at.y << ")";
    }
    EXPECT_LE((to - at).length(), 20.0) << "stopped at (" << at.x << ", " << at.y << ") after " << steps << " steps";
    EXPECT_GT(steps, static_cast<int>((to - Vector2(-500.0, -500.0)).length() / 20.0)) << "no way round";
}

// Where nothing stands between, or where the wall leaves no way at all, it aims straight at the meal.
TEST_F(WayFinderTest, AClearLineOrNoWayAtAllAimsStraightAtTheOtherPoint)
{
    standTheWall(600.0);
    const contentgen::WayFinder ways(m_world.level());
    const Vector2 below(500.0, 800.0);
    EXPECT_EQ(ways.towards(Vector2(-500.0, 800.0), below).x, below.x);
    EXPECT_EQ(ways.towards(Vector2(-500.0, 800.0), below).y, below.y);
    EXPECT_EQ(ways.towards(Vector2(-500.0, -500.0), Vector2(-200.0, 300.0)).y, 300.0);

    TestLevel sealed;
    sealed.level().setEdges(-1000.0, -1000.0, 1000.0, 1000.0);
    sealed.add(wallBox(Vector2(0.0, 0.0), 100.0, 2200.0));
    sealed.step();
    const contentgen::WayFinder none(sealed.level());
    const Vector2 beyond(500.0, 0.0);
    EXPECT_EQ(none.towards(Vector2(-500.0, 0.0), beyond).x, beyond.x);
}

} // namespace
