#include "game/entities/ElementEntity.h"

void ElementEntity::onLoopSoundStopped(LoopSound* sound)
{
    // Both tests are made: an entity whose two loop sounds are the same loses both voices.
    if (sound == m_loopSound2)
        m_loopChannel2 = -1;
    if (sound == m_loopSound)
        m_loopChannel = -1;
}
