#include "game/screens/SoundWindow.h"

#include <string>

SoundWindow::SoundWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("soundwindow");
}

SoundWindow::~SoundWindow() = default;
