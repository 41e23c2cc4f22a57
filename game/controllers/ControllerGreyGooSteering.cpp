/*
 * Turns the chosen input vector into a heading and a force on the creature's body. steerByInput
 * leads: it fetches the size limits, reads the input, applies the boost, adjusts a copy of the
 * vector for air and aim, then turns and pushes. The turn mainly follows what the player asked
 * for, while the push follows the adjusted copy. Reading the input comes before the rest because
 * it sets the device flags that the boost, the aim help, the turn and the push consult.
 */
#include "game/controllers/ControllerGreyGoo.h"

#include "game/app/player/Options.h"
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kTurnAccel = 4000.0;
constexpr double kMaxTurnRate = 2000.0;
// Steering input longer than this restarts the control time.
constexpr double kStrongInput = 1.01;
// The idle time grows by this fixed amount for every frame without a push.
constexpr double kIdleCount = 0.01;
constexpr double kIdleFlagAfter = 0.5;
// Aim assistance: own areas at or above these limits steer unassisted, by how much help the
// control method needs.
constexpr double kAssistAreaLimits[3] = {8000.0, 2500.0, 1000.0};
constexpr double kAssistCone = 30.0;
constexpr double kAssistSideShare = 0.666;

double angleOf(const Vector2& v)
{
    // The y axis points down, so it is negated to make upward motion a positive angle.
    return atan2Degrees(-v.y, v.x);
}

Vector2 normalized(Vector2 v)
{
    v.normalize();
    return v;
}

// Returns an index into kAssistAreaLimits. Under method 0 the keyboard gets class 0, helped up to
// an area of 8000, while the mouse and pad get class 2, helped only up to 1000.
int assistClass(int controlMethod, bool mouseUsed, bool gamepadUsed)
{
    switch (controlMethod) {
    case 0:
        return mouseUsed || gamepadUsed ? 2 : 0;
    case 1:
        return 2;
    case 3:
    case 4:
        return 1;
    default:
        return 0;
    }
}

} // namespace

void ControllerGreyGoo::getSteeringLimits(double& accel, double& speedLimit) const
{
    // Size is the square root of the area; the inner max keeps a negative area from producing NaN.
    // Without an entity the lowest limits result.
    double size = m_entity ? std::sqrt(std::max(m_entity->getArea(), 0.0)) : 0.0;
    // Players who share the screen all move with the limits of the smallest living one.
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    if (gameWindow && gameWindow->getNumPlayerEntities() > 1) {
        for (int i = 0; i < gameWindow->getNumPlayerEntities(); ++i) {
            const std::shared_ptr<ElementEntity> player = gameWindow->getPlayer(i);
            if (player && !player->isDead())
                size = std::min(size, std::sqrt(std::max(player->getArea(), 0.0)));
        }
    }
    // Size 20 or less gives an acceleration of 10000 and a speed of 500, size 97 or more 15000 and
    // 750. Size 58.5 lies halfway, at 12500 and 625.
    double grown = (size - 20.0) / 77.0;
    clampDouble(grown, 0.0, 1.0);
    accel = 10000.0 + 5000.0 * grown;
    speedLimit = 500.0 + 250.0 * grown;
}

void ControllerGreyGoo::updateMouthTarget()
{
    if (!m_entity)
        return;
    std::shared_ptr<ElementEntity> edible;
    const Level* level = m_entity->getLevel();
    if (level && level->getElementEngine())
        level->getElementEngine()->castLargestEdibleRay(*this, 0.3, 0.0, edible);
    // Cleared even when the ray finds nothing, so a creature that was ahead in an earlier frame
    // does not stay a contact.
    m_entity->clearMouthContacts();
    if (edible)
        m_entity->addMouthContact(edible);
}

void ControllerGreyGoo::limitAirLift(Vector2& steering) const
{
    // Upward is negative y. Only that part is removed, so sideways and downward steering still
    // work.
    if (m_entity && m_entity->isInWater() && m_entity->getAge() < 0.1 && steering.y < 0.0)
        steering.y = 0.0;
}

