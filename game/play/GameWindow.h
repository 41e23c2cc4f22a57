#pragma once

#include "pzui/Window.h"

// The screen that plays a level. Named "gamewindow"; start-up creates it hidden and adds it to the
// root window.
class GameWindow : public PZUI::Window {
public:
    GameWindow();
    ~GameWindow() override;

    // Runs the current level's tip script again and refreshes the tip window.
    void refreshTip();
    // Players of the level that runs or ran last: 1 or 2.
    int getPlayerCount() const { return m_playerCount; }

private:
    int m_playerCount = 1;
};
