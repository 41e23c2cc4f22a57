#pragma once

class CombineEffect;

// The table of contact responses: one combinator per pair of interaction codes (row = entity a's
// code toward b, column = b's code toward a, 0..5 each). Created on first use, deleted at shutdown.
// Main thread only.
class CombineEffects {
public:
    static constexpr int kCodeCount = 6;
    static constexpr int kEntryCount = kCodeCount * kCodeCount;

    static CombineEffects* getInstance();
    // Deletes every combinator of the table (empty entries skipped) and the table; nothing
    // happens when no table exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    CombineEffects(const CombineEffects&) = delete;
    CombineEffects& operator=(const CombineEffects&) = delete;

private:
    CombineEffects() = default;
    ~CombineEffects();

    // Owned, so the destructor must delete each one; entry index = code a x 6 + code b. No
    // combinator is built yet, so every entry is empty.
    [[maybe_unused]] CombineEffect* m_effects[kEntryCount] = {};

    static CombineEffects* s_instance;
};
