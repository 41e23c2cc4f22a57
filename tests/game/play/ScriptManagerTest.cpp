#include "game/play/ScriptManager.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "pzui/Label.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "tests/pzui/GuiFixture.h"
#include "tests/support/TempDir.h"

namespace {

class ScriptManagerTest : public guitest::GuiFixture {
protected:
    ~ScriptManagerTest() override { ScriptManager::deleteInstance(); }

    lua_State* state() const { return ScriptManager::getInstance()->getState(); }

    // Runs a chunk on the main state; false (with the message kept) when it fails.
    bool run(const std::string& chunk)
    {
        lua_State* L = state();
        if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || scriptPcall(L, 0, 0) != LUA_OK) {
            m_error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
            lua_pop(L, 1);
            return false;
        }
        return true;
    }

    std::string globalType(const char* name)
    {
        lua_getglobal(state(), name);
        const std::string type = luaL_typename(state(), -1);
        lua_pop(state(), 1);
        return type;
    }

    std::string m_error;
};

TEST_F(ScriptManagerTest, TheLowerLayersScriptFunctionsAndTheStandardLibrariesAreThere)
{
    const char* functions[] = {
        "rotatePoint", "randomInt", "randomDouble", "distanceBetweenPoints", "intToFrancs",
        "intToCommaString", "getDeltaT", "getSpeed", "setSpeed", "getString", "printUnusedStrings",
        "getWidth", "getHeight", "setMusicVolume", "getMusicVolume", "getEffectiveControlMethod",
        "getControlMethod", "setControlMethod", "getCasualControls", "isDownloadable", "isIOS",
        "isSteamDeck", "isIPad", "isIPhone", "areLevelsUnlocked", "is0_5DeviceByWindowSize",
        "isThreeFingerTapPauseOnlyMode", "isJapanese", "isInternational", "isFrench",
        "getGraphicsQuality", "setBloodOn", "isSplitScreen", "getNumLevelsPlayed", "levels", "fps",
        "playSound",
    };
    for (const char* name : functions)
        EXPECT_EQ(globalType(name), "function") << name;
    for (const char* library : {"package", "coroutine", "table", "io", "os", "string", "math", "utf8", "debug"})
        EXPECT_EQ(globalType(library), "table") << library;

    // A bound call reaches its service.
    ASSERT_TRUE(run("width = getWidth()")) << m_error;
    lua_getglobal(state(), "width");
    EXPECT_EQ(lua_tointeger(state(), -1), kScreenWidth);
    lua_pop(state(), 1);
    EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(ScriptManagerTest, HeldThreadsOutliveCollectionsUntilClosed)
{
    ScriptManager* scripts = ScriptManager::getInstance();
    lua_State* L = state();
    const int top = lua_gettop(L);
    lua_State* thread = scripts->newThread();
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(lua_gettop(L), top);

    // A weak table sees whether the collector took the thread.
    ASSERT_TRUE(run("watch = setmetatable({}, {__mode = 'v'})"));
    lua_getglobal(L, "watch");
    lua_pushthread(thread);
    lua_xmove(thread, L, 1);
    lua_rawseti(L, -2, 1);
    lua_pop(L, 1);
    auto watched = [&] {
        lua_gc(L, LUA_GCCOLLECT, 0);
        lua_getglobal(L, "watch");
        lua_rawgeti(L, -1, 1);
        const bool present = lua_isthread(L, -1);
        lua_pop(L, 2);
        return present;
    };
    EXPECT_TRUE(watched());
    ASSERT_EQ(luaL_dostring(thread, "threadran = true"), LUA_OK);

    // Closing a thread the manager does not hold changes nothing.
    lua_State* other = lua_newthread(L);
    lua_pop(L, 1);
    scripts->closeThread(other);
    EXPECT_TRUE(watched());

    scripts->closeThread(thread);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_FALSE(watched());
}

TEST_F(ScriptManagerTest, ProtectedCallsReportFailuresAndRunOnce)
{
    ScriptManager* scripts = ScriptManager::getInstance();
    ASSERT_TRUE(run("calls = 0 function fails() calls = calls + 1 error('broken') end "
                    "function twice(x) calls = calls + 1 return x * 2 end"));

    // On a fresh thread the called function sits at stack index 1.
    lua_State* thread = scripts->newThread();
    lua_getglobal(thread, "fails");
    const int status = scriptPcall(thread, 0, 0);
    EXPECT_NE(status, LUA_OK);
    ASSERT_EQ(lua_gettop(thread), 1);
    EXPECT_NE(std::string(lua_tostring(thread, -1)).find("broken"), std::string::npos);
    lua_settop(thread, 0);

    lua_getglobal(thread, "twice");
    lua_pushinteger(thread, 21);
    EXPECT_EQ(scriptPcall(thread, 1, 1), LUA_OK);
    EXPECT_EQ(lua_tointeger(thread, -1), 42);
    lua_settop(thread, 0);

    lua_getglobal(state(), "calls");
    EXPECT_EQ(lua_tointeger(state(), -1), 2);
    lua_pop(state(), 1);
}

struct Counter {
    int total = 0;
    int add(lua_State* L)
    {
        total += static_cast<int>(lua_tointeger(L, 1));
        lua_pushinteger(L, total);
        return 1;
    }
};

TEST_F(ScriptManagerTest, MemberBindingsCallTheirObject)
{
    Counter counter;
    ScriptManager::getInstance()->bindMember("addToCounter", &counter, &Counter::add);
    ASSERT_TRUE(run("a = addToCounter(5) b = addToCounter(7, 'extra', {})")) << m_error;
    EXPECT_EQ(counter.total, 12);
    lua_getglobal(state(), "b");
    EXPECT_EQ(lua_tointeger(state(), -1), 12);
    lua_pop(state(), 1);
}

TEST_F(ScriptManagerTest, FpsTogglesTheFrameRateLabels)
{
    Manager* manager = Manager::getInstance();
    EXPECT_FALSE(manager->getUpdateFrameRateLabel()->isVisible());
    ASSERT_TRUE(run("fps()")) << m_error;
    EXPECT_TRUE(manager->getUpdateFrameRateLabel()->isVisible());
    EXPECT_TRUE(manager->getDrawFrameRateLabel()->isVisible());
    ASSERT_TRUE(run("fps()"));
    EXPECT_FALSE(manager->getUpdateFrameRateLabel()->isVisible());
}

TEST_F(ScriptManagerTest, ConsoleFunctionsReachTheManagersConsole)
{
    PZUI::ConsolePrompt* console = Manager::getInstance()->getConsolePrompt();
    ASSERT_NE(console, nullptr);

    ASSERT_TRUE(run("cout('hello')")) << m_error;
    EXPECT_EQ(console->getOutput().back(), "hello");
    ASSERT_TRUE(run("load('someone') reload()")) << m_error;
    EXPECT_TRUE(console->isLoadRequested());
    EXPECT_TRUE(console->isReloadRequested());

    // Unused string keys are listed on the console too.
    testsupport::TempDir folder;
    folder.writeFile("strings.xml",
                     "<Workbook><Worksheet><Table>"
                     "<Row><Cell><Data>zz_never_asked</Data></Cell><Cell><Data>text</Data></Cell></Row>"
                     "</Table></Worksheet></Workbook>");
    ASSERT_TRUE(StringTable::getInstance()->loadFile(folder.file("strings.xml")));
    ASSERT_TRUE(run("printUnusedStrings()")) << m_error;
    EXPECT_EQ(console->getOutput().back(), "zz_never_asked");
    StringTable::deleteInstance();
}

TEST_F(ScriptManagerTest, ANewStateAfterDeletion)
{
    ASSERT_TRUE(run("leftover = 1"));
    const int generation = ScriptManager::getGeneration();
    ScriptManager::deleteInstance();
    EXPECT_FALSE(ScriptManager::hasInstance());
    ScriptManager::deleteInstance();
    EXPECT_EQ(globalType("leftover"), "nil");
    EXPECT_EQ(ScriptManager::getGeneration(), generation + 1);
}

} // namespace
