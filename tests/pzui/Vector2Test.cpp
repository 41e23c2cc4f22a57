/*
 * Checks Vector2 through its results: degrees on a y-down screen, length changes with their zero
 * and clamping cases, and the operators with the conversion to b2Vec2. The three tests share no
 * state, only expectNear, which compares both components within 1e-9.
 */
#include "pzui/Vector2.h"

#include <box2d/b2_math.h>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const double kTolerance = 1e-9;

void expectNear(const Vector2& v, double x, double y)
{
    EXPECT_NEAR(v.x, x, kTolerance);
    EXPECT_NEAR(v.y, y, kTolerance);
}

TEST(Vector2Test, AnglesFollowTheScreenWhereYGrowsDownwards)
{
    Vector2 v;
    v.setPolar(2.0, 90.0);
    expectNear(v, 0.0, -2.0);
    EXPECT_NEAR(v.getAngle(), 90.0, kTolerance);

    Vector2 r(1.0, 0.0);
    r.rotate(90.0);
    expectNear(r, 0.0, -1.0);
    r.rotate(-180.0);
    expectNear(r, 0.0, 1.0);

    Vector2 a(3.0, 4.0);
    // Turning keeps the length: (3, 4) is 5 long, so 180 degrees gives (-5, 0).
    a.setAngle(180.0);
    expectNear(a, -5.0, 0.0);
}

TEST(Vector2Test, LengthChanges)
{
    Vector2 n(3.0, 4.0);
    n.normalize();
    expectNear(n, 0.6, 0.8);
    // At a length of about 0.00007 this counts as zero, so normalize must give (0, 0) and not a
    // unit vector.
    Vector2 tiny(0.00005, 0.00005);
    tiny.normalize();
    expectNear(tiny, 0.0, 0.0);

    Vector2 zero;
    // A zero vector has no direction to keep, so the new length goes along +x.
    zero.setLength(3.0);
    expectNear(zero, 3.0, 0.0);
    Vector2 diagonal(1.0, -1.0);
    diagonal.setLength(std::sqrt(8.0));
    expectNear(diagonal, 2.0, -2.0);

    struct Case {
        Vector2 start;
        double min, max;
        Vector2 expected;
    };
    // A length outside the range is scaled to the nearer bound: (6, 8) is 10 long and is halved to
    // (3, 4).
    const Case cases[] = {
        {{0.0, 0.0}, 1.0, 5.0, {1.0, 0.0}},
        {{0.0, -0.5}, 1.0, 5.0, {0.0, -1.0}},
        {{6.0, 8.0}, 1.0, 5.0, {3.0, 4.0}},
        {{3.0, 0.0}, 1.0, 5.0, {3.0, 0.0}},
        // min is tested first, so an inverted range gives min.
        {{3.0, 0.0}, 4.0, 2.0, {4.0, 0.0}},
    };
    for (const Case& c : cases) {
        Vector2 v = c.start;
        v.clampLength(c.min, c.max);
        expectNear(v, c.expected.x, c.expected.y);
    }
}

TEST(Vector2Test, ArithmeticAndConversion)
{
    Vector2 a(1.0, 2.0);
    Vector2 b(0.5, -1.0);
    expectNear(a + b, 1.5, 1.0);
    expectNear(a - b, 0.5, 3.0);
    expectNear(a * 2.0, 2.0, 4.0);
    expectNear(2.0 * a, 2.0, 4.0);
    EXPECT_DOUBLE_EQ(Vector2(3.0, 4.0).length(), 5.0);
    Vector2 c = a;
    c.setX(7.0);
    c.addY(1.0);
    expectNear(c, 7.0, 3.0);
    Vector2 fromFloats(0.5f, 0.25f);
    expectNear(fromFloats, 0.5, 0.25);
    b2Vec2 physics = Vector2(1.5, -2.0).toB2Vec2();
    EXPECT_FLOAT_EQ(physics.x, 1.5f);
    EXPECT_FLOAT_EQ(physics.y, -2.0f);
}

} // namespace
