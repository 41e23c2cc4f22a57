/*
 * Implements the single-precision counterpart of Matrix2x3, with the same layout and
 * multiplication order, and converts between the two. As there, rotate and translate act in local
 * space on the current matrix, whereas setRotation, setScale and setTranslation discard whatever
 * it held.
 */
#include "pzui/Matrix2x3f.h"

#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"

#include <cmath>

namespace {
const float kDegreesToRadiansF = 3.14159265358979323846f / 180.0f;
}

const Matrix2x3f identityMatrix2x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

// Narrowing rounds each element, so a round trip through toMatrix2x3 does not bring back the lost
// digits.
Matrix2x3f::Matrix2x3f(const Matrix2x3& o)
    : m00(static_cast<float>(o.m00)), m01(static_cast<float>(o.m01)), m02(static_cast<float>(o.m02)),
      m10(static_cast<float>(o.m10)), m11(static_cast<float>(o.m11)), m12(static_cast<float>(o.m12))
{
}

void Matrix2x3f::multiply(Matrix2x3f& out, const Matrix2x3f& o) const
{
    Matrix2x3f r(m00 * o.m00 + m01 * o.m10, m00 * o.m01 + m01 * o.m11, m00 * o.m02 + m01 * o.m12 + m02,
                 m10 * o.m00 + m11 * o.m10, m10 * o.m01 + m11 * o.m11, m10 * o.m02 + m11 * o.m12 + m12);
    // Assigned last, so out may be the same object as either operand.
    out = r;
}

Vector2 Matrix2x3f::transform(const Vector2& p) const
{
    return Vector2(m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12);
}

Vector2f Matrix2x3f::transform(const Vector2f& p) const
{
    return Vector2f(m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12);
}

float Matrix2x3f::getRotation() const
{
    return atan2DegreesF(m10, m00);
}

Matrix2x3f Matrix2x3f::inverse() const
{
    float determinant = m00 * m11 - m01 * m10;
    // Small scales reach zero sooner in float: 1e-23 on both axes gives a determinant of 1e-46,
    // which underflows to 0 and returns the default matrix, although the double version could
    // still invert it.
    if (determinant == 0.0f || !std::isfinite(determinant))
        return Matrix2x3f();
    float d = 1.0f / determinant;
    return Matrix2x3f(m11 * d, -m01 * d, (m12 * m01 - m02 * m11) * d,
                      -m10 * d, m00 * d, (m02 * m10 - m12 * m00) * d);
}

Matrix2x3 Matrix2x3f::toMatrix2x3() const
{
    return Matrix2x3(m00, m01, m02, m10, m11, m12);
}

void Matrix2x3f::getTranslation(float& x, float& y) const
{
    x = m02;
    y = m12;
}

void Matrix2x3f::rotate(float degrees)
{
    float radians = degrees * kDegreesToRadiansF;
    float c = std::cos(radians);
    float s = std::sin(radians);
    // The new values go to temporaries because each old element is needed twice.
    float n00 = m00 * c + m01 * s;
    float n01 = m01 * c - m00 * s;
    float n10 = m10 * c + m11 * s;
    float n11 = m11 * c - m10 * s;
    m00 = n00;
    m01 = n01;
    m10 = n10;
    m11 = n11;
}

// Drops any scale and translation. At 90 degrees the point (1, 0) maps to about (0, 1).
void Matrix2x3f::setRotation(float degrees)
{
    float radians = degrees * kDegreesToRadiansF;
    float c = std::cos(radians);
    float s = std::sin(radians);
    *this = Matrix2x3f(c, -s, 0.0f, s, c, 0.0f);
}

void Matrix2x3f::setScale(float sx, float sy)
{
    *this = Matrix2x3f(sx, 0.0f, 0.0f, 0.0f, sy, 0.0f);
}

void Matrix2x3f::setTranslation(float x, float y)
{
    *this = Matrix2x3f(1.0f, 0.0f, x, 0.0f, 1.0f, y);
}

// Moves along the matrix's own axes: after setScale(2, 3), translate(1, 1) adds 2 to m02 and 3 to
// m12.
void Matrix2x3f::translate(float dx, float dy)
{
    m02 += m00 * dx + m01 * dy;
    m12 += m10 * dx + m11 * dy;
}
