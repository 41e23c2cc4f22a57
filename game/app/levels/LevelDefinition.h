#pragma once

#include <cstdint>
#include <string>

// Medal times and time limit of one difficulty, in whole seconds.
struct LevelTimes {
    std::int32_t gold = 50;
    std::int32_t silver = 70;
    std::int32_t bronze = 90;
    std::int32_t timeLimit = 120;
};

// One level of the built-in catalogue. Name, player count and deadly flag form its lookup key.
struct LevelDefinition {
    static constexpr int kDifficultyCount = 5;
    static constexpr int kCounterCount = 4;

    std::string name;
    bool deadly = false;
    std::int32_t numPlayers = 1;
    LevelTimes times[kDifficultyCount];
    // A locked entry stays closed until each unlock counter of level progress reaches its threshold.
    bool counterLocked = false;
    std::int32_t counterThresholds[kCounterCount] = {0, 0, 0, 0};

    // Difficulty 0 (very easy) to 4 (very hard).
    int getGoldTime(int difficulty) const { return timesAt(difficulty).gold; }
    int getSilverTime(int difficulty) const { return timesAt(difficulty).silver; }
    int getBronzeTime(int difficulty) const { return timesAt(difficulty).bronze; }
    int getTimeLimit(int difficulty) const { return timesAt(difficulty).timeLimit; }

    const LevelTimes& timesAt(int difficulty) const;
};
