/*
 * Turns a creature towards a target and pushes it there through its physics body. steerTowards
 * picks a heading, lets steerHeading set the spin through either the free or the upright turning
 * method, and then applies a force that moves the velocity towards the wanted one. Angles are in
 * degrees, with screen y negated to get a heading. Large turns are not always spun through: the
 * creature may be mirrored at once, or one of two timed flips is started, which
 * updateFlipAnimations advances. The flips and the current extra sprite are shared state that
 * holds back further flips.
 */
#include "game/entities/ElementEntity.h"

#include "game/entities/ContactWatcher.h"
#include "game/entities/EntitySprite.h"
#include "game/world/Level.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {

// Above the surface by more than this, a creature that needs water to steer gets no thrust.
constexpr double kSteeringDepthLimit = -10.0;
constexpr double kFacingWindow = 25.0;
constexpr double kSpeedFollowingTurnAccel = 1000.0;
constexpr double kCircleFactor = 6.28;
// Squared velocity changes at or below this apply no force.
constexpr double kMinimumForceStep = 0.01;
constexpr double kHeadingFlipAngle = 120.0;
constexpr double kUprightSnap = 1.0;
constexpr double kUpsideDownAngle = 110.0;
constexpr double kMirrorFlipAngle = 100.0;

// Brings an angle into 0 up to but not including 360, also from below zero: -90 becomes 270.
double foldDegrees(double degrees)
{
    return degrees - std::floor(degrees / 360.0) * 360.0;
}

Vector2 facing(double degrees, double length)
{
    Vector2 v;
    v.setPolar(length, degrees);
    return v;
}

// Where a turn at rate w would stop if it braked now at turnAccel.
double stoppingAngle(double angle, double w, double turnAccel)
{
    // Without any braking the turn has no stopping point, and the division below would be by zero.
    if (turnAccel == 0.0)
        return angle;
    const double t = std::fabs(w / turnAccel);
    // The braking acceleration opposes the spin. From 10 degrees at 90 per second with a turnAccel
    // of 180, t is 0.5 and the stop is at 10 + 45 - 22.5 = 32.5 degrees.
    const double s = copySign(turnAccel, -w);
    return foldDegrees(angle + w * t + s * t * t / 2.0);
}

// The rate that closes the error in one step when it can, else the limit.
double directRate(double error, double maxTurnRate, double step)
{
    // The step must be above zero, which the callers check. With a limit of 100 and a step of
    // 0.02, one step covers 2 degrees: an error of 1 gives a rate of 50, an error of 5 gives 100.
    if (error > 0.0)
        return maxTurnRate * step > error ? error / step : maxTurnRate;
    return error > -maxTurnRate * step ? error / step : -maxTurnRate;
}

} // namespace

// Once present, the watcher is told of each free turn, and while it is active both turning methods
// drop the gradual acceleration and use directRate.
void ElementEntity::createContactWatcher()
{
    m_contactWatcher = std::make_unique<ContactWatcher>();
}

void ElementEntity::steerTowards(const Vector2& target, double speedFactor, double accelFactor,
                                 bool thrustOnlyWhenFacing)
{
    bool mayThrust = true;
    // This withholds only the push; the creature still turns towards its target.
    if (m_level && m_level->isSideScroll() && getWaterDepth() < kSteeringDepthLimit && m_needsWaterToSteer)
        mayThrust = false;
    const Vector2 toTarget = target - m_position;
    const Vector2 velocity = getVelocity();
    // The current speed raises the limit, so steering does not brake a creature already going
    // faster. With a width of 50 and a factor of 2 the limit is 100, but at speed 130 it is 130,
    // and thrust can then bend the path without adding speed.
    const double topSpeed = std::max(m_width * speedFactor, velocity.length());
    const double accel = m_width * accelFactor;
    const double angle = foldDegrees(m_angle);

    Vector2 thrust;
    if (m_steerFlag) {
        const double heading = atan2Degrees(-toTarget.y, toTarget.x);
        const double error = angleDifference(heading, angle);
        if (m_steerFlag2) {
            // Despite its name this is a circumference, that of a circle whose radius is
            // m_steerParamA heights. The rate keeps the creature on that circle at its present
            // speed: one height of 100 gives 628, and a speed of 314 turns 180 degrees per second.
            const double radius = m_steerParamA * m_height * kCircleFactor;
            const double rate = radius > 0.0 ? velocity.length() * 360.0 / radius : 0.0;
            steerHeading(heading, kSpeedFollowingTurnAccel, rate);
            // m_angle is read again because steerHeading may just have mirrored the creature to a
            // new angle.
            thrust = facing(m_angle, accel);
        } else {
            steerHeading(heading, m_steerForceLimit, m_steerSpeedLimit);
            // A creature limited in tilt may never come to face a steep target, so it is pushed
            // regardless; otherwise it would hang in place.
            if (!thrustOnlyWhenFacing || m_uprightTurnLimited || std::fabs(error) < kFacingWindow)
                thrust = facing(angle, accel);
        }
    } else {
        Vector2 direction = toTarget;
        direction.normalize();
        thrust = direction * accel;
    }

    const double step = Timer::getFrameStep();
    // Also guards the division by step in the force below.
    if (!mayThrust || step <= 0.0)
        return;
    Vector2 wanted = velocity + thrust * step;
    if (wanted.length() > topSpeed)
        wanted.setLength(topSpeed);
    const Vector2 change = wanted - velocity;
    if (change.lengthSquared() > kMinimumForceStep && m_body && m_body->GetType() == b2_dynamicBody)
        PhysicsBridge::applyForce(m_body, change * (m_body->GetMass() * physicsScale / step));
}

