/*
 * Moves, turns, grows and fades one particle per step, and rescales its position, velocity and
 * size when the sub-level changes.
 */
#include "game/effects/Particle.h"

#include "game/world/MultiLevelDef.h"

void Particle::remapToSubLevel(const MultiLevelDef* multiLevel)
{
    if (!multiLevel)
        return;
    position = multiLevel->fromPreviousPoint(position);
    velocity = velocity * multiLevel->fromPreviousLength(1.0);
    size = multiLevel->fromPreviousLength(size);
}

bool Particle::update(double stepSeconds)
{
    age += stepSeconds;
    // Tested before the burst countdown, so a particle whose lifetime ends first dies without
    // children. A zero lifetime also ends here, before the division by it below.
    if (lifetime < age) {
        dead = true;
        return false;
    }
    position += velocity * stepSeconds;
    angle += spin * stepSeconds;
    if (angle < -180.0)
        angle += 360.0;
    else if (angle > 180.0)
        angle -= 360.0;
    if (fadeIn && fadeInTime > age)
        opacity = age / fadeInTime;
    else
        opacity = 1.0 - age / lifetime;
    size += growth * stepSeconds;
    if (!burst)
        return false;
    burstDelay -= stepSeconds;
    if (burstDelay >= 0.0)
        return false;
    dead = true;
    return true;
}
