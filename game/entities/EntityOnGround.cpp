/*
 * Decides from an entity's Box2D contacts whether it stands on something. An update gathers one
 * point for each touching static contact, keeps the one closest to straight below the entity, and
 * derives the ground normal from it. The flag is decided afresh each time, while the time since
 * ground and the normal outlast it, so wasOnGroundRecently can bridge a brief loss of contact.
 */
#include "game/entities/EntityOnGround.h"

#include "game/app/input/Cheats.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Level.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

Vector2 toLevel(const b2Vec2& point)
{
    return Vector2(point.x * inversePhysicsScale, point.y * inversePhysicsScale);
}

// Where the two shapes of a touching contact meet, in physics units.
b2Vec2 meetingPoint(const b2Contact& contact)
{
    const b2Manifold& manifold = *contact.GetManifold();
    const b2Fixture& fixtureA = *contact.GetFixtureA();
    const b2Fixture& fixtureB = *contact.GetFixtureB();
    const b2Transform& transformA = fixtureA.GetBody()->GetTransform();
    const b2Transform& transformB = fixtureB.GetBody()->GetTransform();
    switch (manifold.type) {
    case b2Manifold::e_circles: {
        const b2Vec2 centreA = b2Mul(transformA, manifold.localPoint);
        const b2Vec2 centreB = b2Mul(transformB, manifold.points[0].localPoint);
        const float radiusA = fixtureA.GetShape()->m_radius;
        const float radiusB = fixtureB.GetShape()->m_radius;
        b2Vec2 towardB = centreB - centreA;
        const float distance = towardB.Length();
        // Concentric circles have no direction between them: their first centre stands for both.
        if (distance <= b2_epsilon)
            return centreA;
        towardB *= 1.0f / distance;
        // The middle of the overlap: with radii 2 and 1 and centres 2.8 apart, the overlap is 0.2
        // and the point lies 2 - 0.1 = 1.9 from A's centre.
        return centreA + (radiusA - (radiusA + radiusB - distance) / 2.0f) * towardB;
    }
    case b2Manifold::e_faceA:
        // For a circle Box2D stores its centre here, so the radius is taken off along the face
        // normal, which points from A to B. For a polygon the stored point is already the contact
        // point on B.
        if (fixtureB.GetType() == b2Shape::e_circle) {
            const b2Vec2 normal = b2Mul(transformA.q, manifold.localNormal);
            return b2Mul(transformB, manifold.points[0].localPoint) - fixtureB.GetShape()->m_radius * normal;
        }
        return b2Mul(transformB, manifold.points[0].localPoint);
    case b2Manifold::e_faceB:
        return b2Mul(transformA, manifold.points[0].localPoint);
    }
    return b2Mul(transformA, manifold.localPoint);
}

} // namespace

void EntityOnGround::collectStaticContactPoints(const ElementEntity& entity, std::vector<Vector2>& points)
{
    const b2Body* body = entity.getBody();
    if (!body)
        return;
    for (const b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        const b2Contact& contact = *edge->contact;
        // The contact list also holds pairs whose bounding boxes merely overlap; their manifold
        // has no points to read.
        if (contact.GetManifold()->pointCount <= 0)
            continue;
        if (contact.GetFixtureA()->GetBody()->GetType() != b2_staticBody &&
            contact.GetFixtureB()->GetBody()->GetType() != b2_staticBody)
            continue;
        points.push_back(toLevel(meetingPoint(contact)));
    }
}

void EntityOnGround::update(ElementEntity& entity)
{
    m_timeSinceGround += Timer::getFrameStep();
    m_onGround = false;
    const Level* level = entity.getLevel();
    if (!entity.getBody() || (level && !level->isSideScroll()))
        return;

    std::vector<Vector2> points;
    collectStaticContactPoints(entity, points);
    const Vector2 position = entity.getPosition();
    double bestError = 0.0;
    Vector2 best;
    for (const Vector2& point : points) {
        const double direction = atan2Degrees(-(point.y - position.y), point.x - position.x);
        const double error = std::fabs(angleDifference(270.0, direction));
        // A contact 30 right and 30 below is 45 degrees off straight down and counts; one 40 right
        // and 30 below is about 53 off and does not. The first candidate is taken whatever its
        // error, since bestError starts at 0.
        if (error < kGroundCone && (!m_onGround || error < bestError)) {
            m_onGround = true;
            m_timeSinceGround = 0.0;
            bestError = error;
            best = point;
        }
    }
    if (!m_onGround)
        return;
    // With y down, a floor straight below gives (0, -1).
    m_groundNormal = position - best;
    m_groundNormal.normalize();
    if (Cheats::hasInstance() && Cheats::getInstance()->showPhysicsDebug) {
        Shapes* shapes = Shapes::getInstance();
        shapes->fillCircleDelayed(true, best.x, best.y, 5.0, 0.0, 1.0, 0.0, 0.3);
        const Vector2 tip = best + m_groundNormal * 50.0;
        shapes->drawLineDelayed(true, best.x, best.y, tip.x, tip.y, 0.0, 1.0, 0.0, 0.3);
    }
}

// The old normal stays; the large time makes wasOnGroundRecently false at once.
void EntityOnGround::reset()
{
    m_onGround = false;
    m_timeSinceGround = kLongAgo;
}
