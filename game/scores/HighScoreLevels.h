#pragma once

#include "game/scores/HighScoreLevel.h"

#include <string>
#include <vector>

// The online score tables: every level of every list of the built-in catalogue at each of the five
// difficulties, the tables of one difficulty together. Built on first use from LevelDefinitions,
// unchanged afterwards, so an index names the same table for the whole run. Main thread only.
class HighScoreLevels {
public:
    static HighScoreLevels* getInstance();
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    HighScoreLevels(const HighScoreLevels&) = delete;
    HighScoreLevels& operator=(const HighScoreLevels&) = delete;

    int getCount() const { return static_cast<int>(m_levels.size()); }
    // Null outside 0..count-1.
    const HighScoreLevel* getLevel(int index) const;
    // The first table with exactly that name, player count, deadly flag and difficulty; -1 when none.
    int findIndex(const std::string& levelName, int numPlayers, bool deadly, int difficulty) const;

    // Appends a table; the type text and display name follow from the arguments.
    void addLevel(const std::string& levelName, bool deadly, int numPlayers, int difficulty);

    // "one" or "two", with "_deadly" appended for a deadly level.
    static std::string levelTypeText(int numPlayers, bool deadly);

private:
    HighScoreLevels() = default;
    ~HighScoreLevels() = default;
    void build();

    std::vector<HighScoreLevel> m_levels;

    static HighScoreLevels* s_instance;
};
