/*
 * Checks the 2 x 3 transforms by sending points through them and comparing the results with values
 * worked out by hand or by another route. The double form is tested first and then serves as the
 * reference for the single-precision form, which gets a wider tolerance.
 */
#include "pzui/Matrix2x3.h"
#include "pzui/Matrix2x3f.h"

#include <gtest/gtest.h>

namespace {

void expectNear(const Vector2& v, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
}

TEST(Matrix2x3Test, LocalOperationsActBeforeTheExistingTransform)
{
    Matrix2x3 rotation;
    rotation.rotate(90.0);
    expectNear(rotation.transform(Vector2(1.0, 0.0)), 0.0, 1.0);
    EXPECT_NEAR(rotation.getRotation(), 90.0, 1e-9);

    Matrix2x3 scaled;
    scaled.scale(2.0);
    // The translation is itself scaled by the transform already there: 2 x 10 = 20.
    scaled.translate(10.0, 0.0);
    expectNear(scaled.transform(Vector2(0.0, 0.0)), 20.0, 0.0);
    EXPECT_DOUBLE_EQ(scaled.getScale(), 2.0);

    Matrix2x3 mirrored;
    mirrored.setTranslation(5.0, 6.0);
    // The mirror acts first: (1, 2) becomes (1, -2), and adding (5, 6) gives (6, 4).
    mirrored.scaleY(-1.0);
    expectNear(mirrored.transform(Vector2(1.0, 2.0)), 6.0, 4.0);

    // Translate, then rotate: a local point is rotated first, then moved.
    Matrix2x3 chain;
    chain.translate(Vector2(3.0, 4.0));
    chain.rotate(90.0);
    expectNear(chain.transform(Vector2(1.0, 0.0)), 3.0, 5.0);
}

TEST(Matrix2x3Test, ProductAndInverse)
{
    Matrix2x3 a(2.0, 1.0, 3.0, -1.0, 0.5, 4.0);
    Matrix2x3 b;
    b.rotate(30.0);
    b.translate(-2.0, 7.0);
    Matrix2x3 ab;
    // The first argument receives the product, and b acts on a point before a does.
    a.multiply(ab, b);
    Vector2 p(1.25, -3.5);
    Vector2 viaProduct = ab.transform(p);
    Vector2 stepwise = a.transform(b.transform(p));
    expectNear(viaProduct, stepwise.x, stepwise.y);

    Matrix2x3 back;
    ab.inverse().multiply(back, ab);
    expectNear(back.transform(p), p.x, p.y);

    // The product may be written over its own operand.
    a.multiply(a, b);
    expectNear(a.transform(p), stepwise.x, stepwise.y);

    // The last three values are twice the first three, so no inverse exists; inverse() then gives
    // a transform that leaves the point where it is.
    Matrix2x3 singular(1.0, 2.0, 3.0, 2.0, 4.0, 6.0);
    expectNear(singular.inverse().transform(p), p.x, p.y);
}

TEST(Matrix2x3Test, SinglePrecisionFormMatchesTheDoubleForm)
{
    Matrix2x3 d;
    d.translate(3.0, -2.0);
    d.rotate(45.0);
    d.scale(1.5);
    Matrix2x3f f(d);
    Vector2 p(2.0, 1.0);
    Vector2 expected = d.transform(p);
    expectNear(f.transform(p), expected.x, expected.y, 1e-5);
    Vector2f pf = f.transform(Vector2f(2.0f, 1.0f));
    EXPECT_NEAR(pf.x, expected.x, 1e-5);
    EXPECT_NEAR(pf.y, expected.y, 1e-5);
    EXPECT_NEAR(f.getRotation(), 45.0f, 1e-4);
    expectNear(f.inverse().transform(expected), p.x, p.y, 1e-5);
    expectNear(f.toMatrix2x3().transform(p), expected.x, expected.y, 1e-5);

    Matrix2x3f built;
    built.setTranslation(3.0f, -2.0f);
    Matrix2x3f turn;
    turn.setRotation(45.0f);
    Matrix2x3f grow;
    grow.setScale(1.5f, 1.5f);
    // Each product is written over its left operand. Translation, turn and scale follow the order
    // used for d, so both map p alike.
    built.multiply(built, turn);
    built.multiply(built, grow);
    expectNear(built.transform(p), expected.x, expected.y, 1e-5);

    Matrix2x3f stepped;
    stepped.translate(3.0f, -2.0f);
    stepped.rotate(45.0f);
    float x = 0.0f;
    float y = 0.0f;
    stepped.getTranslation(x, y);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, -2.0f);

    Matrix2x3 mixed;
    // An identity on the left, so the result is the single-precision operand in double form.
    Matrix2x3().multiplyFloat(mixed, built);
    expectNear(mixed.transform(p), expected.x, expected.y, 1e-5);
}

} // namespace
