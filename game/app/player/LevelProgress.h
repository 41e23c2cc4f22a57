#pragma once

#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelRecord.h"
#include "game/app/player/ProgressData.h"

#include <functional>
#include <memory>
#include <string>

// The active profile's best results per level, its online-score identity and the level last
// played, kept in the profile's progress file (user folder + prefix + hash + "pr.xml"). A result is
// recorded only while no developer cheat is active, and a stored time only ever gets better.
// Main thread only; every record operation needs loaded data.
class LevelProgress {
public:
    static LevelProgress* getInstance();
    // Unloads (saving first) when loaded, then frees the instance.
    static void deleteInstance();

    // Whether no developer cheat is active. Answers true until start-up points it at
    // Cheats::noCheatsActive; tests set their own.
    static void setNoCheatsQuery(std::function<bool()> query);

    // Fresh empty data, then the profile's progress file when the profile has save files.
    void load(const std::string& profileName);
    // readXML of name + ".xml".
    void loadFile(const std::string& fileName);
    // Reads the file of that name in the user folder; nothing changes when it does not load or
    // has no "levelprogress" element.
    void readXML(const std::string& fileName);
    bool writeXML(const std::string& fileName) const;
    // Writes the active profile's progress file; nothing when no profile is active. False when the
    // write failed.
    bool save() const;
    // Writes to name + ".xml" (a profile's name changes); false when the write failed.
    bool saveAs(const std::string& fileName) const;
    // Saves as save does and drops the data; when that save fails nothing is dropped: the data
    // stay loaded and false is answered.
    bool unload();
    bool isLoaded() const { return m_loaded; }

    ProgressData* getData() { return m_data.get(); }
    LevelRecord* findLevel(int difficulty, const std::string& name, int numPlayers, bool deadly) const;
    // The record's completed flag and time; false and 0 when there is none.
    void getLevelResult(int difficulty, const std::string& name, int numPlayers, bool deadly,
                        bool& completed, int& timeMs) const;
    // True when the record was created or its time improved. The caller saves afterwards.
    bool recordResult(int difficulty, const std::string& name, int numPlayers, bool deadly, bool completed,
                      int timeMs);
    void setLastPlayedLevel(const std::string& name);

    // "plankton1" (not deadly) is completed at that difficulty and player count.
    bool isBonusUnlocked(int difficulty, int numPlayers) const;
    // Some level of the one-player (1) or two-player (other counts) bonus list is completed.
    bool hasCompletedBonusLevel(int difficulty, int numPlayers) const;
    bool isAnyLevelCompleted(int difficulty, const LevelDefinitionList& levels) const;

    int getOnePlayerCounter0() const { return counter(m_data ? m_data->onePlayerCounters : nullptr, 0); }
    int getOnePlayerCounter1() const { return counter(m_data ? m_data->onePlayerCounters : nullptr, 1); }
    int getOnePlayerCounter2() const { return counter(m_data ? m_data->onePlayerCounters : nullptr, 2); }
    int getOnePlayerCounter3() const { return counter(m_data ? m_data->onePlayerCounters : nullptr, 3); }
    int getTwoPlayerCounter0() const { return counter(m_data ? m_data->twoPlayerCounters : nullptr, 0); }
    int getTwoPlayerCounter1() const { return counter(m_data ? m_data->twoPlayerCounters : nullptr, 1); }
    int getTwoPlayerCounter2() const { return counter(m_data ? m_data->twoPlayerCounters : nullptr, 2); }
    int getTwoPlayerCounter3() const { return counter(m_data ? m_data->twoPlayerCounters : nullptr, 3); }

    // The "tc" value that guards a record's time against hand edits of the file.
    static int computeCheckValue(const std::string& name, int timeMs);

    LevelProgress(const LevelProgress&) = delete;
    LevelProgress& operator=(const LevelProgress&) = delete;

private:
    LevelProgress() = default;
    ~LevelProgress() = default;

    static int counter(const int* counters, int index) { return counters ? counters[index] : 0; }

    std::unique_ptr<ProgressData> m_data;
    bool m_loaded = false;

    static LevelProgress* s_instance;
};

// Reads a level-type text of the score server: 1 player when it contains "one" anywhere, else 2;
// deadly when it contains "deadly" anywhere.
void parseLevelType(const std::string& levelType, int& numPlayers, bool& deadly);
