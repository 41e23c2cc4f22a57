#pragma once

#include "game/app/player/MidLevelEntry.h"

#include <memory>
#include <string>
#include <vector>

class MultiLevelPosition;

// Per profile, where unfinished multi-levels were left: the sub-level reached, the level time and
// whether the run was cheated, so that a later start with the same difficulty, player count and
// deadly flag can continue there. Kept in the profile's mid-level file (user folder + prefix + hash
// + "ml.xml"). A change is written 5 s of game time after the last one, so several changes in a
// row cost one write; the countdown runs only while the game window updates. Main thread only.
class MidLevelProgress {
public:
    // Created on first use: no entries, not loaded.
    static MidLevelProgress* getInstance();
    // Writes a pending change at once, then frees the entries and the instance.
    static void deleteInstance();

    // Appends the profile's mid-level file's entries (a missing file adds none), then marks the
    // data loaded. An empty name reads nothing.
    void load(const std::string& profileName);
    // Reads the file of that name in the user folder, appending its entries.
    void readXML(const std::string& fileName);
    // Writes every entry to the user folder + file name; false when the write failed.
    bool writeXML(const std::string& fileName) const;
    // Writes the active profile's mid-level file; nothing when no profile is active. False when the
    // write failed.
    bool save();
    // Writes to name + ".xml" (a profile's name changes); false when the write failed.
    bool saveAs(const std::string& fileName);
    // Writes at once when a change is pending. A write that fails leaves the change pending, and
    // false is answered.
    bool saveIfDirty();
    // Every game update: counts a pending write down by the frame step and writes when it runs out;
    // a write that fails is tried again after another delay.
    void update();
    // When loaded: writes a pending change at once, frees the entries and clears loaded. When that
    // write fails nothing is dropped: the entries stay loaded and false is answered.
    bool unload();
    bool isLoaded() const { return m_loaded; }

    // The first entry of that key in list order, or null.
    MidLevelEntry* findEntry(const std::string& multiLevelName, int difficulty, int numPlayers, bool deadly) const;
    bool hasEntry(const std::string& multiLevelName, int difficulty, int numPlayers, bool deadly) const;
    // The entry's sub-level, level time and cheated flag; the outputs stay unchanged without one.
    void getEntry(const std::string& multiLevelName, int difficulty, int numPlayers, bool deadly,
                  std::string& levelName, double& levelTime, bool& cheated) const;
    // Removes the entry and schedules a write; nothing (and no write) when there is none.
    void removeEntry(const std::string& multiLevelName, int difficulty, int numPlayers, bool deadly);
    // After the game window switched to another sub-level of the running multi-level: creates or
    // updates its entry from the run's settings and schedules a write. Reaching an excluded
    // sub-level records nothing.
    void recordProgress(const MultiLevelPosition& multiLevel, int difficulty, int numPlayers, bool deadly,
                        double levelTime, bool cheated);

    int getEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<std::string>& getExcludedSubLevels() const { return m_excludedSubLevels; }

    MidLevelProgress(const MidLevelProgress&) = delete;
    MidLevelProgress& operator=(const MidLevelProgress&) = delete;

private:
    MidLevelProgress();
    ~MidLevelProgress();

    void scheduleSave();

    bool m_loaded = false;
    bool m_savePending = false;
    double m_saveCountdown = 0.0;
    double m_saveDelay = 5.0;
    std::vector<std::string> m_excludedSubLevels;
    // In the order read or created.
    std::vector<std::unique_ptr<MidLevelEntry>> m_entries;

    static MidLevelProgress* s_instance;
};
