/*
 * Records where a creature has been and how wide it was, and uses that trail to let it back out of
 * a gap it once came in by. Each update adds a sample, reads the contacts with static walls and
 * derives from them a direction in which the gap may lie. If cameThrough finds the trail leading
 * in from that direction, a squeeze starts and the body is resized; later updates end it on a turn
 * or after enough distance and resize the body again. The steering direction must be set before
 * the update, since it settles the unclear cases.
 */
#include "game/entities/PositionHistory.h"

#include "game/app/input/Cheats.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityOnGround.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

bool debugDrawing()
{
    return Cheats::hasInstance() && Cheats::getInstance()->showPhysicsDebug;
}

// Negating y makes angles grow counterclockwise on a screen whose y axis points down: (0, -1)
// gives 90 degrees.
double angleOf(const Vector2& v)
{
    return atan2Degrees(-v.y, v.x);
}

void drawOutline(const PositionHistory::Trapezoid& area, double r, double g, double b, double a)
{
    Shapes* shapes = Shapes::getInstance();
    for (std::size_t i = 0; i < area.corners.size(); ++i) {
        const Vector2& from = area.corners[i];
        const Vector2& to = area.corners[(i + 1) % area.corners.size()];
        shapes->drawLineDelayed(true, from.x, from.y, to.x, to.y, r, g, b, a);
    }
}

} // namespace

PositionHistory::Trapezoid::Trapezoid(const Vector2& c1, const Vector2& c2, const Vector2& c3, const Vector2& c4)
    : corners{c1, c2, c3, c4}
{
    centre = (c1 + c2 + c3 + c4) * 0.25;
    // The farthest corner sets the circle, so the quick test in contains cannot reject a point
    // that lies inside.
    for (const Vector2& corner : corners)
        radiusSquared = std::max(radiusSquared, (corner - centre).lengthSquared());
}

bool PositionHistory::Trapezoid::contains(const Vector2& point) const
{
    if ((point - centre).lengthSquared() > radiusSquared)
        return false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector2& from = corners[i];
        const Vector2& to = corners[(i + 1) % corners.size()];
        // The sign depends on the order of the corners: they must run clockwise as seen with y
        // pointing down, or inner points are rejected. A point exactly on an edge counts as
        // outside.
        if ((point.y - from.y) * (to.x - from.x) - (point.x - from.x) * (to.y - from.y) <= 0.0)
            return false;
    }
    return true;
}

PositionHistory::PositionHistory()
    : m_samples(kCapacity)
{
}

const PositionHistory::Sample& PositionHistory::getSample(int age) const
{
    assert(age >= 0 && age < m_count);
    // The newest sample sits at m_head and older ones follow at rising indices, wrapping at the
    // end of the buffer.
    return m_samples[(m_head + std::clamp(age, 0, kCapacity - 1)) % kCapacity];
}

void PositionHistory::recordPosition(const Vector2& position, double width)
{
    // Squared lengths avoid a root: moves of less than 4 units, 16 squared, are dropped. The first
    // sample has nothing to compare with and is stored.
    if (m_count >= 1 && (position - m_samples[m_head].position).lengthSquared() < kSampleSpacing * kSampleSpacing)
        return;
    // The head steps backwards, from 0 to 5999, so once the buffer is full the new sample
    // overwrites the oldest and the count stays at 6000.
    m_head = (m_head + kCapacity - 1) % kCapacity;
    m_count = std::min(m_count, kCapacity - 1) + 1;
    m_samples[m_head] = Sample{position, width};
}

void PositionHistory::update(ElementEntity& entity)
{
    if (!entity.getBody())
        return;
    const Vector2 position = entity.getPosition();
    const double width = entity.getWidth();
    recordPosition(position, width);

    std::vector<Vector2> walls;
    EntityOnGround::collectStaticContactPoints(entity, walls);
    if (debugDrawing()) {
        for (std::size_t i = 0; i < walls.size() && i < 2; ++i)
            Shapes::getInstance()->fillCircleDelayed(true, walls[i].x, walls[i].y, 5.0, 1.0, 0.0, 0.0, 1.0);
    }

    bool hasCandidate = false;
    double candidate = 0.0;
    // Nearly opposite walls leave two ways out, mid and its reverse, so chooseSide must pick one.
    // Walls 90 to 155 degrees apart form a corner and the midpoint itself is tried; closer
    // contacts give no candidate.
    if (walls.size() == 2) {
        const double first = angleOf(walls[0] - position);
        const double second = angleOf(walls[1] - position);
        const double spread = std::fabs(angleDifference(first, second));
        const double mid = angleMidpoint(first, second);
        if (spread > kOppositeWalls) {
            candidate = angleOf(chooseSide(position, mid));
            hasCandidate = true;
        } else if (spread >= kCornerWalls) {
            candidate = mid;
            hasCandidate = true;
        }
    } else if (walls.size() > 2 && m_steerDirection.length() > 0.1) {
        // With more than two contacts no single midpoint describes the gap, so the direction the
        // player steers in is tried instead.
        candidate = angleOf(m_steerDirection);
        hasCandidate = true;
    }

    if (hasCandidate && cameThrough(position, candidate, firstCircleRadius(entity), width)) {
        // The squeeze state is filled in before onSizeChanged, because the body is built from the
        // pass area while isPassing holds. A further match during a squeeze restarts it from the
        // current position.
        m_passing = true;
        m_passArea = entity.areaFromWidth(kPassWidthFactor * width);
        m_passStart = position;
        m_passAngle = candidate;
        entity.onSizeChanged();
    }

    if (!m_passing)
        return;
    const Vector2 velocity = entity.getVelocity();
    // At very low speed the direction of the velocity means little, so it cannot end the squeeze.
    if (velocity.length() > 0.1 && std::fabs(angleDifference(angleOf(velocity), m_passAngle)) > kPassTurnLimit)
        m_passing = false;
    const Vector2 moved = position - m_passStart;
    if (moved.lengthSquared() > 1e-8 && std::fabs(angleDifference(angleOf(moved), m_passAngle)) > 90.0) {
        // Backing away from the gap would undo the squeeze: the creature is held at its start.
        if (b2Body* body = entity.getBody()) {
            const b2Vec2 start(static_cast<float>(m_passStart.x * physicsScale),
                               static_cast<float>(m_passStart.y * physicsScale));
            body->SetTransform(start, body->GetAngle());
        }
    }
    // For a creature of radius 40 the squeeze ends after 26 units.
    if (moved.length() > kPassDistanceFactor * entity.getRadius())
        m_passing = false;
    // The flag is already cleared here, so the body is built for the full width again.
    if (!m_passing)
        entity.onSizeChanged();
}

