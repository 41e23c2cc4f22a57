#include "game/play/ScriptManager.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <lua.hpp>

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/scores/HighScoreProtocol.h"
#include "game/scores/HighScoreScriptFunctions.h"
#include "pzui/WinHttpHelperManager.h"
#include "tests/game/play/ScriptFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using playtest::LogCapture;

const char* const kEndedLine = "instructions without returning or yielding";
const char* const kOutOfTimeLine = "it ran for more than 1 s without returning or yielding";

// The runs' clock in these tests: it stands still unless a script moves it with passSeconds(s), so
// that no test depends on how fast this machine is. A test server may move it from its own thread.
std::atomic<double> s_fakeSeconds{0.0};

double fakeClock() { return s_fakeSeconds.load(); }

void passFakeSeconds(double seconds) { s_fakeSeconds.store(s_fakeSeconds.load() + seconds); }

// The waits' clock: the wall time, which passes with the runs' clock and, beside it, while the game
// waits on a server without running (passWaitSeconds).
std::atomic<double> s_fakeWaitedSeconds{0.0};

double fakeWallClock() { return s_fakeSeconds.load() + s_fakeWaitedSeconds.load(); }

void passWaitSeconds(double seconds) { s_fakeWaitedSeconds.store(s_fakeWaitedSeconds.load() + seconds); }

int passSeconds(lua_State* L)
{
    passFakeSeconds(luaL_checknumber(L, 1));
    return 0;
}

// Library calls that take long without a Lua instruction of their own: C functions that a library
// function calls back (a metamethod, a replacement), each passing this much time.
constexpr double kSlowStepSeconds = 0.1;

int slowIndex(lua_State* L)
{
    passFakeSeconds(kSlowStepSeconds);
    lua_pushliteral(L, "x");
    return 1;
}

