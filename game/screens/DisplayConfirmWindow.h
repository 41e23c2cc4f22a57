#pragma once

#include "pzui/FancyWindow.h"

// The notice that display changes need a restart. Named "displayconfirmwindow"; start-up creates it
// hidden and adds it to the root window.
class DisplayConfirmWindow : public PZUI::FancyWindow {
public:
    DisplayConfirmWindow();
    ~DisplayConfirmWindow() override;
};
