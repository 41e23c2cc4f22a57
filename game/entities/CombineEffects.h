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

    // The entry for the two codes; a code outside 0..5 gives the do-nothing entry.
    const CombineEffect& get(int codeA, int codeB) const;

    CombineEffects(const CombineEffects&) = delete;
    CombineEffects& operator=(const CombineEffects&) = delete;

private:
    CombineEffects();
    ~CombineEffects();

    void build();

    // Owned, so the destructor must delete each one; entry index = code a x 6 + code b.
    CombineEffect* m_effects[kEntryCount] = {};

    static CombineEffects* s_instance;
};
