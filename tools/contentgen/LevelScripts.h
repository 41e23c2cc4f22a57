#pragma once

#include "tools/contentgen/LevelPlans.h"

#include <string>
#include <vector>

namespace contentgen {

// A tip shown as a level starts: its strings are key + "_title" and key + "_text".
struct LevelTip {
    const char* level;
    const char* title;
    const char* text;
};

// The levels with a tip of their own, and the tips every level may show.
const std::vector<LevelTip>& levelTips();
const LevelTip& boostTip();
const LevelTip& grownTip();

// The string key of a level's tip ("tip_" + level), and the Lua function that shows it.
std::string tipKey(const std::string& level);
std::string tipFunction(const std::string& level);
// The Lua function that chooses the music of a level of that theme.
std::string musicFunction(LevelTheme theme);

} // namespace contentgen
