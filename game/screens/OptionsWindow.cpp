#include "game/screens/OptionsWindow.h"

#include <string>

OptionsWindow::OptionsWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("optionswindow");
}

OptionsWindow::~OptionsWindow() = default;

void OptionsWindow::draw()
{
    if (m_coveredByDialog)
        return;
    PZUI::FancyWindow::draw();
}
