#pragma once

#include "pzui/Vector2.h"
#include "pzui/Vector2f.h"

class Matrix2x3;

// The single-precision form of Matrix2x3: same entries, order and meaning.
class Matrix2x3f {
public:
    float m00 = 1.0f, m01 = 0.0f, m02 = 0.0f;
    float m10 = 0.0f, m11 = 1.0f, m12 = 0.0f;

    Matrix2x3f() = default;
    Matrix2x3f(float a00, float a01, float a02, float a10, float a11, float a12)
        : m00(a00), m01(a01), m02(a02), m10(a10), m11(a11), m12(a12) {}
    // Narrows every entry.
    explicit Matrix2x3f(const Matrix2x3& other);

    // out = this x other (other applied first). out may be this or other.
    void multiply(Matrix2x3f& out, const Matrix2x3f& other) const;
    Vector2 transform(const Vector2& point) const;
    Vector2f transform(const Vector2f& point) const;
    float getRotation() const;
    // The identity for a singular matrix.
    Matrix2x3f inverse() const;
    Matrix2x3 toMatrix2x3() const;
    void getTranslation(float& x, float& y) const;

    void rotate(float degrees);
    void setRotation(float degrees);
    void setScale(float sx, float sy);
    void setTranslation(float x, float y);
    void translate(float dx, float dy);
};

// The unit 2-D transform, passed where skeleton drawing needs no transform.
extern const Matrix2x3f identityMatrix2x3;
