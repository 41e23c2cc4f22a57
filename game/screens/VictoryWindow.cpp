#include "game/screens/VictoryWindow.h"

#include <string>

VictoryWindow::VictoryWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("victorywindow");
}

VictoryWindow::~VictoryWindow() = default;