void ControllerGreyGoo::dampAirSteering(double& factorX, double& factorY, double& speedLimit) const
{
    if (!m_entity || m_entity->isInWater())
        return;
    const Level* level = m_entity->getLevel();
    if (!level || !level->isSideScroll())
        return;
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    // With air control on, sideways steering keeps its full strength and only the vertical push is
    // dropped.
    if (gameWindow && gameWindow->getAllowAirControl()) {
        factorY = 0.0;
        return;
    }
    // Water depth is negative above the surface, so this is the height over the water.
    double height = -m_entity->getWaterDepth();
    if (height <= 0.0)
        return;
    height = std::min(height, 100000.0);
    // For an area of 10000 the reach is 20. At height 10 the strength is 0.1 + 0.9 * 0.5 = 0.55,
    // and from height 20 up it stays at 0.1, so steering fades as the creature leaves the water.
    const double reach = 0.2 * std::sqrt(std::max(m_entity->getArea(), 0.0));
    double near = 1.0 - height / reach;
    const double strength = 0.1 + 0.9 * clampDouble(near, 0.0, 1.0);
    factorX *= strength;
    factorY *= strength;
    speedLimit *= strength;
    if (m_entity->getVelocity().y > 0.0)
        factorY = 0.0;
    if (height > reach) {
        // Above the reach the vertical factor fades to 0 over one more reach: with a reach of 20,
        // height 30 gives 0.1 * 0.5 = 0.05.
        double above = 1.0 - (height - reach) / reach;
        factorY = 0.1 * clampDouble(above, 0.0, 1.0);
    }
}

void ControllerGreyGoo::assistAim(Vector2& steering, double speedLimit) const
{
    const double step = Timer::getFrameStep();
    // The step is a divisor further down, so a frame of no length gets no help.
    if (!m_entity || step <= 0.0)
        return;
    const ElementEntity& self = *m_entity;
    const int helpClass =
        assistClass(Options::getInstance()->getEffectiveControlMethodType(), m_mouseUsed, m_gamepadUsed);
    const double ownArea = self.getArea();
    const Vector2 velocity = self.getVelocity();
    const double speed = velocity.length();
    // Written as negated comparisons so that a NaN also ends the help here. The speed is a divisor
    // below and must not be 0.
    if (!(ownArea < kAssistAreaLimits[helpClass]) || !(steering.length() > 0.01) || !(speed > 0.001))
        return;
    const Level* level = self.getLevel();
    if (!level || !level->getElementEngine())
        return;

    const double heading = angleOf(velocity);
    // Level points into the creature's frame of motion: along +x, sideways offset in y.
    Matrix2x3 toMotion;
    toMotion.rotate(heading);
    toMotion.translate(-self.getPosition());
    std::vector<ElementEntity*> candidates;
    level->getElementEngine()->collectInRange(self.getPosition(), std::sqrt(std::max(ownArea, 0.0)) + 100.0, ownArea,
                                              candidates);
    double bestScore = 0.0;
    bool found = false;
    Vector2 correction;
    for (const ElementEntity* candidate : candidates) {
        if (candidate == &self || !affects(*candidate) || candidate->getEmitter())
            continue;
        const Vector2 local = toMotion.transform(candidate->getPosition());
        // Seconds until the creature draws level with the candidate at its present speed; zero or
        // less means it is beside or behind.
        const double ahead = local.x / speed;
        if (!(ahead > 0.0))
            continue;
        double soon = 1.0 - ahead;
        double inLine = 1.0 - std::fabs(local.y) / (kAssistSideShare * speed);
        // Relative size counts from 2 percent of the own area, so a candidate of 51 percent is
        // worth (0.51 - 0.02) / 0.98 = 0.5.
        double worth = (candidate->getArea() / ownArea - 0.02) / 0.98;
        clampDouble(soon, 0.0, 1.0);
        clampDouble(inLine, 0.0, 1.0);
        clampDouble(worth, 0.0, 1.0);
        // Size weighs most, then nearness in time, then alignment. A candidate of worth 0.5, dead
        // ahead and 0.25 s away, scores (0.5 + 0.75 + 1) / 3.5, about 0.64.
        const double score = (0.5 * inLine + soon + 2.0 * worth) / 3.5;
        // The correction is rewritten whenever a better score turns up, so after the loop it
        // belongs to the best candidate.
        if (worth > 0.02 && score > bestScore && std::fabs(angleDifference(0.0, angleOf(local))) < kAssistCone) {
            bestScore = score;
            found = true;
            // The sideways push is limited so that two frames at top speed do not overshoot the
            // candidate's line. With steering 1, speed 500 and step 0.02 the shift would be 13.3;
            // a candidate 5 units aside cuts it to 5, a correction of 5 / 0.04 / 500 = 0.25.
            const double side = signOf(local.y) * kAssistSideShare * steering.length();
            double shift = side * speedLimit * step * 2.0;
            clampDouble(shift, -std::fabs(local.y), std::fabs(local.y));
            correction.set(0.0, shift / (step * 2.0) / speedLimit);
            correction.rotate(heading);
            // Candidates out of the water are aimed at only sideways, never up or down.
            if (!candidate->isInWater())
                correction.y = 0.0;
        }
    }
    if (found && steering.length() > 0.01) {
        // Dividing by one plus the correction's length keeps the sum from growing longer than the
        // player's own push of length 1 or more. A correction of 0.25 scales it by 0.8.
        steering = (correction + steering) * (1.0 / (correction.length() + 1.0));
        steering.clampLength(0.0, m_boostFactor);
    }
}

