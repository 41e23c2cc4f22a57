#pragma once

#include <string>

// One line of a score table page: a rank and who holds it with which best time.
struct HighScoreRow {
    int rank = 1;
    // The holder's online name; empty for a rank without an entry.
    std::string name;
    // Best time in milliseconds.
    int score = 0;
};
