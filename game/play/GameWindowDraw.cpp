#include "game/play/GameWindow.h"

void GameWindow::draw()
{
    PZUI::Window::draw();
}
