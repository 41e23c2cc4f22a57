#include "game/screens/FailureWindow.h"

#include <string>

FailureWindow::FailureWindow() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("failurewindow");
}

FailureWindow::~FailureWindow() = default;

void FailureWindow::setReason(int kind)
{
    static const char* const kKeys[] = {"failureeaten", "failuretimeout", "failurenothingsmaller"};
    m_reasonKey = kind >= 0 && kind <= 2 ? kKeys[kind] : kKeys[0];
}
