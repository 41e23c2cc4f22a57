/*
 * Reads the string table into a record, opens a Lua state and registers C functions there that
 * answer from that record or write to it. Each test then loads the start-up scripts, sets the way
 * of playing, runs script functions by name as coroutines and compares the record with what the
 * levels' definitions call for. The C functions reach the record through one global pointer, so it
 * must be set before a script runs and stay set until the state is closed. The record grows
 * through a whole test, so checks on a single run compare counts from before and after it.
 */
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/sound/MusicSystem.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Paths.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The committed start-up scripts run in a Lua state of their own with stand-ins for the game's
// functions: every function a level file names exists, every string a script asks for is in the
// string table, and every song it allows is one of the game's songs.
namespace {

// The paths below are joined on without a separator, so the macro's value has to end in one.
const std::string kAssets = ZOLVANE_ASSETS_DIR;
const std::string kScripts = kAssets + "editabledirect/scripts/";

struct Calls {
    std::map<std::string, std::string> strings;
    // One entry for each request, not for each key: a key asked for in three ways of playing is
    // listed, and later reported, three times.
    std::vector<std::string> missingStrings;
    std::vector<std::string> unknownSongs;
    std::vector<std::string> tipTitles;
    std::string lastTipText;
    int tipsShown = 0;
    // The way the level is played, as the tip functions ask for it.
    int players = 1;
    std::string controlMethod = "mousekeyboard";
    int songsAllowed = 0;
    int arrows = 0;
};

Calls* g_calls = nullptr;

// The ways a level is played that tips may have words of their own for: one player with the mouse
// and keys, two players, and one player whose mouse button swims toward the pointer.
struct Way {
    const char* name;
    int players;
    const char* controlMethod;
};

// The order matters: the test of the first two levels picks its ways by index.
const Way kWays[] = {{"one player", 1, "mousekeyboard"}, {"two players", 2, "mousekeyboard"},
                     {"click to swim", 1, "touch"}};

// The keys and texts of the spreadsheet XML string table, in file order.
std::map<std::string, std::string> readStrings(const std::string& path)
{
    // A file that can't be opened gives empty text and so an empty table, without an error here;
    // each string a script asks for then turns up as missing.
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::string open = "<Data Type=\"String\">";
    std::vector<std::string> cells;
    // Moving past the opening tag before looking for the end makes the next search start inside
    // this cell, so no cell is found twice.
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find("</Data>", at);
        if (end == std::string::npos)
            break;
        cells.push_back(text.substr(at, end - at));
    }
    // Cells pair up as key, then text: A, x, B gives A the text x and drops B, which has no
    // partner. One cell too many early in the file would shift every pair after it. A repeated key
    // keeps its last text.
    std::map<std::string, std::string> strings;
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
        strings[cells[i]] = cells[i + 1];
    return strings;
}

int getString(lua_State* state)
{
    // An argument that is no string raises a Lua error here, which ends the coroutine and is
    // reported by runCoroutine.
    const std::string key = luaL_checkstring(state, 1);
    const auto found = g_calls->strings.find(key);
    // A missing key is noted and answered with empty text rather than an error, so the script goes
    // on and one run gathers all the missing keys.
    if (found == g_calls->strings.end())
        g_calls->missingStrings.push_back(key);
    lua_pushstring(state, found == g_calls->strings.end() ? "" : found->second.c_str());
    return 1;
}

int setTipTitle(lua_State* state)
{
    g_calls->tipTitles.push_back(luaL_checkstring(state, 1));
    return 0;
}

int setTipText(lua_State* state)
{
    g_calls->lastTipText = luaL_checkstring(state, 1);
    return 0;
}

int getNumPlayers(lua_State* state)
{
    lua_pushinteger(state, g_calls->players);
    return 1;
}

int getEffectiveControlMethod(lua_State* state)
{
    lua_pushstring(state, g_calls->controlMethod.c_str());
    return 1;
}

int activateTipWindow(lua_State*)
{
    ++g_calls->tipsShown;
    return 0;
}

int addAllowedSong(lua_State* state)
{
    const std::string name = luaL_checkstring(state, 1);
    // Counted before the name is looked up, so an unknown song still counts as allowed; it fails
    // the test through its own list instead.
    ++g_calls->songsAllowed;
    if (MusicSystem::findTrackByName(name) < 0)
        g_calls->unknownSongs.push_back(name);
    return 0;
}

int createTutArrow(lua_State*)
{
    ++g_calls->arrows;
    return 0;
}

int nothing(lua_State*)
{
    return 0;
}

// Far into the sub-level, so that waiting scripts go on at once.
int getSubLevelTime(lua_State* state)
{
    lua_pushnumber(state, 1000.0);
    return 1;
}

