#pragma once

#include "pzui/Window.h"

// The screen shown while a level loads. Named "levelloadingwindow"; start-up creates it hidden and
// adds it to the root window.
class LevelLoadingWindow : public PZUI::Window {
public:
    LevelLoadingWindow();
    ~LevelLoadingWindow() override;
};
