#include "game/screens/VictoryWindow.h"

#include <string>

VictoryWindow::VictoryWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("victorywindow");
}

VictoryWindow::~VictoryWindow() = default;

void VictoryWindow::setup(int milliseconds, const std::string& multiLevelName, int playerCount, bool deadly)
{
    m_milliseconds = milliseconds;
    m_multiLevelName = multiLevelName;
    m_playerCount = playerCount;
    m_deadly = deadly;
}
