#pragma once

// Sixteen floats in row-major order, element (row r, column c) at index 4r + c. Points are row
// vectors multiplied on the left, so a translation lives in elements 12, 13 and 14. Reaches the
// renderer only through KWindow::setWorldTransform, which keeps its 2-D part.
class KMatrix4 {
public:
    // Starts as the identity.
    KMatrix4();

    void identity();
    // output = this x other. The output may be this matrix or other.
    void multiply(KMatrix4& output, const KMatrix4& other) const;
    void setTranslation(float x, float y, float z);
    void setRotationZ(float radians);
    void setScale(float x, float y, float z);

    float& operator[](int index) { return m_elements[index]; }
    float operator[](int index) const { return m_elements[index]; }
    const float* data() const { return m_elements; }

private:
    float m_elements[16];
};
