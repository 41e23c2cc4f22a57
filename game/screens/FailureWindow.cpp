#include "game/screens/FailureWindow.h"

#include <string>

FailureWindow::FailureWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("failurewindow");
}

FailureWindow::~FailureWindow() = default;
