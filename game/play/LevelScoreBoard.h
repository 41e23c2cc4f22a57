#pragma once

#include <string>

// What the game window tells the online score table each time it starts a level ("highscorewindow",
// found by its name through the GUI manager): which level's table to show next.
class LevelScoreBoard {
public:
    virtual void selectLevel(const std::string& levelName, int players, bool deadly) = 0;

protected:
    LevelScoreBoard() = default;
    LevelScoreBoard(const LevelScoreBoard&) = default;
    LevelScoreBoard& operator=(const LevelScoreBoard&) = default;
    virtual ~LevelScoreBoard() = default;
};
