#pragma once

#include "pzui/FancyWindow.h"

// The pause menu of a running level. Named "gamepaused"; start-up creates it hidden and adds it to
// the root window.
class GamePaused : public PZUI::FancyWindow {
public:
    GamePaused();
    ~GamePaused() override;

    // The running level's difficulty.
    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }
    // Lays the menu out for a pause inside a level.
    void layoutForPause() {}

private:
    int m_mode = 0;
};
