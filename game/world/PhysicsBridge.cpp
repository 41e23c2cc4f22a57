/*
 * Ties Box2D bodies to level elements and lets callers read back the forces they applied.
 * createBody hangs a BodyLink on the body's user data, and the lookups, the force calls and the
 * pass flag reach it through linkOf; a body without one still moves and collides, and its queries
 * give default answers. Fixtures are added to a finished body, polygons only after their corners
 * pass the welding and hull steps Box2D itself would run. step reads the flags, advances the world
 * and empties the remembered forces; destroyBody frees the link.
 */
#include "game/world/PhysicsBridge.h"

#include "game/world/Element.h"
#include "game/world/PhysicsScale.h"

#include "KEngine.h"

#include <box2d/box2d.h>

#include <cfloat>
#include <string>

namespace {

// The pointer is weak so that a body does not keep its element alive; it can expire while the body
// still stands in the world.
struct BodyLink {
    std::weak_ptr<Element> element;
    Vector2 force;
    bool inContinuousPass = true;
};

// Zero user data, as on a body made without an owner, comes back as null. Any other value is taken
// for a BodyLink, so a body's user data must not be used for anything else.
BodyLink* linkOf(const b2Body* body)
{
    if (!body)
        return nullptr;
    // Box2D 2.4 offers the user data only through a non-const accessor; it is read here.
    return reinterpret_cast<BodyLink*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// Only narrows to single precision. Nothing is scaled here, so callers must already hold physics
// units.
b2Vec2 toB2(const Vector2& v)
{
    return b2Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
}

// Box2D welds corners closer than half its linear slop and keeps only the convex hull; a polygon
// that keeps fewer than three corners that way, or that encloses no area, would trip its asserts.
int usableCornerCount(const std::vector<b2Vec2>& corners)
{
    const float weldDistance = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> unique;
    for (const b2Vec2& corner : corners) {
        bool isNew = true;
        for (const b2Vec2& kept : unique) {
            // A corner is measured against the kept ones only, not against those already dropped,
            // so the result depends on the order of the corners.
            if (b2DistanceSquared(corner, kept) < weldDistance * weldDistance) {
                isNew = false;
                break;
            }
        }
        if (isNew)
            unique.push_back(corner);
    }
    const int count = static_cast<int>(unique.size());
    if (count < 3)
        return count;

    // The rightmost corner, the one with the smallest y on a tie, is certain to be on the hull, so
    // the walk can start and end there.
    int start = 0;
    for (int i = 1; i < count; ++i) {
        if (unique[i].x > unique[start].x || (unique[i].x == unique[start].x && unique[i].y < unique[start].y))
            start = i;
    }
    int hullCount = 0;
    int current = start;
    for (;;) {
        ++hullCount;
        // Rounding could keep the walk from coming back to its start. More steps than corners
        // shows that, and the polygon then counts as unusable.
        if (hullCount > count)
            return 0;
        int next = 0;
        for (int j = 1; j < count; ++j) {
            // Candidate 0 may be the current corner itself, whose zero-length edge gives a cross
            // product of 0 with everything; it gives way to the next index.
            if (next == current) {
                next = j;
                continue;
            }
            const b2Vec2 r = unique[next] - unique[current];
            const b2Vec2 v = unique[j] - unique[current];
            const float cross = b2Cross(r, v);
            // A negative cross product puts j clockwise of the candidate, so the walk runs
            // counter-clockwise. On a tie the farther corner wins, which drops corners in the
            // middle of an edge: (0,0), (1,0), (2,0), (2,2), (0,2) gives a hull of 4, without
            // (1,0).
            if (cross < 0.0f || (cross == 0.0f && v.LengthSquared() > r.LengthSquared()))
                next = j;
        }
        current = next;
        if (current == start)
            break;
    }
    if (hullCount < 3)
        return hullCount;

    // Sums the cross products of neighbouring corners in the order given; the sign only tells the
    // winding and is dropped. A 2 by 2 square gives 8, hence an area of 4.
    double twiceArea = 0.0;
    for (int i = 0; i < count; ++i) {
        const b2Vec2& a = unique[i];
        const b2Vec2& b = unique[(i + 1) % count];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (twiceArea < 0.0)
        twiceArea = -twiceArea;
    return twiceArea * 0.5 > FLT_EPSILON ? hullCount : 0;
}

} // namespace

// A level position of (100, 200) becomes (3, 6) in the world, and a level angle of 90 degrees
// becomes about -1.571 radians.
b2Body* PhysicsBridge::createBody(b2World& world, const BodySettings& settings, const std::shared_ptr<Element>& owner)
{
    b2BodyDef definition;
    definition.position.Set(static_cast<float>(settings.position.x * physicsScale),
                            static_cast<float>(settings.position.y * physicsScale));
    definition.angle = static_cast<float>(-(settings.angle * degreesToRadians));
    definition.linearDamping = settings.linearDamping;
    definition.angularDamping = settings.angularDamping;
    definition.allowSleep = true;
    definition.awake = true;
    definition.fixedRotation = settings.fixedRotation;
    definition.bullet = false;
    definition.enabled = true;
    definition.gravityScale = 1.0f;
    definition.type = b2_staticBody;
    b2Body* body = world.CreateBody(&definition);
    body->SetType(settings.isStatic ? b2_staticBody : b2_dynamicBody);
    if (owner) {
        // The body holds this record through a plain integer, so no smart pointer frees it;
        // destroyBody does.
        auto* link = new BodyLink();
        link->element = owner;
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(link);
    }
    return body;
}

void PhysicsBridge::destroyBody(b2World& world, b2Body*& body)
{
    if (!body)
        return;
    // The user data is zeroed before DestroyBody because Box2D may report the end of the body's
    // contacts from inside that call; a listener asking elementOf then gets an empty pointer
    // instead of reading a freed link.
    delete linkOf(body);
    body->GetUserData().pointer = 0;
    world.DestroyBody(body);
    body = nullptr;
}

std::shared_ptr<Element> PhysicsBridge::elementOf(const b2Body* body)
{
    const BodyLink* link = linkOf(body);
    return link ? link->element.lock() : nullptr;
}

std::shared_ptr<Element> PhysicsBridge::elementOf(const b2Fixture* fixture)
{
    return fixture ? elementOf(fixture->GetBody()) : nullptr;
}

bool PhysicsBridge::hasLink(const b2Body* body)
{
    return linkOf(body) != nullptr;
}

namespace {

b2Fixture* addFixture(b2Body* body, const b2Shape& shape, const PhysicsBridge::FixtureSettings& settings)
{
    // Box2D computes the body's mass inside CreateFixture, here with density 1. SetDensity only
    // stores its value, which counts from the next time the mass is recomputed, for instance when
    // another fixture is added.
    b2Fixture* fixture = body->CreateFixture(&shape, 1.0f);
    fixture->SetSensor(settings.isSensor);
    fixture->SetDensity(settings.isSensor ? 0.0f : settings.density);
    fixture->SetFriction(settings.friction);
    fixture->SetRestitution(settings.restitution);
    return fixture;
}

} // namespace

b2Fixture* PhysicsBridge::addCircle(b2Body* body, const Vector2& centre, double radius, const FixtureSettings& settings)
{
    if (!body)
        return nullptr;
    b2CircleShape circle;
    circle.m_p = toB2(centre);
    circle.m_radius = static_cast<float>(radius);
    return addFixture(body, circle, settings);
}

bool PhysicsBridge::isUsablePolygon(const std::vector<Vector2>& corners)
{
    if (corners.size() < 3 || corners.size() > static_cast<std::size_t>(b2_maxPolygonVertices))
        return false;
    // The test runs on the narrowed values because Box2D welds in single precision; corners
    // distinct as doubles may coincide as floats.
    std::vector<b2Vec2> points;
    points.reserve(corners.size());
    for (const Vector2& corner : corners)
        points.push_back(toB2(corner));
    return usableCornerCount(points) >= 3;
}

b2Fixture* PhysicsBridge::addPolygon(b2Body* body, const std::vector<Vector2>& corners, const FixtureSettings& settings)
{
    if (!body)
        return nullptr;
    if (!isUsablePolygon(corners)) {
        KEngine::logMessage("%s", ("physics: a polygon of " + std::to_string(corners.size()) +
                                   " corners has fewer than 3 usable corners or more than 8; it is left out")
                                      .c_str());
        return nullptr;
    }
    std::vector<b2Vec2> points;
    points.reserve(corners.size());
    for (const Vector2& corner : corners)
        points.push_back(toB2(corner));
    // Set builds its own hull, so the fixture may have fewer corners than were passed, and in
    // another order.
    b2PolygonShape polygon;
    polygon.Set(points.data(), static_cast<int32>(points.size()));
    return addFixture(body, polygon, settings);
}

void PhysicsBridge::applyForce(b2Body* body, const Vector2& force)
{
    if (!body)
        return;
    // Box2D ignores a force on a static body, yet the link still adds it up, so
    // getAccumulatedForce tells what was asked for.
    body->ApplyForceToCenter(toB2(force), true);
    if (BodyLink* link = linkOf(body))
        link->force += force;
}

void PhysicsBridge::applyForceAt(b2Body* body, const Vector2& force, const Vector2& point)
{
    if (!body)
        return;
    body->ApplyForce(toB2(force), toB2(point), true);
    if (BodyLink* link = linkOf(body))
        link->force += force;
}

Vector2 PhysicsBridge::getAccumulatedForce(const b2Body* body)
{
    const BodyLink* link = linkOf(body);
    return link ? link->force : Vector2();
}

void PhysicsBridge::clearForces(b2Body* body)
{
    if (!body)
        return;
    // Box2D offers no per-body clear: take back exactly what it holds, as far as we know it.
    const Vector2 force = getAccumulatedForce(body);
    // Passing false leaves a sleeping body asleep; Box2D holds no force on one, so nothing needs
    // taking back there.
    if (force.x != 0.0 || force.y != 0.0)
        body->ApplyForceToCenter(toB2(-force), false);
    if (BodyLink* link = linkOf(body))
        link->force = Vector2();
}

void PhysicsBridge::setInContinuousPass(b2Body* body, bool inPass)
{
    if (BodyLink* link = linkOf(body))
        link->inContinuousPass = inPass;
}

bool PhysicsBridge::isInContinuousPass(const b2Body* body)
{
    const BodyLink* link = linkOf(body);
    // A body without a link counts as taking part, so it cannot switch the pass off for the others
    // in step.
    return link ? link->inContinuousPass : true;
}

void PhysicsBridge::step(b2World& world, float seconds, int velocityIterations, int positionIterations)
{
    bool everyBodyInPass = true;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (!isInContinuousPass(body)) {
            everyBodyInPass = false;
            break;
        }
    }
    const bool continuous = world.GetContinuousPhysics();
    // The pass is only ever narrowed here: a world that has it off keeps it off. The old setting
    // goes back after the step, or one excluded body would leave the pass off for later steps too.
    world.SetContinuousPhysics(continuous && everyBodyInPass);
    world.Step(seconds, velocityIterations, positionIterations);
    world.SetContinuousPhysics(continuous);
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (BodyLink* link = linkOf(body))
            link->force = Vector2();
    }
}
