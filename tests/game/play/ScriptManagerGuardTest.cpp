#include "game/play/ScriptManager.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <lua.hpp>

#include <atomic>
#include <string>

#include "game/scores/HighScoreProtocol.h"
#include "game/scores/HighScoreScriptFunctions.h"
#include "pzui/WinHttpHelperManager.h"
#include "tests/game/play/ScriptFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using playtest::LogCapture;

const char* const kEndedLine = "instructions without returning or yielding";
const char* const kOutOfTimeLine = "running for more than 1 s without returning or yielding";

// The runs' clock in these tests: it stands still unless a script moves it with passSeconds(s), so
// that no test depends on how fast this machine is. A test server may move it from its own thread.
std::atomic<double> s_fakeSeconds{0.0};

double fakeClock() { return s_fakeSeconds.load(); }

void passFakeSeconds(double seconds) { s_fakeSeconds.store(s_fakeSeconds.load() + seconds); }

int passSeconds(lua_State* L)
{
    passFakeSeconds(luaL_checknumber(L, 1));
    return 0;
}

// The file of the Lua library that this program runs on.
std::string luaLibraryFile()
{
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(&lua_newstate), &info) && info.dli_fname ? info.dli_fname : "";
}

class ScriptManagerGuardTest : public playtest::ScriptFixture {
protected:
    ScriptManagerGuardTest()
    {
        s_fakeSeconds.store(1000.0);
        ScriptManager::setRunClock(fakeClock);
        lua_register(state(), "passSeconds", passSeconds);
    }
    ~ScriptManagerGuardTest() override
    {
        ScriptManager::setInstructionBudget(ScriptManager::kDefaultInstructionBudget);
        ScriptManager::setRunClock(nullptr);
    }

    lua_Integer globalInteger(const char* name)
    {
        lua_getglobal(state(), name);
        const lua_Integer value = lua_tointeger(state(), -1);
        lua_pop(state(), 1);
        return value;
    }
};

// Each runaway is bounded, so that a guard it escapes lets it finish and say so, not hang the test.
TEST_F(ScriptManagerGuardTest, ARunawayIsEndedWithinOneBudgetWhateverItDoesToTheGuard)
{
    // Small, so that the escapes below would run many budgets over before they finished.
    constexpr int kBudget = 2000000;
    ScriptManager::setInstructionBudget(kBudget);
    struct Case {
        const char* name;
        const char* runaway;
        // A script check that must hold after it is ended, and the most rounds it may get through.
        const char* check;
        lua_Integer maxRounds;
    };
    const lua_Integer roundsInBudget = kBudget / ScriptManager::kInstructionsPerCheck;
    const Case cases[] = {
        {"loops in fresh coroutines",
         "for n = 1, 2000 do coroutine.wrap(function() for i = 1, 5000 do end end)() end", "true", 0},
        {"makes many short coroutines",
         "for n = 1, 100000 do rounds = n coroutine.resume(coroutine.create(function() for i = 1, 500 do end end)) end",
         "true", roundsInBudget},
        {"starts many short game scripts", "for n = 1, 100000 do rounds = n activateScript('short') end", "true",
         roundsInBudget},
        {"clears the hook", "debug.sethook() for i = 1, 1e7 do end", "true", 0},
        {"catches the error in each coroutine",
         "for n = 1, 1000 do pcall(function() coroutine.wrap(function() for i = 1, 10000 do end end)() end) end", "true",
         0},
        {"sets a count hook of its own", "debug.sethook(counter, '', 100) for i = 1, 1e7 do end",
         // The script's hook is still called, and told of as its own.
         "hookCalls > 1000 and ownHook", 0},
        // Each call of a line hook costs far more than the instruction that calls it.
        {"sets a line hook of its own",
         "debug.sethook(function(event, line) rounds = rounds + 1 lastEvent = event lastLine = line end, 'l') "
         "for i = 1, 1e7 do end",
         "lastEvent == 'line' and lastLine == 1", kBudget / ScriptManager::kInstructionsPerScriptHook},
        {"loops inside its own hook",
         "debug.sethook(function() debug.sethook() for i = 1, 1e7 do end end, '', 1) local x = 1", "true", 0},
    };
    ASSERT_TRUE(run("function heartbeat() while true do note('beat') coroutine.yield() end end "
                    "function short() end "
                    "function counter() hookCalls = hookCalls + 1 "
                    "  local f, mask, count = debug.gethook() ownHook = f == counter and mask == '' and count == 100 end "
                    "function later() note('later') end"))
        << m_error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run(std::string("rounds = 0 hookCalls = 0 ownHook = nil lastEvent = nil function runaway() ") + c.runaway +
                        " note('escaped') end"))
            << m_error;
        scheduler().clear();
        clearNotes();
        scheduler().startScript("heartbeat");
        LogCapture log;

        scheduler().startScript("runaway");
        EXPECT_GT(ScriptManager::getInstructionsCounted(), kBudget);
        EXPECT_LT(ScriptManager::getInstructionsCounted(), kBudget + 4 * ScriptManager::kInstructionsPerCheck);
        EXPECT_EQ(log.countContaining(kEndedLine), 1);
        EXPECT_EQ(log.countContaining("lua error in runaway: "), 1);
        if (c.maxRounds > 0) {
            EXPECT_LE(globalInteger("rounds"), c.maxRounds + 1);
        }
        ASSERT_TRUE(run(std::string("checked = ") + c.check)) << m_error;
        lua_getglobal(state(), "checked");
        EXPECT_TRUE(lua_toboolean(state(), -1));
        lua_pop(state(), 1);

        // The level goes on: the other script keeps its pace and new ones run.
        frame(2);
        scheduler().startScript("later");
        EXPECT_EQ(notes(), "beat beat beat later");
        EXPECT_EQ(log.countContaining(kEndedLine), 1);
    }
}

