#include "game/app/levels/LevelDefinitions.h"
#include "game/app/sound/MusicSystem.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Paths.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The committed start-up scripts run in a Lua state of their own with stand-ins for the game's
// functions: every function a level file names exists, every string a script asks for is in the
// string table, and every song it allows is one of the game's songs.
namespace {

const std::string kAssets = ZOLVANE_ASSETS_DIR;
const std::string kScripts = kAssets + "editabledirect/scripts/";

struct Calls {
    std::map<std::string, std::string> strings;
    std::vector<std::string> missingStrings;
    std::vector<std::string> unknownSongs;
    std::vector<std::string> tipTitles;
    int tipsShown = 0;
    int songsAllowed = 0;
    int arrows = 0;
};

Calls* g_calls = nullptr;

// The keys and texts of the spreadsheet XML string table, in file order.
std::map<std::string, std::string> readStrings(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::string open = "<Data Type=\"String\">";
    std::vector<std::string> cells;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find("</Data>", at);
        if (end == std::string::npos)
            break;
        cells.push_back(text.substr(at, end - at));
    }
    std::map<std::string, std::string> strings;
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
        strings[cells[i]] = cells[i + 1];
    return strings;
}

int getString(lua_State* state)
{
    const std::string key = luaL_checkstring(state, 1);
    const auto found = g_calls->strings.find(key);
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

int activateTipWindow(lua_State*)
{
    ++g_calls->tipsShown;
    return 0;
}

int addAllowedSong(lua_State* state)
{
    const std::string name = luaL_checkstring(state, 1);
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
            {"getString", getString},       {"setTipTitle", setTipTitle},         {"setTipText", nothing},
            {"clearTipVars", nothing},      {"activateTipWindow", activateTipWindow}, {"addAllowedSong", addAllowedSong},
            {"createTutArrow", createTutArrow}, {"removeTutArrow", nothing},      {"getSubLevelTime", getSubLevelTime},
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
        const bool function = lua_getglobal(m_state, name.c_str()) == LUA_TFUNCTION;
        lua_pop(m_state, 1);
        return function;
    }

    // Runs the global as the game's scheduler would: a coroutine resumed until it ends.
    bool runCoroutine(const std::string& name)
    {
        lua_State* thread = lua_newthread(m_state);
        lua_getglobal(thread, name.c_str());
        int status = LUA_YIELD;
        for (int resumes = 0; status == LUA_YIELD && resumes < 100; ++resumes)
            status = lua_resume(thread, nullptr, 0);
        if (status != LUA_OK)
            ADD_FAILURE() << name << ": " << (lua_isstring(thread, -1) ? lua_tostring(thread, -1) : "no message");
        lua_pop(m_state, 1);
        return status == LUA_OK;
    }

    lua_State* m_state;
    Calls m_calls;
};

TEST_F(ScriptContentTest, TheStartUpScriptsDefineWhatTheLevelsNameAndAskOnlyForWhatExists)
{
    for (const char* file : {"tips.lua", "levelmusic.lua", "scriptlevels.lua"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(luaL_dofile(m_state, (kScripts + file).c_str()), LUA_OK) << lua_tostring(m_state, -1);
    }
    ASSERT_TRUE(isFunction("boostTip"));
    ASSERT_TRUE(runCoroutine("boostTip"));

    std::set<std::string> seen;
    int tipLevels = 0;
    for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
        for (const auto& entry : LevelDefinitions::getInstance()->getList(list)) {
            if (!seen.insert(entry->name).second)
                continue;
            SCOPED_TRACE(entry->name);
            MultiLevelDef definition(nullptr);
            definition.readXML(kAssets + "editabledirect/levels/multilevels/" +
                               MultiLevelDef::getFileName(entry->name) + ".xml");
            ASSERT_TRUE(isFunction(definition.getLevelMusicScript())) << definition.getLevelMusicScript();
            const int songs = m_calls.songsAllowed;
            EXPECT_TRUE(runCoroutine(definition.getLevelMusicScript()));
            EXPECT_GT(m_calls.songsAllowed, songs) << "no song allowed";
            if (!definition.getTipScriptFunction().empty()) {
                ++tipLevels;
                ASSERT_TRUE(isFunction(definition.getTipScriptFunction()));
                const int shown = m_calls.tipsShown;
                EXPECT_TRUE(runCoroutine(definition.getTipScriptFunction()));
                EXPECT_EQ(m_calls.tipsShown, shown + 1);
            }
        }
    }
    EXPECT_EQ(seen.size(), 73u);
    EXPECT_GT(tipLevels, 5);

    // Every level script in the file runs to its end.
    lua_pushglobaltable(m_state);
    lua_pushnil(m_state);
    std::vector<std::string> levelScripts;
    while (lua_next(m_state, -2) != 0) {
        if (lua_type(m_state, -2) == LUA_TSTRING) {
            const std::string name = lua_tostring(m_state, -2);
            const std::string suffix = "_levelscript";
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

    for (const std::string& key : m_calls.missingStrings)
        ADD_FAILURE() << "no string '" << key << "'";
    for (const std::string& song : m_calls.unknownSongs)
        ADD_FAILURE() << "no song '" << song << "'";
    for (const std::string& title : m_calls.tipTitles)
        EXPECT_FALSE(title.empty());
}

} // namespace
