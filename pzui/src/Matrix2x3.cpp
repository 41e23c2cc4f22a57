/*
 * Implements a 2x3 affine transform in double precision, with m02 and m12 as the translation and
 * an implied last row of 0 0 1. Points are column vectors, so a product applies its right-hand
 * matrix first. The methods rotate, scale, scaleY and translate multiply on the right and so act
 * in local space, while setTranslation replaces the whole matrix.
 */
#include "pzui/Matrix2x3.h"

#include "pzui/Matrix2x3f.h"
#include "pzui/Utilities.h"

#include <cmath>

namespace {
const double kDegreesToRadians = 3.14159265358979323846 / 180.0;
}

void Matrix2x3::multiply(Matrix2x3& out, const Matrix2x3& o) const
{
    // Built in a temporary so that out may be this matrix or o.
    Matrix2x3 r(m00 * o.m00 + m01 * o.m10, m00 * o.m01 + m01 * o.m11, m00 * o.m02 + m01 * o.m12 + m02,
                m10 * o.m00 + m11 * o.m10, m10 * o.m01 + m11 * o.m11, m10 * o.m02 + m11 * o.m12 + m12);
    out = r;
}

void Matrix2x3::multiplyFloat(Matrix2x3& out, const Matrix2x3f& other) const
{
    multiply(out, other.toMatrix2x3());
}

Vector2 Matrix2x3::transform(const Vector2& p) const
{
    return Vector2(m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12);
}

double Matrix2x3::getRotation() const
{
    return atan2Degrees(m10, m00);
}

double Matrix2x3::getScale() const
{
    // Length of the first column only, so scaleY does not change the result.
    return std::sqrt(m00 * m00 + m10 * m10);
}

Matrix2x3 Matrix2x3::inverse() const
{
    double determinant = m00 * m11 - m01 * m10;
    // A matrix that cannot be inverted yields a default-constructed one, with no other sign of
    // failure.
    if (determinant == 0.0 || !std::isfinite(determinant))
        return Matrix2x3();
    double d = 1.0 / determinant;
    return Matrix2x3(m11 * d, -m01 * d, (m12 * m01 - m02 * m11) * d,
                     -m10 * d, m00 * d, (m02 * m10 - m12 * m00) * d);
}

void Matrix2x3::rotate(double degrees)
{
    double radians = degrees * kDegreesToRadians;
    double c = std::cos(radians);
    double s = std::sin(radians);
    // All four results are computed from the old values before any is stored.
    double n00 = m00 * c + m01 * s;
    double n01 = m01 * c - m00 * s;
    double n10 = m10 * c + m11 * s;
    double n11 = m11 * c - m10 * s;
    m00 = n00;
    m01 = n01;
    m10 = n10;
    m11 = n11;
}

void Matrix2x3::scale(double factor)
{
    m00 *= factor;
    m01 *= factor;
    m10 *= factor;
    m11 *= factor;
}

void Matrix2x3::scaleY(double factor)
{
    m01 *= factor;
    m11 *= factor;
}

void Matrix2x3::setTranslation(double x, double y)
{
    *this = Matrix2x3(1.0, 0.0, x, 0.0, 1.0, y);
}

void Matrix2x3::translate(double dx, double dy)
{
    // The offset passes through the linear part: at scale 2, a dx of 3 moves m02 by 6.
    m02 += m00 * dx + m01 * dy;
    m12 += m10 * dx + m11 * dy;
}