int slowLess(lua_State* L)
{
    passFakeSeconds(kSlowStepSeconds);
    lua_pushboolean(L, 0);
    return 1;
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
        s_fakeWaitedSeconds.store(0.0);
        ScriptManager::setRunClock(fakeClock);
        ScriptManager::setWaitClock(fakeWallClock);
        lua_register(state(), "passSeconds", passSeconds);
        lua_register(state(), "slowIndex", slowIndex);
        lua_register(state(), "slowLess", slowLess);
    }
    ~ScriptManagerGuardTest() override
    {
        ScriptManager::setInstructionBudget(ScriptManager::kDefaultInstructionBudget);
        ScriptManager::setRunClock(nullptr);
        ScriptManager::setWaitClock(nullptr);
    }

    // Defines hostile() to run the script and note an escape, in a new frame with no other script.
    void prepareHostile(const std::string& script)
    {
        ASSERT_TRUE(run("function hostile() " + script + " note('escaped') end")) << m_error;
        scheduler().clear();
        clearNotes();
        nextFrame();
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
    const Case cases[] = {
        {"loops in fresh coroutines",
         "for n = 1, 2000 do coroutine.wrap(function() for i = 1, 5000 do end end)() end", "true", 0},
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

TEST_F(ScriptManagerGuardTest, TwentyMillionIterationsOfACountingLoopFinishUnderTheGamesBudget)
{
    struct Case {
        const char* loop;
        const char* result;
    };
    // The clock stands still here, so only the count could end them.
    const Case cases[] = {
        {"count = 0 while count < 20000000 do count = count + 1 end note(count)", "20000000"},
        {"total = 0 for i = 1, 20000000 do total = total + i end note(total)", "200000010000000"},
        {"count = 0 while count < 20000000 do count = math.floor(count + 1) end note(count)", "20000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        ASSERT_TRUE(run(std::string("function long() ") + c.loop + " end")) << m_error;
        clearNotes();
        LogCapture log;

        scheduler().startScript("long");
        EXPECT_EQ(notes(), c.result);
        EXPECT_GT(ScriptManager::getInstructionsCounted(), 79000000) << "every iteration was counted";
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
        // What each request to the score server costs: the game's own work, and the wait beside it.
        double serverWorkSeconds = 0.0;
        double serverWaitSeconds = 0.0;
    };
    const char* const askTheServer = "assert(getLevelScores(0, 10, 'reef1', 'one') == 'scores')";
    const std::string askBetweenSteps = std::string("step(0.4) ") + askTheServer + " step(0.4)";
    // The step after them lets the guard look at the limits before the run returns.
    const std::string askThreeTimes = std::string("for n = 1, 3 do ") + askTheServer + " end step(0)";
    const Case cases[] = {
        {"passes the limit in one run", "for n = 1, 3 do step(0.4) end", true},
        {"stays within it", "for n = 1, 3 do step(0.3) end", false},
        {"passes it in a coroutine it resumes", "step(0.6) coroutine.wrap(function() step(0.6) end)()", true},
        {"yields between its steps", "for n = 1, 3 do step(0.6) coroutine.yield() end", false},
        // The wait is not the script's running; the game's own work in the call is the run's.
        {"waits for the score server", askBetweenSteps.c_str(), false, 0.0, 5.0},
        {"works on a request to the score server", askBetweenSteps.c_str(), true, 0.4, 0.0},
        // 0.6 s of work and 14.7 s of waiting, within both limits unless a second counts twice.
        {"works and waits in requests, each second counted once", askThreeTimes.c_str(), false, 0.2, 4.9},
    };
    static std::atomic<double> serverWorkSeconds{0.0};
    static std::atomic<double> serverWaitSeconds{0.0};
    testsupport::LoopbackHttpServer server;
    server.setFallback([](const std::string&, const std::string&) {
        passFakeSeconds(serverWorkSeconds.load());
        passWaitSeconds(serverWaitSeconds.load());
        return testsupport::LoopbackHttpServer::Reply{200, "scores"};
    });
    HighScoreProtocol::setServerBaseAddress(server.url("/scores"));
    lua_register(state(), "getLevelScores", &HighScoreScriptFunctions::getLevelScores);
    ASSERT_TRUE(run("function step(seconds) passSeconds(seconds) for i = 1, 2000 do end end")) << m_error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serverWorkSeconds.store(c.serverWorkSeconds);
        serverWaitSeconds.store(c.serverWaitSeconds);
        ASSERT_TRUE(run(std::string("function slow() ") + c.steps + " note('finished') end")) << m_error;
        scheduler().clear();
        clearNotes();
        nextFrame();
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
        // What the one logged line says; null for an attempt that goes through and changes nothing.
        const char* reason;
    };
    const Case cases[] = {
        {"sets a metatable with __gc", "setmetatable({}, {__gc = finalizer}) collectgarbage()", "__gc is refused"},
        {"sets one through the debug library", "debug.setmetatable({}, {__gc = finalizer})", "__gc is refused"},
        // Lua makes no finalizer of a field added later.
        {"adds __gc to a table's metatable", "local metatable = {} setmetatable({}, metatable) metatable.__gc = finalizer",
         nullptr},
        // A file handle is marked for finalization as it is made; whatever __gc its metatable holds
        // when it goes is called, even one added later. Scripts see a copy.
        {"changes a file's metatable", "getmetatable(io.tmpfile()).__gc = finalizer", nullptr},
        {"changes it through the debug library", "debug.getmetatable(io.tmpfile()).__gc = finalizer", nullptr},
        {"changes it through the file's own methods", "io.tmpfile().__index.__gc = finalizer", "__index"},
        {"changes it through the registry", "debug.getregistry()['FILE*'].__gc = finalizer", "not given to scripts"},
        {"gives a file a metatable to change later",
         "local metatable = {} debug.setmetatable(io.tmpfile(), metatable) metatable.__gc = finalizer",
         "cannot change a protected metatable"},
        {"takes away a file's metatable first",
         "local file = io.tmpfile() debug.setmetatable(file, nil) "
         "debug.setmetatable(file, {}) getmetatable(file).__gc = finalizer",
         "cannot change a protected metatable"},
        {"changes the buffers' metatable through the registry",
         "string.rep('x', 100000) debug.getregistry().LUABOX.__gc = finalizer", "not given to scripts"},
        // A buffer lies on the stack of the library function that fills it.
        {"changes the metatable of a buffer it finds on the stack",
         "string.gsub(string.rep('x', 20000), 'x', function() "
         "  for i = 1, 10 do local name, value = debug.getlocal(2, i) "
         "    if type(value) == 'userdata' then getmetatable(value).__gc = finalizer end end "
         "  return 'y' end)",
         "not given to scripts"},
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
        ASSERT_TRUE(run(std::string("finalized = false function attempt() ") + c.attempt + " note('went through') end"))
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
        EXPECT_EQ(log.countContaining("lua error in attempt: "), c.reason ? 1 : 0);
        if (c.reason) {
            EXPECT_EQ(log.countContaining(c.reason), 1);
        }

        scheduler().startScript("later");
        EXPECT_EQ(notes(), c.reason ? "later" : "went through later") << "the game goes on";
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

// The game thread and as many busy threads as there are cores, all on one core: the thread gets a
// small share of the wall time, and only its processor time may count.
class OneCrowdedCore {
public:
    OneCrowdedCore()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        pthread_getaffinity_np(pthread_self(), sizeof(allowed), &m_allowed);
        int core = 0;
        while (core < CPU_SETSIZE && !CPU_ISSET(core, &m_allowed)) {
            ++core;
        }
        CPU_SET(core, &allowed);
        pthread_setaffinity_np(pthread_self(), sizeof(allowed), &allowed);
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            m_spinners.emplace_back([this] {
                while (m_busy.load(std::memory_order_relaxed)) {
                }
            });
            pthread_setaffinity_np(m_spinners.back().native_handle(), sizeof(allowed), &allowed);
        }
    }
    ~OneCrowdedCore()
    {
        m_busy = false;
        for (std::thread& spinner : m_spinners) {
            spinner.join();
        }
        pthread_setaffinity_np(pthread_self(), sizeof(m_allowed), &m_allowed);
    }
    OneCrowdedCore(const OneCrowdedCore&) = delete;
    OneCrowdedCore& operator=(const OneCrowdedCore&) = delete;

private:
    cpu_set_t m_allowed;
    std::atomic<bool> m_busy{true};
    std::vector<std::thread> m_spinners;
};

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST_F(ScriptManagerGuardTest, WhatFitsTheLimitOnAnIdleCoreFinishesOnACrowdedOne)
{
    ScriptManager::setRunClock(nullptr);
    // A counting loop on a global, measured alone and scaled to 85 % of the limit; a long sort as the
    // first thing a resume does.
    ASSERT_TRUE(run("function count(limit) local total = 0 while total < limit do total = total + 1 end note(total) end "
                    "big = {} for i = 1, 400000 do big[i] = (i * 7919) % 400009 end "
                    "function sorter() coroutine.yield() table.sort(big) note('sorted') end"))
        << m_error;
    // The slowest of three trials, so that a trial the machine happened to speed up does not make
    // the loop longer than it should be.
    constexpr int kTrialCount = 2000000;
    double trialSeconds = 0.0;
    for (int trial = 0; trial < 3; ++trial) {
        const double before = threadSeconds();
        ASSERT_TRUE(run("count(" + std::to_string(kTrialCount) + ")")) << m_error;
        trialSeconds = std::max(trialSeconds, threadSeconds() - before);
    }
    const long long calibrated = static_cast<long long>(kTrialCount * 0.85 / trialSeconds);
    ASSERT_TRUE(run("function calibrated() count(" + std::to_string(calibrated) + ") end")) << m_error;
    clearNotes();
    nextFrame();
    scheduler().startScript("sorter");
    LogCapture log;
    double loopSeconds = 0.0;
    {
        const OneCrowdedCore crowd;
        nextFrame();
        const double wallBefore = wallSeconds();
        const double before = threadSeconds();
        scheduler().startScript("calibrated");
        loopSeconds = threadSeconds() - before;
        EXPECT_GT(wallSeconds() - wallBefore, 1.0) << "the crowd slowed the loop past the limit in wall time";
        frame();
    }
    // A loaded host can make the same loop cost more processor time than it did alone; a loop is
    // only ever ended once it has used the limit.
    if (log.countContaining("without returning or yielding") > 0) {
        EXPECT_GT(loopSeconds, ScriptManager::kRunTimeLimitSeconds) << "ended early: " << log.lines().back();
        EXPECT_EQ(notes(), "sorted");
    } else {
        EXPECT_EQ(notes(), std::to_string(calibrated) + " sorted");
    }
}

TEST_F(ScriptManagerGuardTest, ARunawayOnACrowdedCoreIsEndedAfterASecondOfItsProcessorTime)
{
    ScriptManager::setRunClock(nullptr);
    ASSERT_TRUE(run("function runaway() while true do end end")) << m_error;
    LogCapture log;
    double usedSeconds = 0.0;
    {
        const OneCrowdedCore crowd;
        nextFrame();
        const double before = threadSeconds();
        scheduler().startScript("runaway");
        usedSeconds = threadSeconds() - before;
    }
    EXPECT_EQ(log.countContaining(kOutOfTimeLine), 1);
    EXPECT_GT(usedSeconds, 0.95);
    EXPECT_LT(usedSeconds, 1.5);
}

// All the scripts of a frame share its second: a runaway that spends it all is ended for its own
// second, and the coroutines and messages still to run wait, in their order, for the next frame.
TEST_F(ScriptManagerGuardTest, TheScriptsOfAFrameShareItsSecondAndWhatIsLeftWaits)
{
    ASSERT_TRUE(run("function step(seconds) passSeconds(seconds) for i = 1, 2000 do end end "
                    "function looper() coroutine.yield() while true do step(0.1) end end "
                    "function ticker(name) while true do note(name) coroutine.yield() end end "
                    "function tickA() ticker('a') end function tickB() ticker('b') end "
                    "function loopMessage() while true do step(0.1) end end "
                    "function noteMessage(name) note(name) end"))
        << m_error;
    struct Case {
        const char* name;
        // Run at the start of the first frame; notes made by then are cleared.
        const char* start;
    };
    const Case cases[] = {
        {"coroutines", "for n = 1, 3 do activateScript('looper') end activateScript('tickA') activateScript('tickB')"},
        {"messages",
         "for n = 1, 3 do activateScriptMessage('loopMessage') end "
         "activateScriptMessage('noteMessage', 'a') activateScriptMessage('noteMessage', 'b')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scheduler().clear();
        nextFrame();
        ASSERT_TRUE(run(c.start)) << m_error;
        clearNotes();
        LogCapture log;
        for (int frameNumber = 1; frameNumber <= 3; ++frameNumber) {
            const double before = fakeClock();
            frame();
            EXPECT_LE(fakeClock() - before, 1.1 + 1e-9) << "frame " << frameNumber;
            EXPECT_EQ(log.countContaining(kOutOfTimeLine), frameNumber) << "one runaway ended a frame";
            EXPECT_EQ(notes(), "") << "the others wait";
        }
        frame();
        EXPECT_EQ(notes(), "a b");
        EXPECT_EQ(log.countContaining(kOutOfTimeLine), 3);
    }

    // What the game starts once the frame's second is spent is not ended for it: a coroutine waits
    // for the next frame, and a call that cannot wait has a second of its own.
    ASSERT_TRUE(run("function loopStart() while true do step(0.01) end end "
                    "function laterStart() step(0.01) note('went on') end "
                    "function quickCall() step(0.01) note('called') end"))
        << m_error;
    scheduler().clear();
    nextFrame();
    clearNotes();
    LogCapture log;
    scheduler().startScript("loopStart");
    EXPECT_EQ(log.countContaining(kOutOfTimeLine), 1);
    const double before = fakeClock();
    scheduler().startScript("laterStart");
    EXPECT_TRUE(ScriptManager::getInstance()->callFunction("quickCall"));
    EXPECT_LE(fakeClock() - before, 0.02 + 1e-9);
    EXPECT_EQ(notes(), "called");
    frame();
    EXPECT_EQ(notes(), "called went on");
    EXPECT_EQ(log.countContaining(kOutOfTimeLine), 1);
}

// What each named coroutine did, frame by frame: round(name, seconds) does a step of work and notes
// that the coroutine finished a round in the frame the test numbers, and roundsOf(name) answers how
// many frames it ran in and the most frames from one to the next. A round that a frame's end
// stopped after its step's time had passed finishes in a later frame: wentOn counts those, and
// wentOnAfterOthers those that another round finished before in that frame.
const char* const kRoundLog =
    "frameNumber = 0 ranIn = {} wentOn = 0 wentOnAfterOthers = 0 "
    "function ran(name, from) ranIn[name] = ranIn[name] or {} ranIn[name][frameNumber] = true "
    "  if from ~= frameNumber then wentOn = wentOn + 1 "
    "    if lastRan == frameNumber then wentOnAfterOthers = wentOnAfterOthers + 1 end end "
    "  lastRan = frameNumber end "
    "function roundsOf(name) local count, gap, last = 0, 0, 0 "
    "  for f = 1, frameNumber do if (ranIn[name] or {})[f] then count = count + 1 gap = math.max(gap, f - last) "
    "  last = f end end return count, math.max(gap, frameNumber - last) end "
    "function step(seconds) passSeconds(seconds) for i = 1, 2000 do end end "
    "function round(name, seconds) local from = frameNumber step(seconds) ran(name, from) end "
    "function light(name) coroutine.yield() while true do round(name, 0.001) coroutine.yield() end end "
    "function light1() light('light1') end function light2() light('light2') end function light3() light('light3') end";

class FrameRoundsTest : public ScriptManagerGuardTest {
protected:
    FrameRoundsTest() { EXPECT_TRUE(run(kRoundLog)) << m_error; }

    // Plays the frames, numbered for ran(), and keeps the longest on the runs' clock.
    void playFrames(int count)
    {
        for (int n = 0; n < count; ++n) {
            lua_pushinteger(state(), ++m_frameNumber);
            lua_setglobal(state(), "frameNumber");
            const double before = fakeClock();
            frame();
            m_longestFrame = std::max(m_longestFrame, fakeClock() - before);
        }
    }

    // The rounds that a frame's end stopped went on first in the next frame, and there were that many
    // at least.
    void expectStoppedRoundsWentOnFirst(int atLeast)
    {
        EXPECT_GE(globalInteger("wentOn"), atLeast) << "rounds that a frame's end stopped";
        EXPECT_EQ(globalInteger("wentOnAfterOthers"), 0) << "stopped rounds that went on after another";
        RecordProperty("roundsThatWentOn", static_cast<int>(globalInteger("wentOn")));
    }

    // How many frames the coroutine finished a round in, and the most frames from one to the next.
    std::pair<lua_Integer, lua_Integer> rounds(const std::string& name)
    {
        lua_getglobal(state(), "roundsOf");
        lua_pushstring(state(), name.c_str());
        EXPECT_EQ(lua_pcall(state(), 1, 2, 0), LUA_OK);
        const std::pair<lua_Integer, lua_Integer> result{lua_tointeger(state(), -2), lua_tointeger(state(), -1)};
        lua_pop(state(), 2);
        return result;
    }

    int m_frameNumber = 0;
    double m_longestFrame = 0.0;
};

// Beside a coroutine that uses all but half a millisecond of each frame's second, light ones that
// use a millisecond are not ended for its time: the one running as the second runs out stops there
// and goes on first in the next frame, and each runs every frame or every other.
TEST_F(FrameRoundsTest, LightCoroutinesBesideAHeavyOneRunEveryFrameOrEveryOther)
{
    constexpr int kFrames = 30;
    ASSERT_TRUE(run("function heavy() coroutine.yield() while true do round('heavy', 0.9995) coroutine.yield() end end"))
        << m_error;
    for (const char* name : {"heavy", "light1", "light2", "light3"}) {
        scheduler().startScript(name);
    }
    LogCapture log;

    playFrames(kFrames);
    for (const char* name : {"heavy", "light1", "light2", "light3"}) {
        const auto [ranIn, mostGap] = rounds(name);
        EXPECT_GE(ranIn, kFrames / 2) << name;
        EXPECT_LE(mostGap, 2) << name;
        RecordProperty(std::string(name) + "Frames", static_cast<int>(ranIn));
    }
    EXPECT_EQ(log.countContaining("lua error"), 0);
    // Every frame's second runs out in a round, which goes on in the next.
    expectStoppedRoundsWentOnFirst(kFrames / 2);
    // The heavy one's step may start a few light steps into the frame.
    EXPECT_LE(m_longestFrame, 1.0 + 0.01);
}

// A coroutine that works half a second and then starts a runaway, each turn, in the lowest free
// slot takes nothing from the coroutines and messages after it for good: each runaway is ended
// after its own second, and the frames go round, so about every other one reaches them. A runaway
// has its first turn in the round after the one it was started in, where its slot may come before
// theirs, so the rest of one runaway's second, the spawner's half and the next runaway's second may
// fall between two of their turns.
TEST_F(FrameRoundsTest, ASpawnerOfRunawaysStarvesNoLaterCoroutineNorMessage)
{
    constexpr int kFrames = 20;
    constexpr int kMessages = 45;
    ASSERT_TRUE(run("delivered = 0 "
                    "function runaway() coroutine.yield() while true do round('runaway', 0.1) end end "
                    "function spawner() coroutine.yield() "
                    "  while true do round('spawner', 0.5) activateScript('runaway') coroutine.yield() end end "
                    "function deliver() delivered = delivered + 1 end"))
        << m_error;
    // The spawner first, a runaway after it, and the light ones above.
    for (const char* name : {"spawner", "runaway", "light1", "light2", "light3"}) {
        scheduler().startScript(name);
    }
    for (int n = 0; n < kMessages; ++n) {
        scheduler().queueMessage(ScriptMessage{"deliver", {}});
    }
    LogCapture log;

    playFrames(kFrames);
    for (const char* name : {"light1", "light2", "light3"}) {
        const auto [ranIn, mostGap] = rounds(name);
        EXPECT_GE(ranIn, kFrames / 2 - 1) << name;
        EXPECT_LE(mostGap, 3) << name;
        RecordProperty(std::string(name) + "Frames", static_cast<int>(ranIn));
    }
    EXPECT_EQ(globalInteger("delivered"), kMessages);
    RecordProperty("messagesDelivered", static_cast<int>(globalInteger("delivered")));
    // One runaway ended every other frame, each after a second of its own: one that starts late in
    // a frame stops at its end and is ended in the next.
    EXPECT_GE(log.countContaining(kOutOfTimeLine), kFrames / 2 - 1);
    EXPECT_EQ(log.countContaining("lua error"), log.countContaining(kOutOfTimeLine));
    expectStoppedRoundsWentOnFirst(kFrames / 2 - 1);
    EXPECT_LE(m_longestFrame, 1.0 + 0.1 + 1e-9);
}

// A message running as the frame's second runs out stops where plain Lua could yield it and goes
// on from there, first, in the next frame: nothing of it runs twice, and it answers as it would
// have in one go. Where no yield can be (a script's own coroutine, a sort's comparison) it goes on
// until a point where one can, here its end. A coroutine it starts runs up to its first yield
// before the start returns, over the frame's end if need be.
TEST_F(FrameRoundsTest, AMessageStoppedAtTheFramesEndGoesOnWhereItStopped)
{
    struct Case {
        const char* body;
        // What the first message has noted as the frame that ran out ends.
        const char* firstFrame;
    };
    const Case cases[] = {
        {"note('a') step(0.1) note('b')", "one a"},
        {"note('a') note(select('#', pcall(function() step(0.1) return 1, 2 end))) note('b')", "one a"},
        {"note('a') note(select(2, xpcall(function() step(0.1) error('x', 0) end, function(e) return e .. 'y' end)))",
         "one a"},
        {"local t = setmetatable({}, {__index = function(_, k) step(0.1) return k end}) note('a') note(t.b)", "one a"},
        {"local t = setmetatable({}, {__add = function() step(0.1) return 'b' end}) note('a') note(t + 1)", "one a"},
        {"note('a') for k in function(_, last) if not last then step(0.1) return 'b' end end do note(k) end", "one a"},
        {"note('a') coroutine.wrap(function() step(0.1) note('inner') end)() note('b')", "one a inner b"},
        {"local t = {3, 1, 2} note('a') table.sort(t, function(x, y) step(0.05) return x < y end) "
         "note(table.concat(t))",
         "one a 123"},
        // What it starts stops there too, and it waits for that as a call it made.
        {"note('a') activateScript('setUp') note('b')", "one a"},
    };
    ASSERT_TRUE(run("function heavy() coroutine.yield() step(0.95) end "
                    "function setUp() step(0.1) note('set') coroutine.yield() end"))
        << m_error;
    const auto queueTwo = [&] {
        for (const char* name : {"one", "two"}) {
            scheduler().queueMessage(ScriptMessage{"part", {ScriptValue::ofString(name)}});
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ASSERT_TRUE(run(std::string("function part(name) note(name) ") + c.body + " end")) << m_error;
        // What the two messages note in a frame that has time for both.
        scheduler().clear();
        clearNotes();
        queueTwo();
        playFrames(1);
        const std::string inOneGo = notes();

        scheduler().clear();
        nextFrame();
        scheduler().startScript("heavy");
        clearNotes();
        queueTwo();
        LogCapture log;
        playFrames(1);
        EXPECT_EQ(notes(), c.firstFrame);
        playFrames(2);
        EXPECT_EQ(notes(), inOneGo);
        EXPECT_EQ(log.countContaining("lua error"), 0);
    }
}

// A coroutine that a script starts runs up to its first yield on a second of its own, yet what it
// runs on past the frame's second, where it cannot stop, counts for the run that started it as
// well, as it runs: starts nested in one another, each working before it starts the next where it
// cannot stop, are one chain bounded by the second of the run that began it. Once that is spent the
// link going on is ended, and each starter as its start returns: the frame stretches by about a
// second, not by a second each.
TEST_F(FrameRoundsTest, StartsNestedInOneAnotherStretchTheFrameByASecondAtMost)
{
    ASSERT_TRUE(run("depth = 0 "
                    "function nest() depth = depth + 1 "
                    "  coroutine.wrap(function() step(0.1) activateScript('nest') while true do step(0.1) end end)() "
                    "end"))
        << m_error;
    LogCapture log;
    nextFrame();
    const double before = fakeClock();
    scheduler().startScript("nest");
    RecordProperty("frameSeconds", std::to_string(fakeClock() - before));
    RecordProperty("depth", static_cast<int>(globalInteger("depth")));
    // Past the frame's second, and within the first run's second after it.
    EXPECT_GT(globalInteger("depth"), 10);
    EXPECT_LE(fakeClock() - before, 2 * (1.0 + 0.1) + 1e-9);
    // Each ended with a line, for the chain's time.
    EXPECT_EQ(log.countContaining("lua error in nest: "), globalInteger("depth"));
    EXPECT_EQ(log.countContaining(kOutOfTimeLine), globalInteger("depth"));
    frame();
    EXPECT_EQ(scheduler().getRunningCount(), 0);
}

// A starter inside its own coroutine.wrap cannot stop, so the set-up it starts runs on to its first
// yield: what that runs past the frame's second counts against the starter's second, the rest is
// the set-up's own. The starter works 0.3 s, its set-up 0.5 s from where the heavy coroutine before
// it left the frame, then the starter 0.4 s more.
TEST_F(FrameRoundsTest, AStarterInsideItsOwnWrapPaysForWhatItsSetUpRunsPastTheFramesEnd)
{
    struct Case {
        double heavySeconds;
        // Whether the starter's 0.3 s, the set-up's time past the frame's second and its 0.4 s
        // stay within its second.
        bool finishes;
    };
    // Past the frame's second by 0.2 s: 0.9 s in all; by 0.4 s: 1.1 s.
    const Case cases[] = {{0.4, true}, {0.6, false}};
    ASSERT_TRUE(run("function setUp() step(0.5) note('set') coroutine.yield() end "
                    "function starter() coroutine.yield() step(0.3) "
                    "  coroutine.wrap(function() activateScript('setUp') end)() step(0.4) note('finished') end"))
        << m_error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heavySeconds);
        scheduler().clear();
        clearNotes();
        ASSERT_TRUE(run("function heavy() coroutine.yield() step(" + std::to_string(c.heavySeconds) +
                        ") coroutine.yield() end"))
            << m_error;
        scheduler().startScript("heavy");
        scheduler().startScript("starter");
        LogCapture log;
        playFrames(3);
        EXPECT_EQ(notes(), c.finishes ? "set finished" : "set");
        EXPECT_EQ(log.countContaining(kOutOfTimeLine), c.finishes ? 0 : 1);
    }
}

// A chain of starts, each link working a tenth of a second before and after it starts the next,
// waits for its set-ups across frames as plain Lua's nested calls would. Once it has used a whole
// frame's second it keeps its place and goes on after the others each frame: the coroutine beside
// it runs at least every other frame and the message each link queues arrives within two frames,
// and the chain still ends where plain Lua's does, at the C-stack limit. Begun by a coroutine or by
// a message.
TEST_F(FrameRoundsTest, AChainWaitingForItsSetUpsAcrossFramesHoldsNoOtherScript)
{
    constexpr int kFrames = 60;
    ASSERT_TRUE(run("function deliver(n, queuedIn) delivered = delivered + 1 "
                    "  mostLate = math.max(mostLate, frameNumber - queuedIn) end "
                    "function rearm() step(0.1) chain = chain + 1 activateScriptMessage('deliver', chain, frameNumber) "
                    "  activateScript('rearm') step(0.1) end "
                    "function begin() activateScript('rearm') done = true end "
                    "function beginAfterAYield() coroutine.yield() begin() end"))
        << m_error;
    for (const bool byAMessage : {false, true}) {
        SCOPED_TRACE(byAMessage ? "begun by a message" : "begun by a coroutine");
        scheduler().clear();
        m_frameNumber = 0;
        ASSERT_TRUE(run("chain, delivered, mostLate, done, ranIn = 0, 0, 0, false, {}")) << m_error;
        scheduler().startScript("light1");
        if (byAMessage) {
            scheduler().queueMessage(ScriptMessage{"begin", {}});
        } else {
            scheduler().startScript("beginAfterAYield");
        }
        LogCapture log;

        playFrames(kFrames);
        const auto [ranIn, mostGap] = rounds("light1");
        RecordProperty(byAMessage ? "lightFramesBesideAMessage" : "lightFrames", static_cast<int>(ranIn));
        RecordProperty(byAMessage ? "lightMostGapBesideAMessage" : "lightMostGap", static_cast<int>(mostGap));
        RecordProperty(byAMessage ? "mostLateBesideAMessage" : "mostLate", static_cast<int>(globalInteger("mostLate")));
        EXPECT_LE(mostGap, 2);
        EXPECT_GE(ranIn, kFrames / 2);
        EXPECT_GT(globalInteger("chain"), 150);
        EXPECT_EQ(globalInteger("delivered"), globalInteger("chain"));
        EXPECT_LE(globalInteger("mostLate"), 2);
        EXPECT_EQ(log.countContaining("C stack overflow"), 1);
        EXPECT_EQ(log.countContaining("lua error"), 1);
        lua_getglobal(state(), "done");
        EXPECT_TRUE(lua_toboolean(state(), -1)) << "the chain has not ended";
        lua_pop(state(), 1);
    }
}

// A starter that catches the error its start raised after the start had been filed to wait with it
// (here the scripts' memory, full to the new coroutine's own, in a frame whose second is spent):
// the started one waits in its slot as any coroutine started then, and the starter's next start is
// the one it waits for. The frame's second runs out as the game looks up the name (a metamethod of
// _G), between the starter's steps; the memory is filled to a few bytes short of the bound, with
// the collector standing still, after a start of the same kind has made the room the starter's
// calls take.
TEST_F(FrameRoundsTest, AStarterThatCatchesTheErrorOfAStartLeavesNoStartWaitingForIt)
{
    ASSERT_TRUE(run("function heavy() coroutine.yield() passSeconds(0.8) coroutine.yield() end "
                    "local named = {warm = function() coroutine.yield() end, "
                    "  first = function() note('first set') coroutine.yield() end} "
                    "function second() note('second set') coroutine.yield() end "
                    "function fillMemory() hoard = {} for i = 1, 64 do hoard[i] = false end local n = 0 "
                    "  while true do local free = room - math.floor(collectgarbage('count') * 1024) n = n + 1 "
                    "    if free > 4096 then hoard[n] = string.rep('x', free // 2 - 512) "
                    "    else hoard[n] = string.rep('y', free - 80) break end end end "
                    "function starter() coroutine.yield() collectgarbage() collectgarbage('stop') "
                    "  pcall(activateScript, 'warm') fillMemory() "
                    "  local ok, message = pcall(activateScript, 'first') hoard = nil "
                    "  collectgarbage('restart') collectgarbage() "
                    "  note(ok and 'started' or message:find('not enough memory') and 'refused' or message) "
                    "  activateScript('second') note('after second') end "
                    "setmetatable(_G, {__index = function(_, name) passSeconds(name == 'first' and 0.3 or 0) "
                    "  return named[name] end})"))
        << m_error;
    const std::size_t room = ScriptManager::kScriptMemoryLimitBytes - ScriptManager::getKeptBytes();
    lua_pushinteger(state(), static_cast<lua_Integer>(room));
    lua_setglobal(state(), "room");
    scheduler().startScript("heavy");
    scheduler().startScript("starter");
    LogCapture log;

    playFrames(1);
    EXPECT_EQ(notes(), "refused");
    playFrames(1);
    EXPECT_EQ(notes(), "refused second set after second first set");
    EXPECT_EQ(log.countContaining("lua error"), 0);
}

// A level that ends while a starter waits for what it started lets both go: neither runs again.
TEST_F(FrameRoundsTest, ALevelEndWhileAStarterWaitsLetsBothGo)
{
    ASSERT_TRUE(run("function setUpSlowly() step(0.6) note('set up') coroutine.yield() note('worked') end "
                    "function starter() coroutine.yield() step(0.6) activateScript('setUpSlowly') note('started') end"))
        << m_error;
    scheduler().startScript("starter");
    clearNotes();
    playFrames(1);
    EXPECT_EQ(notes(), "") << "the set-up stopped at the frame's end, and its starter with it";
    EXPECT_EQ(scheduler().getRunningCount(), 2);

    scheduler().clear();
    playFrames(2);
    EXPECT_EQ(notes(), "");
    EXPECT_EQ(scheduler().getRunningCount(), 0);
}

// A run stopped at a frame's end goes on with the time it used: it is ended once it has used a
// second of its own in all, neither sooner nor later.
TEST_F(FrameRoundsTest, ARunStoppedAtTheFramesEndKeepsWhatItUsedOfItsSecond)
{
    ASSERT_TRUE(run("rounds = 0 "
                    "function halfHeavy() coroutine.yield() step(0.5) end "
                    "function runaway() coroutine.yield() while true do step(0.1) rounds = rounds + 1 end end"))
        << m_error;
    scheduler().startScript("halfHeavy");
    scheduler().startScript("runaway");
    LogCapture log;

    playFrames(1);
    EXPECT_EQ(log.countContaining(kOutOfTimeLine), 0) << "stopped, not ended";
    EXPECT_LE(m_longestFrame, 1.0 + 0.1 + 1e-9) << "stopped at the frame's end";
    playFrames(2);
    EXPECT_EQ(log.countContaining(kOutOfTimeLine), 1);
    EXPECT_EQ(log.countContaining("lua error in runaway: "), 1);
    // Each round passes a tenth of a second before it counts: the run is ended in its tenth or
    // eleventh, as the sum of the tenths reaches a second.
    EXPECT_GE(globalInteger("rounds"), 9);
    EXPECT_LE(globalInteger("rounds"), 10);
}

TEST_F(ScriptManagerGuardTest, TheMessageQueueIsCappedAndASelfQueuingMessageGrowsNoFurther)
{
    ASSERT_TRUE(run("function breed() for n = 1, 4 do activateScriptMessage('breed') end error('bred') end "
                    "function refused() local ok, message = pcall(activateScriptMessage, 'breed') note(message) end"))
        << m_error;
    ASSERT_TRUE(run("activateScriptMessage('breed')")) << m_error;
    LogCapture log;
    for (int n = 0; n < 12; ++n) {
        frame();
        EXPECT_LE(scheduler().getQueuedMessageCount(), static_cast<int>(ScriptScheduler::kMaxQueuedMessages));
    }
    EXPECT_EQ(scheduler().getQueuedMessageCount(), static_cast<int>(ScriptScheduler::kMaxQueuedMessages));
    EXPECT_LE(log.countContaining("lua error in breed: "), 12 * static_cast<int>(ScriptScheduler::kMaxQueuedMessages));
    EXPECT_GT(log.countContaining("messages wait already"), 0);

    scheduler().startScript("refused");
    EXPECT_NE(notes().find("activateScriptMessage: 1000 messages wait already"), std::string::npos) << notes();
}

// Time spent waiting on the system costs the game thread next to no processor time: it counts
// against the frame's waiting instead. Here the runs' clock stands still and each wait the guard
// counts counts one second, however long it takes on this machine, so what a run may do before it
// is ended is a count of its calls.
double s_steppedSeconds = 0.0;

double steppedWaitClock() { return s_steppedSeconds += 1.0; }

TEST_F(ScriptManagerGuardTest, WaitsOnCommandsPipesAndFilesEndARunPastTheWaitingLimit)
{
    ScriptManager::setWaitClock(steppedWaitClock);
    struct Case {
        const char* name;
        const char* script;
        const char* logged;
        // Whether the script counts its rounds, each of which waits at least once and at most four
        // times.
        bool countsRounds;
    };
    const char* const waitedTooLong = "waiting more than 15 s";
    const Case cases[] = {
        {"runs commands", "while true do os.execute('true') rounds = rounds + 1 end", waitedTooLong, true},
        {"reads pipes", "while true do io.popen('true'):read('a') rounds = rounds + 1 end", waitedTooLong, true},
        {"reads lines of pipes",
         "while true do for line in io.popen('echo x'):lines() do end rounds = rounds + 1 end", waitedTooLong, true},
        {"closes pipes", "while true do io.popen('true'):close() rounds = rounds + 1 end", waitedTooLong, true},
        {"runs commands in a sort's comparison",
         "local items = {} for i = 1, 200 do items[i] = i end "
         "table.sort(items, function(a, b) rounds = rounds + 1 os.execute('true') return a > b end)",
         waitedTooLong, true},
        // The line iterator that counts the waits holds the library's own out of reach: its
        // upvalues are the library's iterator's, the file first.
        {"takes the library's line iterator",
         "local _, inner = debug.getupvalue(io.popen('echo x'):lines(), 1) while true do inner() end",
         "attempt to call a FILE* value", false},
    };
    ASSERT_TRUE(run("function later() note('later') end")) << m_error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareHostile(c.script);
        ASSERT_TRUE(run("rounds = 0")) << m_error;
        LogCapture log;

        scheduler().startScript("hostile");
        EXPECT_EQ(log.countContaining(c.logged), 1);
        EXPECT_EQ(log.countContaining("lua error in hostile: "), 1);
        if (c.countsRounds) {
            EXPECT_LE(globalInteger("rounds"), 15);
            EXPECT_GE(globalInteger("rounds"), 3);
        }

        nextFrame();
        scheduler().startScript("later");
        EXPECT_EQ(notes(), "later");
    }
}

// Each wait counts once: the waits of a file that dofile runs, or of a __tostring that print calls,
// count as the calls that make them, not again as the outer call's; the search and the reading of
// a module that require loads count, and so does package.searchpath.
TEST_F(ScriptManagerGuardTest, EachWaitCountsOnceAndModulesCountTheirReading)
{
    ScriptManager::setWaitClock(steppedWaitClock);
    // A loop no waiting ends is ended by the count.
    ScriptManager::setInstructionBudget(20000000);
    struct Case {
        const char* name;
        const char* script;
        // The rounds of waiting made before the fifteenth second of waiting ends the run.
        lua_Integer rounds;
    };
    const Case cases[] = {
        // The file's reading and its ten commands: eleven.
        {"waits in a file run with dofile", "dofile(folder .. '/tenWaits.lua') waitRounds()", 3},
        // Ten commands and print's two writes.
        {"waits in a __tostring that print calls",
         "print(setmetatable({}, {__tostring = function() for i = 1, 10 do os.execute('true') end return '' end})) "
         "waitRounds()",
         2},
        {"requires a module",
         "package.path = folder .. '/?.lua' "
         "while true do package.loaded.module = nil require('module') rounds = rounds + 1 end",
         14},
        {"searches for a module",
         "while true do package.searchpath('module', folder .. '/?.lua') rounds = rounds + 1 end", 14},
    };
    testsupport::TempDir files;
    files.writeFile("tenWaits.lua", "for i = 1, 10 do os.execute('true') end");
    files.writeFile("module.lua", "return {}");
    lua_pushstring(state(), files.path().c_str());
    lua_setglobal(state(), "folder");
    ASSERT_TRUE(run("function waitRounds() while true do os.execute('true') rounds = rounds + 1 end end")) << m_error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareHostile(c.script);
        ASSERT_TRUE(run("rounds = 0")) << m_error;
        LogCapture log;

        scheduler().startScript("hostile");
        EXPECT_EQ(log.countContaining("waiting more than 15 s"), 1);
        EXPECT_EQ(globalInteger("rounds"), c.rounds);
    }
}