void ElementEntity::steerHeading(double heading, double turnAccel, double maxTurnRate)
{
    if (m_upright)
        turnTowardsUpright(heading, turnAccel, maxTurnRate);
    else
        turnTowards(heading, turnAccel, maxTurnRate);
}

void ElementEntity::turnTowards(double heading, double turnAccel, double maxTurnRate)
{
    const double w = getAngularVelocity();
    const double angle = foldDegrees(m_angle);
    if (m_contactWatcher)
        m_contactWatcher->noteTurn(heading, angle);

    // A special sprite blocks the mirroring, and the loop below can make one current, which keeps
    // the creature from mirroring back and forth while it shows.
    if (m_turnsToHeading && std::fabs(angleDifference(heading, angle)) > kHeadingFlipAngle && !hasSpecialSprite()) {
        // Turning round through the whole angle would take long; the creature mirrors instead.
        const double turned = foldDegrees(angle + 180.0);
        // The body's angle is in radians and runs opposite to the entity's, hence the minus sign.
        // Body and entity are both set so that they agree.
        if (m_body)
            m_body->SetTransform(m_body->GetPosition(), static_cast<float>(-turned * degreesToRadians));
        setAngle(turned);
        // Half a turn plus a vertical flip equals a left-right mirror image, so the creature stays
        // the right way up. From 0 with a heading of 170 it lands on 180, only 10 degrees off.
        setFlipY(!m_flipY);
        onSizeChanged();
        for (std::size_t i = 0; i < m_extraSprites.size(); ++i) {
            if (m_extraSprites[i]->getKind() == 3) {
                m_currentExtraSprite = static_cast<int32_t>(i);
                m_extraSprites[i]->restart();
            }
        }
    }

    const double step = Timer::getFrameStep();
    if (step <= 0.0)
        return;
    const double error = angleDifference(heading, angle);
    double rate = 0.0;
    if (m_steerFlagA && !(m_contactWatcher && m_contactWatcher->isActive())) {
        // Steers by where the spin would come to rest, not by the present angle, so braking begins
        // before the heading is reached. A stop beyond the heading reduces the rate, a stop short
        // of it raises it.
        const double stopError = angleDifference(heading, stoppingAngle(angle, w, turnAccel));
        const double change = turnAccel * step;
        const bool closeEnough = std::fabs(change) > std::fabs(error) && std::fabs(maxTurnRate * step) > std::fabs(error);
        if (stopError < 0.0) {
            rate = std::max(-maxTurnRate, w - change);
            // Rests instead of reversing when the error is smaller than a step can resolve; the
            // creature would otherwise jitter around its heading.
            if (rate < 0.0 && w >= 0.0 && closeEnough)
                rate = 0.0;
        } else {
            rate = std::min(maxTurnRate, w + change);
            if (rate > 0.0 && w <= 0.0 && closeEnough)
                rate = 0.0;
        }
    } else {
        rate = directRate(error, maxTurnRate, step);
    }
    setSpinDegrees(rate);
    // A sleeping body is not simulated, so the new spin would have no effect.
    if (m_body)
        m_body->SetAwake(true);
}