class ScriptContentTest : public ::testing::Test {
protected:
    ScriptContentTest() : m_state(luaL_newstate())
    {
        luaL_openlibs(m_state);
        m_calls.strings = readStrings(kAssets + "editabledirect/strings/english_strings.xml");
        g_calls = &m_calls;
        const std::pair<const char*, lua_CFunction> standIns[] = {
            {"getString", getString},       {"setTipTitle", setTipTitle},         {"setTipText", setTipText},
            {"clearTipVars", nothing},      {"activateTipWindow", activateTipWindow}, {"addAllowedSong", addAllowedSong},
            {"createTutArrow", createTutArrow}, {"removeTutArrow", nothing},      {"getSubLevelTime", getSubLevelTime},
            {"getNumPlayers", getNumPlayers}, {"getEffectiveControlMethod", getEffectiveControlMethod},
        };
        for (const auto& function : standIns) {
            lua_pushcfunction(m_state, function.second);
            lua_setglobal(m_state, function.first);
        }
    }

    ~ScriptContentTest() override
    {
        lua_close(m_state);
        g_calls = nullptr;
        LevelDefinitions::deleteInstance();
        Paths::deleteInstance();
    }

    bool isFunction(const std::string& name)
    {
        // A global that was never set reads as nil, so a missing name gives false rather than an
        // error.
        const bool function = lua_getglobal(m_state, name.c_str()) == LUA_TFUNCTION;
        lua_pop(m_state, 1);
        return function;
    }

    // Runs the global as the game's scheduler would: a coroutine resumed until it ends.
    bool runCoroutine(const std::string& name)
    {
        // The new thread stays on the main state's stack while it runs, which keeps it from being
        // garbage collected. It is popped only after its error message has been read.
        lua_State* thread = lua_newthread(m_state);
        lua_getglobal(thread, name.c_str());
        int status = LUA_YIELD;
        // The first resume starts the function and later ones continue it after a yield. A script
        // still yielding after 100 resumes leaves the loop with LUA_YIELD and counts as a failure,
        // so an endless wait can't hang the test.
        for (int resumes = 0; status == LUA_YIELD && resumes < 100; ++resumes)
            status = lua_resume(thread, nullptr, 0);
        if (status != LUA_OK)
            ADD_FAILURE() << name << ": " << (lua_isstring(thread, -1) ? lua_tostring(thread, -1) : "no message");
        lua_pop(m_state, 1);
        return status == LUA_OK;
    }

    void playAs(const Way& way)
    {
        m_calls.players = way.players;
        m_calls.controlMethod = way.controlMethod;
    }

    // The start-up scripts as the game reads them.
    void loadScripts()
    {
        // A failed ASSERT leaves only this method, which is why the tests call it inside
        // ASSERT_NO_FATAL_FAILURE.
        for (const char* file : {"tips.lua", "levelmusic.lua", "scriptlevels.lua"}) {
            SCOPED_TRACE(file);
            ASSERT_EQ(luaL_dofile(m_state, (kScripts + file).c_str()), LUA_OK) << lua_tostring(m_state, -1);
        }
    }

    static std::unique_ptr<MultiLevelDef> readMultiLevel(const std::string& name)
    {
        auto definition = std::make_unique<MultiLevelDef>(nullptr);
        definition->readXML(kAssets + "editabledirect/levels/multilevels/" + MultiLevelDef::getFileName(name) + ".xml");
        return definition;
    }

    lua_State* m_state;
    Calls m_calls;
};

