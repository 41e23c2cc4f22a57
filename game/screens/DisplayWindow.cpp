#include "game/screens/DisplayWindow.h"

#include <string>

DisplayWindow::DisplayWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("displaywindow");
}

DisplayWindow::~DisplayWindow() = default;
