#pragma once

#include "pzui/Window.h"

// The title screen with the main menu. Named "mainmenu"; start-up creates it hidden and adds it to
// the root window.
class MainMenu : public PZUI::Window {
public:
    MainMenu();
    ~MainMenu() override;
};