TEST_F(ScriptManagerGuardTest, TheGamesBudgetLetsALongLoopFinishAndEndsARunaway)
{
    ASSERT_TRUE(run("function long() local sum = 0 for i = 1, 20000000 do sum = sum + i end note(sum) end "
                    "function runaway() for n = 1, 400 do coroutine.wrap(function() for i = 1, 1000000 do end end)() end "
                    "note('escaped') end"))
        << m_error;
    LogCapture log;

    scheduler().startScript("long");
    EXPECT_EQ(notes(), "200000010000000");
    EXPECT_GT(ScriptManager::getInstructionsCounted(), 39000000) << "every iteration was counted";

    scheduler().startScript("runaway");
    EXPECT_EQ(notes(), "200000010000000");
    EXPECT_LT(ScriptManager::getInstructionsCounted(),
              ScriptManager::kDefaultInstructionBudget + 4 * ScriptManager::kInstructionsPerCheck);
    EXPECT_EQ(log.countContaining(kEndedLine), 1);
}

TEST_F(ScriptManagerGuardTest, TwentyMillionIterationsOfACountingLoopFinishUnderTheGamesBudget)
{
    struct Case {
        const char* loop;
        const char* result;
    };
    const Case cases[] = {
        {"count = 0 while count < 20000000 do count = count + 1 end note(count)", "20000000"},
        {"total = 0 for i = 1, 20000000 do total = total + i end note(total)", "200000010000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        ASSERT_TRUE(run(std::string("function long() ") + c.loop + " end")) << m_error;
        clearNotes();
        LogCapture log;

        scheduler().startScript("long");
        EXPECT_EQ(notes(), c.result);
        EXPECT_EQ(log.countContaining("without returning or yielding"), 0);
    }
}

TEST_F(ScriptManagerGuardTest, ARunIsEndedOnceItHasRunForLongerThanTheTimeLimit)
{
    // Each step passes time on the runs' clock, then runs enough instructions to report it.
    struct Case {
        const char* name;
        const char* steps;
        bool ended;
    };
    const Case cases[] = {
        {"passes the limit in one run", "for n = 1, 3 do step(0.4) end", true},
        {"stays within it", "for n = 1, 3 do step(0.3) end", false},
        {"passes it in a coroutine it resumes", "step(0.6) coroutine.wrap(function() step(0.6) end)()", true},
        {"yields between its steps", "for n = 1, 3 do step(0.6) coroutine.yield() end", false},
        // The game's own wait is not the script's running.
        {"waits for the score server", "step(0.4) assert(getLevelScores(0, 10, 'reef1', 'one') == 'scores') step(0.4)",
         false},
    };
    testsupport::LoopbackHttpServer server;
    server.setFallback([](const std::string&, const std::string&) {
        passFakeSeconds(5.0);
        return testsupport::LoopbackHttpServer::Reply{200, "scores"};
    });
    HighScoreProtocol::setServerBaseAddress(server.url("/scores"));
    lua_register(state(), "getLevelScores", &HighScoreScriptFunctions::getLevelScores);
    ASSERT_TRUE(run("function step(seconds) passSeconds(seconds) for i = 1, 2000 do end end")) << m_error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run(std::string("function slow() ") + c.steps + " note('finished') end")) << m_error;
        scheduler().clear();
        clearNotes();
        LogCapture log;

        scheduler().startScript("slow");
        frame(3);
        EXPECT_EQ(notes(), c.ended ? "" : "finished");
        EXPECT_EQ(log.countContaining(kOutOfTimeLine), c.ended ? 1 : 0);
        EXPECT_EQ(log.countContaining("lua error in slow: "), c.ended ? 1 : 0);
        EXPECT_LT(ScriptManager::getInstructionsCounted(), 100000) << "far below the instruction budget";
    }
    HighScoreProtocol::setServerBaseAddress("");
    WinHttpHelperManager::deleteInstance();
}

