#include "game/screens/ControlsWindow.h"

#include <string>

ControlsWindow::ControlsWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("controlswindow");
}

ControlsWindow::~ControlsWindow() = default;