Vector2 PositionHistory::chooseSide(const Vector2& position, double mid)
{
    if (m_steerDirection.length() > 0.04) {
        // Steering more than 90 degrees away from mid means the player wants the reverse way. A
        // mid of 270 becomes 450 and wraps to 90.
        if (std::fabs(angleDifference(angleOf(m_steerDirection), mid)) > 90.0) {
            mid += 180.0;
            mid -= std::floor(mid / 360.0) * 360.0;
        }
        m_lastPassDir.setPolar(1.0, mid);
        return m_lastPassDir;
    }
    for (int age = 0; age < m_count; ++age) {
        const Vector2 away = position - getSample(age).position;
        // Without steering, the newest sample more than 15 units away gives the recent direction
        // of travel. If the trail has none, the last choice stands.
        if (away.lengthSquared() > 225.0) {
            m_lastPassDir = away;
            return m_lastPassDir;
        }
    }
    return m_lastPassDir;
}

double PositionHistory::firstCircleRadius(const ElementEntity& entity)
{
    const b2Body* body = entity.getBody();
    if (!body)
        return 0.0;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // Sensor circles such as the mouth do not collide, so they say nothing about the gap the
        // body needs.
        if (fixture->GetType() == b2Shape::e_circle && !fixture->IsSensor())
            return fixture->GetShape()->m_radius;
    }
    return 0.0;
}

bool PositionHistory::cameThrough(const Vector2& position, double angle, double radius, double width) const
{
    // Built with the local -y axis pointing in the direction of the angle.
    auto place = [&](double x, double y) {
        Vector2 corner(x, y);
        corner.rotate(angle - 90.0);
        return corner + position;
    };
    const double r = radius;
    // The three areas form an hourglass with its neck at the position. For a radius of 10 the neck
    // is 20 wide and opens to 80 at the far side of the first two areas and to 160 at the end of
    // the third.
    const Trapezoid behind(place(-r, -1), place(r, -1), place(r + 30, 29), place(-(r + 30), 29));
    const Trapezoid justAhead(place(-(r + 30), -31), place(r + 30, -31), place(r, -1), place(-r, -1));
    const Trapezoid furtherAhead(place(-(r + 70), -71), place(r + 70, -71), place(r + 30, -31),
                                 place(-(r + 30), -31));
    const bool drawing = debugDrawing();
    if (drawing) {
        drawOutline(behind, 1.0, 1.0, 0.0, 1.0);
        drawOutline(justAhead, 1.0, 0.0, 0.0, 1.0);
        drawOutline(furtherAhead, 0.0, 0.0, 1.0, 0.5);
    }

    enum class State { None, Behind, JustAhead };
    // The trail is read backwards in time, so the states run from behind through just ahead to
    // further ahead, the reverse of how the creature swam in.
    State state = State::None;
    // -1 is the position itself, then the samples from the newest.
    for (int age = -1; age < m_count; ++age) {
        const Sample sample = age < 0 ? Sample{position, width} : getSample(age);
        // The creature was less than half as wide then: what it got through then is too narrow now.
        if (sample.width < 0.5 * width)
            return false;
        const Vector2& point = sample.position;
        switch (state) {
        case State::None:
            if (behind.contains(point))
                state = State::Behind;
            break;
        case State::Behind:
            // The first sample outside this area must lie just ahead. One that left sideways
            // resets the search, which goes on with older samples.
            if (!behind.contains(point))
                state = justAhead.contains(point) ? State::JustAhead : State::None;
            break;
        case State::JustAhead:
            if (justAhead.contains(point))
                break;
            // Leaving the second area anywhere but into the third also starts the search over.
            if (!furtherAhead.contains(point)) {
                state = State::None;
                break;
            }
            if (drawing) {
                Vector2 from = position;
                for (int back = 0; back <= age; ++back) {
                    const Vector2& to = getSample(back).position;
                    Shapes::getInstance()->drawLineDelayed(true, from.x, from.y, to.x, to.y, 1.0, 1.0, 1.0, 1.0);
                    from = to;
                }
            }
            return true;
        }
    }
    return false;
}
