#pragma once

#include "pzui/Vector2.h"

class Matrix2x3f;

// A 2-D affine transform: x' = m00 x + m01 y + m02, y' = m10 x + m11 y + m12. Angles in degrees.
// The local operations post-multiply: they act in the matrix's own frame, before the existing
// transform.
class Matrix2x3 {
public:
    double m00 = 1.0, m01 = 0.0, m02 = 0.0;
    double m10 = 0.0, m11 = 1.0, m12 = 0.0;

    Matrix2x3() = default;
    Matrix2x3(double a00, double a01, double a02, double a10, double a11, double a12)
        : m00(a00), m01(a01), m02(a02), m10(a10), m11(a11), m12(a12) {}

    // out = this x other (other applied first). out may be this or other.
    void multiply(Matrix2x3& out, const Matrix2x3& other) const;
    void multiplyFloat(Matrix2x3& out, const Matrix2x3f& other) const;
    Vector2 transform(const Vector2& point) const;
    // atan2Degrees(m10, m00).
    double getRotation() const;
    // The distance between the images of (0, 0) and (1, 0).
    double getScale() const;
    // The identity for a singular matrix.
    Matrix2x3 inverse() const;

    void rotate(double degrees);
    void scale(double factor);
    // Scales the local y column (-1 mirrors vertically in local space).
    void scaleY(double factor);
    void setTranslation(double x, double y);
    void translate(double dx, double dy);
    void translate(const Vector2& delta) { translate(delta.x, delta.y); }
};
