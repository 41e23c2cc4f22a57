#pragma once

#include "pzui/FancyWindow.h"

// The dialog that creates the online profile. Named "highscoreprofilewindow"; start-up creates it
// hidden and adds it to the root window.
class HighScoreProfileWindow : public PZUI::FancyWindow {
public:
    HighScoreProfileWindow();
    ~HighScoreProfileWindow() override;
};
