/*
 * Compares matrices element by element and by where they send a point, with the translation in
 * elements 12 to 14. The order of a product and its use of an operand as the result are checked
 * too.
 */
#include "KMatrix4.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

void expectElements(const KMatrix4& m, const float (&expected)[16])
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-6f) << "element " << i;
}

// A row vector (x, y, 0, 1) times m.
void transformPoint(const KMatrix4& m, float x, float y, float& outX, float& outY)
{
    outX = x * m[0] + y * m[4] + m[12];
    outY = x * m[1] + y * m[5] + m[13];
}

TEST(KMatrix4Test, BuildersOverwriteEveryElement)
{
    KMatrix4 m;
    expectElements(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    m.setScale(2, 3, 4);
    expectElements(m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});

    m.setTranslation(5, 6, 7);
    expectElements(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});

    // The sine is 1 and the cosine only nearly 0 in floating point, hence the tolerance in the
    // comparison. The x axis turns onto the y axis.
    m.setRotationZ(static_cast<float>(M_PI / 2));
    expectElements(m, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    m[3] = 9;
    m.identity();
    expectElements(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST(KMatrix4Test, MultiplyAppliesTheLeftMatrixFirst)
{
    KMatrix4 scale;
    scale.setScale(2, 2, 1);
    KMatrix4 move;
    move.setTranslation(10, 20, 0);

    KMatrix4 scaleThenMove;
    // (1, 1) is doubled to (2, 2), then moved to (12, 22). The other order moves it to (11, 21)
    // first and ends at (22, 42).
    scale.multiply(scaleThenMove, move);
    float x = 0, y = 0;
    transformPoint(scaleThenMove, 1, 1, x, y);
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FLOAT_EQ(y, 22);

    KMatrix4 moveThenScale;
    move.multiply(moveThenScale, scale);
    transformPoint(moveThenScale, 1, 1, x, y);
    EXPECT_FLOAT_EQ(x, 22);
    EXPECT_FLOAT_EQ(y, 42);
}

TEST(KMatrix4Test, MultiplyIntoAnOperandUsesTheOldValues)
{
    KMatrix4 a;
    a.setScale(2, 2, 1);
    KMatrix4 b;
    b.setTranslation(10, 20, 0);
    KMatrix4 expected;
    a.multiply(expected, b);

    KMatrix4 left = a;
    left.multiply(left, b);
    KMatrix4 right = b;
    // Here the result is the right operand, so writing an element early would spoil later sums.
    a.multiply(right, right);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(left[i], expected[i]);
        EXPECT_FLOAT_EQ(right[i], expected[i]);
    }
}

} // namespace
