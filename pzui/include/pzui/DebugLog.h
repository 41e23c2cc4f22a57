#pragma once

#include <cstdio>
#include <string>

// The game's own trace file, "debugfile.txt" in the per-user folder, created afresh by every run.
// Lines are numbered by a counter that belongs to the process, so numbering continues when the
// log is deleted and created again. Main thread only.
class DebugLog {
public:
    // Created on first use; the file is opened (emptied) then.
    static DebugLog* getInstance();
    // Closes the file and forgets the instance; the next write opens the file anew.
    static void deleteInstance();

    // The file grows no larger than this, but for the one line that says it is full: a run of
    // the game logs a few kilobytes, and the log must never fill the player's disk.
    static constexpr long kMaxFileBytes = 8L << 20;

    // Writes "<number> <text>\n" exactly as given (no formatting) and flushes it to disk.
    // Does nothing when the file could not be opened, or once it is full; the line is counted
    // either way.
    void write(std::string text);

    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

private:
    DebugLog();
    ~DebugLog();

    std::string m_path;
    std::FILE* m_file = nullptr;
    long m_bytesWritten = 0;

    static DebugLog* s_instance;
    static int s_lineCounter;
};
