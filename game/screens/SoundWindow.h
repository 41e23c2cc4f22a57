#pragma once

#include "pzui/FancyWindow.h"

// The options dialog for the volumes. Named "soundwindow"; start-up creates it hidden and adds it
// to the root window.
class SoundWindow : public PZUI::FancyWindow {
public:
    SoundWindow();
    ~SoundWindow() override;
};
