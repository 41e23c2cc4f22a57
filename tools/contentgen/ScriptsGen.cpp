/*
 * Builds three Lua files as strings and hands them to the output: tips, song lists and level
 * coroutines. Tip functions and some level scripts take their names from the level plan tables, so
 * a change there carries into the generated code. The files lean on each other once the game runs:
 * the level scripts call showTip, which the tips file defines.
 */
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/LevelPlans.h"
#include "tools/contentgen/LevelScripts.h"

#include <sstream>
#include <string>

namespace contentgen {

namespace {

// The start-up files only define functions: the game's own functions that they call exist once a
// level runs.
std::string tipsScript()
{
    std::ostringstream lua;
    lua << "-- Tips shown as a level starts, and the boost tip the game shows to players who never boost.\n"
           "-- Each tip's title and text are the strings key .. \"_title\" and key .. \"_text\". Tips that name\n"
           "-- the controls have words of their own for two players and for click to swim.\n\n"
           "function showTip(key)\n"
           "    clearTipVars()\n"
           "    setTipTitle(getString(key .. \"_title\"))\n"
           "    setTipText(getString(key .. \"_text\"))\n"
           "    activateTipWindow()\n"
           "end\n\n";
    // The body comes without its closing line, so the "end" is added here for each tip.
    for (const LevelTip& tip : levelTips())
        lua << "function " << tipFunction(tip.level) << "()\n" << tipScriptBody(tip) << "end\n\n";
    lua << "function boostTip()\n" << tipScriptBody(boostTip()) << "end\n";
    return lua.str();
}

std::string musicScript()
{
    // The lists are independent and may share songs, as "outin" is in both the calm and the lively
    // one.
    return "-- The songs a level may play, chosen as it starts; the multi-level file names the function.\n\n"
           "function levelmusic_default()\n"
           "    addAllowedSong(\"redcat\")\n"
           "    addAllowedSong(\"muito\")\n"
           "    addAllowedSong(\"fourleaf\")\n"
           "end\n\n"
           "function levelmusic_calm()\n"
           "    addAllowedSong(\"meditation\")\n"
           "    addAllowedSong(\"outin\")\n"
           "end\n\n"
           "function levelmusic_lively()\n"
           "    addAllowedSong(\"redcat\")\n"
           "    addAllowedSong(\"muito\")\n"
           "    addAllowedSong(\"outin\")\n"
           "end\n";
}

std::string levelScripts()
{
    std::ostringstream lua;
    // The wait compares with the sub-level's own clock, not with the moment of the call: waits of
    // 1 and then 8 seconds end at 1 and 8, not at 9. It yields, so it must run inside a coroutine.
    lua << "-- Level scripts: a sub-level's runs as it starts (its name .. \"_levelscript\"), as a coroutine\n"
           "-- that the game resumes once per update.\n\n"
           "function waitSubLevelSeconds(seconds)\n"
           "    while getSubLevelTime() < seconds do\n"
           "        coroutine.yield()\n"
           "    end\n"
           "end\n\n"
           "-- The very first level points the way out of the start for a while.\n"
           "function sink1a_levelscript()\n"
           "    createTutArrow(\"guide\", \"guide\")\n"
           "    waitSubLevelSeconds(12)\n"
           "    removeTutArrow(\"guide\")\n"
           "end\n\n"
           "function plankton1a_levelscript()\n"
           "    createTutArrow(\"guide\", \"guide\")\n"
           "    waitSubLevelSeconds(8)\n"
           "    removeTutArrow(\"guide\")\n"
           "end\n\n"
           "-- Moving up into a larger world is worth a word the first time in each long level.\n";
    for (const SubLevelFamily& family : subLevelFamilies()) {
        // A family of two gets no script here, while one of three or more gets a single script,
        // for its sub-level numbered 1.
        if (family.count < 3)
            continue;
        lua << "function " << subLevelName(family, 1) << "_levelscript()\n"
            << "    waitSubLevelSeconds(1)\n"
            << "    showTip(\"" << tipKey(grownTip().level) << "\")\n"
            << "end\n\n";
    }
    return lua.str();
}

} // namespace

bool generateScripts(Output& output)
{
    const std::string folder = Output::kScripts;
    // The chain stops at the first failure, so files already written stay and later ones are not
    // tried.
    return output.writeFile(folder + "tips.lua", tipsScript()) &&
           output.writeFile(folder + "levelmusic.lua", musicScript()) &&
           output.writeFile(folder + "scriptlevels.lua", levelScripts());
}

} // namespace contentgen
