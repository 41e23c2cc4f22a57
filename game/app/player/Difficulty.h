#pragma once

#include <string>

// The difficulty keywords of the player's files: 0 "veryeasy" .. 4 "veryhard".
// A level outside 0..4 is written as "veryeasy"; an unknown keyword reads as 0.
std::string difficultyToString(int difficulty);
int difficultyFromString(const std::string& name);
