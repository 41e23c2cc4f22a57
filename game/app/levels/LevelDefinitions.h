#pragma once

#include "game/app/levels/LevelDefinition.h"

#include <memory>
#include <string>
#include <vector>

using LevelDefinitionList = std::vector<std::unique_ptr<LevelDefinition>>;

// The built-in catalogue of levels with their medal times, in the level select's order.
// Filled once on first use, read-only afterwards.
class LevelDefinitions {
public:
    enum ListIndex { kOnePlayer = 0, kOnePlayerBonus = 1, kTwoPlayer = 2, kTwoPlayerBonus = 3, kListCount = 4 };
    enum Medal { kGold = 0, kSilver = 1, kBronze = 2, kNoMedal = 3 };

    static LevelDefinitions* getInstance();
    static void deleteInstance();

    // Adds the built-in entries; getInstance calls it.
    void init();
    // A new entry at the end of the list (null for a list index out of range).
    LevelDefinition* addLevel(int list, const std::string& name, bool deadly, int numPlayers);
    // Every difficulty from T: gold T, silver 1.15T + 2, bronze 1.5T + 5, limit 1.9T + 8.
    static void setTimes(LevelDefinition* entry, int seconds);
    // One difficulty from T: gold T, silver 1.15T, bronze 1.5T, limit 1.9T.
    static void setTime(int difficulty, LevelDefinition* entry, int seconds);

    // The first entry, over the lists in order, with exactly this name, player count and flag; or null.
    LevelDefinition* findLevel(const std::string& name, int numPlayers, bool deadly) const;
    // The medal times in milliseconds; the outputs stay unchanged when no entry matches.
    void getTimesMs(int difficulty, const std::string& name, int numPlayers, bool deadly, int& goldMs,
                    int& silverMs, int& bronzeMs) const;
    // Compared in centiseconds: 0 gold, 1 silver, 2 bronze, 3 no medal.
    static int medalFor(int timeMs, int goldMs, int silverMs, int bronzeMs);
    // The level's title from the string table (key: name + "_level").
    std::string getDisplayName(const std::string& name, bool markDeadly, bool deadly, bool markPlayers,
                               int numPlayers) const;

    const LevelDefinitionList& getList(int list) const;

private:
    LevelDefinitions() = default;

    LevelDefinitionList m_lists[kListCount];
};