TEST_F(ScriptContentTest, TheStartUpScriptsDefineWhatTheLevelsNameAndAskOnlyForWhatExists)
{
    ASSERT_NO_FATAL_FAILURE(loadScripts());
    ASSERT_TRUE(isFunction("boostTip"));
    for (const Way& way : kWays) {
        playAs(way);
        ASSERT_TRUE(runCoroutine("boostTip")) << way.name;
    }

    std::set<std::string> seen;
    int tipLevels = 0;
    for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
        for (const auto& entry : LevelDefinitions::getInstance()->getList(list)) {
            // A level that stands in several lists is checked once, and the total below counts
            // distinct names.
            if (!seen.insert(entry->name).second)
                continue;
            SCOPED_TRACE(entry->name);
            const std::unique_ptr<MultiLevelDef> read = readMultiLevel(entry->name);
            const MultiLevelDef& definition = *read;
            ASSERT_TRUE(isFunction(definition.getLevelMusicScript())) << definition.getLevelMusicScript();
            const int songs = m_calls.songsAllowed;
            EXPECT_TRUE(runCoroutine(definition.getLevelMusicScript()));
            EXPECT_GT(m_calls.songsAllowed, songs) << "no song allowed";
            if (!definition.getTipScriptFunction().empty()) {
                ++tipLevels;
                ASSERT_TRUE(isFunction(definition.getTipScriptFunction()));
                for (const Way& way : kWays) {
                    SCOPED_TRACE(way.name);
                    playAs(way);
                    // Exactly one tip window for each run: with 5 shown before, the count must be
                    // 6 after, so a script that shows none or two fails.
                    const int shown = m_calls.tipsShown;
                    EXPECT_TRUE(runCoroutine(definition.getTipScriptFunction()));
                    EXPECT_EQ(m_calls.tipsShown, shown + 1);
                }
            }
        }
    }
    EXPECT_EQ(seen.size(), 73u);
    EXPECT_GT(tipLevels, 5);

    // Every level script in the file runs to its end.
    lua_pushglobaltable(m_state);
    // A nil key starts the walk over the globals. Each step leaves a key and its value on the
    // stack; popping the value alone keeps the key that lua_next needs to go on.
    lua_pushnil(m_state);
    // Names are gathered first and run later, because a script that sets a new global during the
    // walk would upset lua_next.
    std::vector<std::string> levelScripts;
    while (lua_next(m_state, -2) != 0) {
        // The type is tested first because lua_tostring turns a number key into a string in place,
        // which would confuse the next step.
        if (lua_type(m_state, -2) == LUA_TSTRING) {
            const std::string name = lua_tostring(m_state, -2);
            const std::string suffix = "_levelscript";
            // For reef_levelscript, 16 characters against a suffix of 12, the comparison starts at
            // 4 and the sub-level's name is reef. A global named just like the suffix is left out,
            // as no name would remain.
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                levelScripts.push_back(name);
        }
        lua_pop(m_state, 1);
    }
    lua_pop(m_state, 1);
    ASSERT_FALSE(levelScripts.empty());
    for (const std::string& name : levelScripts) {
        SCOPED_TRACE(name);
        const std::string subLevel = name.substr(0, name.size() - std::string("_levelscript").size());
        EXPECT_TRUE(std::ifstream(kAssets + "editabledirect/levels/" + subLevel + ".xml").good())
            << "a script for a sub-level that does not exist";
        EXPECT_TRUE(runCoroutine(name));
    }
    EXPECT_GT(m_calls.arrows, 0);

    // Reported only now, so that the lists hold what the tips, the music and the level scripts
    // asked for together.
    for (const std::string& key : m_calls.missingStrings)
        ADD_FAILURE() << "no string '" << key << "'";
    for (const std::string& song : m_calls.unknownSongs)
        ADD_FAILURE() << "no song '" << song << "'";
    for (const std::string& title : m_calls.tipTitles)
        EXPECT_FALSE(title.empty());
}

// A new player learns the controls from the tips of the first two levels of the list, in the words
// of the way they play.
TEST_F(ScriptContentTest, TheFirstTwoLevelsTipsSayHowToSwimAndBoostInEachWayOfPlaying)
{
    ASSERT_NO_FATAL_FAILURE(loadScripts());
    const auto& firstList = LevelDefinitions::getInstance()->getList(0);
    ASSERT_GE(firstList.size(), 2u);
    struct Case {
        const Way& way;
        std::vector<const char*> words;
    };
    // Each phrase must appear letter for letter, capitals included, somewhere in the two levels'
    // texts taken together; either level may supply it.
    const Case cases[] = {
        {kWays[0], {"mouse", "not where the pointer is", "arrow keys", "W A S D", "game controller", "Space"}},
        {kWays[1], {"Player 1", "mouse", "Player 2", "arrow keys", "W A S D", "mouse button", "Space"}},
        {kWays[2], {"mouse button", "toward the pointer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way.name);
        playAs(c.way);
        std::string said;
        for (std::size_t level = 0; level < 2; ++level) {
            // Kept as a string of its own, since the definition it is read from is gone at the end
            // of this statement.
            const std::string function = readMultiLevel(firstList[level]->name)->getTipScriptFunction();
            ASSERT_TRUE(isFunction(function)) << firstList[level]->name << " has no tip";
            // Without this, a tip that sets no text would be credited with the words of the one
            // before.
            m_calls.lastTipText.clear();
            ASSERT_TRUE(runCoroutine(function));
            said += m_calls.lastTipText + "\n";
        }
        for (const char* word : c.words)
            EXPECT_NE(said.find(word), std::string::npos) << "no '" << word << "' in:\n" << said;
    }
    EXPECT_TRUE(m_calls.missingStrings.empty());
}

} // namespace
