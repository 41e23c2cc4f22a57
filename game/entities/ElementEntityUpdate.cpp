/*
 * Advances one entity by a frame. update() first settles whether the entity is in water, then
 * takes over the physics body's state, runs components, swallowed meals and controllers, and after
 * that applies growth, rocking, water, flight and drag, leaving sound and sprite for the end.
 * Later steps rely on earlier ones: the water forces need m_inWater, the sprite needs the final
 * position. Removal for age or for straying outside goes through markDead(), after which many
 * steps skip the entity.
 */
#include "game/entities/ElementEntity.h"

#include "game/app/sound/LoopSound.h"
#include "game/controllers/EntityController.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/BloodyMouth.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/BuoyancyPoint.h"
#include "game/entities/ContactWatcher.h"
#include "game/entities/EntityColourModifier.h"
#include "game/entities/EntityEmitter.h"
#include "game/entities/EntityEyeball.h"
#include "game/entities/EntityOnGround.h"
#include "game/entities/EntityRepulsor.h"
#include "game/entities/MassBooster.h"
#include "game/entities/MealTracker.h"
#include "game/entities/PositionHistory.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "game/world/PhysicsScale.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMapSprite.h"
#include "pzui/Input.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {

// Seconds in a row that an entity other than a player may stay outside the level.
constexpr double kOutsideLimit = 5.0;
constexpr double kWaterEntrySlowdown = 0.5;
constexpr double kLateralDrag = 5.0;
constexpr double kRockingTilt = 20.0;
constexpr double kRockingWindow = 5.0;
// Degrees per second squared: the rocking's angular acceleration in game time.
constexpr double kRockingPush = 60.0;
constexpr int kDeathRumblePad = 0;
constexpr double kDeathRumbleStrength = 1.0;
constexpr double kDeathRumbleSeconds = 0.33;
// An aircraft keeping aloft holds its lowest point this far above the band under the horizon, and
// descends toward it at most this many times its height above it per second.
constexpr double kAloftMargin = 1.0;
constexpr double kAloftLevellingPerSecond = 4.0;
// One launched from below the band climbs out of it at least this many of its widths per second.
constexpr double kTakeOffWidthsPerSecond = 3.0;

// Brings an angle into the range from 0 up to 360: -5 becomes 355 and 365 becomes 5.
double foldDegrees(double degrees)
{
    return degrees - std::floor(degrees / 360.0) * 360.0;
}

} // namespace

void ElementEntity::update()
{
    const double step = Timer::getFrameStep();
    // An entity with an emitter serves as the pattern for its copies: it neither moves, ages nor
    // animates itself.
    if (m_emitter) {
        m_emitter->update();
        return;
    }
    // Runs before the age is advanced, because crossing the surface sets the age back to zero.
    updateInWater();
    m_age += step;
    // The first flag set wins, so at most one of these animations is picked in a frame.
    if (m_steerFlagB)
        pickFlyAnimation();
    else if (m_steerFlags[0])
        pickMovementAnimation();
    else if (m_steerFlagC)
        pickSwimAnimation();
    if (m_airBubbles)
        m_airBubbles->update(*this);
    if (m_skeletonInstance) {
        updateSwimBiteAnimation();
        if (m_bloodyMouth)
            m_bloodyMouth->update(*this);
    }

    m_timeCounted += step;
    if (m_hasLifetime && m_timeCounted > m_lifetime) {
        setRemoved(true);
        destroyBody();
        markDead();
    }
    updateAnimation(false);

    if (m_body) {
        syncFromBody();
        updateBodyComponents();
    }
    if (m_colourModifier) {
        // The tint has to be mixed before it is read. Alpha is not taken over, so opacity stays
        // under the entity's own control.
        m_colourModifier->update(*this);
        m_colour.r = static_cast<float>(m_colourModifier->getR());
        m_colour.g = static_cast<float>(m_colourModifier->getG());
        m_colour.b = static_cast<float>(m_colourModifier->getB());
    }
    // The eater updates its meals here; each meal's own update() then reaches
    // updateBeingSwallowed() further down.
    updateSwallowedList();
    updateControllers();
    if (m_activeController)
        m_activeController->steer();
    updateOutsideTimer();
    m_hitTimer += step;
    updateHeldMouth();
    updateGrowth();
    if (m_beingSwallowed)
        updateBeingSwallowed();
    bleedFromMouth();
    if (m_rocking && m_body)
        applyRocking();
    if (m_level && m_level->isSideScroll()) {
        applyWater();
        keepAloft();
    }
    applyLateralDrag();
    updateExtraSprite();
    playLoopSound();
    updateDisplaySprite();
    if (isThreatToPlayers()) {
        if (LevelPlay* gameWindow = LevelPlay::getRunning())
            gameWindow->addThreat(*this);
    }
    m_justStarted = false;
    // Stored last, because applyWater() finds entry and exit by comparing this value with
    // m_inWater. Set earlier, it would hide every crossing and its splash.
    m_wasInWater = m_inWater;
}

