#pragma once

#include "pzui/FancyWindow.h"

// The dialog that confirms leaving the game. Named "confirmexitwindow"; start-up creates it hidden
// and adds it to the root window.
class ConfirmExitWindow : public PZUI::FancyWindow {
public:
    ConfirmExitWindow();
    ~ConfirmExitWindow() override;
};
