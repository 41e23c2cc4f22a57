/*
 * Translates between difficulty index and keyword through one array, where a name's position is
 * its index.
 */
#include "game/app/player/Difficulty.h"

namespace {

const char* const kDifficultyNames[] = {"veryeasy", "easy", "normal", "hard", "veryhard"};
constexpr int kDifficultyCount = sizeof kDifficultyNames / sizeof kDifficultyNames[0];

} // namespace

std::string difficultyToString(int difficulty)
{
    // Starts at 1 because 0 and the fallback share a name.
    if (difficulty < 1 || difficulty >= kDifficultyCount)
        return kDifficultyNames[0];
    return kDifficultyNames[difficulty];
}

int difficultyFromString(const std::string& name)
{
    // Case matters: "Hard" reads as 0.
    for (int i = 0; i < kDifficultyCount; ++i) {
        if (name == kDifficultyNames[i])
            return i;
    }
    return 0;
}
