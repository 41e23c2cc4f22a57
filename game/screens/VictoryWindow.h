#pragma once

#include "pzui/FancyWindow.h"

// The dialog shown when a level is won. Named "victorywindow"; start-up creates it hidden and adds
// it to the root window.
class VictoryWindow : public PZUI::FancyWindow {
public:
    VictoryWindow();
    ~VictoryWindow() override;
};
