#include "game/screens/ChangePlayerWindow.h"

#include <string>

ChangePlayerWindow::ChangePlayerWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("changeplayerwindow");
}

ChangePlayerWindow::~ChangePlayerWindow() = default;

void ChangePlayerWindow::refreshList() {}

void ChangePlayerWindow::selectActiveProfile() {}
