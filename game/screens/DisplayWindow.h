#pragma once

#include "pzui/FancyWindow.h"

// The options dialog for the display settings. Named "displaywindow"; start-up creates it hidden
// and adds it to the root window.
class DisplayWindow : public PZUI::FancyWindow {
public:
    DisplayWindow();
    ~DisplayWindow() override;
};