// Each hostile script ends, or is refused, with one log line that says why, within the time limit
// plus the one call that passed it; the game never crashes and goes on.
TEST_F(ScriptManagerGuardTest, HostileScriptsAreEndedOrRefusedWithOneLogLine)
{
    // The clock stands still but where a script moves it, so the count ends what nothing else does.
    ScriptManager::setInstructionBudget(20000000);
    struct Case {
        const char* name;
        const char* script;
        // What the one logged line says.
        const char* logged;
        // The most time the script may take on the wall clock: its running and its waits.
        double mostSeconds;
    };
    const char* const outOfTime = kOutOfTimeLine;
    const double oneSlowCall = 3 * kSlowStepSeconds;
    const Case cases[] = {
        // A precompiled chunk made to read an upvalue far out of range.
        {"loads a crooked precompiled chunk", "local f = load(crooked, 'crooked', 'b') f()",
         "lua chunk 'crooked' is precompiled", 0.0},
        {"loads it through a reader",
         "local given = false "
         "local f = load(function() if given then return nil end given = true return crooked end, '=pieces') f()",
         "lua chunk 'pieces' is precompiled", 0.0},
        {"loads it from a file", "local f = loadfile(crookedFolder .. '/crooked.luac') f()", "is precompiled", 0.0},
        {"runs it from a file", "dofile(crookedFolder .. '/crooked.luac')", "is precompiled", 0.0},
        {"requires it", "package.path = crookedFolder .. '/?.luac' require('crooked')", "is precompiled", 0.0},
        // C functions that read their upvalues or their stack as they left them.
        {"hands a game function another object's record",
         "local _, record = debug.getupvalue(setScriptVariable, 1) debug.setupvalue(createTutArrow, 1, record) "
         "createTutArrow('x', 'y')",
         "upvalues of a C function are not changed", 0.0},
        {"hands a game function a file", "debug.setupvalue(createTutArrow, 1, io.stdout) createTutArrow('x', 'y')",
         "upvalues of a C function are not changed", 0.0},
        {"moves a string iterator before its string",
         "local it = string.gmatch(string.rep('a', 10), 'b') debug.setupvalue(it, 3, -100000000) it()",
         "upvalues of a C function are not changed", 0.0},
        {"hands a line iterator a number",
         "local it = io.lines(crookedFolder .. '/crooked.luac') debug.setupvalue(it, 1, 5) it()",
         "upvalues of a C function are not changed", 0.0},
        {"puts a file in place of a library function's buffer",
         "table.concat(setmetatable({}, {__index = function(_, i) "
         "  if i == 300 then for j = 1, 10 do local name, value = debug.getlocal(2, j) "
         "    if type(value) == 'userdata' then debug.setlocal(2, j, io.stdout) end end end "
         "  return string.rep('x', 100) end}), '', 1, 1000)",
         "stack of a C function is not changed", 0.0},
        // Loops of library calls that each take long.
        {"loops over a slow table.concat",
         "local slow = setmetatable({}, {__index = slowIndex}) while true do table.concat(slow, '', 1, 3) end",
         outOfTime, 1.0 + oneSlowCall},
        {"loops over a slow string.gsub", "while true do string.gsub('xxx', 'x', slowIndex) end", outOfTime,
         1.0 + oneSlowCall},
        {"loops over a slow table.sort",
         "local items = {} for i = 1, 3 do items[i] = setmetatable({}, {__lt = slowLess}) end "
         "while true do table.sort(items) end",
         outOfTime, 1.0 + oneSlowCall},
        {"catches an error in a loop", "while true do pcall(error) passSeconds(0.01) end", outOfTime, 1.01},
        // Work that no count sees: a count starts afresh for each.
        {"makes many short coroutines", "while true do coroutine.wrap(function() passSeconds(0.01) end)() end",
         outOfTime, 1.01},
        // What it starts is timed as runs of their own, and waits once the frame's second is spent;
        // where it cannot stop, it is ended after a second of its own.
        {"starts many short game scripts",
         "coroutine.wrap(function() while true do activateScript('shortStep') passSeconds(0.001) end end)()",
         outOfTime, 1.0 + 1.0 + 0.01},
        {"toggles its hook", "while true do debug.sethook(passSeconds, '', 1e9) debug.sethook() passSeconds(0.01) end",
         outOfTime, 1.01},
        // Memory.
        {"makes one huge string", "local text = string.rep('x', 1e9)", "not enough memory", 0.0},
        {"grows with the collector stopped", "collectgarbage('stop') local t = {} while true do t[#t + 1] = {} end",
         "not enough memory", 0.0},
        // The score server.
        {"keeps asking the score server", "for n = 1, 10 do getLevelScores(0, 10, 'reef1', 'one') end",
         "waiting more than 15 s for the score server", 15.0 + 6.0},
    };
    testsupport::LoopbackHttpServer server;
    server.setFallback([](const std::string&, const std::string&) {
        passWaitSeconds(6.0);
        return testsupport::LoopbackHttpServer::Reply{200, "scores"};
    });
    HighScoreProtocol::setServerBaseAddress(server.url("/scores"));
    testsupport::TempDir files;
    const std::string crooked = playtest::crookedChunk();
    files.writeFile("crooked.luac", crooked);
    lua_pushlstring(state(), crooked.data(), crooked.size());
    lua_setglobal(state(), "crooked");
    lua_pushstring(state(), files.path().c_str());
    lua_setglobal(state(), "crookedFolder");
    ASSERT_TRUE(run("function shortStep() passSeconds(0.01) end function later() note('later') end")) << m_error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareHostile(c.script);
        LogCapture log;
        const double start = fakeWallClock();

        scheduler().startScript("hostile");
        EXPECT_LE(fakeWallClock() - start, c.mostSeconds + 1e-6);
        EXPECT_EQ(log.countContaining(c.logged), 1);
        EXPECT_LE(log.countContaining("lua error in hostile: "), 1);
        ASSERT_TRUE(run("collectgarbage('restart') collectgarbage() "
                        "assert(collectgarbage('count') < 32 * 1024, 'the state is back within its bound')"))
            << m_error;

        // The game goes on: in the next frame new scripts run, and so do the game's own functions.
        nextFrame();
        scheduler().startScript("later");
        ASSERT_TRUE(run("setScriptVariable('after', 'the game') note(getScriptVariable('after'))")) << m_error;
        EXPECT_EQ(notes(), "later the game");
    }
    HighScoreProtocol::setServerBaseAddress("");
    WinHttpHelperManager::deleteInstance();
}

