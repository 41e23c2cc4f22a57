/*
 * Answers a controller's questions about its surroundings in two ways. The find and collect
 * searches get rough candidates from the quadtrees through visitEntitiesNear, then test each one
 * exactly and keep the best score or every match. The two ray searches get three rays from
 * planLookAhead in level units; castRay scales them for the physics world, and a callback object
 * gathers what they cross. A controller without an entity gets an empty result.
 */
#include "game/world/ElementEngine.h"

#include "game/app/input/Cheats.h"
#include "game/controllers/EntityController.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "game/world/QuadTree.h"
#include "game/world/ShapeDefs.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kLongestLookAhead = 1000000.0;
// Below this speed a creature that follows its motion looks along its facing instead.
constexpr double kSlowLookAhead = 0.2;

// The trees take 32-bit bounds, and casting a double outside that range is undefined in C++.
// Values are therefore held to two thousand million either way: 3e9 becomes 2000000000.
int32_t toGrid(double value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here
    // and never reaches the cast.
    if (!(value > -2e9))
        return -2000000000;
    if (!(value < 2e9))
        return 2000000000;
    return static_cast<int32_t>(value);
}

// Every entity filed in trees 0 and 1 of every layer, in layer order, whose quadtree node's
// loose bounds overlap the square.
template <class Visit>
void visitEntitiesNear(const std::vector<std::unique_ptr<Layer>>& layers, const Vector2& centre, double halfSide,
                       Visit visit)
{
    // The near edges round down and the far edges up, so rounding can only widen the square. A
    // centre of 10.5 with a half side of 3 spans 7.5 to 13.5 and is searched as 7 to 14.
    const int32_t left = toGrid(std::floor(centre.x - halfSide));
    const int32_t top = toGrid(std::floor(centre.y - halfSide));
    const int32_t right = toGrid(std::ceil(centre.x + halfSide));
    const int32_t bottom = toGrid(std::ceil(centre.y + halfSide));
    // The type check must come before the cast, because static_pointer_cast checks nothing at run
    // time.
    auto onlyEntities = [&visit](const std::shared_ptr<Element>& element) {
        if (element->getElementType() == Element::kEntity)
            visit(std::static_pointer_cast<ElementEntity>(element));
    };
    for (const std::unique_ptr<Layer>& layer : layers) {
        for (int tree = 0; tree < 2; ++tree)
            layer->getTree(tree)->visitNodesIn(left, top, right, bottom, onlyEntities);
    }
}

// The three look-ahead rays of an entity: where each starts, where all end, and the heading.
struct LookAhead {
    // Index 0 is the entity's centre, 1 and 2 are its two sides; ends uses the same order.
    Vector2 starts[3];
    Vector2 ends[3];
    Vector2 direction;
    // How far the shapes reach ahead along the heading, per unit of width; multiply by the
    // entity's width to get level units.
    double forwardExtent = 0.0;
};

