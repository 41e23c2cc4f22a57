#pragma once

#include "pzui/Vector2.h"

#include <array>
#include <vector>

class ElementEntity;

// A player creature's recent trail: positions at least 4 units apart with the width it had there.
// When the creature is wedged against walls and the trail shows that it came in through the gap
// in front of it, its body is rebuilt at 80 % of its width until it has squeezed back through.
class PositionHistory {
public:
    static constexpr int kCapacity = 6000;
    static constexpr double kSampleSpacing = 4.0;
    static constexpr double kPassWidthFactor = 0.8;
    // Two contacts further apart than this, in degrees, hold the creature between opposite walls.
    static constexpr double kOppositeWalls = 155.0;
    static constexpr double kCornerWalls = 90.0;
    // The squeeze ends when the creature swims further than this from its direction, in degrees,
    // or has gone this part of its radius from where it started.
    static constexpr double kPassTurnLimit = 60.0;
    static constexpr double kPassDistanceFactor = 0.65;

    struct Sample {
        Vector2 position;
        double width = 0.0;
    };

    // Four corners in order around it; a point is inside when it lies on the inner side of every
    // edge (and within the bounding circle, which answers most points at once).
    struct Trapezoid {
        Trapezoid(const Vector2& c1, const Vector2& c2, const Vector2& c3, const Vector2& c4);
        bool contains(const Vector2& point) const;

        std::array<Vector2, 4> corners;
        Vector2 centre;
        double radiusSquared = 0.0;
    };

    PositionHistory();
    PositionHistory(const PositionHistory&) = default;
    PositionHistory& operator=(const PositionHistory&) = default;
    virtual ~PositionHistory() = default;

    // Once per update while the entity has a body.
    void update(ElementEntity& entity);
    // Adds the position to the trail when it lies far enough from the newest sample.
    void recordPosition(const Vector2& position, double width);

    // While passing, the entity's body is built for the width of the pass area.
    bool isPassing() const { return m_passing; }
    double getPassArea() const { return m_passArea; }
    double getPassAngle() const { return m_passAngle; }
    const Vector2& getPassStart() const { return m_passStart; }
    // The steering input of the frame, from the player's controller.
    void setSteerDirection(const Vector2& direction) { m_steerDirection = direction; }
    const Vector2& getSteerDirection() const { return m_steerDirection; }

    // Whether, going back along the trail, the creature was last just behind the position, before
    // that just ahead of it in direction angle and before that further ahead. The radius sets the
    // width of the gap; samples of less than half the width end the search.
    bool cameThrough(const Vector2& position, double angle, double radius, double width) const;
    // The way through between two opposite walls along the direction mid (or its reverse).
    Vector2 chooseSide(const Vector2& position, double mid);
    // Of the body's first solid circle, in physics units; 0 without one.
    static double firstCircleRadius(const ElementEntity& entity);

    int getCount() const { return m_count; }
    // 0 is the newest sample; the index must be below getCount.
    const Sample& getSample(int age) const;

private:
    std::vector<Sample> m_samples;
    int m_head = 0;
    int m_count = 0;
    Vector2 m_lastPassDir{1.0, 0.0};
    Vector2 m_steerDirection;
    bool m_passing = false;
    double m_passArea = 0.0;
    Vector2 m_passStart;
    double m_passAngle = 0.0;
};
