/*
 * Creates and destroys an entity's Box2D body and carries motion between the two. setWorld must
 * come before createBody, and startMotion needs the finished body; syncFromBody then copies the
 * simulated position and angle back. Lengths are scaled on the way in and out, while angles change
 * sign as well as unit. The rest sets up buoyancy points, outline polygons and evenly spaced
 * samples along shape edges.
 */
#include "game/entities/ElementEntity.h"

#include "game/entities/BuoyancyPoint.h"
#include "game/entities/EntityOnGround.h"
#include "game/entities/EntityRepulsor.h"
#include "game/entities/MassBooster.h"
#include "game/entities/PositionHistory.h"
#include "game/world/ElementEngine.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "game/world/QuadTree.h"
#include "game/world/ShapeDef.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

// The body's angular speed is cut to this (radians per second) when it spins faster one way.
constexpr float kAngularSpeedCap = 15.725153f;

} // namespace

// The entity holds itself only weakly (createBody locks m_self), so it does not keep itself alive.
void ElementEntity::setWorld(const std::shared_ptr<b2World>& world, const std::shared_ptr<Element>& self)
{
    m_world = world;
    m_self = self;
}

// Moves the entity and, once it no longer fits its quadtree node, inserts it again from the root.
// While it is being swallowed, only the coordinates change.
void ElementEntity::setPosition(const Vector2& position)
{
    if (position == m_position)
        return;
    m_position = position;
    if (m_beingSwallowed || !m_treeNode || m_treeNode->fits(*this))
        return;
    QuadTree* oldNode = m_treeNode;
    // Fetched before pruning can alter the branch. The pointer that remove returns keeps the
    // element alive until insert.
    QuadTree* root = oldNode->getRoot();
    std::shared_ptr<Element> self = oldNode->remove(this);
    if (!self)
        return;
    ElementEngine::pruneTreeUpward(oldNode);
    root->insert(self);
}

// Overwrites m_body without destroying an older body, so destroyBody must run first, as in
// rebuildBody. Mouth shapes alone do not make a body.
void ElementEntity::createBody()
{
    if (m_emitter || !m_world)
        return;
    const std::shared_ptr<Element> owner = m_self.lock();
    auto sizeAndForm = [this](double& size, bool& small) {
        size = m_width;
        if (m_positionHistory && m_positionHistory->isPassing())
            size = widthFromArea(m_positionHistory->getPassArea());
        small = getDiameter() < 40.0;
    };
    double size = m_width;
    bool small = false;
    if (m_collisionShapes) {
        sizeAndForm(size, small);
        m_body = m_collisionShapes->createBody(*m_world, m_position, m_angle, m_waterLinearDamping,
                                               m_waterAngularDamping, owner, m_fixedRotation, m_inanimate);
        m_collisionShapes->addFixtures(m_body, m_flipY, size, small, false, m_density, m_friction, m_restitution);
        if (m_massBooster)
            m_massBooster->captureMass(*this);
    }
    // Mouth fixtures join the existing body with fixed density 1. The booster captures the mass
    // again because they arrive after its first capture.
    if (m_mouthShapes && m_body) {
        sizeAndForm(size, small);
        m_mouthShapes->addFixtures(m_body, m_flipY, size, small, true, 1.0, 0.0f, 0.0f);
        if (m_massBooster)
            m_massBooster->captureMass(*this);
    }
    if (m_body)
        ShapeDefs::resetMassData(m_body);
}

void ElementEntity::destroyBody()
{
    if (m_world && m_body)
        PhysicsBridge::destroyBody(*m_world, m_body);
    m_body = nullptr;
}

// Swaps the body for one of the entity's present size and keeps its motion. Velocities, force and
// contacts must be read before destroyBody, since the new body starts without them.
void ElementEntity::rebuildBody()
{
    if (!m_body || !m_world)
        return;
    const b2Vec2 position = m_body->GetPosition();
    const float angle = m_body->GetAngle();
    const float angularVelocity = m_body->GetAngularVelocity();
    const b2Vec2 linearVelocity = m_body->GetLinearVelocity();
    const Vector2 force = PhysicsBridge::getAccumulatedForce(m_body);
    const bool leaveContinuousPass = m_isPlayer && countStaticContacts() > 0;

    destroyBody();
    createBody();
    if (!m_body)
        return;
    if (leaveContinuousPass)
        PhysicsBridge::setInContinuousPass(m_body, false);
    if (m_body->GetType() != b2_staticBody) {
        m_body->SetLinearVelocity(linearVelocity);
        m_body->SetAngularVelocity(angularVelocity);
    }
    // createBody used m_position and m_angle, which can lag behind the simulation, so the exact
    // old transform is restored.
    m_body->SetTransform(position, angle);
    if (force.x != 0.0 || force.y != 0.0)
        PhysicsBridge::applyForce(m_body, force);
}

