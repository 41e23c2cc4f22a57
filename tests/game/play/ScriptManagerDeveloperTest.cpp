/*
 * Checks the developer functions that scripts can call: the size cheats bigger and mult, the area
 * reader getGooArea, the counter addSpecialEaten, and the assertion, debug and alert calls. Tables
 * of Lua snippets run on the main script state, and each row compares the resulting areas or
 * counts, the cheat mark, the lines told on the console and the engine log. Wrong or excessive
 * arguments are expected as console lines, while the log stays empty. The last fixture has no game
 * window and reaches the functions through a script file instead.
 */
#include "game/play/ScriptManager.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptableEntities.h"
#include "tests/game/play/ConsoleCapture.h"
#include "tests/game/play/ScriptFixture.h"
#include "tests/support/TempDir.h"

namespace {

using playtest::ConsoleCapture;
using playtest::LogCapture;

// The running game window with two player creatures of areas 100 and 200.
class ScriptManagerDeveloperTest : public playtest::ScriptFixture {
protected:
    ScriptManagerDeveloperTest()
    {
        // The order of adding fixes the index a script uses: 0 is the player reset to area 100, 1
        // the one reset to 200.
        for (int i = 0; i < 2; ++i) {
            m_players[i] = std::make_shared<ElementEntity>();
            m_game.window().addPlayerEntity(m_players[i]);
        }
        reset();
    }

    // Areas and the cheat mark outlast a call, so a table row that changes them needs this first;
    // otherwise its factors would multiply the previous row's result and an old mark would pass
    // for a new one.
    void reset()
    {
        m_players[0]->setArea(100.0);
        m_players[1]->setArea(200.0);
        m_game.window().setCheated(false);
    }

    // Reads 0 for a global that is unset or holds no number, and leaves the stack as it found it.
    double globalNumber(const char* name)
    {
        lua_getglobal(state(), name);
        const double value = lua_tonumber(state(), -1);
        lua_pop(state(), 1);
        return value;
    }

