#pragma once

#include "pzui/Window.h"

class ComicManager;

// The screen that shows the comics of level scripts. Named "comicwindow"; start-up creates it
// hidden and adds it to the root window.
class ComicWindow : public PZUI::Window {
public:
    ComicWindow();
    ~ComicWindow() override;

    // What follows the comic: 1 the victory window, 2 the credits.
    void setNextMode(int mode) { m_nextMode = mode; }
    int getNextMode() const { return m_nextMode; }
    // The comics to show; not owned.
    void setComicManager(ComicManager* comics) { m_comicManager = comics; }
    ComicManager* getComicManager() const { return m_comicManager; }

private:
    int m_nextMode = 0;
    ComicManager* m_comicManager = nullptr;
};
