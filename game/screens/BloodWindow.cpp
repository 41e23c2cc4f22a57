#include "game/screens/BloodWindow.h"

#include <string>

BloodWindow::BloodWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("bloodwindow");
}

BloodWindow::~BloodWindow() = default;
