#include "game/play/ComicWindow.h"

ComicWindow::ComicWindow()
{
    setName("comicwindow");
}

ComicWindow::~ComicWindow() = default;
