/*
 * Runs a short turn-around squash by timer. start arms it, update moves the clock and makes the
 * lasting change to the entity once the midpoint is passed, and applyToTransform derives the
 * momentary squash from the same clock without changing any state.
 */
#include "game/entities/TurnFlip.h"

#include "game/entities/ElementEntity.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

void TurnFlip::start(double currentAngle, double target, double signedTurn)
{
    active = true;
    passedHalf = false;
    startAngle = currentAngle;
    targetAngle = target;
    midAngle = currentAngle + signedTurn / 2.0;
    elapsed = 0.0;
    duration = kDuration;
}

void TurnFlip::update(ElementEntity& entity)
{
    elapsed += Timer::getFrameStep();
    if (!active)
        return;
    const double progress = duration > 0.0 ? elapsed / duration : 1.0;
    // passedHalf makes this happen once per turn. A long step that jumps past the end still comes
    // through here before active is cleared below.
    if (progress > 0.5 && !passedHalf) {
        passedHalf = true;
        if (kind == kUprightTurn) {
            if (b2Body* body = entity.getBody()) {
                if (body->GetType() != b2_staticBody)
                    body->SetAngularVelocity(0.0f);
                body->SetTransform(body->GetPosition(), static_cast<float>(-targetAngle * degreesToRadians));
                // SetTransform alone does not wake a sleeping body.
                body->SetAwake(true);
            }
        }
        if (kind == kUprightTurn || kind == kMirrorFlip) {
            entity.setFlipY(!entity.getFlipY());
            entity.onSizeChanged();
        }
    }
    if (progress >= 1.0)
        active = false;
}

void TurnFlip::applyToTransform(Matrix2x3& transform) const
{
    const double progress = duration > 0.0 ? elapsed / duration : 1.0;
    double squash = passedHalf ? 1.0 - (progress - 0.5) * 2.0 : progress * 2.0;
    // At 0.05 s of 0.2 s, progress is 0.25, squash 0.5 and across 0.825; the narrowest is 0.65.
    clampDouble(squash, 0.0, 1.0);
    const double across = 1.0 - 0.35 * squash;
    if (kind == kUprightTurn) {
        transform.rotate(-midAngle);
        transform.scaleY(across);
        transform.rotate(midAngle);
    } else if (kind == kMirrorFlip) {
        transform.scaleY(across);
    }
}
