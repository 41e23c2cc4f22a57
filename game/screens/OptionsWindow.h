#pragma once

#include "pzui/FancyWindow.h"

// The options menu. Named "optionswindow"; start-up creates it hidden and adds it to the root
// window.
class OptionsWindow : public PZUI::FancyWindow {
public:
    OptionsWindow();
    ~OptionsWindow() override;
};
