#include "game/play/GameWindow.h"

GameWindow::GameWindow()
{
    setName("gamewindow");
}

GameWindow::~GameWindow() = default;

void GameWindow::refreshTip() {}
