#pragma once

#include <map>
#include <vector>

// One touch on the screen. Nothing on this platform reports touches, so none is ever made.
struct TouchRecord {
    long long id = 0;
    int x = 0;
    int y = 0;
    bool down = false;
};

// The registry of current touches, iterated by the player's steering controller. It stays empty
// on the desktop. Created on first use, deleted by the GUI manager's destructor.
class MultiTouchTracker {
public:
    static MultiTouchTracker* getInstance();
    static void deleteInstance();

    // Back to the first record.
    void rewindTouches();
    // The record under the cursor, then advances; null at the end.
    TouchRecord* nextTouch();

    MultiTouchTracker(const MultiTouchTracker&) = delete;
    MultiTouchTracker& operator=(const MultiTouchTracker&) = delete;

private:
    MultiTouchTracker() = default;
    ~MultiTouchTracker() = default;

    std::map<long long, TouchRecord> m_touches;
    std::map<long long, TouchRecord>::iterator m_cursor = m_touches.end();
    std::vector<long long> m_ended;

    static MultiTouchTracker* s_instance;
};