// A finalizer runs with every hook off: one that looped would hang the game for good. These record
// that they ran instead, so that a way around the rules shows as a failure, not a hung test.
TEST_F(ScriptManagerGuardTest, NoScriptFunctionBecomesAFinalizer)
{
    struct Case {
        const char* name;
        const char* attempt;
        // What the one logged line says.
        const char* reason;
    };
    const Case cases[] = {
        {"sets a metatable with __gc", "setmetatable({}, {__gc = finalizer}) collectgarbage()", "__gc is refused"},
        {"sets one through the debug library", "debug.setmetatable({}, {__gc = finalizer})", "__gc is refused"},
        // A file handle is marked for finalization as it is made; whatever __gc its metatable holds
        // when it goes is called, even one added later.
        {"changes a file's metatable", "getmetatable(io.tmpfile()).__gc = finalizer", "not given to scripts"},
        {"changes it through the debug library", "debug.getmetatable(io.tmpfile()).__gc = finalizer",
         "not given to scripts"},
        {"changes it through the file's own methods", "io.tmpfile().__index.__gc = finalizer", "__index"},
        {"changes it through the registry", "debug.getregistry()['FILE*'].__gc = finalizer", "not given to scripts"},
        {"gives a file a metatable to change later",
         "local metatable = {} debug.setmetatable(io.tmpfile(), metatable) metatable.__gc = finalizer",
         "not given to scripts"},
        {"takes away a file's metatable first",
         "local file = io.tmpfile() debug.setmetatable(file, nil) "
         "debug.setmetatable(file, {}) getmetatable(file).__gc = finalizer",
         "not given to scripts"},
        {"changes the buffers' metatable through the registry",
         "string.rep('x', 100000) debug.getregistry().LUABOX.__gc = finalizer", "not given to scripts"},
        // The Lua library opens the base library's own functions afresh over the game's.
        {"loads the Lua library", "package.loadlib(lualib, 'luaopen_base')() setmetatable({}, {__gc = finalizer})",
         "native libraries are not loaded"},
        {"requires it as a module",
         "package.cpath = lualib require('base-afresh') setmetatable({}, {__gc = finalizer})",
         "module 'base-afresh' not found"},
    };
    const std::string lualib = luaLibraryFile();
    ASSERT_NE(lualib.find("liblua"), std::string::npos) << lualib;
    lua_pushstring(state(), lualib.c_str());
    lua_setglobal(state(), "lualib");
    ASSERT_TRUE(run("function finalizer() finalized = true end function later() note('later') end")) << m_error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run(std::string("finalized = false function attempt() ") + c.attempt + " note('escaped') end"))
            << m_error;
        clearNotes();
        LogCapture log;

        scheduler().startScript("attempt");
        // New files and large buffers, which get the metatables a script may have reached, then
        // collected with whatever the script left behind.
        ASSERT_TRUE(run("local file = io.tmpfile() file = nil local text = string.rep('x', 100000) "
                        "text = table.concat({text, text}) collectgarbage() collectgarbage()"))
            << m_error;
        lua_getglobal(state(), "finalized");
        EXPECT_FALSE(lua_toboolean(state(), -1)) << "a script function ran as a finalizer";
        lua_pop(state(), 1);
        EXPECT_EQ(log.countContaining("lua error in attempt: "), 1);
        EXPECT_EQ(log.countContaining(c.reason), 1);

        scheduler().startScript("later");
        EXPECT_EQ(notes(), "later") << "the game goes on";
    }
}

TEST_F(ScriptManagerGuardTest, MetatablesWithoutAFinalizerWorkAsInPlainLua)
{
    ASSERT_TRUE(run("function shapes() "
                    "  local shape = setmetatable({}, {__index = {sides = 3}}) "
                    "  local counter = setmetatable({}, {__call = function(self, n) return n + 1 end}) "
                    "  local locked = setmetatable({}, {__metatable = 'mine'}) "
                    "  local weak = setmetatable({}, {__mode = 'k'}) "
                    "  note(shape.sides) note(counter(1)) note(getmetatable(locked)) note(getmetatable(weak).__mode) "
                    "  note(debug.getmetatable(shape).__index.sides) "
                    "  debug.setmetatable(shape, nil) note(getmetatable(shape) == nil) "
                    "  note(getmetatable('').__index == string) "
                    "  note(pcall(setmetatable, locked, {})) "
                    "  local file = io.tmpfile() file:write('sea') file:seek('set') "
                    "  note(file:read('a')) note(io.type(file)) file:close() note(io.type(file)) "
                    "end"))
        << m_error;
    LogCapture log;

    scheduler().startScript("shapes");
    EXPECT_EQ(notes(), "3 2 mine k 3 true true false sea file closed file");
    EXPECT_EQ(log.countContaining("lua error"), 0);
}

} // namespace