// Returns false, with the plan untouched, when there is no entity or it has no body. Both ray
// searches rely on this, as they dereference the entity right after a true result.
bool planLookAhead(const EntityController& controller, double factor, double minLength, LookAhead& plan)
{
    const ElementEntity* entity = controller.getEntity();
    if (!entity || !entity->getBody())
        return false;
    const Vector2 velocity = entity->getVelocity();
    // The mean of the actual speed and the speed the entity could reach at its width, so one that
    // is hardly moving still looks ahead. Moving at 10 with width 50 and a top speed of 2 gives
    // (10 + 100) / 2 = 55, and a factor of 2 makes a length of 110.
    const double speed = (velocity.length() + entity->getWidth() * controller.getMaxSpeed()) / 2.0;
    double heading = entity->getAngle();
    // An entity with its steer flag set keeps its facing as the heading at any speed.
    if (!entity->getSteerFlag() && speed > kSlowLookAhead)
        heading = atan2Degrees(-velocity.y, velocity.x);
    double length = speed * factor;
    clampDouble(length, minLength, kLongestLookAhead);
    // The caller's minimum may be zero or less; this second clamp still leaves a length of at
    // least 1.
    clampDouble(length, 1.0, kLongestLookAhead);

    Vector2 top;
    Vector2 bottom;
    double forward = 0.0;
    const std::shared_ptr<ShapeDefs>& shapes = entity->getCollisionShapes();
    // The shapes are kept unrotated, so the heading is passed relative to the facing: facing 30
    // and heading 50 asks for 20. The side points come back in that same frame and are rotated by
    // the entity's angle below.
    if (shapes && !shapes->getShapes().empty())
        shapes->getExtentsAlong(heading - entity->getAngle(), entity->getFlipY(), top, bottom, forward);
    const double width = entity->getWidth();
    plan.direction.setPolar(1.0, heading);
    plan.forwardExtent = forward;
    const Vector2 centre = entity->getPosition();
    plan.starts[0] = centre;
    // Side points are in units of width, so they are scaled first, then rotated, then moved to the
    // centre.
    Vector2 side = top * width;
    side.rotate(entity->getAngle());
    plan.starts[1] = centre + side;
    side = bottom * width;
    side.rotate(entity->getAngle());
    plan.starts[2] = centre + side;
    // All three end on one line across the heading.
    const double reach = width * forward + length;
    for (int i = 0; i < 3; ++i) {
        // A start that already lies ahead of the centre gets a shorter ray. With a reach of 120, a
        // side point 15 ahead runs 105 and ends level with the centre ray.
        const double along = reach - dot(plan.starts[i] - centre, plan.direction);
        plan.ends[i] = plan.starts[i] + plan.direction * along;
    }
    if (Cheats::hasInstance() && Cheats::getInstance()->showPhysicsDebug) {
        for (int i = 0; i < 3; ++i)
            Shapes::getInstance()->drawLineDelayed(true, plan.starts[i].x, plan.starts[i].y, plan.ends[i].x,
                                                   plan.ends[i].y, 1.0, 1.0, 1.0, 1.0);
    }
    return true;
}

void castRay(b2World& world, b2RayCastCallback& callback, const Vector2& from, const Vector2& to)
{
    // Level units become physics units here; the callback below turns its hit points back with the
    // inverse scale.
    const Vector2 a = from * physicsScale;
    const Vector2 b = to * physicsScale;
    const b2Vec2 start(static_cast<float>(a.x), static_cast<float>(a.y));
    const b2Vec2 end(static_cast<float>(b.x), static_cast<float>(b.y));
    // Far from the origin a short ray's two ends round to one float, and the physics library
    // aborts on a ray of no length.
    if (!((end - start).LengthSquared() > 0.0f))
        return;
    world.RayCast(&callback, start, end);
}

// The nearest element along one ray that the controller cares about. Box2D reports what a ray
// crosses in no particular order; clipping the ray at each hit leaves the nearest one last.
class IntersecFutureRayCastCallback : public b2RayCastCallback {
public:
    IntersecFutureRayCastCallback(const ElementEntity& entity, const EntityController& controller)
        : m_entity(entity)
        , m_controller(controller)
    {
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        // Passed over are fixtures that belong to no element, the entity's own, which can lie
        // right where the rays start, and whatever the controller does not react to.
        std::shared_ptr<Element> element = PhysicsBridge::elementOf(fixture);
        if (!element || element.get() == &m_entity || !m_controller.affectsElement(*element))
            return 1.0f;
        hit = element;
        // The point goes back to level units; the normal is only a direction and needs no scaling.
        hitPoint.set(point.x * inversePhysicsScale, point.y * inversePhysicsScale);
        hitNormal.set(normal.x, normal.y);
        return fraction;
    }

    std::shared_ptr<Element> hit;
    Vector2 hitPoint;
    Vector2 hitNormal;

private:
    // Both are held by reference, so a callback must not outlive the search that made it.
    const ElementEntity& m_entity;
    const EntityController& m_controller;
};

// Every entity crossed that the entity would eat with its mouth; the largest is kept.
class IntersecFutureLargestEdibleRayCastCallback : public b2RayCastCallback {
public:
    explicit IntersecFutureLargestEdibleRayCastCallback(const ElementEntity& entity)
        : m_entity(entity)
    {
    }

