#pragma once

#include "pzui/Window.h"

// The screen that connects the active profile to the score server. Named "highscorestartwindow";
// start-up creates it hidden and adds it to the root window.
class HighScoreStartWindow : public PZUI::Window {
public:
    HighScoreStartWindow();
    ~HighScoreStartWindow() override;
};
