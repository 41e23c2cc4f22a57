#include "game/screens/EnterNameWindow.h"

#include <string>

EnterNameWindow::EnterNameWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("enternamewindow");
}

EnterNameWindow::~EnterNameWindow() = default;
