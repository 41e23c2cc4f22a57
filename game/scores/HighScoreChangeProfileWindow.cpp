#include "game/scores/HighScoreChangeProfileWindow.h"

#include <string>

HighScoreChangeProfileWindow::HighScoreChangeProfileWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("highscorechangeprofilewindow");
}

HighScoreChangeProfileWindow::~HighScoreChangeProfileWindow() = default;