TEST_F(ScriptManagerGuardTest, AGameFunctionReadsOnlyABindingRecordOfItsOwnClass)
{
    lua_State* L = state();
    // Puts the value the chunk returns in createTutArrow's binding.
    auto handOver = [&](const char* chunk) {
        lua_getglobal(L, "createTutArrow");
        ASSERT_EQ(luaL_dostring(L, chunk), LUA_OK);
        ASSERT_NE(lua_setupvalue(L, -2, 1), nullptr);
        lua_pop(L, 1);
    };
    const char* const values[] = {
        "local _, record = debug.getupvalue(setScriptVariable, 1) return record",
        "return io.stdout",
        "return {}",
    };
    ASSERT_TRUE(run("function arrow() createTutArrow('x', 'y') note('escaped') end")) << m_error;
    for (const char* value : values) {
        SCOPED_TRACE(value);
        handOver(value);
        clearNotes();
        LogCapture log;

        scheduler().startScript("arrow");
        EXPECT_EQ(notes(), "");
        EXPECT_EQ(log.countContaining("called with a binding that is not its own"), 1);
    }

    // Letting the game window go clears its records, and nothing that stands in their place.
    handOver("return io.stdout");
    ScriptManager::getInstance()->releaseObject(&m_game.window());
    ASSERT_TRUE(run("io.stdout:write('') note(io.type(io.stdout))")) << m_error;
    EXPECT_EQ(notes(), "file");
}

