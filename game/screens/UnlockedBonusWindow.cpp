#include "game/screens/UnlockedBonusWindow.h"

#include <string>

UnlockedBonusWindow::UnlockedBonusWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("unlockedbonuswindow");
}

UnlockedBonusWindow::~UnlockedBonusWindow() = default;