void ControllerGreyGoo::steerByInput()
{
    if (!m_entity)
        return;
    ElementEntity& self = *m_entity;
    double accel = 0.0;
    double speedLimit = 0.0;
    getSteeringLimits(accel, speedLimit);
    Vector2 input = readSteeringInput();

    const LevelPlay* gameWindow = LevelPlay::getRunning();
    // Needs the boost to be new in this frame, so the sound plays once per boost and not for as
    // long as it is held.
    if (m_boosting && !m_wasBoosting && self.isInWater() && input.length() > 0.5 && gameWindow &&
        gameWindow->getDrawAirParticles() && SoundEffectSystem::exists()) {
        if (SoundEffect* splash = SoundEffectSystem::getInstance()->findSound("waterspeed"))
            splash->play(0.37f, 0.0f);
    }
    // Mouse input is boosted through its sensitivity instead.
    if (!m_mouseUsed && m_boosting)
        input *= m_boostFactor;
    // Keys and pads reach at most 1 by themselves, so they restart the time only while boosted: 1
    // * 2 = 2 with the default factor.
    if (input.length() > kStrongInput)
        m_controlTime = 0.0;
    Vector2 steering = input;
    limitAirLift(steering);
    if (Options::getInstance()->getAllowAttractToEdible())
        assistAim(steering, speedLimit);
    // The turn gets the unadjusted input for its angles, so aim help bends the path without
    // twisting the creature away from the player's direction.
    turnByInput(input, steering);
    pushToward(steering, accel, speedLimit);
    // Set after pushToward, which updates the idle time. At 0.01 per frame the flag comes on after
    // about fifty frames without a push, whatever the frame rate.
    self.setControlFlag(m_idleTime > kIdleFlagAfter);
}