    // Returns 1 in each case, so the ray is never shortened and prey behind other prey is still
    // reported.
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float) override
    {
        std::shared_ptr<Element> element = PhysicsBridge::elementOf(fixture);
        if (!element || element.get() == &m_entity || element->getElementType() != Element::kEntity)
            return 1.0f;
        auto other = std::static_pointer_cast<ElementEntity>(element);
        // The first edible entity is taken whatever its area; later ones must be strictly larger.
        // Areas 30, 80 and 50 in that order leave 80.
        if (m_entity.getInteractionCode(*other, 1) == InteractionRule::kEat &&
            (!candidate || other->getArea() > candidateArea)) {
            candidate = other;
            candidateArea = other->getArea();
        }
        return 1.0f;
    }

    std::shared_ptr<ElementEntity> candidate;
    double candidateArea = 0.0;

private:
    const ElementEntity& m_entity;
};

} // namespace

std::shared_ptr<ElementEntity> ElementEngine::findNearestAffected(const EntityController& controller, double margin,
                                                                  bool skipShortLived) const
{
    const ElementEntity* self = controller.getEntity();
    if (!self)
        return nullptr;
    // Starting at the margin makes it an exclusive limit that tightens with each find. With a
    // margin of 100, distances 60, 80 and 40 keep 60, refuse 80 and end on 40.
    double best = margin;
    std::shared_ptr<ElementEntity> result;
    // The margin counts from the entity's edge, so its own radius is added to the half side.
    visitEntitiesNear(m_layers, self->getPosition(), self->getRadius() + margin,
                      [&](const std::shared_ptr<ElementEntity>& other) {
                          if (other.get() == self || other->isDead() || other->getEmitter() ||
                              (skipShortLived && other->isShortLived()))
                              return;
                          const double distance = self->distanceTo(*other);
                          // The controller is asked last, only about entities already closer than
                          // the best so far.
                          if (distance < best && controller.affects(*other)) {
                              best = distance;
                              result = other;
                          }
                      });
    return result;
}

std::shared_ptr<ElementEntity> ElementEngine::findBestTarget(const EntityController& controller, double maxDistance,
                                                             const Level& level, double maxArea) const
{
    const ElementEntity* self = controller.getEntity();
    if (!self)
        return nullptr;
    double best = std::numeric_limits<double>::max();
    std::shared_ptr<ElementEntity> result;
    visitEntitiesNear(m_layers, self->getPosition(), self->getRadius() + maxDistance,
                      [&](const std::shared_ptr<ElementEntity>& other) {
                          if (other.get() == self || other->getEmitter() || !(other->getArea() < maxArea) ||
                              other->isDead())
                              return;
                          // The gap between the two bounding circles, negative when they overlap.
                          const double distance = (other->getPosition() - self->getPosition()).length() -
                                                  (other->getRadius() + self->getRadius());
                          // The lower score wins. For a chaser of area 200, prey of area 100 at
                          // distance 50 scores 50 + 200 = 250, while prey of area 400 at distance
                          // 120 scores 120 + 50 = 170 and is preferred.
                          const double score = distance + self->getArea() / other->getArea() * 100.0;
                          const Vector2 at = other->getPosition();
                          const bool inside = level.getEdgeLeft() < at.x && at.x < level.getEdgeRight() &&
                                              level.getEdgeTop() < at.y && at.y < level.getEdgeBottom();
                          // The maximum applies to the plain distance, not to the score.
                          if (distance < maxDistance && score < best && inside && controller.affects(*other)) {
                              best = score;
                              result = other;
                          }
                      });
    return result;
}

std::shared_ptr<ElementEntity> ElementEngine::findNearestInRange(const EntityController& controller,
                                                                 const Vector2& point, double radius) const
{
    const ElementEntity* self = controller.getEntity();
    if (!self)
        return nullptr;
    double best = std::numeric_limits<double>::max();
    std::shared_ptr<ElementEntity> result;
    visitEntitiesNear(m_layers, point, radius, [&](const std::shared_ptr<ElementEntity>& other) {
        if (other.get() == self || !(self->getArea() > other->getArea()) || other->isDead() ||
            other->isBeingSwallowed())
            return;
        // Above 1 after the test before it, and it must stay below 20. An asker of area 400
        // accepts prey of area 40 (ratio 10) but refuses area 20 (ratio 20).
        const double ratio = self->getArea() / other->getArea();
        if (!(ratio < 20.0))
            return;
        const double distance = (point - other->getPosition()).length() - other->getRadius();
        // One step of ratio weighs as much as 100 units of distance: ratio 2 at distance 150
        // scores 350 and beats ratio 5 at distance 10, which scores 510. Distance counts from the
        // given point, not from the asker.
        const double score = ratio * 100.0 + distance;
        if (distance < radius && score < best && controller.affects(*other) && other->getOutsideTime() <= 0.0) {
            best = score;
            result = other;
        }
    });
    return result;
}

