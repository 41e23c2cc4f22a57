#include "game/scores/HighScoreWindow.h"

#include <string>

HighScoreWindow::HighScoreWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("highscorewindow");
}

HighScoreWindow::~HighScoreWindow() = default;