void ControllerGreyGoo::turnByInput(const Vector2& input, const Vector2& steering)
{
    ElementEntity& self = *m_entity;
    bool mayTurn = true;
    if (m_mouseUsed && steering.length() > 0.00001) {
        // A weak mouse push far behind the facing does not turn the creature round.
        const double away = std::fabs(angleDifference(angleOf(steering), self.getAngle()));
        // A refused turn does not freeze the heading: in water the creature then faces along its
        // motion instead.
        if (away > self.getControlParam() && steering.length() < 0.9)
            mayTurn = false;
    }
    const Vector2 velocity = self.getVelocity();
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    const bool airControl = gameWindow && gameWindow->getAllowAirControl();
    if (!self.isInWater() && !airControl) {
        const double size = std::sqrt(std::max(self.getArea(), 0.0));
        // Near means lower than half the creature's size, so size 40 still counts at height 19 but
        // not at 20.
        const bool nearSurface = size > 0.0 && -self.getWaterDepth() / size < 0.5;
        if (velocity.lengthSquared() > 0.01 && steering.lengthSquared() > 0.01 && nearSurface) {
            // The sum of two unit vectors points midway between them: input to the right while
            // moving straight up faces 45 degrees. Exactly opposite directions cancel out, and the
            // heading is then left alone.
            const Vector2 face = normalized(input) + normalized(velocity);
            if (face.lengthSquared() > 0.01)
                self.steerHeading(angleOf(face), kTurnAccel, kMaxTurnRate);
        } else if (velocity.lengthSquared() > 0.01) {
            self.steerHeading(angleOf(velocity), kTurnAccel, kMaxTurnRate);
        }
        return;
    }
    if (mayTurn && steering.lengthSquared() > 0.01)
        self.steerHeading(angleOf(input), kTurnAccel, kMaxTurnRate);
    else if (velocity.lengthSquared() > 0.01)
        self.steerHeading(angleOf(velocity), kTurnAccel, kMaxTurnRate);
}

void ControllerGreyGoo::pushToward(const Vector2& steering, double accel, double speedLimit)
{
    ElementEntity& self = *m_entity;
    const double step = Timer::getFrameStep();
    const Vector2 current = self.getVelocity();
    double factorX = 1.0;
    double factorY = 1.0;
    // The speed limit was passed by value, so damping it affects this push alone.
    dampAirSteering(factorX, factorY, speedLimit);
    Vector2 push = steering * accel;
    push.x *= factorX;
    push.y *= factorY;
    Vector2 wanted = current;
    if (push.length() > 1.0 && step > 0.0) {
        double strength = steering.length();
        // The root lifts weak mouse pushes, giving them a higher top speed: 0.5 becomes 1, while 2
        // stays 2.
        if (m_mouseUsed)
            strength = 2.0 * std::sqrt(strength / 2.0);
        // The creature never brakes itself below the speed it has.
        const double topSpeed = std::max(strength * speedLimit, current.length());
        if (self.isInWater()) {
            // Pushing across the motion swings a little further away from it, which sharpens turns.
            const double pushAngle = angleOf(push);
            const double swung =
                pushAngle + 0.25 * angleDifference(angleAwayFrom(pushAngle, angleOf(current)), pushAngle);
            push.setPolar(push.length(), swung);
        }
        // With the speed limit at 500, a creature at 400 pushed straight ahead with 10000 over a
        // step of 0.02 would reach 600 and is cut to 500. One already at 900 can be turned but
        // gains no speed.
        wanted = current + push * step;
        if (wanted.length() > topSpeed)
            wanted.setLength(topSpeed);
    }
    const Vector2 change = wanted - current;
    // A difference can arise only in the branch above, which requires a positive step, so the
    // division by step below never meets 0.
    if (change.lengthSquared() > 0.01) {
        m_idleTime = 0.0;
        b2Body* body = self.getBody();
        // Force is mass times change of velocity over time, so the body gains the whole change
        // within one step. Bodies that are not dynamic receive no force.
        if (body && body->GetType() == b2_dynamicBody)
            PhysicsBridge::applyForce(body, change * (body->GetMass() * physicsScale / step));
    } else {
        m_idleTime += kIdleCount;
    }
}
