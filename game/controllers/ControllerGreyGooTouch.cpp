/*
 * Turns a touch on the screen into motion of the controlled creature. While the touch is held,
 * each call picks a goal afresh: a creature near the touched place, or the place itself. After
 * release the goal lives on until it is reached, lost or timed out, judged by the touch clock and
 * by whether the creature has been in the water and left it. Both kinds of goal end in the same
 * steering step, which works out a wanted velocity and applies the force that produces it. That
 * step also runs without a goal, to turn and brake the creature.
 */
#include "game/controllers/ControllerGreyGoo.h"

#include "game/app/player/Options.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTurnAccel = 4000.0;
constexpr double kMaxTurnRate = 2000.0;
// A touch looks for a creature within this many screen pixels (at zoom 1) of the touched place.
constexpr double kTouchReach = 326.0 * 0.45 * 0.5;
// Counted in seconds from the last held frame, because each held frame with a view sets the touch
// clock back to zero.
constexpr double kChaseAfterRelease = 1.5;
constexpr double kPointAfterRelease = 1.2;
// A point goal this close to where it started, or to the creature, is reached.
constexpr double kArrivedDistance = 2.0;
// A leap toward a point this high above the surface ends when the creature is back in the water.
constexpr double kLeapHeight = 50.0;
constexpr double kHighAboveSurface = 100.0;
// Depth of every point of a level without a surface.
constexpr double kNoSurfaceHeight = -10000.0;
constexpr double kInWaterBrake = 6.0;
constexpr double kAirControlBrake = 15.0;

// World y grows downward, so y is negated to make 90 degrees point up: (0, -1) gives 90.
double angleOf(const Vector2& v)
{
    return atan2Degrees(-v.y, v.x);
}

double clamped(double value, double lo, double hi)
{
    return clampDouble(value, lo, hi);
}

bool sideScrolling(const ElementEntity& entity)
{
    return entity.getLevel() && entity.getLevel()->isSideScroll();
}

// Height of the point above the water's resting surface on a side-scrolling level.
double heightAboveSurface(const ElementEntity& entity, const Vector2& point)
{
    if (!sideScrolling(entity))
        return kNoSurfaceHeight;
    const WaterAreas* water = entity.getLevel()->getWaterAreas();
    // Without water areas the surface is taken to lie at y = 1000, so a point at y = 900 is 100
    // above it.
    return water ? -water->depthBelowSurface(point.x, point.y) : -(point.y - 1000.0);
}

// The view the player sees of the creature's level through its camera; false without one.
bool playerView(const ElementEntity& entity, LayerView& view)
{
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    const Camera* camera = gameWindow ? gameWindow->getCameraOfPlayer(&entity) : nullptr;
    if (!camera)
        return false;
    const Options& options = *Options::getInstance();
    view.compute(*camera, 1.0, 1.0, 0, 0, options.getViewWidth(), options.getViewHeight(), false, initDrawRecord());
    return true;
}

// Takes off `rate` x the speed per second, but never more than down to `floor`.
void brake(Vector2& velocity, double rate, double floor, double step)
{
    if (step <= 0.0)
        return;
    // At velocity (10, 0), rate 6 and step 0.02 the speed lost is 60 x 0.02 = 1.2, leaving 8.8 if
    // the floor is lower.
    Vector2 braking = velocity * -rate;
    double amount = braking.length() * step;
    clampDouble(amount, 0.0, std::max(velocity.length() - floor, 0.0));
    braking.setLength(amount / step);
    velocity += braking * step;
}

} // namespace