// Initial velocity is in body widths per second: 2 on an entity 50 wide means 100 game units per
// second before physics scaling. A spin of 90 degrees becomes about -1.57 radians per second.
void ElementEntity::startMotion()
{
    if (!m_body || m_body->GetType() == b2_staticBody)
        return;
    m_body->SetAngularVelocity(static_cast<float>(-m_initialAngularVelocity * degreesToRadians));
    const Vector2 velocity = m_initialVelocity * (m_width * physicsScale);
    m_body->SetLinearVelocity(b2Vec2(static_cast<float>(velocity.x), static_cast<float>(velocity.y)));
}

void ElementEntity::syncFromBody()
{
    if (!m_body)
        return;
    PhysicsBridge::clearForces(m_body);
    PhysicsBridge::setInContinuousPass(m_body, true);
    // An upright turn-around swings the body at its midpoint, where the mirror also changes: the
    // heading is read after it, or that update would show the creature upside down.
    updateFlipAnimations();
    if (!m_body)
        return;
    const b2Vec2 position = m_body->GetPosition();
    setPosition(Vector2(position.x * inversePhysicsScale, position.y * inversePhysicsScale));
    double angle = -(static_cast<double>(m_body->GetAngle()) * radiansToDegrees);
    // Wraps the angle into one turn. A body angle of 0.5 radians gives -28.65 degrees; the floor
    // is -1, so 360 is added and m_angle becomes 331.35.
    angle -= std::floor(angle / 360.0) * 360.0;
    m_angle = angle;
    if (m_body->GetAngularVelocity() > kAngularSpeedCap && m_body->GetType() != b2_staticBody) {
        m_body->SetAwake(true);
        m_body->SetAngularVelocity(kAngularSpeedCap);
    }
}

Vector2 ElementEntity::getVelocity() const
{
    if (!m_body)
        return Vector2();
    const b2Vec2 velocity = m_body->GetLinearVelocity();
    return Vector2(velocity.x * inversePhysicsScale, velocity.y * inversePhysicsScale);
}

void ElementEntity::setVelocity(double vx, double vy)
{
    if (!m_body || m_body->GetType() == b2_staticBody)
        return;
    m_body->SetLinearVelocity(
        b2Vec2(static_cast<float>(vx * physicsScale), static_cast<float>(vy * physicsScale)));
}

double ElementEntity::getAngularVelocity() const
{
    if (!m_body)
        return 0.0;
    return -(static_cast<double>(m_body->GetAngularVelocity()) * radiansToDegrees);
}

// Returns the point that syncFromBody copies to m_position. getBodyPosition gives the centre of
// mass instead, which differs when the mass is not centred on the origin.
Vector2 ElementEntity::getBodyOrigin() const
{
    if (!m_body)
        return m_position;
    const b2Vec2 origin = m_body->GetPosition();
    return Vector2(origin.x * inversePhysicsScale, origin.y * inversePhysicsScale);
}

Vector2 ElementEntity::getBodyPosition() const
{
    if (!m_body)
        return m_position;
    const b2Vec2 centre = m_body->GetWorldCenter();
    return Vector2(centre.x * inversePhysicsScale, centre.y * inversePhysicsScale);
}

// This applies a force, so the speed gained depends on the step length. Multiplying by the mass
// gives light and heavy bodies the same acceleration.
void ElementEntity::applyImpulse(const Vector2& v, double strength)
{
    if (!m_body || m_body->GetType() != b2_dynamicBody)
        return;
    PhysicsBridge::applyForce(m_body, v * (m_body->GetMass() * strength * physicsScale));
}

// Counts contacts, not bodies: a wall touched by two fixtures counts twice. Box2D also lists pairs
// whose bounding boxes merely overlap, hence the IsTouching test.
int ElementEntity::countStaticContacts() const
{
    if (!m_body)
        return 0;
    int count = 0;
    for (const b2ContactEdge* edge = m_body->GetContactList(); edge; edge = edge->next) {
        if (edge->contact->IsTouching() && edge->other->GetType() == b2_staticBody)
            ++count;
    }
    return count;
}

bool ElementEntity::isTouching(const Element& element) const
{
    if (!m_body)
        return false;
    for (const b2ContactEdge* edge = m_body->GetContactList(); edge; edge = edge->next) {
        if (edge->contact->IsTouching() && PhysicsBridge::elementOf(edge->other).get() == &element)
            return true;
    }
    return false;
}

void ElementEntity::addBuoyancyPoint(double airForce, double waterLift)
{
    auto point = std::make_unique<BuoyancyPoint>();
    point->atCentre = true;
    point->airForce = airForce;
    point->waterLift = waterLift;
    m_buoyancyPoints.push_back(std::move(point));
}

void ElementEntity::addBuoyancyPointAt(const Vector2& offset, double airForce, double waterLift)
{
    auto point = std::make_unique<BuoyancyPoint>();
    point->atCentre = false;
    point->offset = offset;
    point->airForce = airForce;
    point->waterLift = waterLift;
    m_buoyancyPoints.push_back(std::move(point));
}

