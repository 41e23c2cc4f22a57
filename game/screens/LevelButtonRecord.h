#pragma once

#include <memory>
#include <string>

#include "game/screens/GraphicButtonHoverText.h"

// One level of a level-select page: its button, where it sits on the page's trail, and what the
// active profile has done with it at the current difficulty.
struct LevelButtonRecord {
    int medal = 3;
    std::string levelName;
    int players = 1;
    bool deadly = false;
    std::unique_ptr<GraphicButtonHoverText> button;
    double pathFraction = 0.0;
    bool completed = false;
    // At the current or a harder difficulty, with one or two players.
    bool completedHarder = false;
    int bestTimeMs = 0;
    int goldMs = 0;
    int silverMs = 0;
    int bronzeMs = 0;
};
