#pragma once

// What the game window asks of the pause menu as it opens it during play ("gamepaused", found by
// its name through the GUI manager).
class PauseMenu {
public:
    // The running level's difficulty.
    virtual void setMode(int mode) = 0;
    // Lays the menu out for a pause inside a level.
    virtual void layoutForPause() = 0;

protected:
    PauseMenu() = default;
    PauseMenu(const PauseMenu&) = default;
    PauseMenu& operator=(const PauseMenu&) = default;
    virtual ~PauseMenu() = default;
};