// Water lift sums to 6000: 4000 at each of (-a, b) and (a, b), less 2000 at (0, c). The centre
// point acts in air only.
void ElementEntity::addBuoyancyTriangle(double a, double b, double c)
{
    addBuoyancyPointAt(Vector2(0.0, c), 0.0, -2000.0);
    addBuoyancyPointAt(Vector2(-a, b), 0.0, 4000.0);
    addBuoyancyPointAt(Vector2(a, b), 0.0, 4000.0);
    addBuoyancyPoint(3500.0, 0.0);
}

void ElementEntity::finishDefinition()
{
    m_outlineShapes = std::make_shared<ShapeDefs>();
    if (!m_helperArrowShapes)
        return;
    for (const std::shared_ptr<ShapeDef>& shape : m_helperArrowShapes->getShapes()) {
        if (shape->getShapeKind() != ShapeDef::kPolygon)
            continue;
        const std::vector<Vector2>& points = static_cast<const ShapeDefConPoly&>(*shape).getPoints();
        auto outline = std::make_shared<ShapeDefConPoly>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector2& from = points[i];
            const Vector2& to = points[(i + 1) % points.size()];
            // Keeps the middle 60 percent of each edge, which cuts off the corners: (0, 0) to (10,
            // 0) yields (2, 0) and (8, 0).
            outline->addPoint(from + (to - from) * 0.2, false);
            outline->addPoint(from + (to - from) * 0.8, false);
        }
        m_outlineShapes->addShape(outline);
    }
}

double ElementEntity::getShapesPerimeter(const ShapeDefs* shapes)
{
    if (!shapes)
        return 0.0;
    double perimeter = 0.0;
    for (const std::shared_ptr<ShapeDef>& shape : shapes->getShapes()) {
        if (shape->getShapeKind() != ShapeDef::kPolygon)
            continue;
        const std::vector<Vector2>& points = static_cast<const ShapeDefConPoly&>(*shape).getPoints();
        for (std::size_t i = 0; i < points.size(); ++i)
            perimeter += (points[(i + 1) % points.size()] - points[i]).length();
    }
    return perimeter;
}

// Appends a transformed point and its outward direction for every perimeter / n travelled along
// the polygons. Entries already in the vectors are kept.
void ElementEntity::sampleShapePoints(const ShapeDefs* shapes, int n, std::vector<Vector2>& points,
                                      std::vector<Vector2>& normals) const
{
    const double perimeter = getShapesPerimeter(shapes);
    if (!shapes || n <= 0 || !(perimeter > 0.0))
        return;
    const double step = perimeter / n;
    const Matrix2x3 transform = getTransform();
    const std::size_t first = points.size();
    // Distance from the current edge's start to the next sample. Declared outside the loop so the
    // spacing runs on into the next polygon.
    double carry = 0.0;
    for (const std::shared_ptr<ShapeDef>& shape : shapes->getShapes()) {
        if (shape->getShapeKind() != ShapeDef::kPolygon)
            continue;
        const std::vector<Vector2>& corners = static_cast<const ShapeDefConPoly&>(*shape).getPoints();
        if (corners.empty())
            continue;
        Vector2 middle;
        for (const Vector2& corner : corners)
            middle += corner;
        middle *= 1.0 / static_cast<double>(corners.size());
        const Vector2 centre = transform.transform(middle * m_naturalWidth);
        std::size_t i = 0;
        while (i < corners.size()) {
            const Vector2& from = corners[i];
            const Vector2& to = corners[(i + 1) % corners.size()];
            const double edge = (to - from).length();
            // A corner given twice makes an edge of no length: nothing lies along it.
            if (!(edge > 0.0)) {
                ++i;
                continue;
            }
            const Vector2 point = transform.transform((from + (to - from) * (carry / edge)) * m_naturalWidth);
            // Outward is measured from the mean of the corners, not at right angles to the edge.
            Vector2 outward = point - centre;
            outward.normalize();
            points.push_back(point);
            normals.push_back(outward);
            carry += step;
            // A sample exactly on the edge's end still belongs to this edge. On a square of side 1
            // with n = 8 the step is 0.5: the first edge gives samples at 0, 0.5 and 1, the others
            // at 0.5 and 1, nine in all.
            if (carry > edge) {
                carry -= edge;
                ++i;
            }
        }
    }
    if (points.size() > first) {
        // In that square the ninth sample repeats the starting corner, so dropping it leaves
        // eight. Both vectors shrink together to stay paired.
        points.pop_back();
        normals.pop_back();
    }
}

// Can run before or after createBody, which captures the mass itself when a booster exists.
void ElementEntity::createMassBooster()
{
    m_massBooster = std::make_unique<MassBooster>();
    if (m_body)
        m_massBooster->captureMass(*this);
}

void ElementEntity::createOnGround()
{
    m_onGround = std::make_unique<EntityOnGround>();
}

void ElementEntity::createRepulsor()
{
    m_repulsor = std::make_unique<EntityRepulsor>();
}
