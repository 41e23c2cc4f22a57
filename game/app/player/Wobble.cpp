/*
 * Swings an offset and a tilt by giving each a speed driven by an acceleration whose sign flips
 * once a limit is passed.
 */
#include "game/app/player/Wobble.h"

#include "pzui/Utilities.h"

#include <cmath>

void Wobble::randomise()
{
    offset = randomRange(-kOffsetLimit, kOffsetLimit);
    offsetSpeed = 0.0;
    offsetAccel = 0.0;
    angle = randomRange(-kAngleLimit, kAngleLimit);
    angleSpeed = 0.0;
    angleAccel = 0.0;
}

void Wobble::step(double dt)
{
    // One unevenness for both halves, so the offset and the tilt stay in step.
    const double unevenness = randomRange(0.9, 1.1);

    // Zero acceleration means not yet started, as after randomise; the first step picks a
    // direction.
    if (offsetAccel == 0.0)
        offsetAccel = randomBool() ? kOffsetAccel : -kOffsetAccel;
    offsetSpeed += offsetAccel * dt * unevenness;
    clampDouble(offsetSpeed, -kOffsetSpeedLimit, kOffsetSpeedLimit);
    offset += offsetSpeed * dt * unevenness;
    // Only the push reverses, so the offset overshoots: from speed 5 against 5 it travels about
    // 2.5 further.
    if (offset > kOffsetLimit)
        offsetAccel = -kOffsetAccel;
    else if (offset < -kOffsetLimit)
        offsetAccel = kOffsetAccel;

    if (angleAccel == 0.0)
        angleAccel = kAngleAccel;
    angleSpeed += angleAccel * dt * unevenness;
    clampDouble(angleSpeed, -kAngleSpeedLimit, kAngleSpeedLimit);
    angle += angleSpeed * dt * unevenness;
    normalizeAngle(angle);
    if (angle > kAngleLimit)
        angleAccel = -kAngleAccel;
    else if (angle < -kAngleLimit)
        angleAccel = kAngleAccel;
    // The limit tests need a signed angle, so wrapping for storage comes last: -2 becomes 358.
    angle -= std::floor(angle / 360.0) * 360.0;
}
