/*
 * Drives a real Lua state through the script manager and checks what scripts can see and what is
 * left behind: globals, stack height, log lines and console output. The manager is a singleton
 * made on first use, and making it runs the start-up scripts, so a test that needs such scripts
 * writes them before it first touches the manager. The fixture's helpers fetch the state anew at
 * each call and leave its stack as they found it, which lets tests compare the stack top with
 * zero. Failures inside Lua come back as a false result, a kept message or captured log lines.
 */
#include "game/play/ScriptManager.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/GameWindow.h"
#include "game/play/ScriptableEntities.h"
#include "game/startup/GameStartup.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/Label.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "tests/game/play/ScriptFixture.h"
#include "tests/pzui/GuiFixture.h"
#include "tests/support/TempDir.h"

namespace {

using playtest::LogCapture;

// The script manager reads its start-up scripts from a folder of the test's own.
class ScriptManagerTest : public guitest::GuiFixture {
protected:
    // The folder must be set before anything asks for the manager, since the start-up scripts are
    // read while the instance is made. No instance is requested here, so each test can still add
    // files first.
    ScriptManagerTest()
    {
        ScriptManager::setScriptsFolder(m_scripts.path());
        setPlayServices();
    }
    // The manager goes before the scripts folder is reset, and the temporary folder itself
    // outlives both steps because members are destroyed only after this body has run.
    ~ScriptManagerTest() override
    {
        ScriptManager::deleteInstance();
        ScriptManager::setScriptsFolder("");
        ScriptableEntities::deleteInstance();
    }

    // Looks the manager up at each call instead of keeping the pointer, because a deleted manager
    // takes its state with it. After a deletion the same call makes a new manager and returns the
    // new state.
    lua_State* state() const { return ScriptManager::getInstance()->getState(); }

    // Runs a chunk on the main state; false (with the message kept) when it fails.
    bool run(const std::string& chunk)
    {
        // A failed load and a failed call both leave one error value on top of the stack, so a
        // single branch handles both. On success the chunk was called for zero results and nothing
        // needs popping.
        lua_State* L = state();
        if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || scriptPcall(L, 0, 0) != LUA_OK) {
            // An error value need not be a string: error({}) raises a table, for which
            // lua_tostring gives null, and a std::string must not be built from that.
            m_error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
            lua_pop(L, 1);
            return false;
        }
        return true;
    }

    // Gives Lua's own type name, so a global that was never set reads as "nil".
    std::string globalType(const char* name)
    {
        lua_getglobal(state(), name);
        const std::string type = luaL_typename(state(), -1);
        lua_pop(state(), 1);
        return type;
    }

    // A missing or non-numeric global reads as 0, so a test that expects 0 cannot tell it from an
    // unset one.
    lua_Integer globalInteger(const char* name)
    {
        lua_getglobal(state(), name);
        const lua_Integer value = lua_tointeger(state(), -1);
        lua_pop(state(), 1);
        return value;
    }

    // The text is copied before the pop, since Lua guarantees the pointer only while the value
    // stays on the stack.
    std::string globalString(const char* name)
    {
        lua_getglobal(state(), name);
        const std::string value = lua_tostring(state(), -1) ? lua_tostring(state(), -1) : "";
        lua_pop(state(), 1);
        return value;
    }

    testsupport::TempDir m_scripts;
    // Written only when run() fails; a later success leaves the old message in place.
    std::string m_error;
};

