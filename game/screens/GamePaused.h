#pragma once

#include "pzui/FancyWindow.h"

// The pause menu of a running level. Named "gamepaused"; start-up creates it hidden and adds it to
// the root window.
class GamePaused : public PZUI::FancyWindow {
public:
    GamePaused();
    ~GamePaused() override;
};
