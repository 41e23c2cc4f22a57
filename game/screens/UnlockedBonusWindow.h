#pragma once

#include "pzui/FancyWindow.h"

// The notice that the bonus levels are open. Named "unlockedbonuswindow"; start-up creates it
// hidden and adds it to the root window.
class UnlockedBonusWindow : public PZUI::FancyWindow {
public:
    UnlockedBonusWindow();
    ~UnlockedBonusWindow() override;
};
