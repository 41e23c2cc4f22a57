#pragma once

// Told when the developer cheat opens every level (Cheats::unlockLevels). The level select, floors
// above, listens while it exists, to refresh its buttons at once.
class LevelsUnlockedListener {
public:
    virtual void onLevelsUnlocked() = 0;

protected:
    LevelsUnlockedListener() = default;
    LevelsUnlockedListener(const LevelsUnlockedListener&) = default;
    LevelsUnlockedListener& operator=(const LevelsUnlockedListener&) = default;
    virtual ~LevelsUnlockedListener() = default;
};
