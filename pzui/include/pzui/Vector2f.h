#pragma once

// Two floats, for callers that compute in single precision.
class Vector2f {
public:
    float x = 0.0f;
    float y = 0.0f;

    Vector2f() = default;
    Vector2f(float xValue, float yValue) : x(xValue), y(yValue) {}
};
