#include "game/play/ScriptScheduler.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <map>
#include <sstream>
#include <string>

#include "game/play/ScriptManager.h"
#include "tests/game/play/ScriptFixture.h"

namespace {

using playtest::LogCapture;

class ScriptSchedulerTest : public playtest::ScriptFixture {};

TEST_F(ScriptSchedulerTest, LevelScriptsYieldOncePerFrameUntilTheyEnd)
{
    ASSERT_TRUE(run("function reef_levelscript() for i = 1, 3 do note('tick' .. i) coroutine.yield(i, i) end "
                    "note('done') end "
                    "function quick() note('quick') end "
                    "function broken() note('broken') coroutine.yield() error('snapped') end"))
        << m_error;
    LogCapture log;

    scheduler().startScript("reef_levelscript");
    scheduler().startScript("quick");
    scheduler().startScript("broken");
    EXPECT_EQ(notes(), "tick1 quick broken") << "each runs to its first yield at once";
    EXPECT_EQ(scheduler().getRunningCount(), 3) << "one that never yielded holds its slot until the next frame";
    EXPECT_EQ(log.countContaining("lua functionName: reef_levelscript"), 1);

    clearNotes();
    frame();
    EXPECT_EQ(notes(), "tick2");
    EXPECT_EQ(scheduler().getRunningCount(), 1) << "the finished and the failed one are released";
    EXPECT_EQ(log.countContaining("snapped"), 1);

    frame(2);
    EXPECT_EQ(notes(), "tick2 tick3 done");
    EXPECT_EQ(scheduler().getRunningCount(), 0);
    EXPECT_EQ(scheduler().getSlotCount(), 3) << "slots are kept for reuse";

    // Released slots are reused lowest first.
    scheduler().startScript("reef_levelscript");
    EXPECT_EQ(scheduler().firstFreeSlot(), 1);
    EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(ScriptSchedulerTest, ActivateScriptStartsAGlobalFunctionOnly)
{
    ASSERT_TRUE(run("notAFunction = 5 _G['odd%s%n name'] = function() note('odd') end")) << m_error;
    LogCapture log;

    ASSERT_TRUE(run("activateScript('missing') activateScript('notAFunction') activateScript() activateScript({})"))
        << m_error;
    EXPECT_EQ(scheduler().getSlotCount(), 0);
    EXPECT_TRUE(log.lines().empty()) << "nothing is started or logged";

    // The name goes into the log line as text, never as its format.
    ASSERT_TRUE(run("activateScript('odd%s%n name')")) << m_error;
    EXPECT_EQ(notes(), "odd");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "lua functionName: odd%s%n name");
}

TEST_F(ScriptSchedulerTest, MessagesCarryTheirValuesUpToTheFirstThatHasNoScriptForm)
{
    ASSERT_TRUE(run("function got(...) local parts = {select('#', ...)} "
                    "for i = 1, select('#', ...) do local v = select(i, ...) "
                    "parts[#parts + 1] = type(v) .. ':' .. text(v) end "
                    "note(table.concat(parts, ',')) end"))
        << m_error;
    struct Case {
        const char* call;
        const char* received;
    };
    const Case cases[] = {
        {"activateScriptMessage('got', 1, 'two', true, nil, 5)", "3,number:1,string:two,boolean:true"},
        {"activateScriptMessage('got', '3', '3x', false)", "3,number:3,string:3x,boolean:false"},
        {"activateScriptMessage('got', {}, 1)", "0"},
        {"activateScriptMessage('got')", "0"},
        {"activateScriptMessage('got', 2.5, print, 'lost')", "1,number:2.5"},
    };
    for (const Case& c : cases) {
        clearNotes();
        ASSERT_TRUE(run(c.call)) << m_error;
        EXPECT_EQ(notes(), "") << "delivered later: " << c.call;
        frame();
        EXPECT_EQ(notes(), c.received) << c.call;
    }

    // Oldest first; a name that is no function makes a coroutine that fails and is released.
    clearNotes();
    LogCapture log;
    ASSERT_TRUE(run("activateScriptMessage('got', 'a') activateScriptMessage('nothing') "
                    "activateScriptMessage('got', 'b') activateScriptMessage()"))
        << m_error;
    EXPECT_EQ(scheduler().getQueuedMessageCount(), 3);
    frame();
    EXPECT_EQ(notes(), "1,string:a 1,string:b");
    EXPECT_EQ(log.countContaining("lua error in nothing"), 1);
    frame();
    EXPECT_EQ(scheduler().getRunningCount(), 0);
}

TEST_F(ScriptSchedulerTest, MessagesQueuedDuringADeliveryWaitForTheNext)
{
    ASSERT_TRUE(run("function again() note('again') activateScriptMessage('again') end "
                    "function level() coroutine.yield() activateScriptMessage('again') coroutine.yield() end"))
        << m_error;

    // A handler that queues itself runs once per frame instead of holding the frame forever.
    ASSERT_TRUE(run("activateScriptMessage('again')"));
    frame();
    EXPECT_EQ(notes(), "again");
    EXPECT_EQ(scheduler().getQueuedMessageCount(), 1);
    frame(2);
    EXPECT_EQ(notes(), "again again again");

    // One queued by a coroutine resumed this frame is delivered in this frame.
    scheduler().clear();
    clearNotes();
    scheduler().startScript("level");
    frame();
    EXPECT_EQ(notes(), "again");
}

TEST_F(ScriptSchedulerTest, VariablesHoldTheLastValueOfAnyType)
{
    // Read back as type:value and the count of values returned.
    ASSERT_TRUE(run("function show(name) local n = select('#', getScriptVariable(name)) "
                    "local v = getScriptVariable(name) note(type(v) .. ':' .. text(v) .. ' ' .. n) end"))
        << m_error;
    struct Case {
        const char* set;
        const char* shown;
    };
    const Case cases[] = {
        {"setScriptVariable('v', 3)", "number:3 1"},
        {"setScriptVariable('v', '10')", "number:10 1"},
        {"setScriptVariable('v', 3) setScriptVariable('v', 'text')", "string:text 1"},
        {"setScriptVariable('v', false)", "boolean:false 1"},
        {"setScriptVariable('v', 'text') setScriptVariable('v', nil)", "nil:nil 0"},
        {"setScriptVariable('v', 'text') setScriptVariable('v')", "nil:nil 0"},
        {"setScriptVariable('v', 'text') setScriptVariable('v', {})", "nil:nil 0"},
        {"setScriptVariable('v', 'text') setScriptVariable(nil, 1)", "string:text 1"},
    };
    for (const Case& c : cases) {
        clearNotes();
        ASSERT_TRUE(run(std::string(c.set) + " show('v')")) << m_error;
        EXPECT_EQ(notes(), c.shown) << c.set;
    }

    // A number as the name is its text; an unknown or missing name reads nil.
    clearNotes();
    ASSERT_TRUE(run("setScriptVariable(7, 'seven') show('7') show('unknown') show()")) << m_error;
    EXPECT_EQ(notes(), "string:seven 1 nil:nil 0 nil:nil 0");
}

TEST_F(ScriptSchedulerTest, ALevelStartEndsTheCoroutinesButKeepsTheVariables)
{
    ASSERT_TRUE(run("function first_levelscript() setScriptVariable('visits', 1) "
                    "while true do coroutine.yield() note('first') end end "
                    "function second_levelscript() note('visits ' .. text(getScriptVariable('visits'))) "
                    "setScriptVariable('visits', getScriptVariable('visits') + 1) coroutine.yield() end"))
        << m_error;
    scheduler().startScript("first_levelscript");
    ASSERT_TRUE(run("activateScriptMessage('first_levelscript')"));
    frame();
    EXPECT_EQ(notes(), "first");

    for (int level = 0; level < 2; ++level) {
        scheduler().clear();
        scheduler().startScript("second_levelscript");
        frame(3);
    }
    EXPECT_EQ(notes(), "first visits 1 visits 2") << "the first level's coroutines never run again";
    EXPECT_EQ(scheduler().findVariable("visits")->number, 3.0);
    EXPECT_EQ(scheduler().getQueuedMessageCount(), 0);
}

// What a level start made from inside a script does to the scheduler.
ScriptScheduler* g_scheduler = nullptr;
int restartLevel(lua_State* state)
{
    g_scheduler->clear();
    // Whatever the clear let go of, the collector takes now.
    lua_gc(state, LUA_GCCOLLECT, 0);
    return 0;
}

TEST_F(ScriptSchedulerTest, AClearFromInsideARunningScriptIsSafe)
{
    g_scheduler = &scheduler();
    ScriptManager::getInstance()->bindFunction("restartLevel", &restartLevel);
    ASSERT_TRUE(run("function lvl() coroutine.yield() restartLevel() note('after') coroutine.yield() note('never') end "
                    "function inner() restartLevel() note('inner') end "
                    "function outer() coroutine.yield() activateScript('inner') note('outer') coroutine.yield() "
                    "note('never') end "
                    "function other() while true do coroutine.yield() note('other') end end"))
        << m_error;
    scheduler().startScript("lvl");
    scheduler().startScript("other");
    frame();
    EXPECT_EQ(notes(), "after") << "a running script goes on to its next yield";
    EXPECT_EQ(scheduler().getRunningCount(), 0);

    // The clear comes from a coroutine that the one being resumed started: the resumed one waits
    // inside its call and must survive the collection.
    clearNotes();
    scheduler().startScript("outer");
    frame(3);
    EXPECT_EQ(notes(), "inner outer");
    EXPECT_EQ(scheduler().getRunningCount(), 0);
}

TEST_F(ScriptSchedulerTest, UnboundedNestedStartsStopAtTheCStackLimit)
{
    ASSERT_TRUE(run("depth = 0 function nest() depth = depth + 1 activateScript('nest') coroutine.yield() end "
                    "function later() note('later') end"))
        << m_error;
    LogCapture log;
    scheduler().startScript("nest");
    lua_getglobal(state(), "depth");
    const lua_Integer depth = lua_tointeger(state(), -1);
    lua_pop(state(), 1);
    EXPECT_GT(depth, 100);
    EXPECT_LT(depth, 250);
    EXPECT_EQ(log.countContaining("C stack overflow"), 1);

    // The game goes on: every nested coroutine yields once and ends.
    EXPECT_EQ(scheduler().getRunningCount(), depth + 1) << "the one refused holds a slot as well";
    frame();
    EXPECT_EQ(scheduler().getRunningCount(), 0);
    scheduler().startScript("later");
    EXPECT_EQ(notes(), "later");
}

TEST_F(ScriptSchedulerTest, CoroutinesStartedWhileResumingTakeTheLowestFreeSlotAndTheNextRound)
{
    ASSERT_TRUE(run("function child() note('c') coroutine.yield() note('again') end "
                    "function parent() coroutine.yield() for i = 1, 20 do activateScript('child') end end"))
        << m_error;
    scheduler().startScript("parent");
    scheduler().startScript("parent");
    const auto wordsNoted = [this] {
        std::istringstream noted(notes());
        std::map<std::string, int> counts;
        for (std::string word; noted >> word;)
            ++counts[word];
        clearNotes();
        return counts;
    };
    clearNotes();

    // The first parent's children fill slots 2 to 21 and its own slot 0 frees as it ends; the
    // second parent's first child takes slot 0, the rest follow from 22. Each has its set-up at
    // once and its next turn in the next round, whether its slot is above the one being processed
    // or below.
    frame();
    EXPECT_EQ(wordsNoted(), (std::map<std::string, int>{{"c", 40}}));
    EXPECT_EQ(scheduler().getRunningCount(), 40);
    EXPECT_EQ(scheduler().getSlotCount(), 41);

    frame();
    EXPECT_EQ(wordsNoted(), (std::map<std::string, int>{{"again", 40}}));
    EXPECT_EQ(scheduler().getRunningCount(), 0);
}

TEST_F(ScriptSchedulerTest, ScriptFunctionsOfAGoneSchedulerAnswerNothing)
{
    // However a script kept the gone scheduler's functions: under their own names or others, with
    // a metatable on _G that fails every lookup and store the game might make.
    const char* const keepings[] = {
        "keep = activateScript",
        "keep = activateScript activateScript = nil",
        "keep = activateScript activateScript = nil "
        "setmetatable(_G, {__index = function() error('no lookups') end, "
        "__newindex = function() error('no stores') end})",
    };
    ASSERT_TRUE(run("function f() note('ran') end")) << m_error;
    for (const char* keeping : keepings) {
        SCOPED_TRACE(keeping);
        clearNotes();
        {
            ScriptScheduler shortLived;
            ScriptManager::getInstance()->registerScheduler(&shortLived);
            ASSERT_TRUE(run(std::string(keeping) + " setScriptVariable('a', 1)")) << m_error;
            EXPECT_NE(shortLived.findVariable("a"), nullptr);
        }
        ASSERT_TRUE(run("setmetatable(_G, nil) keep('f') local a = rawget(_G, 'getScriptVariable')('a') "
                        "note(tostring(a))"))
            << m_error;
        EXPECT_EQ(notes(), "nil");
        ScriptManager::getInstance()->registerScheduler(&scheduler());
    }
}

TEST_F(ScriptSchedulerTest, EveryStartRunsOnACleanCoroutine)
{
    // Finished coroutines may be used again: nothing of the last script, its hooks, stack or
    // failure, reaches the next one.
    ASSERT_TRUE(run("hookHits = 0 "
                    "function hooked() debug.sethook(function() hookHits = hookHits + 1 end, '', 1) return 1, 2, 3 end "
                    "function failing() error('gone') end "
                    "function plain(...) note(select('#', ...) .. ' ' .. hookHits) end"))
        << m_error;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(run("activateScriptMessage('hooked') activateScriptMessage('failing')"));
        frame(2);
        ASSERT_TRUE(run("hookHits = 0 activateScriptMessage('plain') activateScriptMessage('plain', 'x')"));
        frame(2);
    }
    EXPECT_EQ(notes(), "0 0 1 0 0 0 1 0 0 0 1 0");
    EXPECT_EQ(scheduler().getRunningCount(), 0);
}

} // namespace