void ElementEntity::updateBodyComponents()
{
    if (m_positionHistory)
        m_positionHistory->update(*this);
    if (m_onGround)
        m_onGround->update(*this);
    if (m_contactWatcher)
        m_contactWatcher->update(*this);
    if (m_mealTracker)
        m_mealTracker->update(*this);
    if (m_massBooster)
        m_massBooster->update(*this);
    if (m_eyes)
        m_eyes->update(*this);
    if (m_repulsor)
        m_repulsor->update(*this);
}

// One buoyancy point under water is enough; without points the entity's position decides. The dead
// count as out of water, so dying in water also restarts the age.
bool ElementEntity::updateInWater()
{
    // Without a surface nothing ever changes: the age keeps growing from its start.
    if (!m_level || !m_level->isSideScroll()) {
        m_inWater = true;
        return m_inWater;
    }
    const bool wasInWater = m_inWater;
    m_inWater = false;
    if (!m_dead) {
        if (m_buoyancyPoints.empty()) {
            const WaterAreas* water = getWaterAreas();
            m_inWater = water && water->isUnderwater(m_position.x, m_position.y);
        } else {
            for (const std::unique_ptr<BuoyancyPoint>& point : m_buoyancyPoints) {
                if (point->isInWater(*this)) {
                    m_inWater = true;
                    break;
                }
            }
        }
    }
    if (m_inWater != wasInWater)
        m_age = 0.0;
    return m_inWater;
}

WaterAreas* ElementEntity::getWaterAreas() const
{
    return m_level ? m_level->getWaterAreas() : nullptr;
}

double ElementEntity::getWaterDepth() const
{
    const WaterAreas* water = getWaterAreas();
    // Positive is below the surface. Without water areas the surface is taken to lie at y = 1000,
    // so y = 1200 gives a depth of 200.
    return water ? water->depthBelowSurface(m_position.x, m_position.y) : m_position.y - 1000.0;
}

// Counts as inside while any part of the box around the bounding circle touches the level: with a
// left edge at 0 and a diameter of 100, x may go down to -50. Without a level everything is
// inside.
bool ElementEntity::isInsideLevel() const
{
    if (!m_level)
        return true;
    const double r = m_boundingDiameter / 2.0;
    const double x = m_position.x;
    const double y = m_position.y;
    return !(m_level->getEdgeLeft() > x + r || x - r > m_level->getEdgeRight() || m_level->getEdgeTop() > y + r ||
             y - r > m_level->getEdgeBottom());
}

// Coming back inside sets the timer to zero, so short trips out don't add up.
void ElementEntity::updateOutsideTimer()
{
    if (isInsideLevel()) {
        m_outsideTime = 0.0;
        return;
    }
    m_outsideTime += Timer::getFrameStep();
    if (m_outsideTime > kOutsideLimit && !m_isPlayer) {
        setRemoved(true);
        destroyBody();
        markDead();
    }
}

// Safe to repeat: the early return keeps the rumble to one per death.
void ElementEntity::markDead()
{
    if (m_dead)
        return;
    m_dead = true;
    if (m_isPlayer && PZUI::Input::hasInstance())
        PZUI::Input::getInstance()->rumbleJoystick(kDeathRumblePad, kDeathRumbleStrength, kDeathRumbleSeconds);
}

// Leaves a meal alone, since its eater's list still drives it to the end of the swallow.
void ElementEntity::removeQuietly()
{
    if (m_beingSwallowed || m_dead)
        return;
    stopLoopSounds();
    setRemoved(true);
    destroyBody();
    markDead();
}

// Releases the emitter, the meals still being swallowed and the controllers; a meal nobody else
// holds is destroyed here.
void ElementEntity::onRemoved()
{
    m_emitter.reset();
    m_swallowed.clear();
    m_controllers.clear();
    m_activeController.reset();
}

void ElementEntity::setAnimationTimers(float seconds)
{
    m_animCountdown = seconds;
    m_animStep = seconds;
}

void ElementEntity::setSpinDegrees(double degreesPerSecond)
{
    if (!m_body || m_body->GetType() == b2_staticBody)
        return;
    // Box2D takes radians and its angle runs opposite to the entity's, hence the minus: 90 degrees
    // per second becomes about -1.57.
    m_body->SetAngularVelocity(static_cast<float>(-degreesPerSecond * degreesToRadians));
}

