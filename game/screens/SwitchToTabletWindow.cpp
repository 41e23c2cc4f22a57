#include "game/screens/SwitchToTabletWindow.h"

SwitchToTabletWindow::SwitchToTabletWindow()
{
    setName("switchtotabletwindow");
}

SwitchToTabletWindow::~SwitchToTabletWindow() = default;

void SwitchToTabletWindow::choose(bool tablet)
{
    m_choseTablet = tablet;
    m_choseMouse = !tablet;
}

void SwitchToTabletWindow::setVisible(bool visible)
{
    // A fresh offer waits for a fresh answer.
    if (visible) {
        m_choseTablet = false;
        m_choseMouse = false;
    }
    PZUI::Window::setVisible(visible);
}