TEST_F(ScriptManagerTest, TheLowerLayersScriptFunctionsAndTheStandardLibrariesAreThere)
{
    // These are present with neither a game window nor a scheduler made by the test, unlike
    // functions such as activateScript that are bound later.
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
    // The height of the main stack is the baseline: newThread() must not leave the thread there,
    // so whatever keeps it alive has to be held elsewhere.
    const int top = lua_gettop(L);
    lua_State* thread = scripts->newThread();
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(lua_gettop(L), top);

    // A weak table sees whether the collector took the thread.
    ASSERT_TRUE(run("watch = setmetatable({}, {__mode = 'v'})"));
    lua_getglobal(L, "watch");
    // A thread can push only itself onto its own stack, so it is pushed there and moved across to
    // the main state. The weak table then refers to it without keeping it alive.
    lua_pushthread(thread);
    lua_xmove(thread, L, 1);
    lua_rawseti(L, -2, 1);
    lua_pop(L, 1);
    // Forces a full collection before looking, so the answer does not depend on when the collector
    // would have run. A collected thread leaves nil in the slot, and both the table and the value
    // are popped either way.
    auto watched = [&] {
        lua_gc(L, LUA_GCCOLLECT, 0);
        lua_getglobal(L, "watch");
        lua_rawgeti(L, -1, 1);
        const bool present = lua_isthread(L, -1);
        lua_pop(L, 2);
        return present;
    };
    EXPECT_TRUE(watched());
    // Running code on the thread after a collection shows it is still usable, not merely still
    // listed.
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
    // Both functions count before doing anything else, so a protected call that retried after a
    // failure would show up as an extra count.
    ASSERT_TRUE(run("calls = 0 function fails() calls = calls + 1 error('broken') end "
                    "function twice(x) calls = calls + 1 return x * 2 end"));

    // On a fresh thread the called function sits at stack index 1.
    lua_State* thread = scripts->newThread();
    lua_getglobal(thread, "fails");
    // The function is consumed and replaced by one error value, leaving a height of 1. Lua puts
    // the chunk's position in front of the message, hence the search for "broken" instead of an
    // exact match.
    const int status = scriptPcall(thread, 0, 0);
    EXPECT_NE(status, LUA_OK);
    ASSERT_EQ(lua_gettop(thread), 1);
    EXPECT_NE(std::string(lua_tostring(thread, -1)).find("broken"), std::string::npos);
    // Emptying the stack puts the next function at index 1 again.
    lua_settop(thread, 0);

    lua_getglobal(thread, "twice");
    lua_pushinteger(thread, 21);
    EXPECT_EQ(scriptPcall(thread, 1, 1), LUA_OK);
    EXPECT_EQ(lua_tointeger(thread, -1), 42);
    lua_settop(thread, 0);

    // Threads share their globals with the main state, so the count is read from there: one
    // failing call plus one good call gives 2.
    lua_getglobal(state(), "calls");
    EXPECT_EQ(lua_tointeger(state(), -1), 2);
    lua_pop(state(), 1);
}

// Keeps its sum in the C++ object, not in Lua, so the total shows whether a binding reached this
// very object or a copy of it.
struct Counter {
    int total = 0;
    // Takes the first argument only, and returns 1 to tell Lua that one value, the new total, was
    // pushed. An argument that is no number adds 0.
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
    // The binding works on the test's local object, which is gone before the fixture deletes the
    // manager, so the global must not be called after this test body ends.
    ScriptManager::getInstance()->bindMember("addToCounter", &counter, &Counter::add);
    // The total goes from 0 to 5 and then to 12; the string and the table after 7 are ignored, and
    // b receives the second result.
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
    // Both calls only raise a request flag on the console. The game's load takes the place of
    // Lua's standard function of that name, so 'someone' is not compiled as a chunk.
    ASSERT_TRUE(run("load('someone') reload()")) << m_error;
    EXPECT_TRUE(console->isLoadRequested());
    EXPECT_TRUE(console->isReloadRequested());

    // Unused string keys are listed on the console too.
    testsupport::TempDir folder;
    // One row pairs a key with its text. Nothing asks for the key after loading, so it must be
    // reported as unused.
    folder.writeFile("strings.xml",
                     "<Workbook><Worksheet><Table>"
                     "<Row><Cell><Data>zz_never_asked</Data></Cell><Cell><Data>text</Data></Cell></Row>"
                     "</Table></Worksheet></Workbook>");
    ASSERT_TRUE(StringTable::getInstance()->loadFile(folder.file("strings.xml")));
    ASSERT_TRUE(run("printUnusedStrings()")) << m_error;
    EXPECT_EQ(console->getOutput().back(), "zz_never_asked");
    // The string table is a singleton, so the loaded row would otherwise stay for whatever runs
    // next in the process.
    StringTable::deleteInstance();
}

