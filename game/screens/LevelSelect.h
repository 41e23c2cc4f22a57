#pragma once

#include "pzui/Window.h"

// The level select, in pages of regular and bonus levels. Named "levelselect"; start-up creates it
// hidden and adds it to the root window.
class LevelSelect : public PZUI::Window {
public:
    LevelSelect();
    ~LevelSelect() override;

    // Rebuilds the level buttons from the progress, the difficulty and the cheats.
    void refresh();
};
