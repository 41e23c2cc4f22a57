#pragma once

#include "pzui/FancyWindow.h"

// The options dialog for blood effects. Named "bloodwindow"; start-up creates it hidden and adds it
// to the root window.
class BloodWindow : public PZUI::FancyWindow {
public:
    BloodWindow();
    ~BloodWindow() override;
};
