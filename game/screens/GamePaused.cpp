#include "game/screens/GamePaused.h"

#include <string>

GamePaused::GamePaused() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("gamepaused");
}

GamePaused::~GamePaused() = default;
