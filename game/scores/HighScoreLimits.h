#pragma once

#include "game/scores/HighScoreLimit.h"

#include <string>
#include <vector>

// The score limits the score server gives, cached in "highscorelimits.xml" in the per-user folder.
// The file is read when the instance is first used and written when it is deleted at shutdown, so a
// run that never uses the limits leaves the file alone. Main thread only.
class HighScoreLimits {
public:
    static constexpr const char* kFileName = "highscorelimits.xml";

    static HighScoreLimits* getInstance();
    // Writes the file, then frees the instance; nothing happens when none exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    HighScoreLimits(const HighScoreLimits&) = delete;
    HighScoreLimits& operator=(const HighScoreLimits&) = delete;

    // True until the limits have been fetched from the server during this run.
    bool needsLoad() const { return !m_loaded; }
    void setLoaded() { m_loaded = true; }

    // Deletes every limit; returns how many there were.
    int clear();
    void addLimit(const std::string& levelName, int numPlayers, bool deadly, int beforeGameVersion, int limitTimeMs);
    const std::vector<HighScoreLimit>& getLimits() const { return m_limits; }

    // Raises the active profile's older records that beat a limit to the limit's time, at every
    // difficulty; in memory only, the next save of the progress keeps it.
    void applyToProgress() const;

    // A missing or malformed file leaves the list empty, without a report.
    void readXML();
    // False when the file could not be written.
    bool writeXML() const;
    static std::string filePath();

private:
    HighScoreLimits() = default;
    ~HighScoreLimits() = default;

    std::vector<HighScoreLimit> m_limits;
    bool m_loaded = false;

    static HighScoreLimits* s_instance;
};
