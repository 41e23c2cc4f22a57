#include "game/screens/DisplayConfirmWindow.h"

#include <string>

DisplayConfirmWindow::DisplayConfirmWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("displayconfirmwindow");
}

DisplayConfirmWindow::~DisplayConfirmWindow() = default;
