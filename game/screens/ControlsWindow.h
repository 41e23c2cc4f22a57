#pragma once

#include "pzui/FancyWindow.h"

// The options dialog for the mouse controls. Named "controlswindow"; start-up creates it hidden and
// adds it to the root window.
class ControlsWindow : public PZUI::FancyWindow {
public:
    ControlsWindow();
    ~ControlsWindow() override;
};
