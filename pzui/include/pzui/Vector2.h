#pragma once

struct b2Vec2;

// A point or vector of two doubles. Angles are in degrees with screen y growing downwards, so the
// angle of (x, y) is atan2(-y, x) and 90 points up the screen.
class Vector2 {
public:
    double x = 0.0;
    double y = 0.0;

    Vector2() = default;
    // Floats widen through this constructor too.
    Vector2(double xValue, double yValue) : x(xValue), y(yValue) {}

    void set(double xValue, double yValue) { x = xValue; y = yValue; }
    void setX(double value) { x = value; }
    void setY(double value) { y = value; }
    void addX(double dx) { x += dx; }
    void addY(double dy) { y += dy; }

    double length() const;
    double lengthSquared() const { return x * x + y * y; }
    // The angle in degrees, atan2(-y, x).
    double getAngle() const;

    // Divides by the length; a vector of length at most 1e-4 becomes (0, 0).
    void normalize();
    // Turns counter-clockwise on the screen for a positive angle.
    void rotate(double degrees);
    void setPolar(double length, double degrees);
    // Keeps the angle; a zero vector becomes (length, 0).
    void setLength(double length);
    // Keeps the length.
    void setAngle(double degrees);
    // Below min gets length min, above max gets length max, along the angle; min is tested first.
    void clampLength(double minLength, double maxLength);

    b2Vec2 toB2Vec2() const;

    Vector2 operator+(const Vector2& other) const { return {x + other.x, y + other.y}; }
    Vector2 operator-(const Vector2& other) const { return {x - other.x, y - other.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(double factor) const { return {x * factor, y * factor}; }
    Vector2& operator+=(const Vector2& other) { x += other.x; y += other.y; return *this; }
    Vector2& operator-=(const Vector2& other) { x -= other.x; y -= other.y; return *this; }
    Vector2& operator*=(double factor) { x *= factor; y *= factor; return *this; }
    bool operator==(const Vector2& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vector2& other) const { return !(*this == other); }
};

inline Vector2 operator*(double factor, const Vector2& v) { return v * factor; }

inline double dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
