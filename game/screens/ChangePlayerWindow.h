#pragma once

#include "pzui/FancyWindow.h"

// The player selection dialog. Named "changeplayerwindow"; start-up creates it hidden and adds it
// to the root window.
class ChangePlayerWindow : public PZUI::FancyWindow {
public:
    ChangePlayerWindow();
    ~ChangePlayerWindow() override;

    // Fills the list with the profile names.
    void refreshList();
    // Selects the active profile's row.
    void selectActiveProfile();
};
