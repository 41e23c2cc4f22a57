#pragma once

#include <string>

// One online score table: a level of the built-in catalogue at one difficulty.
struct HighScoreLevel {
    // The level's title with the two-player mark and without the deadly mark.
    std::string displayName;
    std::string levelName;
    // "one" or "two", followed by "_deadly" for the deadly variant.
    std::string levelType;
    int difficulty = 0;
    int numPlayers = 1;
    bool deadly = false;
};
