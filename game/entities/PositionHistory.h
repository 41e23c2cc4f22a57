#pragma once

#include "pzui/Vector2.h"

// A player creature's trail, which lets a grown creature squeeze back out the way it came. So far
// it records nothing but the direction the player asks for, so it is never passing.
class PositionHistory {
public:
    PositionHistory() = default;
    PositionHistory(const PositionHistory&) = default;
    PositionHistory& operator=(const PositionHistory&) = default;
    virtual ~PositionHistory() = default;

    bool isPassing() const { return false; }
    // The area the body is built for while passing.
    double getPassArea() const { return 0.0; }
    // The steering input of the frame.
    void setSteerDirection(const Vector2& direction) { m_steerDirection = direction; }
    const Vector2& getSteerDirection() const { return m_steerDirection; }

private:
    Vector2 m_steerDirection;
};
