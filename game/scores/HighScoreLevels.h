#pragma once

// The names of the levels that have online score tables. Created on first use, deleted at
// shutdown. Main thread only.
class HighScoreLevels {
public:
    static HighScoreLevels* getInstance();
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    HighScoreLevels(const HighScoreLevels&) = delete;
    HighScoreLevels& operator=(const HighScoreLevels&) = delete;

private:
    HighScoreLevels() = default;
    ~HighScoreLevels() = default;

    static HighScoreLevels* s_instance;
};