// Keeps the creature near level, facing either 0 or 180 degrees, when m_uprightTurnLimited is set.
// The heading is first clamped to m_uprightTilt around the permitted side; then a large error
// starts a flip and a small one is turned through.
void ElementEntity::turnTowardsUpright(double heading, double turnAccel, double maxTurnRate)
{
    bool switching = false;
    if (m_uprightTurnLimited) {
        const auto sideOf = [](double degrees) {
            return std::fabs(angleDifference(degrees, 180.0)) > std::fabs(angleDifference(degrees, 0.0)) ? 0.0 : 180.0;
        };
        const double ownSide = sideOf(m_angle);
        const double wantedSide = sideOf(heading);
        const bool mayChange = m_turnFlip.elapsed > m_steerParamB;
        double side = ownSide;
        // Until m_turnFlip.elapsed passes m_steerParamB the creature keeps its side, which stops
        // rapid turning back and forth. With a tilt of 30, a creature on side 0 asked for 170
        // heads for 30 meanwhile.
        if (wantedSide == ownSide || mayChange) {
            side = wantedSide;
            switching = wantedSide != ownSide;
        }
        const double tilt = angleDifference(heading, side);
        if (tilt > m_uprightTilt)
            heading = side + m_uprightTilt;
        else if (tilt < -m_uprightTilt)
            heading = side - m_uprightTilt;
    }

    const double w = getAngularVelocity();
    const double angle = foldDegrees(m_angle);
    startTurnFlip(angle);
    const double error = angleDifference(heading, angle);
    // Two headings on opposite sides, each within the tilt, are at least 180 - 2 * tilt apart. The
    // further 40 makes a change of side pass the limit: with a tilt of 30 it is 80, and going from
    // 30 to 150 is 120.
    const double limit = switching ? 180.0 - 2.0 * m_uprightTilt - 40.0 : m_controlParam;
    // While this flip runs, no spin is set from here.
    if (m_turnFlip.active)
        return;
    if (!m_turnFlip2.active && std::fabs(error) > limit) {
        m_turnFlip.start(angle, heading, error);
        speedUpSwallows();
        return;
    }

    const double step = Timer::getFrameStep();
    if (step <= 0.0)
        return;
    double rate = 0.0;
    if (m_steerFlagA && !(m_contactWatcher && m_contactWatcher->isActive())) {
        const double stopError = angleDifference(heading, stoppingAngle(angle, w, turnAccel));
        const double change = turnAccel * step;
        // The rate that would remove the stopping error in one step; the acceleration below may
        // not pass it. With a stopping error of -1 and a step of 0.02 it is -50: a spin of -45 and
        // a change of 10 yield -50, not -55.
        const double closing = stopError / step;
        if (std::fabs(error) < kUprightSnap && std::fabs(w * step) < kUprightSnap)
            rate = 0.0;
        else if (stopError < 0.0)
            rate = w <= closing ? w : std::max(closing, std::max(-maxTurnRate, w - change));
        else
            rate = closing <= w ? w : std::min(closing, std::min(maxTurnRate, w + change));
    } else {
        rate = directRate(error, maxTurnRate, step);
    }
    setSpinDegrees(rate);
    if (m_body)
        m_body->SetAwake(true);
}

void ElementEntity::flipIfUpsideDown()
{
    if (!m_flipsWhenUpsideDown)
        return;
    const double reference = m_flipY ? 180.0 : 0.0;
    // The threshold lies well past 90 so that a flip does not undo itself: 115 degrees from one
    // reference is 65 from the other.
    if (std::fabs(angleDifference(m_angle, reference)) <= kUpsideDownAngle || hasSpecialSprite())
        return;
    setFlipY(!m_flipY);
    onSizeChanged();
    for (std::size_t i = 0; i < m_extraSprites.size(); ++i) {
        if (m_extraSprites[i]->getKind() == 2) {
            m_currentExtraSprite = static_cast<int32_t>(i);
            m_extraSprites[i]->restart();
        }
    }
}

bool ElementEntity::hasSpecialSprite() const
{
    // The index is checked first because it may be negative or out of range when no extra sprite
    // is current.
    return m_currentExtraSprite >= 0 && m_currentExtraSprite < getSpriteCount() &&
           m_extraSprites[static_cast<std::size_t>(m_currentExtraSprite)]->getKind() != 0;
}

// turnTowardsUpright passes the creature's present angle here, not the wanted heading. It is
// compared with the side the sprite is drawn for, so the mirroring follows the actual turn.
void ElementEntity::startTurnFlip(double heading)
{
    if (m_turnFlip.active || m_turnFlip2.active)
        return;
    const double facingSide = m_flipY ? 180.0 : 0.0;
    const double turn = angleDifference(heading, facingSide);
    if (std::fabs(turn) <= kMirrorFlipAngle)
        return;
    m_turnFlip2.start(facingSide, heading, turn);
    speedUpSwallows();
}

// Steering only starts the flips; this advances both, m_turnFlip first, handing them the entity to
// act on.
void ElementEntity::updateFlipAnimations()
{
    m_turnFlip.update(*this);
    m_turnFlip2.update(*this);
}
