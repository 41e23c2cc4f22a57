#pragma once

// The score limits the score server gives (the fastest believable times). Created on first use, deleted at
// shutdown. Main thread only.
class HighScoreLimits {
public:
    static HighScoreLimits* getInstance();
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    HighScoreLimits(const HighScoreLimits&) = delete;
    HighScoreLimits& operator=(const HighScoreLimits&) = delete;

private:
    HighScoreLimits() = default;
    ~HighScoreLimits() = default;

    static HighScoreLimits* s_instance;
};