// Swings the entity within 5 degrees either side of a lean that depends on its heading. Moving
// right leans it by -20, so it rocks between 335 and 345 degrees; moving straight up or down gives
// no lean.
void ElementEntity::applyRocking()
{
    const Vector2 velocity = getVelocity();
    // Used when nearly at rest, where a heading would be meaningless; 90 yields a lean of zero.
    double heading = 90.0;
    if (velocity.length() > 0.0001)
        heading = atan2Degrees(-velocity.y, velocity.x);
    const double towardRight = angleDifference(heading, 0.0);
    const double towardLeft = angleDifference(heading, 180.0);
    double lean = 0.0;
    if (std::fabs(towardLeft) > std::fabs(towardRight)) {
        // Fades the lean with the slope of the path: a heading of 45 gives k = 0.5 and a lean of
        // -10.
        double k = 1.0 - std::fabs(towardRight) / 90.0;
        lean = -kRockingTilt * clampDouble(k, 0.0, 1.0);
    } else {
        double k = 1.0 - std::fabs(towardLeft) / 90.0;
        lean = kRockingTilt * clampDouble(k, 0.0, 1.0);
    }
    const double high = foldDegrees(lean + kRockingWindow);
    const double low = foldDegrees(lean - kRockingWindow);
    // The direction changes only once an edge of the window is passed, which keeps the swing going
    // instead of settling in the middle.
    if (m_rockingBack) {
        if (angleDifference(m_angle, low) < 0.0)
            m_rockingBack = false;
    } else if (angleDifference(m_angle, high) > 0.0) {
        m_rockingBack = true;
    }
    double spin = getAngularVelocity();
    const double push = kRockingPush * Timer::getFrameStep();
    // At 60 frames per second each frame changes the spin by 1 degree per second.
    spin += m_rockingBack ? -push : push;
    setSpinDegrees(spin);
}

void ElementEntity::applyWater()
{
    WaterAreas* water = getWaterAreas();
    if (!m_body || !water)
        return;
    // Forces on a sleeping or dead entity are skipped unless it is a player or m_waterWhenAsleep
    // is set. The wake below is emitted regardless.
    if ((!m_dead && m_body->IsAwake()) || m_waterWhenAsleep || m_isPlayer) {
        if (m_inWater) {
            if (!m_wasInWater) {
                // Entry halves the speed once, 300 to 150, and the splash gets the slowed
                // velocity. On leaving, the velocity is kept and the strength is negative.
                const Vector2 slowed = getVelocity() * kWaterEntrySlowdown;
                setVelocity(slowed.x, slowed.y);
                if (m_makesSplashes)
                    water->createSplash(m_position.x, m_position.y, getSplashStrength(), slowed.x, slowed.y, *this);
            }
            m_body->SetLinearDamping(m_waterLinearDamping);
            m_body->SetAngularDamping(m_waterAngularDamping);
        } else {
            m_body->SetLinearDamping(m_airLinearDamping);
            m_body->SetAngularDamping(m_airAngularDamping);
            if (m_wasInWater && m_makesSplashes) {
                const Vector2 velocity = getVelocity();
                water->createSplash(m_position.x, m_position.y, -getSplashStrength(), velocity.x, velocity.y, *this);
            }
        }
        if (!m_steerFlagD) {
            double airRamp = 1.0;
            if (!m_inWater && m_activeController) {
                const double rampTime = m_activeController->getBuoyancyRampTime();
                if (rampTime > 0.0) {
                    // The age restarts on leaving the water, so buoyancy in air builds up from
                    // there: 0.5 s into a ramp of 2 s gives a quarter. In water it is applied in
                    // full.
                    airRamp = m_age / rampTime;
                    clampDouble(airRamp, 0.0, 1.0);
                }
            }
            for (const std::unique_ptr<BuoyancyPoint>& point : m_buoyancyPoints)
                point->apply(*this, airRamp);
        }
    }
    water->emitWake(*this);
}

// Gives how far the figure reaches below the entity's middle at its current angle, y growing
// downward. Outline shapes are preferred, then collision shapes, and with neither the radius
// stands in.
double ElementEntity::getLowestBelowMiddle() const
{
    const ShapeDefs* figure =
        m_outlineShapes && !m_outlineShapes->getShapes().empty() ? m_outlineShapes.get() : m_collisionShapes.get();
    if (!figure || figure->getShapes().empty())
        return getRadius();
    Vector2 top;
    Vector2 bottom;
    double forward = 0.0;
    figure->getExtentsAlong(-m_angle, m_flipY, top, bottom, forward);
    // The shapes are measured in units of the width, so the point is scaled first and then turned
    // back into the world.
    Vector2 lowest = bottom * m_width;
    lowest.rotate(m_angle);
    return lowest.y;
}