    std::shared_ptr<ElementEntity> m_players[2];
};

TEST_F(ScriptManagerDeveloperTest, SizeCheatsChangeTheChosenPlayersAndMarkTheLevel)
{
    struct Case {
        const char* call;
        double firstArea;
        double secondArea;
        int toldLines;
    };
    // bigger triples an area, so 100 and 200 become 300 and 600. A player index that is left out,
    // nil or -1 means both players, a fraction is rounded (0.5 picks player 1), numeric strings
    // count as numbers, and an index with no player changes nothing. The limit itself is allowed:
    // 200 * 5e6 = 1e9 is reached with nothing told, while 200 * 1e7 = 2e9 is held at the limit and
    // told. Repeated calls in one chunk still leave a single line.
    const Case cases[] = {
        {"bigger()", 300, 600, 0},
        {"bigger(-1)", 300, 600, 0},
        {"bigger(1)", 100, 600, 0},
        {"bigger(0.5)", 100, 600, 0},
        {"bigger('0')", 300, 200, 0},
        {"bigger(2)", 100, 200, 0},
        {"bigger(nil)", 300, 600, 0},
        {"mult(0.5)", 50, 100, 0},
        {"mult(0.5, -1)", 50, 100, 0},
        {"mult(0.5, nil)", 50, 100, 0},
        {"mult(4, 0, 'extra')", 400, 200, 0},
        {"mult('3', 1)", 100, 600, 0},
        {"mult(2, 7)", 100, 200, 0},
        {"mult(-2)", 100, 200, 1},
        {"mult(0/0)", 100, 200, 1},
        {"mult(math.huge, 0)", 100, 200, 1},
        // An area grown past the largest a creature can have is held there: 90 calls of bigger
        // once made an area of 3e46, whose body the physics world aborted on.
        {"for i = 1, 90 do bigger() end", ElementEntity::kLargestArea, ElementEntity::kLargestArea, 1},
        {"mult(1e9) mult(1e9)", ElementEntity::kLargestArea, ElementEntity::kLargestArea, 1},
        {"mult(1e7, 1)", 100, ElementEntity::kLargestArea, 1},
        {"mult(5e6, 1)", 100, ElementEntity::kLargestArea, 0},
    };
    for (const Case& c : cases) {
        reset();
        // Both captures start after the reset and end with the row, so the counts below hold this
        // row's lines alone.
        LogCapture log;
        ConsoleCapture console;
        ASSERT_TRUE(run(c.call)) << c.call << ": " << m_error;
        EXPECT_DOUBLE_EQ(m_players[0]->getArea(), c.firstArea) << c.call;
        EXPECT_DOUBLE_EQ(m_players[1]->getArea(), c.secondArea) << c.call;
        EXPECT_TRUE(m_game.window().isCheated()) << c.call << ": even when nothing changed";
        EXPECT_EQ(static_cast<int>(console.lines().size()), c.toldLines) << c.call;
        EXPECT_TRUE(log.lines().empty()) << c.call;
    }
}

// A factor that is missing or no number, or a player index given that is no number, changes no size:
// a missing factor once read as 0 and wiped every player's area out.
TEST_F(ScriptManagerDeveloperTest, SizeCheatsWithAWrongArgumentLeaveEverySizeAsItIs)
{
    struct Case {
        const char* call;
        const char* told;
    };
    // A nil factor counts as missing, whereas a nil index is accepted as no index, so mult(nil, 0)
    // is refused here and mult(0.5, nil) goes through in the table above.
    const Case cases[] = {
        {"mult()", "lua mult: argument 1 is missing"},
        {"mult(nil, 0)", "lua mult: argument 1 is missing"},
        {"mult('big')", "lua mult: argument 1 is a string, not a number"},
        {"mult({}, 1)", "lua mult: argument 1 is a table, not a number"},
        {"mult(2, 'second')", "lua mult: argument 2 is a string, not a number"},
        {"mult(2, true)", "lua mult: argument 2 is a boolean, not a number"},
        {"bigger({})", "lua bigger: argument 1 is a table, not a number"},
        {"bigger('first')", "lua bigger: argument 1 is a string, not a number"},
        {"bigger(false)", "lua bigger: argument 1 is a boolean, not a number"},
    };
    for (const Case& c : cases) {
        reset();
        LogCapture log;
        ConsoleCapture console;
        ASSERT_TRUE(run(c.call)) << c.call << ": " << m_error;
        EXPECT_DOUBLE_EQ(m_players[0]->getArea(), 100.0) << c.call;
        EXPECT_DOUBLE_EQ(m_players[1]->getArea(), 200.0) << c.call;
        // Comparing the whole list also demands that nothing else was told.
        EXPECT_EQ(console.lines(), std::vector<std::string>{c.told}) << c.call;
        EXPECT_TRUE(log.lines().empty()) << c.call;
    }
}

TEST_F(ScriptManagerDeveloperTest, ReadingTheAreaAndCountingSpecialsAreNoCheats)
{
    struct AreaCase {
        const char* call;
        double area;
    };
    // Here -1 does not stand for both players: like index 2, it names none and reads 0. The index
    // is rounded as for the cheats, so 0.7 reads player 1.
    const AreaCase areas[] = {
        {"getGooArea()", 100}, {"getGooArea(0)", 100}, {"getGooArea(1)", 200},  {"getGooArea(0.7)", 200},
        {"getGooArea(2)", 0},  {"getGooArea(-1)", 0},  {"getGooArea('1')", 200}, {"getGooArea(true)", 100},
    };
    for (const AreaCase& c : areas) {
        ASSERT_TRUE(run(std::string("r = ") + c.call)) << c.call << ": " << m_error;
        EXPECT_DOUBLE_EQ(globalNumber("r"), c.area) << c.call;
    }

    struct CountCase {
        const char* call;
        int added;
        int toldLines;
    };
    // The amount is rounded, so 2.6 adds 3 and 0.4 adds nothing. Negative amounts add nothing and
    // tell nothing, while 1e12 is cut to 10000 with one line.
    const CountCase counts[] = {
        {"addSpecialEaten(2.6)", 3, 0}, {"addSpecialEaten(1)", 1, 0},   {"addSpecialEaten(0)", 0, 0},
        {"addSpecialEaten(-4)", 0, 0},  {"addSpecialEaten()", 0, 0},    {"addSpecialEaten('2')", 2, 0},
        {"addSpecialEaten(0.4)", 0, 0}, {"addSpecialEaten(1e12)", 10000, 1},
    };
    for (const CountCase& c : counts) {
        // The window's count keeps growing from row to row, so each row is judged by the
        // difference.
        const int before = m_game.window().getSpecialEatenCount();
        LogCapture log;
        ConsoleCapture console;
        ASSERT_TRUE(run(c.call)) << c.call << ": " << m_error;
        EXPECT_EQ(m_game.window().getSpecialEatenCount() - before, c.added) << c.call;
        EXPECT_EQ(static_cast<int>(console.lines().size()), c.toldLines) << c.call;
        EXPECT_TRUE(log.lines().empty()) << c.call;
    }
    // Checked once after both tables: the mark was cleared when the fixture was built, so a single
    // call that set it would show here.
    EXPECT_FALSE(m_game.window().isCheated());
}

TEST_F(ScriptManagerDeveloperTest, AssertionsDebugOutputAndAlertsShowAndLogNothing)
{
    LogCapture log;
    for (const char* call : {"DASSERT(false)", "DASSERT()", "DASSERT(1 == 1, 'message')", "DEBUG_OUTPUT('x', 1, {})",
                             "DEBUG_OUTPUT()", "BrivoAlert('boom')", "BrivoAlert(7)", "BrivoAlert({})", "BrivoAlert()"})
        EXPECT_TRUE(run(call)) << call << ": " << m_error;
    EXPECT_TRUE(log.lines().empty());
    // A value left behind by one of the calls would still lie on the main state's stack.
    EXPECT_EQ(lua_gettop(state()), 0);
}

// Without a game window the functions do nothing and read 0.
class ScriptManagerDeveloperWithoutGameTest : public guitest::GuiFixture {
protected:
    // The script manager, its folder and the scriptable entities are shared by the whole process,
    // so they are put back for later tests. This body runs before m_scripts is destroyed, so the
    // folder outlives the manager that used it.
    ~ScriptManagerDeveloperWithoutGameTest() override
    {
        ScriptManager::deleteInstance();
        ScriptManager::setScriptsFolder("");
        ScriptableEntities::deleteInstance();
    }

    testsupport::TempDir m_scripts;
};

TEST_F(ScriptManagerDeveloperWithoutGameTest, TheCheatsNeedAGameWindow)
{
    // reached is set last, so it is true only if each call before it returned without an error.
    m_scripts.writeFile("tips.lua", "bigger() mult(2, 0) addSpecialEaten(3) area = getGooArea(0) reached = true");
    // The folder must be set before the first getInstance(), which runs tips.lua as it creates the
    // manager.
    ScriptManager::setScriptsFolder(m_scripts.path());
    LogCapture log;
    lua_State* state = ScriptManager::getInstance()->getState();
    lua_getglobal(state, "reached");
    EXPECT_TRUE(lua_toboolean(state, -1));
    lua_getglobal(state, "area");
    EXPECT_EQ(lua_tonumber(state, -1), 0.0);
    lua_pop(state, 2);
    // Counts script lines alone, so other engine logging during the start-up does not matter.
    EXPECT_EQ(log.countContaining("lua "), 0);
}

} // namespace
