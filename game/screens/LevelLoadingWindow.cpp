#include "game/screens/LevelLoadingWindow.h"

LevelLoadingWindow::LevelLoadingWindow()
{
    setName("levelloadingwindow");
}

LevelLoadingWindow::~LevelLoadingWindow() = default;
