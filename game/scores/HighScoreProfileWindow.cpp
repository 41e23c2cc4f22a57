#include "game/scores/HighScoreProfileWindow.h"

#include <string>

HighScoreProfileWindow::HighScoreProfileWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("highscoreprofilewindow");
}

HighScoreProfileWindow::~HighScoreProfileWindow() = default;
