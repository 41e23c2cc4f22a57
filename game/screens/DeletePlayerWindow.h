#pragma once

#include "pzui/FancyWindow.h"

// The dialog that confirms deleting a profile. Named "deleteplayerwindow"; start-up creates it
// hidden and adds it to the root window.
class DeletePlayerWindow : public PZUI::FancyWindow {
public:
    DeletePlayerWindow();
    ~DeletePlayerWindow() override;
};