// Appends to the list without clearing it. The raw pointers keep nothing alive, so they must not
// be held once an entity may be released.
void ElementEngine::collectInRange(const Vector2& point, double radius, double maxArea,
                                   std::vector<ElementEntity*>& found) const
{
    visitEntitiesNear(m_layers, point, radius, [&](const std::shared_ptr<ElementEntity>& other) {
        if (other->getArea() < maxArea && !other->isBeingSwallowed() && !other->isDead() &&
            (point - other->getPosition()).length() - other->getRadius() < radius)
            found.push_back(other.get());
    });
}

void ElementEngine::collectInRangeShared(const Vector2& point, double radius, double maxArea,
                                         std::vector<std::shared_ptr<ElementEntity>>& found) const
{
    // Applies the same test as collectInRange, but the entries share ownership and so stay valid
    // after an entity leaves its tree.
    visitEntitiesNear(m_layers, point, radius, [&](const std::shared_ptr<ElementEntity>& other) {
        if (other->getArea() < maxArea && !other->isBeingSwallowed() && !other->isDead() &&
            (point - other->getPosition()).length() - other->getRadius() < radius)
            found.push_back(other);
    });
}

void ElementEngine::castFutureRay(const EntityController& controller, double factor, double minLength,
                                  std::shared_ptr<Element>& hit, Vector2& point, Vector2& normal) const
{
    // Cleared before planning, so an early return leaves the caller with an empty hit rather than
    // an old one.
    hit.reset();
    LookAhead plan;
    if (!planLookAhead(controller, factor, minLength, plan))
        return;
    const ElementEntity& self = *controller.getEntity();
    const double width = self.getWidth();
    double nearest = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        // A fresh callback for each ray, so a hit on one is not counted again for the next.
        IntersecFutureRayCastCallback callback(self, controller);
        castRay(*m_world, callback, plan.starts[i], plan.ends[i]);
        if (!callback.hit)
            continue;
        // Ties go to the earlier ray: the centre first.
        const double ahead = dot(callback.hitPoint - self.getPosition(), plan.direction) - plan.forwardExtent * width;
        // Hits are compared by their distance ahead of the entity's front along the heading,
        // because the rays start at different depths. A hit 70 ahead of the centre, with width 50
        // and a forward extent of 0.4, counts as 50.
        if (ahead < nearest) {
            nearest = ahead;
            hit = callback.hit;
            point = callback.hitPoint;
            normal = callback.hitNormal;
        }
    }
    if (hit && Cheats::hasInstance() && Cheats::getInstance()->showPhysicsDebug) {
        Shapes::getInstance()->fillCircleDelayed(true, point.x, point.y, 4.0, 1.0, 0.0, 0.0, 1.0);
        Shapes::getInstance()->drawLineDelayed(true, point.x, point.y, point.x + normal.x * 20.0,
                                               point.y + normal.y * 20.0, 1.0, 0.0, 0.0, 1.0);
    }
}

void ElementEngine::castLargestEdibleRay(const EntityController& controller, double factor, double minLength,
                                         std::shared_ptr<ElementEntity>& edible) const
{
    edible.reset();
    LookAhead plan;
    if (!planLookAhead(controller, factor, minLength, plan))
        return;
    // One callback serves all three rays, so its candidate is the largest edible entity over all
    // of them.
    IntersecFutureLargestEdibleRayCastCallback callback(*controller.getEntity());
    for (int i = 0; i < 3; ++i)
        castRay(*m_world, callback, plan.starts[i], plan.ends[i]);
    edible = callback.candidate;
}
