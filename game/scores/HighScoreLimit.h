#pragma once

#include <string>

// A score limit from the server: local best times of that level and mode made before a game version
// may be no better than the limit.
struct HighScoreLimit {
    std::string levelName;
    int numPlayers = 1;
    bool deadly = false;
    int beforeGameVersion = 0;
    int limitTimeMs = 0;
};
