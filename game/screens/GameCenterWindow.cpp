#include "game/screens/GameCenterWindow.h"

#include <string>

GameCenterWindow::GameCenterWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("gamecenterwindow");
}

GameCenterWindow::~GameCenterWindow() = default;
