#include "game/screens/DeletePlayerWindow.h"

#include <string>

DeletePlayerWindow::DeletePlayerWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("deleteplayerwindow");
}

DeletePlayerWindow::~DeletePlayerWindow() = default;
