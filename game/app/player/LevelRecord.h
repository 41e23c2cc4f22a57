#pragma once

#include <string>

// One level result of a profile, keyed by (difficulty, name, numPlayers, deadly).
struct LevelRecord {
    // A level without a result holds two hours.
    static constexpr int kNoTime = 7200000;

    std::string name;
    // 1 for every record this game creates or improves; the score code compares it.
    int gameVersion = 0;
    bool completed = false;
    // Best time in milliseconds.
    int time = kNoTime;
    // 0 "veryeasy" .. 4 "veryhard".
    int difficulty = 0;
    int numPlayers = 1;
    bool deadly = false;
};
