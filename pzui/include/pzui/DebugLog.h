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

    // Writes "<number> <text>\n" exactly as given (no formatting) and flushes it to disk.
    // Does nothing when the file could not be opened.
    void write(std::string text);

    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

private:
    DebugLog();
    ~DebugLog();

    std::string m_path;
    std::FILE* m_file = nullptr;

    static DebugLog* s_instance;
    static int s_lineCounter;
};
