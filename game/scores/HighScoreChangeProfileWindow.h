#pragma once

#include "pzui/FancyWindow.h"

// The dialog that renames the online profile. Named "highscorechangeprofilewindow"; start-up
// creates it hidden and adds it to the root window.
class HighScoreChangeProfileWindow : public PZUI::FancyWindow {
public:
    HighScoreChangeProfileWindow();
    ~HighScoreChangeProfileWindow() override;
};
