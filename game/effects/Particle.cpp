#include "game/effects/Particle.h"

#include "game/app/levels/MultiLevelDef.h"

void Particle::remapToSubLevel(const MultiLevelDef* multiLevel)
{
    if (!multiLevel)
        return;
    position = multiLevel->fromPreviousPoint(position);
    velocity = velocity * multiLevel->fromPreviousLength(1.0);
    size = multiLevel->fromPreviousLength(size);
}
