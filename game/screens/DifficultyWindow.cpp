#include "game/screens/DifficultyWindow.h"

#include <string>

DifficultyWindow::DifficultyWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("difficultywindow");
}

DifficultyWindow::~DifficultyWindow() = default;