// Expects one call per frame, since each call advances the touch clock by a frame step. The screen
// position is read only while held.
void ControllerGreyGoo::steerByTouch(bool held, int x, int y)
{
    if (!m_entity)
        return;
    ElementEntity& self = *m_entity;
    m_touchTime += Timer::getFrameStep();
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    const bool airControl = gameWindow && gameWindow->getAllowAirControl();

    LayerView view;
    // Held without a view runs neither branch, so the earlier goal goes on ageing. A true
    // playerView also proves that the game and camera pointers used below are not null.
    if (held && playerView(self, view)) {
        m_touchPoint.set(view.screenToWorldX(x), view.screenToWorldY(y));
        // Zoom turns the screen reach into a world distance: 73.35 at zoom 1, 146.7 at zoom 2.
        const double radius = gameWindow->getCameraOfPlayer(&self)->getZoom() * kTouchReach;
        const Level* level = self.getLevel();
        std::shared_ptr<ElementEntity> found;
        if (level && level->getElementEngine())
            found = level->getElementEngine()->findNearestInRange(*this, m_touchPoint, radius);
        // With air control the goal is the touched place even when a creature is found there.
        if (found && !airControl) {
            m_touchState = 1;
            m_touchTargetActive = true;
            m_touchTarget = found;
        } else {
            m_touchState = 0;
            m_touchPointActive = true;
            // Follows the creature for as long as the touch is held, so the test for having passed
            // the point measures from where it was released.
            m_touchOrigin = self.getPosition();
        }
        m_touchSawWater = self.isInWater();
        m_touchLeftWater = false;
        m_touchTime = 0.0;
        const double height = -self.getWaterDepth();
        // Height is positive above the surface and negative y velocity is upward. A touch made
        // while rising out of the water, or very high up, counts as a leap already under way, so
        // the next time in the water ends it.
        if (sideScrolling(self) && height >= 0.0 && (self.getVelocity().y < 0.0 || height > kHighAboveSurface)) {
            m_touchSawWater = true;
            m_touchLeftWater = true;
        }
    } else if (!held) {
        if (self.isInWater())
            m_touchSawWater = true;
        // Leaving counts only after water was seen, so a creature that was falling when released
        // must first dive in and come out again.
        if (m_touchSawWater && !self.isInWater())
            m_touchLeftWater = true;
    }

    if (m_touchState != 1) {
        followTouchPoint();
        return;
    }
    const std::shared_ptr<ElementEntity> target = m_touchTarget.lock();
    if (m_touchTargetActive && target) {
        // The third case is a finished leap: the creature is back in the water while its target is
        // still in the air.
        const bool dropped = target->isBeingSwallowed() || isOutsideView(*target) ||
                             (!target->isInWater() && m_touchLeftWater && self.isInWater()) ||
                             m_touchTime > kChaseAfterRelease;
        if (!dropped) {
            steerToPoint(target->getPosition(), true);
            return;
        }
        // Makes the drop final: later frames find no target until a new touch sets one.
        m_touchTarget.reset();
    }
    steerToPoint(Vector2(), false);
}

// Needs m_entity to be set, which steerByTouch checks first. Once the point is inactive, only a
// new touch revives it.
void ControllerGreyGoo::followTouchPoint()
{
    const ElementEntity& self = *m_entity;
    const Vector2 position = self.getPosition();
    if (m_touchPointActive && m_touchTime > kPointAfterRelease)
        m_touchPointActive = false;
    if (sideScrolling(self) && heightAboveSurface(self, m_touchPoint) >= kLeapHeight && m_touchLeftWater &&
        self.isInWater())
        m_touchPointActive = false;
    if (m_touchPointActive && (vectorDistance(m_touchPoint, m_touchOrigin) <= kArrivedDistance ||
                               vectorDistance(m_touchPoint, position) <= kArrivedDistance))
        m_touchPointActive = false;
    if (m_touchPointActive) {
        bool passed = false;
        // For a point above the surface only x counts, however high the leap went. From x 100
        // toward x 200, being at 210 gives the differences 100 and -10, whose signs are opposite,
        // so it is passed.
        if (heightAboveSurface(self, m_touchPoint) > 0.0) {
            passed = oppositeSigns(m_touchPoint.x - m_touchOrigin.x, m_touchPoint.x - position.x);
        } else {
            // Turning the travelled way by the line's angle makes its x the progress along the
            // line. With the point 100 away, a progress of 103 has passed it, even if the creature
            // missed it sideways.
            const Vector2 line = m_touchPoint - m_touchOrigin;
            Vector2 along = position - m_touchOrigin;
            along.rotate(-angleOf(line));
            passed = along.x > line.length();
        }
        if (passed)
            m_touchPointActive = false;
    }
    steerToPoint(m_touchPoint, m_touchPointActive);
}

