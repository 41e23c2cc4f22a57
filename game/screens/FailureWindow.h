#pragma once

#include "pzui/FancyWindow.h"

// The dialog shown when a level is lost. Named "failurewindow"; start-up creates it hidden and adds
// it to the root window.
class FailureWindow : public PZUI::FancyWindow {
public:
    FailureWindow();
    ~FailureWindow() override;
};
