/*
 * Builds and multiplies 4x4 float matrices, stored row by row with the translation in the last
 * row. Points are thus row vectors, and a.multiply(out, b) applies a first, then b.
 */
#include "KMatrix4.h"

#include <cmath>
#include <cstring>

KMatrix4::KMatrix4()
{
    identity();
}

void KMatrix4::identity()
{
    // The diagonal is at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m_elements[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void KMatrix4::multiply(KMatrix4& output, const KMatrix4& other) const
{
    // Computed aside first so that output may alias either operand.
    float result[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m_elements[4 * r + k] * other.m_elements[4 * k + c];
            result[4 * r + c] = sum;
        }
    }
    memcpy(output.m_elements, result, sizeof(result));
}

void KMatrix4::setTranslation(float x, float y, float z)
{
    identity();
    m_elements[12] = x;
    m_elements[13] = y;
    m_elements[14] = z;
}

void KMatrix4::setRotationZ(float radians)
{
    identity();
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // A quarter turn has c = 0 and s = 1 and takes (1, 0) to (0, 1).
    m_elements[0] = c;
    m_elements[1] = s;
    m_elements[4] = -s;
    m_elements[5] = c;
}

void KMatrix4::setScale(float x, float y, float z)
{
    for (float& element : m_elements)
        element = 0.0f;
    m_elements[0] = x;
    m_elements[5] = y;
    m_elements[10] = z;
    m_elements[15] = 1.0f;
}
