#pragma once

#include "pzui/Window.h"

// The screen that shows the comics of level scripts. Named "comicwindow"; start-up creates it
// hidden and adds it to the root window.
class ComicWindow : public PZUI::Window {
public:
    ComicWindow();
    ~ComicWindow() override;
};