TEST_F(ScriptManagerTest, ANewStateAfterDeletion)
{
    ASSERT_TRUE(run("leftover = 1"));
    // Two deletions and one re-creation, made by globalType(), lie between this reading and the
    // last one, yet the number rises by one: deleting when there is no instance does not count.
    const int generation = ScriptManager::getGeneration();
    ScriptManager::deleteInstance();
    EXPECT_FALSE(ScriptManager::hasInstance());
    ScriptManager::deleteInstance();
    EXPECT_EQ(globalType("leftover"), "nil");
    EXPECT_EQ(ScriptManager::getGeneration(), generation + 1);
}

// Every script global of the game, in the order it is bound.
const std::vector<std::string> kGlobalsInOrder = {
    "rotatePoint", "randomInt", "randomDouble", "distanceBetweenPoints", "intToFrancs", "intToCommaString",
    "DASSERT", "DEBUG_OUTPUT", "getDeltaT", "getSpeed", "setSpeed", "getString", "printUnusedStrings",
    "getWidth", "getHeight", "setMusicVolume", "getMusicVolume", "getEffectiveControlMethod",
    "getControlMethod", "setControlMethod", "getCasualControls", "isDownloadable", "isIOS", "isSteamDeck",
    "isIPad", "isIPhone", "areLevelsUnlocked", "is0_5DeviceByWindowSize", "isThreeFingerTapPauseOnlyMode",
    "isJapanese", "isInternational", "isFrench", "getGraphicsQuality", "setBloodOn", "isSplitScreen",
    "getNumLevelsPlayed", "bigger", "mult", "getGooArea", "addSpecialEaten", "levels", "fps",
    "printWebsite", "validProfileName", "createProfile", "changeProfileName", "getLevelRank",
    "getLevelScores", "submitScores", "BrivoAlert", "cout", "reload", "load",
    "playAnim", "playAnimBlend", "setAnim", "isAnimDone", "createEntity", "removeEntity", "eatEntity",
    "destroyEntity", "damageEntity", "entityIsAlive", "getEntityPos", "setEntityPos", "getEntityArea",
    "getEntityWidth", "getEntityFlipY", "getEntityAngle", "setEntityAngle", "getEntityVel", "setEntityVel",
    "convertLevelPos", "convertLevelDist", "convertLevelArea", "getCurrentLevelName", "isEntityUnderwater",
    "playSound", "activateScript", "activateScriptMessage", "setScriptVariable", "getScriptVariable",
    "nextInMultiLevel", "startOnSubLevel", "clearTipVars", "setTipTitle", "setTipText", "setTipImage",
    "activateTipWindow", "isTipWindowVisible", "getNumPlayers", "get2PlayerControl", "getPlayerArea",
    "getPlayerAnimalName", "playerEatenSound", "playerDamageSound", "playerVictorySound",
    "playerYumYumSound", "addAllowedSong", "setRepeatSameSong", "isLevelDeadly", "isLevelEffectDeadly",
    "setNextLevelTriggerArea", "createFlameBurst", "createFlameBurstShort", "createEarthExplosion",
    "addScriptedEntityEmitting", "removeScriptedEntityEmitting", "getDefinedAreaPoint", "setAllowAirControl",
    "getViewExtents", "getViewExtentsAllCameras", "getViewBottomExtentAllCameras", "createTutArrow",
    "removeTutArrow", "addTutArrowPoint", "getLevelTime", "getSubLevelTime", "setOverridePlayerEating",
    "setDrawAirParticles", "getLastLevelUsingMouseTime", "getLastLevelUsingKeyboardTime",
    "getLastLevelUsingGamepadTime", "getTimeSinceUsingKeyboard", "getTimeSinceUsingGamepad", "countNumEntity",
    "createComic", "createComicNonChunked", "setNumScrollPanels", "addSnapPoint", "addText", "addWhiteBlock",
    "addMouseOver", "loadLevel",
};

