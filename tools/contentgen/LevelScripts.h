#pragma once

#include "tools/contentgen/LevelPlans.h"

#include <string>
#include <vector>

namespace contentgen {

// A tip shown as a level starts: its strings are key + "_title" and key + "_text". A tip that
// says which buttons to press has words of its own for two players and for a player who swims
// only while a mouse button is held ("click to swim" in the options); null where the text says
// nothing of the controls.
struct LevelTip {
    const char* level;
    const char* title;
    const char* text;
    const char* twoPlayerText = nullptr;
    const char* clickToSwimText = nullptr;
};

// One of a tip's texts and the key its strings have.
struct TipVariant {
    std::string key;
    const char* text;
};

// The tip's own text first, then those for the ways of playing it has words for.
std::vector<TipVariant> tipVariants(const LevelTip& tip);

// The levels with a tip of their own, and the tips every level may show.
const std::vector<LevelTip>& levelTips();
const LevelTip& boostTip();
const LevelTip& grownTip();

// The string key of a level's tip ("tip_" + level), and the Lua function that shows it.
std::string tipKey(const std::string& level);
std::string tipFunction(const std::string& level);
// The body of a Lua function that shows the tip in the words for the way the level is played.
std::string tipScriptBody(const LevelTip& tip);
// The Lua function that chooses the music of a level of that theme.
std::string musicFunction(LevelTheme theme);

} // namespace contentgen
