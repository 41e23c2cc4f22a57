#include "game/scores/HighScoreStartWindow.h"

HighScoreStartWindow::HighScoreStartWindow()
{
    setName("highscorestartwindow");
}

HighScoreStartWindow::~HighScoreStartWindow() = default;