// Each snippet runs as a level script in the game and in a plain Lua state as the body of a
// function run in a coroutine; what it returns must be the same.
TEST_F(ScriptManagerGuardTest, ScriptsAnswerAsInPlainLua)
{
    const char* const snippets[] = {
        // A script's own hook sees the code it hooks.
        "local seen = {}\n"
        "local function work()\n local apple = 5\n local pear = 7\n return apple + pear\n end\n"
        "debug.sethook(function(event, line)\n"
        "  local name, value = debug.getlocal(2, 1)\n"
        "  seen[#seen + 1] = event .. line .. ':' .. tostring(name) .. '=' .. type(value)\n"
        "end, 'l')\n"
        "work()\n"
        "debug.sethook()\n"
        "return table.concat(seen, ',')",
        "local info = {}\n"
        "local function work()\n local apple = 5\n return apple\n end\n"
        "debug.sethook(function()\n"
        "  local own, hooked, caller = debug.getinfo(1, 'nSl'), debug.getinfo(2, 'nSl'), debug.getinfo(3, 'nl')\n"
        "  info[#info + 1] = table.concat({tostring(own.name), own.namewhat, own.currentline, hooked.short_src,\n"
        "    hooked.what, hooked.currentline, tostring(caller.name), caller.currentline}, ' ')\n"
        "end, 'l')\n"
        "work()\n"
        "debug.sethook()\n"
        "return table.concat(info, ' / '), debug.getinfo(coroutine.running(), 1, 'l').currentline",
        "local function work()\n local apple = 5\n return apple\n end\n"
        "debug.sethook(function()\n"
        "  if debug.getlocal(2, 1) == 'apple' then debug.setlocal(2, 1, 42) end\n"
        "end, 'l')\n"
        "local result = work()\n"
        "debug.sethook()\n"
        "return result",
        "local trace\n"
        "local function work()\n local apple = 5\n return apple\n end\n"
        "debug.sethook(function()\n"
        "  trace = trace or debug.traceback('in the hook')\n"
        "end, 'l')\n"
        "work()\n"
        "debug.sethook()\n"
        "return trace",
        "local co = coroutine.running()\n"
        "local answers\n"
        "debug.sethook(function()\n"
        "  local running, main = coroutine.running()\n"
        "  answers = {running == co, main, coroutine.isyieldable(), coroutine.status(co),\n"
        "    debug.getinfo(co, 2, 'l').currentline, pcall(coroutine.yield, 1)}\n"
        "  debug.sethook()\n"
        "end, 'l')\n"
        "local x = 1\n"
        "return table.unpack(answers)",
        // Metatables.
        "local metatable = getmetatable(io.stdout)\n"
        "return type(metatable), metatable.__name, metatable.__index == getmetatable(io.stderr).__index,\n"
        "  io.stdout.write == metatable.__index.write, type(debug.getmetatable(io.stdout)),\n"
        "  metatable.__tostring(io.stdout) == tostring(io.stdout), io.type(io.stdout),\n"
        "  metatable.read == io.stdout.read, metatable.close == io.stdout.close, metatable.lines == io.stdout.lines",
        "local metatable = {}\n"
        "local t = setmetatable({}, metatable)\n"
        "metatable.__gc = function() end\n"
        "return getmetatable(t) == metatable, select('#', setmetatable(t, nil)), getmetatable(t)",
        "local locked = setmetatable({}, {__metatable = 'locked'})\n"
        "return getmetatable(locked), pcall(setmetatable, locked, {})",
        // Pipes, which are the game's own.
        "local function all(...) return table.concat({tostring((select(1, ...))), select(2, ...)}, ' ') end\n"
        "local reader = io.popen('echo hello; echo there')\n"
        "local lines = {}\n"
        "for line in reader:lines() do lines[#lines + 1] = line end\n"
        "local writer = io.popen('cat > /dev/null', 'w')\n"
        "writer:write('x', 1)\n"
        "local closed = io.popen('true')\n"
        "closed:close()\n"
        "io.output(io.popen('exit 5', 'w'))\n"
        "local defaultClose = all(io.close())\n"
        "io.output(io.stdout)\n"
        "return table.concat(lines, ','), all(reader:close()), all(writer:close()), all(io.popen('exit 3'):close()),\n"
        "  all(io.popen('kill -9 $$'):close()), io.popen('echo read'):read('a'), defaultClose,\n"
        "  io.type(closed), tostring(closed), select(2, pcall(closed.close, closed)),\n"
        "  select(2, pcall(closed.read, closed)), select(2, pcall(io.popen, 'true', 'rw')),\n"
        "  select(2, pcall(io.popen)), io.type(io.popen('true', 'w')), all(io.popen('echo 42 7'):read('n', 'n')),\n"
        "  all(io.popen('true'):seek()), all(io.popen('cat > /dev/null', 'w'):setvbuf('no'))",
        // Heavy but legitimate work.
        "local made = 0\n"
        "for i = 1, 200000 do coroutine.wrap(function() made = made + 1 end)() end\n"
        "return made",
        "local function hook() end\n"
        "for i = 1, 160000 do debug.sethook(hook, 'c') debug.sethook() end\n"
        "return 'toggled'",
        // Small differences.
        "return debug.gethook()",
        "local hook = function() end\n"
        "debug.sethook(hook, '', 5)\n"
        "local a = {debug.gethook()}\n"
        "debug.sethook(hook, 'crl')\n"
        "local b = {debug.gethook()}\n"
        "debug.sethook(hook, '', -1)\n"
        "local c = {debug.gethook()}\n"
        "debug.sethook()\n"
        "return a[1] == hook, a[2], a[3], b[1] == hook, b[2], b[3], c[1], c[2], c[3]",
        "local co co = coroutine.wrap(function() return co() end)\n"
        "local again again = coroutine.wrap(function() return again(1) end)\n"
        "return select(2, pcall(co)), select(2, pcall(again))",
        // require finds a module's file with no call that a hook could see.
        "local name = os.tmpname()\n"
        "local out = io.open(name .. '.lua', 'w') out:write('return 42') out:close()\n"
        "package.path = name .. '.lua'\n"
        "local searched = false\n"
        "debug.sethook(function()\n"
        "  if debug.getinfo(2, 'f').func == package.searchpath then searched = true end\n"
        "end, 'c')\n"
        "local value = require('anything')\n"
        "debug.sethook()\n"
        "os.remove(name .. '.lua') os.remove(name)\n"
        "return value, searched",
        // What the hooked frame holds past its own values is nothing of the game's.
        "local threads = 0\n"
        "local function work()\n local apple = 5\n return apple\n end\n"
        "debug.sethook(function()\n"
        "  for index = 1, 300 do\n"
        "    local name, value = debug.getlocal(2, index)\n"
        "    if not name then break end\n"
        "    if type(value) == 'thread' then threads = threads + 1 end\n"
        "  end\n"
        "end, 'l')\n"
        "work()\n"
        "debug.sethook()\n"
        "return threads",
        // A line iterator counts its waits, yet its errors, what a call hook sees of it and its
        // upvalues are the library's.
        "local name = os.tmpname()\n"
        "local out = io.open(name, 'w') out:write('a\\nb\\n') out:close()\n"
        "local file = io.open(name)\n"
        "local closedEarly = select(2, pcall(function() for line in file:lines() do file:close() end end))\n"
        "local badFormat = select(2, pcall(function() for line in io.lines(name, 'x') do end end))\n"
        "local directory = select(2, pcall(function() for line in io.lines('/') do end end))\n"
        "local lines = io.open(name):lines()\n"
        "local seen = {}\n"
        "debug.sethook(function()\n"
        "  local f = debug.getinfo(2, 'f').func\n"
        "  if f ~= debug.sethook then seen[#seen + 1] = f == lines and 'iterator' or debug.getinfo(f, 'S').what end\n"
        "end, 'c')\n"
        "for line in lines do end\n"
        "debug.sethook()\n"
        "local upvalueName, upvalue = debug.getupvalue(lines, 1)\n"
        "upvalue:close() os.remove(name)\n"
        "return closedEarly, badFormat, directory, table.concat(seen, ','), upvalueName, io.type(upvalue),\n"
        "  select(2, pcall(lines))",
        // Ordinary Lua, which the guard leaves as it is.
        "local co = coroutine.create(function(a, b)\n"
        "  local c = coroutine.yield(a + b)\n"
        "  local d, e = coroutine.yield(c * 2)\n"
        "  return d + e, coroutine.isyieldable(), select(2, coroutine.running())\n"
        "end)\n"
        "local r = {}\n"
        "for _, args in ipairs({{1, 2}, {10}, {3, 4}, {}}) do\n"
        "  local results = {coroutine.resume(co, table.unpack(args))}\n"
        "  r[#r + 1] = tostring(results[1]) .. ':' .. tostring(results[2]) .. ':' .. coroutine.status(co)\n"
        "end\n"
        "return table.concat(r, ' '), pcall(coroutine.wrap(function() error('inside') end))",
        "local function fail(level) error('failed', level) end\n"
        "local ok, message = pcall(fail, 2)\n"
        "local okTable, value = pcall(error, {code = 7})\n"
        "local okX, trace = xpcall(function() local x = nil; return x.field end, debug.traceback)\n"
        "return ok, message, okTable, value.code, okX, trace",
        "return select(2, pcall(string.rep)), select(2, pcall(function() return ('x'):rep() end)),\n"
        "  select(2, pcall(table.concat, {{}})), select(2, pcall(string.sub)), select(2, pcall(table.insert, {}, 1, 2, 3)),\n"
        "  select(2, pcall(setmetatable, 1)), select(2, pcall(math.floor, 'x')), select(2, pcall(pcall)),\n"
        "  select(2, pcall(xpcall, print)), select(2, pcall(coroutine.wrap, 1)), select(2, pcall(load))",
        "return string.format('%5.2f|%q|%x', 3.14159, 'a\\nb', 255), ('hello world'):gsub('o', '0'),\n"
        "  ('key=value'):match('(%w+)=(%w+)'), ('abc'):find('b', 1, true), ('ab'):rep(3, '-'),\n"
        "  ('abc'):byte(1, -1), string.char(72, 105), ('x'):rep(0), #string.pack('i4', 7), utf8.len('h\\u{e9}')",
        "local t = {5, 2, 8, 1}\n"
        "table.sort(t, function(a, b) return a > b end)\n"
        "table.insert(t, 1, 0)\n"
        "local removed = table.remove(t)\n"
        "local moved = table.move({1, 2, 3}, 1, 3, 2, {})\n"
        "return table.concat(t, ','), removed, table.unpack(moved, 2, 4), select('#', table.unpack({}, 1, 3))",
        "local base = {greeting = function(self) return 'hi ' .. self.name end}\n"
        "local Vec = {}\n"
        "Vec.__index = Vec\n"
        "Vec.__add = function(a, b) return setmetatable({x = a.x + b.x}, Vec) end\n"
        "Vec.__eq = function(a, b) return a.x == b.x end\n"
        "Vec.__lt = function(a, b) return a.x < b.x end\n"
        "Vec.__le = function(a, b) return a.x <= b.x end\n"
        "Vec.__len = function(a) return a.x end\n"
        "Vec.__concat = function(a, b) return 'v' .. tostring(b) end\n"
        "Vec.__call = function(self, n) return self.x * n end\n"
        "Vec.__tostring = function(self) return 'Vec(' .. self.x .. ')' end\n"
        "local a, b = setmetatable({x = 1}, Vec), setmetatable({x = 2}, Vec)\n"
        "local person = setmetatable({name = 'ann'}, {__index = base})\n"
        "local log = {}\n"
        "local watched = setmetatable({}, {__newindex = function(t, k, v) log[#log + 1] = k rawset(t, k, v) end})\n"
        "watched.one = 1 watched.one = 2\n"
        "return tostring(a + b), a == setmetatable({x = 1}, Vec), a < b, b <= a, #b, a .. 3, b(5),\n"
        "  person:greeting(), table.concat(log, ','), rawget(person, 'greeting'), rawequal(a, a)",
        "local env = {x = 5}\n"
        "local f = load('return x', 'chunk', 't', env)\n"
        "local parts = {'return ', '1 + ', '2'}\n"
        "local i = 0\n"
        "local g = load(function() i = i + 1 return parts[i] end)\n"
        "return f(), g(), select(2, load('syntax error here')), select(2, loadfile('/no/such/file.lua')),\n"
        "  select(2, load('x', 'c', 'q')), select(2, pcall(dofile, '/no/such/file.lua'))",
        "local up = 3\n"
        "local function f(a) local b = a + up return b end\n"
        "local name, value = debug.getupvalue(f, 1)\n"
        "debug.setupvalue(f, 1, 10)\n"
        "local info = debug.getinfo(f, 'Su')\n"
        "local count = 0\n"
        "debug.sethook(function(event) count = count + 1 end, '', 100)\n"
        "for i = 1, 1000 do end\n"
        "debug.sethook()\n"
        "return name, value, f(1), info.what, info.nparams, info.linedefined, count > 5,\n"
        "  debug.getinfo(1, 'l').currentline, debug.getlocal(1, 1), debug.traceback('here', 1)",
        "local saved = tostring\n"
        "tostring = function(value) return value == 'odd' and {} or saved(value) end\n"
        "local ok, message = pcall(print, '', 'odd')\n"
        "tostring = saved\n"
        "return ok, message, pcall(print)",
        "return 7 // 2, 7 % -3, 2^10, 3 & 5, 3 | 5, 3 ~ 5, ~0, 1 << 62, math.type(1), math.type(1.0),\n"
        "  math.tointeger(3.0), 10 // 0.0, pcall(function() return 1 // 0 end), math.maxinteger + 1 == math.mininteger",
    };
    // The same harness on both sides: the snippet's results, or its error, as text.
    const std::string harness =
        "\nend\n"
        "function show(...) local parts = {} for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end "
        "return table.concat(parts, ' | ') end "
        "function runSnippet() answer = show(pcall(snippet)) end";
    auto answerOf = [](lua_State* L) {
        lua_getglobal(L, "answer");
        const std::string answer = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no answer)";
        lua_pop(L, 1);
        return answer;
    };
    for (const char* snippet : snippets) {
        SCOPED_TRACE(snippet);
        const std::string chunk = std::string("function snippet() ") + snippet + harness;

        lua_State* plain = luaL_newstate();
        luaL_openlibs(plain);
        ASSERT_EQ(luaL_loadbuffer(plain, chunk.data(), chunk.size(), "=snippet"), LUA_OK) << lua_tostring(plain, -1);
        ASSERT_EQ(lua_pcall(plain, 0, 0, 0), LUA_OK);
        lua_State* thread = lua_newthread(plain);
        lua_getglobal(thread, "runSnippet");
        EXPECT_EQ(lua_resume(thread, nullptr, 0), LUA_OK);
        const std::string expected = answerOf(plain);
        lua_close(plain);

        lua_State* L = state();
        ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "=snippet"), LUA_OK) << lua_tostring(L, -1);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK);
        lua_pushnil(L);
        lua_setglobal(L, "answer");
        LogCapture log;
        scheduler().startScript("runSnippet");
        EXPECT_EQ(answerOf(L), expected);
        EXPECT_EQ(log.countContaining("lua error"), 0);
    }
}

