#pragma once

#include "pzui/FancyWindow.h"

// The options dialog for the difficulty. Named "difficultywindow"; start-up creates it hidden and
// adds it to the root window.
class DifficultyWindow : public PZUI::FancyWindow {
public:
    DifficultyWindow();
    ~DifficultyWindow() override;
};
