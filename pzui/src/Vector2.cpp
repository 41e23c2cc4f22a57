/*
 * Vector arithmetic with angles in degrees, where y points down and angles grow counter-clockwise,
 * hence the sign changes on y. The length and angle setters rebuild both coordinates through
 * setPolar.
 */
#include "pzui/Vector2.h"

#include "pzui/Utilities.h"

#include <box2d/b2_math.h>

#include <cmath>

namespace {
const double kDegreesToRadians = 3.14159265358979323846 / 180.0;
}

double Vector2::length() const
{
    return std::sqrt(x * x + y * y);
}

double Vector2::getAngle() const
{
    return atan2Degrees(-y, x);
}

void Vector2::normalize()
{
    double len = length();
    // Lengths up to 0.0001 become the zero vector, so nothing is divided by zero or nearly zero.
    if (len <= 1e-4) {
        x = 0.0;
        y = 0.0;
        return;
    }
    x /= len;
    y /= len;
}

void Vector2::rotate(double degrees)
{
    // The negated angle matches getAngle: rotating (1, 0) by 90 gives (0, -1).
    double radians = -degrees * kDegreesToRadians;
    double c = std::cos(radians);
    double s = std::sin(radians);
    double newX = c * x - s * y;
    double newY = c * y + s * x;
    x = newX;
    y = newY;
}

void Vector2::setPolar(double len, double degrees)
{
    double radians = degrees * kDegreesToRadians;
    x = len * std::cos(radians);
    y = -len * std::sin(radians);
}

void Vector2::setLength(double len)
{
    setPolar(len, getAngle());
}

void Vector2::setAngle(double degrees)
{
    setPolar(length(), degrees);
}

void Vector2::clampLength(double minLength, double maxLength)
{
    double len = length();
    if (len < minLength)
        setLength(minLength);
    else if (len > maxLength)
        setLength(maxLength);
}

b2Vec2 Vector2::toB2Vec2() const
{
    return b2Vec2(static_cast<float>(x), static_cast<float>(y));
}
