#pragma once

#include "pzui/Window.h"

// The scrolling credits. Named "creditswindow"; start-up creates it hidden and adds it to the root
// window.
class CreditsWindow : public PZUI::Window {
public:
    CreditsWindow();
    ~CreditsWindow() override;
};
