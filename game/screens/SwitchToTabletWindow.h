#pragma once

#include "pzui/Window.h"

// The offer to switch to touch controls. Named "switchtotabletwindow"; a child of the game window,
// which owns it. Starts hidden.
class SwitchToTabletWindow : public PZUI::Window {
public:
    SwitchToTabletWindow();
    ~SwitchToTabletWindow() override;

    // Which button was chosen since the window was last shown.
    bool choseTablet() const { return m_choseTablet; }
    bool choseMouse() const { return m_choseMouse; }
    // Records the player's answer.
    void choose(bool tablet);
    void setVisible(bool visible) override;

private:
    bool m_choseTablet = false;
    bool m_choseMouse = false;
};
