#include "game/screens/CreditsWindow.h"

CreditsWindow::CreditsWindow()
{
    setName("creditswindow");
}

CreditsWindow::~CreditsWindow() = default;