// The globals whose functions have not been written yet; each is bound as its function arrives.
const std::set<std::string> kGlobalsStillToCome = {
    "loadLevel",
};

TEST_F(ScriptManagerTest, EveryGlobalIsBoundInItsFixedOrderAndNothingElseIsAdded)
{
    // Guards the list itself, so that an entry dropped or added by mistake is noticed even if the
    // bindings were changed to match.
    ASSERT_EQ(kGlobalsInOrder.size(), 134u);
    Manager::getInstance();
    GameWindow gameWindow;
    ScriptManager* scripts = ScriptManager::getInstance();
    // The level select hands itself over as it is made.
    scripts->registerLevelSelect(nullptr);

    std::vector<std::string> order;
    // The manager lists a name even while its function is not bound, so the order can be checked
    // in full; such an entry must still read as nil in Lua.
    for (const ScriptManager::GlobalBinding& binding : scripts->getBindingOrder()) {
        order.push_back(binding.name);
        const bool toCome = kGlobalsStillToCome.count(binding.name) != 0;
        EXPECT_EQ(binding.bound, !toCome) << binding.name;
        EXPECT_EQ(globalType(binding.name.c_str()), toCome ? "nil" : "function") << binding.name;
    }
    // Comparing whole lists also catches a missing, doubled or swapped name, which the checks per
    // entry would let through.
    EXPECT_EQ(order, kGlobalsInOrder);

    // Exactly the ten standard libraries, and no other global of the game's own.
    std::set<std::string> known(kGlobalsInOrder.begin(), kGlobalsInOrder.end());
    for (const char* library : {"_G", "package", "coroutine", "table", "io", "os", "string", "math", "utf8", "debug"})
        known.insert(library);
    // Lua's own load is left out here because the game's list already contains that name.
    for (const char* base : {"_VERSION", "assert", "collectgarbage", "dofile", "error", "getmetatable", "ipairs",
                             "loadfile", "next", "pairs", "pcall", "print", "rawequal", "rawget", "rawlen",
                             "rawset", "require", "select", "setmetatable", "tonumber", "tostring", "type",
                             "xpcall"})
        known.insert(base);
    // The table is stored in a global before the loop walks _G, so "names" finds itself and is
    // excluded below. Joining with spaces lets the stream split the names again.
    ASSERT_TRUE(run("names = {} for name in pairs(_G) do names[#names + 1] = name end "
                    "table.sort(names) names = table.concat(names, ' ')"))
        << m_error;
    // Gathers the strangers so one failure shows them together. The check works one way: it finds
    // extra globals, not standard ones that are absent.
    std::string unknown;
    std::istringstream names(globalString("names"));
    for (std::string name; names >> name;) {
        if (!known.count(name) && name != "names")
            unknown += name + " ";
    }
    EXPECT_EQ(unknown, "");
    EXPECT_EQ(globalType("bit32"), "nil");
}

TEST_F(ScriptManagerTest, StartupScriptsRunInOrderAndAFailureStopsOnlyItsFile)
{
    // No tips.lua. The first file that runs fails at run time, once; the next stops at a call of a
    // function that only the game window binds later; the last runs whole.
    m_scripts.writeFile("comics.lua", "runs = (runs or 0) + 1 order = 'c' error('comic trouble')");
    // The first append happens and the second does not, because activateScript is still nil and
    // calling it raises an error. The order grows from 'c' to 'cm', and the next file makes it
    // 'cms'.
    m_scripts.writeFile("levelmusic.lua", "order = order .. 'm' activateScript('x') order = order .. '!'");
    m_scripts.writeFile("scriptlevels.lua", "order = order .. 's' function reef_levelscript() end");
    // Capturing has to begin before the manager is made, since the start-up failures are logged
    // during that call.
    LogCapture log;

    ScriptManager::getInstance();
    EXPECT_EQ(globalString("order"), "cms");
    EXPECT_EQ(globalInteger("runs"), 1);
    EXPECT_EQ(globalType("reef_levelscript"), "function");
    EXPECT_EQ(lua_gettop(state()), 0) << "results and errors are popped";
    EXPECT_EQ(log.countContaining("comics.lua"), 1);
    EXPECT_EQ(log.countContaining("comic trouble"), 1);
    EXPECT_EQ(log.countContaining("levelmusic.lua"), 1);
    EXPECT_EQ(log.countContaining("tips.lua"), 0) << "a missing file is no failure";

    // The anchor table exists once the start-up scripts have run.
    EXPECT_NE(ScriptManager::getInstance()->newThread(), nullptr);
}