bool ControllerGreyGoo::isOutsideView(const ElementEntity& target) const
{
    if (!m_entity)
        return true;
    LayerView view;
    // Without a view nothing counts as outside, so a chase is not dropped for that reason.
    if (!playerView(*m_entity, view))
        return false;
    // Radii of 20 and 40 give a margin of 60, so the target's centre must be more than 60 beyond
    // an edge.
    const double margin = 1.5 * std::max(m_entity->getRadius(), target.getRadius());
    const Vector2 at = target.getPosition();
    return view.getWorldLeft() > at.x + margin || at.x - margin > view.getWorldRight() ||
           view.getWorldTop() > at.y + margin || at.y - margin > view.getWorldBottom();
}

void ControllerGreyGoo::steerToPoint(const Vector2& point, bool active)
{
    if (!m_entity)
        return;
    ElementEntity& self = *m_entity;
    const double step = Timer::getFrameStep();
    const Vector2 current = self.getVelocity();
    // Stays 0 without an active goal, so the water brake below then slows the creature toward a
    // stop.
    double limit = 0.0;
    Vector2 wanted = current;
    bool turned = false;
    if (active && step > 0.0) {
        const Vector2 toPoint = point - self.getPosition();
        const double distance = toPoint.length();
        Vector2 direction = toPoint;
        direction.normalize();
        double accel = 0.0;
        getSteeringLimits(accel, limit);
        const double farFactor = 0.5 + 0.5 * clamped((distance - 100.0) / 250.0, 0.0, 1.0);
        const double highFactor = 0.5 + 0.5 * clamped((heightAboveSurface(self, point) - 20.0) / 130.0, 0.0, 1.0);
        const double nearFactor = 0.001 + 0.999 * clamped((distance - 10.0) / 50.0, 0.0, 1.0);
        // Closeness weakens the push, while distance or height of the point strengthens it. At
        // distance 35 to a low point, near is 0.5005 and far and high are both 0.5, giving 0.25025
        // before the boost.
        const double factor = nearFactor * std::max(farFactor, highFactor) * m_boostFactor;
        limit *= factor;
        double factorX = 1.0;
        double factorY = 1.0;
        dampAirSteering(factorX, factorY, limit);
        Vector2 push = direction * (factor * accel);
        push.x *= factorX;
        push.y *= factorY;
        const LevelPlay* gameWindow = LevelPlay::getRunning();
        const MultiLevelDef* multiLevel = gameWindow ? gameWindow->getMultiLevel() : nullptr;
        if (multiLevel && multiLevel->isInTransition())
            push *= multiLevel->getTransitionProgress();
        // Steering cannot push the speed past the limit, but does not cut a speed already above
        // it: limit 5 at speed 8 caps at 8. Slowing down is left to the brake.
        const double topSpeed = std::max(direction.length() * limit, current.length());
        if (self.isInWater()) {
            // As in device steering: a push across the motion swings a little further from it.
            const double pushAngle = angleOf(push);
            const double swung =
                pushAngle + 0.25 * angleDifference(angleAwayFrom(pushAngle, angleOf(current)), pushAngle);
            push.setPolar(push.length(), swung);
        }
        wanted = current + push * step;
        if (wanted.length() > topSpeed)
            wanted.setLength(topSpeed);
        if (push.lengthSquared() > 0.01 && self.isInWater()) {
            self.steerHeading(angleOf(push), kTurnAccel, kMaxTurnRate);
            turned = true;
        }
    }
    // Out of the water, or without a push, the heading follows the motion. The threshold avoids
    // taking an angle from a nearly zero vector.
    if (!turned && current.lengthSquared() > 0.01)
        self.steerHeading(angleOf(current), kTurnAccel, kMaxTurnRate);
    // Only in water, so a leap keeps its speed in the air.
    if (wanted.length() > limit && self.isInWater())
        brake(wanted, kInWaterBrake, limit, step);
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    if (!active && gameWindow && gameWindow->getAllowAirControl())
        brake(wanted, kAirControlBrake, 0.0, step);

    const Vector2 change = wanted - current;
    if (change.lengthSquared() > 0.01 && step > 0.0) {
        m_idleTime = 0.0;
        b2Body* body = self.getBody();
        // Force is mass x velocity change / step: mass 2, change 3 and step 0.02 give 300 before
        // physicsScale. Box2D moves only dynamic bodies by force.
        if (body && body->GetType() == b2_dynamicBody)
            PhysicsBridge::applyForce(body, change * (body->GetMass() * physicsScale / step));
    } else {
        m_idleTime += step;
    }
}
