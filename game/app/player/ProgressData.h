#pragma once

#include "game/app/player/LevelRecord.h"

#include <memory>
#include <string>
#include <vector>

// The level progress of one profile, as its progress file holds it.
struct ProgressData {
    // The profile's id on the score server; -1 while it has none.
    int highScoreProfileId = -1;
    std::string highScoreName;
    std::string lastPlayedLevel;
    // In the order read or created; owned, so a record found once stays put.
    std::vector<std::unique_ptr<LevelRecord>> records;
    // Unlock counters for counter-locked levels; nothing changes them and the file keeps none.
    int onePlayerCounters[4] = {0, 0, 0, 0};
    int twoPlayerCounters[4] = {0, 0, 0, 0};
};
