#pragma once

#include <cstdint>
#include <string>

// Where an unfinished multi-level was left, for one profile. An entry is identified by
// (multiLevelName, difficulty, numPlayers, deadly).
struct MidLevelEntry {
    std::string multiLevelName;
    // 0..4.
    int32_t difficulty = 0;
    int32_t numPlayers = 0;
    bool deadly = false;
    // The sub-level to resume at.
    std::string levelName;
    // Seconds of level time that had run when the entry was written.
    double levelTime = 0.0;
    // A cheated run stays cheated after resuming, so its victory is not recorded.
    bool cheated = false;
};
