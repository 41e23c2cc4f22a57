#pragma once

#include "pzui/FancyWindow.h"

// One page of an online score table. Named "highscorewindow"; start-up creates it hidden and adds
// it to the root window.
class HighScoreWindow : public PZUI::FancyWindow {
public:
    HighScoreWindow();
    ~HighScoreWindow() override;
};
