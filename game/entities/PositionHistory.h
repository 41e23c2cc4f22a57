#pragma once

// A player creature's trail, which lets a grown creature squeeze back out the way it came. So far
// it records nothing, so it is never passing.
class PositionHistory {
public:
    PositionHistory() = default;
    PositionHistory(const PositionHistory&) = default;
    PositionHistory& operator=(const PositionHistory&) = default;
    virtual ~PositionHistory() = default;

    bool isPassing() const { return false; }
    // The area the body is built for while passing.
    double getPassArea() const { return 0.0; }
};