// What plain Lua's activateScript would be: a C function that looks the global up as it is called.
int plainActivateScript(lua_State* L)
{
    lua_getglobal(L, luaL_checkstring(L, 1));
    return 0;
}

// The game enters the state through helpers of its own, which plain Lua, called straight from C,
// has no frames for: a script sees the stack as it would there, at the top of a start-up file, in
// a function the game calls and in a metamethod of _G that the game's lookups reach, on the main
// thread and in a coroutine.
TEST_F(ScriptManagerGuardTest, TheGamesWaysInShowAScriptTheStackAsPlainLuaDoes)
{
    const std::string functions =
        "function describe()\n"
        "  local parts = {}\n"
        "  for level = 1, 6 do\n"
        "    local info = debug.getinfo(level, 'Snl')\n"
        "    if not info then parts[#parts + 1] = 'none' break end\n"
        "    local name, value = debug.getlocal(level, 1)\n"
        "    parts[#parts + 1] = info.what .. ' ' .. tostring(info.name) .. ' ' .. info.currentline .. ' ' ..\n"
        "      tostring(name) .. ' ' .. type(value)\n"
        "  end\n"
        "  return table.concat(parts, ', ') .. '\\n' .. debug.traceback('trace', 1) .. '\\n' ..\n"
        "    debug.traceback(main, 'main', 0)\n"
        "end\n"
        "function called() answer = describe() end\n"
        "function lookUp() activateScript('probe') end\n"
        "function arm()\n"
        "  setmetatable(_G, {__index = function(_, name) if name == 'probe' then answer = describe() end end})\n"
        "end\n"
        "main = coroutine.running()\n";
    testsupport::TempDir files;
    files.writeFile("startup.lua", "answer = describe()");
    const std::string startup = files.file("startup.lua");
    auto load = [&](lua_State* L) {
        ASSERT_EQ(luaL_loadbuffer(L, functions.data(), functions.size(), "=stack"), LUA_OK) << lua_tostring(L, -1);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
    };
    auto answerOf = [](lua_State* L) {
        lua_getglobal(L, "answer");
        const std::string answer = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no answer)";
        lua_pop(L, 1);
        lua_pushnil(L);
        lua_setglobal(L, "answer");
        return answer;
    };

    lua_State* plain = luaL_newstate();
    luaL_openlibs(plain);
    lua_register(plain, "activateScript", plainActivateScript);
    load(plain);
    std::vector<std::string> expected;
    EXPECT_EQ(luaL_loadfile(plain, startup.c_str()), LUA_OK);
    EXPECT_EQ(lua_pcall(plain, 0, 0, 0), LUA_OK);
    expected.push_back(answerOf(plain));
    lua_getglobal(plain, "called");
    EXPECT_EQ(lua_pcall(plain, 0, 0, 0), LUA_OK);
    expected.push_back(answerOf(plain));
    lua_getglobal(plain, "arm");
    EXPECT_EQ(lua_pcall(plain, 0, 0, 0), LUA_OK);
    lua_getglobal(plain, "probe");
    lua_pop(plain, 1);
    expected.push_back(answerOf(plain));
    lua_State* thread = lua_newthread(plain);
    lua_getglobal(thread, "lookUp");
    EXPECT_EQ(lua_resume(thread, nullptr, 0), LUA_OK);
    expected.push_back(answerOf(plain));
    lua_close(plain);

    lua_State* L = state();
    load(L);
    ScriptManager* scripts = ScriptManager::getInstance();
    LogCapture log;
    std::vector<std::string> answers;
    EXPECT_TRUE(scripts->runScriptFile(startup));
    answers.push_back(answerOf(L));
    EXPECT_TRUE(scripts->callFunction("called"));
    answers.push_back(answerOf(L));
    EXPECT_TRUE(scripts->callFunction("arm"));
    ASSERT_TRUE(ScriptManager::pushGlobal(L, "probe"));
    lua_pop(L, 1);
    answers.push_back(answerOf(L));
    scheduler().startScript("lookUp");
    answers.push_back(answerOf(L));
    EXPECT_EQ(log.countContaining("lua error"), 0);
    ASSERT_EQ(answers.size(), expected.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i], expected[i]);
    }
}

