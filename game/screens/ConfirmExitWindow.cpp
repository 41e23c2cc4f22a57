#include "game/screens/ConfirmExitWindow.h"

#include <string>

ConfirmExitWindow::ConfirmExitWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("confirmexitwindow");
}

ConfirmExitWindow::~ConfirmExitWindow() = default;
