#pragma once

#include "pzui/FancyWindow.h"

// The dialog that asks for a profile name. Named "enternamewindow"; start-up creates it hidden and
// adds it to the root window.
class EnterNameWindow : public PZUI::FancyWindow {
public:
    EnterNameWindow();
    ~EnterNameWindow() override;
};