TEST_F(ScriptManagerTest, APrecompiledStartupScriptIsRefusedWithOneLogLine)
{
    // A plain text script beside the refused one shows that the refusal does not stop the others.
    m_scripts.writeFile("levelmusic.lua", "music = 'read'");
    m_scripts.writeFile("scriptlevels.lua", playtest::crookedChunk());
    LogCapture log;

    ScriptManager::getInstance();
    EXPECT_EQ(globalString("music"), "read");
    EXPECT_EQ(log.countContaining("scriptlevels.lua"), 1);
    EXPECT_EQ(log.countContaining("binary chunk"), 1);
    EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(ScriptManagerTest, FilesAndNamedFunctionsRunProtected)
{
    // The returned string must be discarded by the manager, which the stack check after each case
    // confirms.
    m_scripts.writeFile("good.lua", "loaded = (loaded or 0) + 1 return 'result'");
    m_scripts.writeFile("syntax.lua", "x = = 1");
    m_scripts.writeFile("raises.lua", "error('raised')");
    // Made before the log capture begins, so nothing logged at start-up can enter the counts per
    // case.
    ScriptManager* scripts = ScriptManager::getInstance();
    LogCapture log;

    struct FileCase {
        std::string path;
        bool ran;
        int logLines;
    };
    // A file that does not exist gives false without a log line, whereas a syntax error, a raised
    // error and a folder given as a path each log exactly one.
    const FileCase files[] = {
        {m_scripts.file("good.lua"), true, 0},
        {m_scripts.file("syntax.lua"), false, 1},
        {m_scripts.file("raises.lua"), false, 1},
        {m_scripts.file("missing.lua"), false, 0},
        {"", false, 0},
        {m_scripts.path(), false, 1},
    };
    for (const FileCase& c : files) {
        log.clear();
        EXPECT_EQ(scripts->runScriptFile(c.path), c.ran) << c.path;
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.logLines) << c.path;
        EXPECT_EQ(lua_gettop(state()), 0) << c.path;
    }
    // Exactly 1 also shows that good.lua was not picked up as a start-up script, although it lies
    // in the scripts folder.
    EXPECT_EQ(globalInteger("loaded"), 1);

    // The yielding function fails because a plain protected call on the main state is no coroutine
    // that could be suspended. It leaves the counter alone.
    ASSERT_TRUE(run("calls = 0 function boostTip() calls = calls + 1 end "
                    "function brokenTip() calls = calls + 1 error('no tip') end "
                    "function yieldingTip() coroutine.yield() end notAFunction = 3"));
    struct CallCase {
        const char* name;
        bool ran;
        int logLines;
    };
    // An unknown name or a global that is not a function is turned down silently; only a function
    // that was started and then failed is logged.
    const CallCase calls[] = {
        {"boostTip", true, 0}, {"brokenTip", false, 1}, {"yieldingTip", false, 1},
        {"missingTip", false, 0}, {"notAFunction", false, 0}, {"", false, 0},
    };
    for (const CallCase& c : calls) {
        log.clear();
        EXPECT_EQ(scripts->callFunction(c.name), c.ran) << c.name;
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.logLines) << c.name;
        EXPECT_EQ(lua_gettop(state()), 0) << c.name;
    }
    // boostTip adds one and brokenTip adds one before it raises, which makes 2.
    EXPECT_EQ(globalInteger("calls"), 2) << "each ran once";
}

} // namespace