// Every C function through which the game enters the state, as the C API finds it on the stack.
std::vector<lua_CFunction> s_foundHelpers;

void noteFunction(lua_State* L, lua_Debug* frame)
{
    lua_getinfo(L, "f", frame);
    const lua_CFunction function = lua_tocfunction(L, -1);
    lua_pop(L, 1);
    if (function && std::find(s_foundHelpers.begin(), s_foundHelpers.end(), function) == s_foundHelpers.end()) {
        s_foundHelpers.push_back(function);
    }
}

void noteCalledFunction(lua_State* L, lua_Debug* event)
{
    if (event->event == LUA_HOOKCALL) {
        noteFunction(L, event);
    }
}

int noteCallers(lua_State* L)
{
    lua_Debug frame;
    for (int level = 1; lua_getstack(L, level, &frame); ++level) {
        noteFunction(L, &frame);
    }
    return 0;
}

// Each of the game's helpers checks what it is handed, should a script ever get one: called in any
// way but the game's, it raises an error and reads nothing.
TEST_F(ScriptManagerGuardTest, TheGamesHelpersTakeOnlyWhatTheGameHandsThem)
{
    s_foundHelpers.clear();
    lua_State* L = state();
    lua_register(L, "noteCallers", noteCallers);
    ScriptManager* scripts = ScriptManager::getInstance();
    testsupport::TempDir files;
    files.writeFile("startup.lua", "noteCallers()");
    EXPECT_TRUE(scripts->runScriptFile(files.file("startup.lua")));
    EXPECT_TRUE(scripts->callFunction("noteCallers"));
    ASSERT_TRUE(run("setmetatable(_G, {__index = noteCallers})")) << m_error;
    ASSERT_TRUE(ScriptManager::pushGlobal(L, "nosuch"));
    lua_pop(L, 1);
    ASSERT_TRUE(run("setmetatable(_G, nil)")) << m_error;
    // The game's own work, outside every run, under a hook that sees every call.
    lua_Hook guard = lua_gethook(L);
    const int guardMask = lua_gethookmask(L);
    const int guardCount = lua_gethookcount(L);
    lua_sethook(L, noteCalledFunction, LUA_MASKCALL, 0);
    scripts->closeThread(scripts->newThread());
    {
        ScriptScheduler passing;
        scripts->registerScheduler(&passing);
    }
    scripts->registerScheduler(&scheduler());
    lua_sethook(L, guard, guardMask, guardCount);
    // Finding, looking up, calling and running a global; anchoring and letting go a coroutine;
    // binding and releasing.
    ASSERT_EQ(s_foundHelpers.size(), 7u);

    int dummy = 0;
    for (lua_CFunction helper : s_foundHelpers) {
        for (int arguments = 0; arguments < 4; ++arguments) {
            SCOPED_TRACE(arguments);
            lua_pushcfunction(L, helper);
            if (arguments == 1) {
                lua_pushinteger(L, 1);
            } else if (arguments == 2) {
                lua_pushlightuserdata(L, &dummy);
            } else if (arguments == 3) {
                lua_pushliteral(L, "reef1");
            }
            ASSERT_EQ(lua_pcall(L, arguments == 0 ? 0 : 1, 0, 0), LUA_ERRRUN);
            EXPECT_NE(std::string(lua_tostring(L, -1)).find("called with what the game did not hand it"),
                      std::string::npos)
                << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }
}

// A hook a script puts on the main thread runs in the script's runs there, but never while the
// game enters the state for itself: it would run with no limit of time or memory.
TEST_F(ScriptManagerGuardTest, AHookOnTheMainThreadRunsOnlyInsideARun)
{
    ASSERT_TRUE(run("hookCalls = 0 "
                    "function setHook() debug.sethook(function() hookCalls = hookCalls + 1 end, 'cr') end "
                    "function clearHook() debug.sethook() end "
                    "function short() end"))
        << m_error;
    ScriptManager* scripts = ScriptManager::getInstance();
    ASSERT_TRUE(scripts->callFunction("setHook"));
    lua_State* L = state();
    lua_pushinteger(L, 0);
    lua_setglobal(L, "hookCalls");

    lua_State* thread = scripts->newThread();
    ASSERT_NE(thread, nullptr);
    scripts->closeThread(thread);
    {
        ScriptScheduler passing;
        scripts->registerScheduler(&passing);
        scripts->releaseObject(&passing);
    }
    scripts->registerScheduler(&scheduler());
    scheduler().startScript("short");
    frame();
    EXPECT_EQ(globalInteger("hookCalls"), 0) << "the hook ran while the game entered the state for itself";

    ASSERT_TRUE(scripts->callFunction("short"));
    EXPECT_GT(globalInteger("hookCalls"), 0) << "the hook runs in the script's runs";
    ASSERT_TRUE(scripts->callFunction("clearHook"));
}

} // namespace