// Holds a flyer above the swimmers' band by limiting its vertical speed and, as a last resort,
// lifting it. m_aloft separates one still climbing out after launch from one that has been clear
// before.
void ElementEntity::keepAloft()
{
    if (!m_keepsAloft || m_dead || m_beingSwallowed || !m_body || m_body->GetType() != b2_dynamicBody)
        return;
    const WaterAreas* water = getWaterAreas();
    double horizonY = 0.0;
    if (!water || !water->findSwimmersHorizonY(m_position.x, m_position.y, horizonY))
        return;
    // Positive means room left above the band: a horizon at 500, a middle at 400 and a reach of 30
    // leave 500 - 1 - 430 = 69.
    const double clearance = horizonY - kAloftMargin - (m_position.y + getLowestBelowMiddle());
    const Vector2 velocity = getVelocity();
    if (!m_aloft && clearance < 0.0) {
        // One launched from a deck takes off: it climbs out through the band, then stays above it.
        const double slowestClimb = -kTakeOffWidthsPerSecond * m_width;
        // Upward is negative. A width of 40 demands at least 120 units per second of climb; a
        // faster one is left alone.
        if (velocity.y > slowestClimb)
            setVelocity(velocity.x, slowestClimb);
        return;
    }
    m_aloft = true;
    // It levels out of a dive over the last stretch above the band rather than stopping dead on it.
    const double fastestDescent = std::max(clearance, 0.0) * kAloftLevellingPerSecond;
    // With a clearance of 10 the descent is held to 40 units per second, and with none it stops.
    if (velocity.y > fastestDescent)
        setVelocity(velocity.x, fastestDescent);
    if (clearance < 0.0) {
        const Vector2 lifted(m_position.x, m_position.y + clearance);
        const b2Vec2 bodyAt(static_cast<float>(lifted.x * physicsScale), static_cast<float>(lifted.y * physicsScale));
        // Body and entity are moved together; otherwise the next sync from the body would undo the
        // lift.
        m_body->SetTransform(bodyAt, m_body->GetAngle());
        setPosition(lifted);
    }
}

// Pushes against the part of the velocity that lies across the entity's own axis, leaving motion
// along it free.
void ElementEntity::applyLateralDrag()
{
    if (!m_steerFlag || m_dead || !m_body || m_body->GetType() != b2_dynamicBody)
        return;
    const double step = Timer::getFrameStep();
    if (step <= 0.0)
        return;
    const double radians = -static_cast<double>(m_body->GetAngle());
    const Vector2 velocity = getVelocity();
    const double sideways = velocity.x * std::sin(radians) + velocity.y * std::cos(radians);
    double drag = kLateralDrag;
    if (m_level && m_level->isSideScroll() && !m_inWater)
        drag = 0.0;
    // The second bound also guards against a large push on a small slip: with a width of 40 and a
    // step of 1/60 s, a slip of 2 gives min(200, 120) = 120.
    const double strength = std::min(m_width * drag, std::fabs(sideways) / step);
    const double direction = sideways >= 0.0 ? -1.0 : 1.0;
    const Vector2 force = Vector2(std::sin(radians), std::cos(radians)) * (direction * strength);
    applyImpulse(force, 1.0);
}

void ElementEntity::playLoopSound()
{
    if (m_dead || !m_loopSound)
        return;
    float volume = 1.0f;
    float pan = 1.0f;
    getSoundVolumeAndPanBySize(volume, pan);
    // With two sounds, one plays and the other is stopped. The channel returned is handed back on
    // the next call, so the loop carries on.
    if (m_loopSound2) {
        if (m_activeIsFirst) {
            m_loopChannel2 = m_loopSound2->play(volume, pan, m_loopChannel2, this);
            stopLoopSound();
        } else {
            m_loopChannel = m_loopSound->play(volume, pan, m_loopChannel, this);
            stopLoopSound2();
        }
        return;
    }
    m_loopChannel = m_loopSound->play(volume, pan, m_loopChannel, this);
}

void ElementEntity::updateDisplaySprite()
{
    if (!m_displaySprite)
        return;
    m_displaySprite->setPosition(m_position);
    m_displaySprite->setAngle(m_angle);
    m_displaySprite->setClip(true, m_clipLeft, m_clipTop, m_clipRight, m_clipBottom);
    m_displaySprite->setWidth(m_width);
    m_displaySprite->updateAnimation();
}
