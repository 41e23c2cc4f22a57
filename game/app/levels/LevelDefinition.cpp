/*
 * Picks one difficulty's times; with asserts compiled out, an index of 7 reads entry 4 and -1
 * reads entry 0.
 */
#include "game/app/levels/LevelDefinition.h"

#include <cassert>

const LevelTimes& LevelDefinition::timesAt(int difficulty) const
{
    assert(difficulty >= 0 && difficulty < kDifficultyCount);
    if (difficulty < 0)
        return times[0];
    if (difficulty >= kDifficultyCount)
        return times[kDifficultyCount - 1];
    return times[difficulty];
}
