#pragma once

#include "pzui/Window.h"

// The logo slides shown when the game starts. Named "logoscreens"; start-up creates it hidden and
// adds it to the root window.
class LogoScreens : public PZUI::Window {
public:
    LogoScreens();
    ~LogoScreens() override;
};
