#pragma once

#include "pzui/FancyWindow.h"

// The achievements and leaderboards dialog. Named "gamecenterwindow"; start-up creates it hidden
// and adds it to the root window.
class GameCenterWindow : public PZUI::FancyWindow {
public:
    GameCenterWindow();
    ~GameCenterWindow() override;
};
