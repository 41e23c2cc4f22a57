/*
 * Runs the game's Lua script functions against a live game window and checks what each call
 * changes in the window, level, players, arrows, particles or log. The fixture writes three
 * sub-level files and a multi-level list to a temporary folder, and tests run Lua chunks on the
 * script manager's main state, so a global set by one chunk is there for the next. Answers come
 * back through a global named result, read as text or as a number. Tests start the level
 * themselves, which lets several of them first check the neutral answers given without one.
 * Unknown names and bad arguments are checked through captured console or log lines.
 */
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/app/sound/MusicSystem.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/effects/ParticleEngine.h"
#include "game/entities/CreatureSoundSet.h"
#include "game/play/ScriptableEntities.h"
#include "game/play/TutArrow.h"
#include "game/play/TutArrowManager.h"
#include "game/screens/TipWindow.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementPath.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Input.h"
#include "pzui/Path.h"
#include "pzui/TextBox.h"
#include "pzui/Transition.h"
#include "tests/game/play/ConsoleCapture.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using playtest::ConsoleCapture;
using worldtest::LogCapture;
using worldtest::setOf;

constexpr int kCharacterLayer = 7;

// Which voice a player creature was asked for, in order.
class RecordingVoices : public CreatureSoundSet {
public:
    // The string is borrowed, so it has to outlive the creature that holds these voices. Each call
    // appends a word and a space, which lets one comparison check both which sounds were asked for
    // and their order.
    explicit RecordingVoices(std::string* heard) : m_heard(heard) {}
    void playHurt() override { *m_heard += "hurt "; }
    void playDie() override { *m_heard += "die "; }
    void playVictory() override { *m_heard += "victory "; }
    // The flag gets its own word, so an expected "yumyum " also proves that full was false.
    void playYumYum(bool full) override { *m_heard += full ? "yumyum-full " : "yumyum "; }

private:
    std::string* m_heard;
};

// A multi-level "reef1" of three sub-levels, each twice the scale of the one before, with the
// creatures on the character layer (layer 7) of eight. The first holds two fish, a pebble, a path
// "lane", a defined area "nest" (a circle of radius 100 around (400, -200)) and, on layer 6, a
// fish that is no character. Scripts run on the game's own state, as level scripts do.
class GameWindowScriptFunctionsTest : public worldtest::WorldFixture {
protected:
    // The order matters: the catalogue must be filled before the sub-levels are written, because
    // writeSubLevel() clones its creatures from it, and the levels folder must be set before a
    // test starts a level from it.
    GameWindowScriptFunctionsTest()
    {
        Paths::getInstance()->setLevelsFolder(m_levels.path() + "/");
        ::mkdir((m_levels.path() + "/multilevels").c_str(), 0755);
        LevelProgress::getInstance()->load("tester");
        buildCatalogue();
        // Only reef1a is furnished, so tests that need the lane, the nest or the placed fish must
        // run in the first sub-level.
        writeSubLevel("reef1a", true);
        writeSubLevel("reef1b", false);
        writeSubLevel("reef1c", false);
        m_levels.writeFile("multilevels/reef1.xml", R"(<multilevel>
    <level name="reef1a" triggerarea="100000"/>
    <level name="reef1b" mantissa="2" triggerarea="100000"/>
    <level name="reef1c" mantissa="4" triggerarea="100000"/>
</multilevel>)");
        m_game.window().setVisible(true);
        // The Lua helper text() prints a whole float without its fraction, so 2500.0 and 2500 both
        // read "2500" and expected strings need not care which number type a function pushed. A
        // whole float too large for an integer makes '%d' raise an error, so such values have to
        // be read with number() instead.
        run("function text(v) if math.type(v) == 'float' and v == math.floor(v) then "
            "return string.format('%d', v) end return tostring(v) end");
    }

    // These objects are shared by the whole process, so without the deletes the next test would
    // start with this one's progress and level list. The body runs before the members are
    // destroyed, so m_game still exists here.
    ~GameWindowScriptFunctionsTest() override
    {
        MusicSystem::deleteInstance();
        MidLevelProgress::deleteInstance();
        TotalEntitiesEaten::deleteInstance();
        LevelProgress::deleteInstance();
        LevelDefinitions::deleteInstance();
    }

    // Registers two player creatures and two plain ones under their kind names, and finalizes the
    // definitions once all four are in. In a two-player game the first player is the dolphin and
    // the second the shark, which the animal name checks rely on.
    void buildCatalogue()
    {
        ElementEntityDefs* defs = ElementEntityDefs::getInstance();
        for (const char* name : {"dolphin", "shark"}) {
            auto player = makeCreature(name, 40.0);
            player->setNameAndType(name, name);
            player->setPlayer(true);
            player->setGrowsByEating(true);
            player->setMouthShapes(setOf(std::make_shared<ShapeDefCircle>(Vector2(0.45, 0.0), 0.2)));
            player->addController(std::make_shared<ControllerGreyGoo>());
            defs->registerDefinition(player);
        }
        // These two differ by name alone, so a count that tells them apart must go by the kind.
        for (const char* name : {"fish", "pebble"}) {
            auto creature = makeCreature(name, 12.0);
            creature->setNameAndType(name, name);
            defs->registerDefinition(creature);
        }
        defs->finalizeDefinitions();
    }

    // Builds one sub-level in memory and writes it as an .xml and a .bin file with the same base
    // name. Every sub-level gets edges and a player start; the creatures, path and area are added
    // only when it is furnished.
    void writeSubLevel(const std::string& name, bool furnished)
    {
        worldtest::TestLevel builder;
        Layer* characters = nullptr;
        // A new engine already has its layer 0, so seven additions make eight layers and the last
        // pointer returned is layer 7.
        for (int i = 1; i <= kCharacterLayer; ++i)
            characters = builder.engine().addLayer();
        Layer* below = builder.engine().getLayer(kCharacterLayer - 1);
        // Each placed creature is a clone, so its position and area leave the shared definition
        // untouched. The kind must already be registered, since the looked-up definition is used
        // without a check.
        auto place = [&](Layer& layer, const char* kind, const Vector2& at) {
            auto entity = ElementEntityDefs::getInstance()->getDefinition(kind)->cloneShared();
            entity->setPosition(at);
            entity->setArea(100.0);
            entity->setPriority(Element::kLoadedPriorityOffset);
            layer.addElement(entity);
        };
        if (furnished) {
            place(*characters, "fish", Vector2(600, 300));
            place(*characters, "fish", Vector2(700, 300));
            place(*characters, "pebble", Vector2(800, 300));
            place(*below, "fish", Vector2(900, 300));
            auto lane = std::make_shared<ElementPath>();
            lane->setName("lane");
            lane->getPath()->addPoint(PZUI::SplinePoint{Vector2(0, 100), Vector2(-10, 0), Vector2(10, 0)});
            lane->getPath()->addPoint(PZUI::SplinePoint{Vector2(300, 100), Vector2(-10, 0), Vector2(10, 0)});
            lane->getPath()->segmentPath();
            characters->addElement(lane);
            auto nest = std::make_shared<ElementDefinedArea>();
            nest->setName("nest");
            nest->setPosition(Vector2(400, -200));
            // The circle's radius is a fraction of the width: 0.5 of 200 gives the 100 that the
            // area point test measures against.
            nest->setWidth(200);
            nest->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
            characters->addElement(nest);
        }
        builder.level().setEdges(-3000, -3000, 3000, 3000);
        auto start = std::make_shared<ElementGooStart>();
        start->setArea(1000.0);
        start->setEntityType(ElementGooStart::kDolphin);
        start->setPriority(Element::kLoadedPriorityOffset);
        characters->addElement(start);
        builder.level().addGooStart(start);
        const std::string base = m_levels.path() + "/" + name;
        // A fatal assertion may only stand in a function returning void, which is why it is here
        // and not in the constructor. On failure it leaves this helper alone and the constructor
        // carries on, but GoogleTest then skips the test body.
        ASSERT_TRUE(builder.level().writeFiles(base + ".xml", base + ".bin"));
    }

    lua_State* state() const { return ScriptManager::getInstance()->getState(); }

    // Runs a chunk on the main state; false (message kept) when it fails.
    bool run(const std::string& chunk)
    {
        lua_State* L = state();
        // Loading and running each leave one error value on the stack when they fail. Its text is
        // copied out before the pop, and the pop keeps the stack level for later chunks. With no
        // results asked for, success leaves nothing behind.
        if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || scriptPcall(L, 0, 0) != LUA_OK) {
            m_error = ScriptManager::errorText(L, -1);
            lua_pop(L, 1);
            return false;
        }
        return true;
    }

    // The values of a list of Lua expressions, space-separated, whole numbers without a fraction.
    std::string values(const std::string& expressions)
    {
        // table.pack() records the number of results in r.n, so nil results are kept and print as
        // "nil". Lua expands only the last call of a list to all its results: getViewExtents()
        // alone gives four numbers, but followed by another expression it would give one. A
        // failing expression comes back as its error text, so the comparison shows the reason.
        if (!run("local r = table.pack(" + expressions + ") local out = {} "
                 "for i = 1, r.n do out[i] = text(r[i]) end result = table.concat(out, ' ')"))
            return "error: " + m_error;
        lua_getglobal(state(), "result");
        // A std::string must not be built from a null pointer, which lua_tostring() gives for a
        // nil, so that case becomes empty text. The copy is made before the pop because Lua may
        // free the string afterwards.
        const std::string text = lua_tostring(state(), -1) ? lua_tostring(state(), -1) : "";
        lua_pop(state(), 1);
        return text;
    }

    // Keeps the full double where values() would round it to printed digits. Use it for times
    // compared exactly and for values such as the largest double, which text() cannot format.
    double number(const std::string& expression)
    {
        run("result = " + expression);
        lua_getglobal(state(), "result");
        const double value = lua_tonumber(state(), -1);
        lua_pop(state(), 1);
        return value;
    }

    GameWindow& window() { return m_game.window(); }
    TipWindow* tipWindow() { return dynamic_cast<TipWindow*>(window().getTipWindow()); }
    // Starts "reef1" from its first sub-level: a position saved by an earlier move is dropped.
    bool startReef(int players = 1, bool deadly = false)
    {
        // The saved entry is found by level, difficulty, player count and deadliness together, so
        // a test that changes the difficulty has to do so before calling this.
        MidLevelProgress::getInstance()->removeEntry("reef1", Options::getInstance()->getDifficulty(), players, deadly);
        return window().startLevel("reef1", players, deadly);
    }
    std::string subLevelName() { return window().getLevel() ? window().getLevel()->getName() : "none"; }

    // Members are destroyed in reverse order, so the game goes first and the folder with its level
    // files is still there until then.
    testsupport::TempDir m_levels;
    playtest::RunningGame m_game;
    // Holds the message of the last chunk that failed. A successful run does not clear it, so it
    // means something only right after run() returned false.
    std::string m_error;
};

// Each row starts again from reef1a and runs one chunk. The two-call and three-call rows show that
// a move takes effect within the call: the second nextInMultiLevel() already counts from reef1b,
// and the third finds reef1c to be the last.
TEST_F(GameWindowScriptFunctionsTest, ScriptsMoveOnThroughTheSubLevelsButNeverPastTheEndOrBack)
{
    struct Case {
        const char* script;
        const char* expectedSubLevel;
        const char* expectedLine;
    };
    // A null expected line means the script must print nothing at all.
    const Case cases[] = {
        {"nextInMultiLevel()", "reef1b", nullptr},
        {"nextInMultiLevel() nextInMultiLevel()", "reef1c", nullptr},
        {"nextInMultiLevel() nextInMultiLevel() nextInMultiLevel()", "reef1c",
         "lua nextInMultiLevel: 'reef1c' is the last sub-level"},
        {"startOnSubLevel('reef1c')", "reef1c", nullptr},
        {"startOnSubLevel('reef1a', 'extra')", "reef1a", nullptr},
        {"startOnSubLevel('reef1z')", "reef1a", "lua startOnSubLevel: no sub-level 'reef1z'"},
        {"startOnSubLevel('reef1b') startOnSubLevel('reef1a')", "reef1b",
         "lua startOnSubLevel: sub-level 'reef1a' lies behind the current one"},
        {"startOnSubLevel()", "reef1a", "lua startOnSubLevel: argument 1 is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(startReef());
        // The capture begins after the start, so only lines printed by the row's own script are
        // compared.
        ConsoleCapture console;
        ASSERT_TRUE(run(c.script)) << m_error;
        EXPECT_EQ(subLevelName(), c.expectedSubLevel);
        EXPECT_EQ(console.lines(), c.expectedLine ? std::vector<std::string>{c.expectedLine}
                                                  : std::vector<std::string>{});
        ASSERT_NE(window().getPlayer(0), nullptr);
        // The player is asked for again after the script has run, and must belong to the sub-level
        // that is now current, not to the one it left.
        EXPECT_EQ(window().getPlayer(0)->getLevel(), window().getLevel()) << "the player moved with the level";
    }
}

// Traces the trail letter by letter. The start runs reef1a's script up to its yield, giving "a".
// The update resumes it, nextInMultiLevel() runs reef1b's script inside the call, giving "ab", and
// the first script then finishes with "ab!". The functions are found by sub-level name plus
// _levelscript and must exist before the start.
TEST_F(GameWindowScriptFunctionsTest, ALevelScriptThatMovesOnStartsTheNextSubLevelsScript)
{
    ASSERT_TRUE(run("trail = '' "
                    "function reef1a_levelscript() trail = trail .. 'a' coroutine.yield() nextInMultiLevel() "
                    "trail = trail .. '!' end "
                    "function reef1b_levelscript() trail = trail .. 'b' end"))
        << m_error;
    ASSERT_TRUE(startReef());
    EXPECT_EQ(values("trail"), "a");
    window().update();
    EXPECT_EQ(subLevelName(), "reef1b");
    EXPECT_EQ(values("trail"), "ab!") << "the next script starts at once and the caller runs on";
}

// The creatures scripts may have alive are counted in the sub-level being played: those left
// behind in a sub-level the player has left no longer run and free their places, while those
// carried on into the next one live there and keep theirs. A creature that goes is let go of at
// once, not at the level's next sweep.
TEST_F(GameWindowScriptFunctionsTest, ScriptCreaturesAreCountedInTheSubLevelBeingPlayed)
{
    // makeAll() creates fish until createEntity raises an error, which pcall turns into false, and
    // returns how many fitted. The result is therefore the number of free places, and the bound of
    // 300 stops the loop should no limit be met. The last argument is what lets a creature go
    // along to later sub-levels: 0 leaves it behind.
    ASSERT_TRUE(run("function makeAll(tranLevs) local n = 0 "
                    "while n < 300 and pcall(createEntity, 'fish', 100 + n, 300, 0, 0, 0, 50, 0, 0, tranLevs) do "
                    "n = n + 1 end return n end"))
        << m_error;
    ASSERT_TRUE(startReef());
    // From an empty count all 256 places are free, and the creatures are named cse0 to cse255.
    EXPECT_EQ(values("makeAll(0)"), "256");
    // Fifty of them make room for fifty that go along, cse256 to cse305.
    ASSERT_TRUE(run("for i = 0, 49 do removeEntity('cse' .. i) end makeAll(5)")) << m_error;
    ASSERT_TRUE(run("nextInMultiLevel()")) << m_error;
    ASSERT_EQ(subLevelName(), "reef1b");
    // The 50 carried fish keep their places and the 206 left in reef1a free theirs, so 256 - 50 =
    // 206 new ones fit.
    EXPECT_EQ(values("makeAll(0)"), "206");

    // Past the sweep that a sub-level's first update makes, the next is ten seconds away.
    window().update();
    // A weak pointer does not keep the fish alive, so expired() turns true only when its last
    // owner has let go.
    const std::weak_ptr<ElementEntity> carried = ScriptableEntities::getInstance()->find("cse256");
    ASSERT_FALSE(carried.expired());
    ASSERT_TRUE(run("removeEntity('cse256')")) << m_error;
    window().update();
    EXPECT_TRUE(carried.expired()) << "the level still holds it";
    // Every place was taken again, so the one removal leaves room for exactly one fish.
    EXPECT_EQ(values("makeAll(0)"), "1");

    ASSERT_TRUE(run("nextInMultiLevel()")) << m_error;
    ASSERT_EQ(subLevelName(), "reef1c");
    // Of the 50 carried fish cse256 was removed, so 49 come along a second time and 256 - 49 = 207
    // places are free. Those made with 0 in reef1b stay behind.
    EXPECT_EQ(values("makeAll(0)"), "207") << "the 49 carried on again count";
}

TEST_F(GameWindowScriptFunctionsTest, TheTipIsFilledByScriptsAndHoldsTheLevelWhileItIsUp)
{
    ASSERT_TRUE(startReef());
    TipWindow* tip = tipWindow();
    // The input object is used only if one already exists. Relative mouse mode is switched on
    // first, so that finding it off later shows that the tip released the mouse.
    PZUI::Input* input = PZUI::Input::hasInstance() ? PZUI::Input::getInstance() : nullptr;
    if (input)
        input->setRelativeMouseMode(true);

    // Setting the words does not show the tip; that takes activateTipWindow(), hence the "false" a
    // few lines on. The extra second argument of setTipImage is passed over.
    ASSERT_TRUE(run("setTipTitle('Eat!') setTipText(42) setTipImage('tip_eat', 'ignored')")) << m_error;
    EXPECT_EQ(tip->getTitle(), "Eat!");
    EXPECT_EQ(tip->getText(), "42") << "a number is taken as its text";
    EXPECT_EQ(tip->getImage(), "tip_eat");
    EXPECT_EQ(values("isTipWindowVisible()"), "false");

    ASSERT_TRUE(run("activateTipWindow()")) << m_error;
    EXPECT_EQ(values("isTipWindowVisible()"), "true");
    EXPECT_TRUE(window().isTipActive());
    EXPECT_TRUE(tip->isFocusLocked());
    const PZUI::Transition* arrive = tip->getTransition();
    ASSERT_NE(arrive, nullptr);
    EXPECT_EQ(arrive->getType(), PZUI::Transition::kSlideIn);
    EXPECT_EQ(arrive->getSecondaryType(), PZUI::Transition::kFadeIn);
    EXPECT_EQ(arrive->getAngle(), 90.0);
    EXPECT_DOUBLE_EQ(arrive->getDuration(), 0.3);
    if (input) {
        EXPECT_FALSE(input->isRelativeMouseMode());
    }

    const double levelTime = window().getElapsedLevelTime();
    window().update();
    EXPECT_EQ(window().getElapsedLevelTime(), levelTime) << "the level stands still under the tip";

    // Shown again while it is still up, the tip shows its new words.
    for (int frame = 0; frame < 30; ++frame)
        Manager::getInstance()->update();
    ASSERT_TRUE(run("setTipText('Again') activateTipWindow()")) << m_error;
    // The text box is read here instead of the tip's own getText(), which shows that activating
    // again handed the new words on to the box.
    EXPECT_EQ(tip->getTextBox()->getText(), "Again");

    ASSERT_TRUE(run("clearTipVars()")) << m_error;
    // The three texts are joined, so the result is empty only if each of them is.
    EXPECT_EQ(tip->getTitle() + tip->getText() + tip->getImage(), "");
}

TEST_F(GameWindowScriptFunctionsTest, PlayerFunctionsReadAClampedIndexAndAnswerNeutrallyWithoutAPlayer)
{
    // The animal names come from the string table, whose keys here are the kind name plus _lower.
    // It has to be loaded before the names are asked for.
    testsupport::TempDir strings;
    strings.writeFile("strings.xml", "<Workbook><Worksheet><Table>"
                                     "<Row><Cell><Data>dolphin_lower</Data></Cell><Cell><Data>dolphin</Data></Cell></Row>"
                                     "<Row><Cell><Data>shark_lower</Data></Cell><Cell><Data>shark</Data></Cell></Row>"
                                     "</Table></Worksheet></Workbook>");
    ASSERT_TRUE(StringTable::getInstance()->loadFile(strings.file("strings.xml")));

    // Before a level: one player and no creature.
    EXPECT_EQ(values("getNumPlayers(), getPlayerArea(), getPlayerAnimalName(1)"), "1 0 error");

    ASSERT_TRUE(startReef(2));
    window().getPlayer(0)->setArea(1000.0);
    window().getPlayer(1)->setArea(2500.0);
    struct Case {
        const char* expression;
        const char* expected;
    };
    // An area index is held to the players there are: with two, 5 reads the second and -3 the
    // first. The fraction 0.5 reads the second, so it is not simply cut off. The text '1' counts
    // as a number, while 'second' does not and falls back to the first player. get2PlayerControl
    // does not clamp: 2 gives an empty text and -1 gives "all".
    const Case cases[] = {
        {"getNumPlayers(7)", "2"},
        {"getPlayerArea()", "1000"},
        {"getPlayerArea(1)", "2500"},
        {"getPlayerArea(5)", "2500"},
        {"getPlayerArea(-3)", "1000"},
        {"getPlayerArea(0.5)", "2500"},
        {"getPlayerArea('1')", "2500"},
        {"getPlayerArea('second')", "1000"},
        {"getPlayerAnimalName()", "dolphin"},
        {"getPlayerAnimalName(9)", "shark"},
        {"get2PlayerControl()", "mouse"},
        {"get2PlayerControl(1)", "keyboard"},
        {"get2PlayerControl(1.5)", ""},
        {"get2PlayerControl(2)", ""},
        {"get2PlayerControl(-1)", "all"},
    };
    ConsoleCapture console;
    for (const Case& c : cases)
        EXPECT_EQ(values(c.expression), c.expected) << c.expression;
    // GoogleTest evaluates the streamed message only when the check fails, so front() is reached
    // only when there is a line to show.
    EXPECT_TRUE(console.lines().empty()) << "an optional index is no bad argument: " << console.lines().front();

    std::string heard0;
    std::string heard1;
    window().getPlayer(0)->setSoundSet(std::make_unique<RecordingVoices>(&heard0));
    window().getPlayer(1)->setSoundSet(std::make_unique<RecordingVoices>(&heard1));
    // Index 4 is clamped to the second player. That leaves the eaten and yum-yum sounds with the
    // first player and the damage and victory sounds with the second, each in call order.
    ASSERT_TRUE(run("playerEatenSound() playerDamageSound(1) playerVictorySound(4) playerYumYumSound(0)")) << m_error;
    EXPECT_EQ(heard0, "die yumyum ");
    EXPECT_EQ(heard1, "hurt victory ");

    // A player without a creature or without voices is passed over.
    window().getPlayer(1)->setSoundSet(nullptr);
    // With the creatures gone the functions answer as they did before the level, 0 and "error",
    // although the game still has two players.
    window().clearPlayerEntities();
    ASSERT_TRUE(run("playerEatenSound(1) playerYumYumSound()")) << m_error;
    EXPECT_EQ(values("getPlayerArea(1), getPlayerAnimalName()"), "0 error");
}

TEST_F(GameWindowScriptFunctionsTest, TheMusicScriptChoosesTheLevelsSongsAndRepeats)
{
    ConsoleCapture console;
    ASSERT_TRUE(run("addAllowedSong('muito')")) << m_error;
    EXPECT_TRUE(window().getAllowedSongs().empty()) << "no multi-level runs yet";
    EXPECT_TRUE(console.lines().empty());

    ASSERT_TRUE(startReef());
    // Drops whatever the level start printed, so that the later comparison sees only the script's
    // own line.
    console.clear();
    ASSERT_TRUE(run("addAllowedSong('muito') addAllowedSong('nosuchsong') addAllowedSong('redcat')")) << m_error;
    // An unknown song still takes its place in the list, as -1, so the songs around it keep their
    // order.
    EXPECT_EQ(window().getAllowedSongs(), (std::vector<int>{2, -1, 0}));
    EXPECT_EQ(console.lines(), std::vector<std::string>{"lua addAllowedSong: no song 'nosuchsong'"});

    // A script that calls in a loop gets an error it can catch once the list is full.
    const int most = GameWindow::kMostAllowedSongs;
    // The list already holds three entries, the -1 included, so the error comes after
    // kMostAllowedSongs - 3 more. The inner pcall catches it, and match() drops anything Lua put
    // before the function's name, leaving a text that does not depend on the chunk.
    EXPECT_EQ(values("(function() local ok, message = pcall(function() for i = 1, 1000000 do addAllowedSong('muito') end end) "
                     "return ok, message:match('addAllowedSong: .*') end)()"),
              "false addAllowedSong: a level allows at most " + std::to_string(most) + " songs");
    // The refused call adds nothing, so the list stays exactly full.
    EXPECT_EQ(window().getAllowedSongs().size(), static_cast<std::size_t>(most));

    ASSERT_TRUE(run("setRepeatSameSong(true)")) << m_error;
    EXPECT_TRUE(MusicSystem::getInstance()->isRepeatSameSong());
    // A missing argument reads as false, so the call without one switches repeating off again.
    ASSERT_TRUE(run("setRepeatSameSong()")) << m_error;
    EXPECT_FALSE(MusicSystem::getInstance()->isRepeatSameSong());
}

TEST_F(GameWindowScriptFunctionsTest, LevelSettingsAreReadAndChangedByScripts)
{
    struct DeadlyCase {
        bool deadly;
        int difficulty;
        const char* expected;
    };
    // The effective answer can be true for a level that is not deadly itself: difficulty 4 makes
    // it so and difficulty 2 does not. A level started as deadly is so in both senses even at
    // difficulty 0. The difficulty is set before the start because the level and its saved entry
    // depend on it.
    for (const DeadlyCase& c : {DeadlyCase{false, 2, "false false"}, DeadlyCase{false, 4, "false true"},
                                DeadlyCase{true, 0, "true true"}}) {
        Options::getInstance()->setDifficulty(c.difficulty);
        ASSERT_TRUE(startReef(1, c.deadly));
        EXPECT_EQ(values("isLevelDeadly(), isLevelEffectDeadly()"), c.expected) << c.difficulty;
    }

    ASSERT_TRUE(run("setNextLevelTriggerArea(5000) setAllowAirControl(1) setOverridePlayerEating('yes') "
                    "setDrawAirParticles(false)"))
        << m_error;
    EXPECT_EQ(window().getLevel()->getTriggerArea(), 5000.0);
    EXPECT_TRUE(window().getAllowAirControl());
    EXPECT_TRUE(window().getOverridePlayerEating()) << "any value but nil and false is true";
    EXPECT_FALSE(window().getDrawAirParticles());
    ASSERT_TRUE(run("setAllowAirControl() setOverridePlayerEating(nil) setDrawAirParticles(0)")) << m_error;
    EXPECT_FALSE(window().getAllowAirControl());
    EXPECT_FALSE(window().getOverridePlayerEating());
    EXPECT_TRUE(window().getDrawAirParticles()) << "0 is true in Lua";

    // Adding a name again replaces its value, so 'shoal' ends at 1500 and not at 900 or as two
    // entries. Removing an unknown name does nothing.
    ASSERT_TRUE(run("addScriptedEntityEmitting('shoal', 900) addScriptedEntityEmitting('eels', 50) "
                    "addScriptedEntityEmitting('shoal', 1500) removeScriptedEntityEmitting('eels') "
                    "removeScriptedEntityEmitting('nobody')"))
        << m_error;
    EXPECT_EQ(window().getScriptedEmitting(), (std::map<std::string, double>{{"shoal", 1500.0}}));

    // Some updates are needed first: at time zero the comparisons below would hold even for
    // functions that always answered 0.
    for (int i = 0; i < 5; ++i)
        window().update();
    EXPECT_GT(window().getElapsedLevelTime(), 0.0);
    EXPECT_EQ(number("getLevelTime()"), window().getElapsedLevelTime());
    EXPECT_EQ(number("getSubLevelTime()"), window().getElapsedSubLevelTime());
    // A device not yet used counts as last used 1000 before the level began, so the answer is 1000
    // plus the elapsed time. The gamepad follows the same rule.
    EXPECT_NEAR(number("getTimeSinceUsingKeyboard()"), 1000.0 + window().getElapsedLevelTime(), 1e-9)
        << "the keyboard was never used";
    EXPECT_EQ(number("getTimeSinceUsingGamepad()"), number("getTimeSinceUsingKeyboard()"));

    // The use times of a level are the next level's "last level" times.
    window().noteMouseUsed();
    // The time has to be read before the restart, because starting a level moves the current use
    // times to the "last level" ones.
    const double mouseTime = window().getMouseUseTime();
    ASSERT_TRUE(startReef());
    EXPECT_EQ(number("getLastLevelUsingMouseTime()"), mouseTime);
    EXPECT_EQ(values("getLastLevelUsingKeyboardTime(), getLastLevelUsingGamepadTime()"), "0 0");
}

TEST_F(GameWindowScriptFunctionsTest, AnAreaPointLiesInsideTheNamedArea)
{
    EXPECT_EQ(values("getDefinedAreaPoint('nest')"), "0 0") << "no level yet";
    ASSERT_TRUE(startReef());
    // Twenty points are asked for, since a single one inside the circle would say little if the
    // choice varies from call to call.
    for (int i = 0; i < 20; ++i) {
        // Both coordinates are stored from one call. Asking separately for x and y could combine
        // two different points.
        ASSERT_TRUE(run("px, py = getDefinedAreaPoint('nest')")) << m_error;
        const double x = number("px");
        const double y = number("py");
        // The nest's centre is (400, -200), so the distance is taken from x - 400 and y + 200.
        EXPECT_LE(std::hypot(x - 400.0, y + 200.0), 100.0 + 1e-9) << x << ", " << y;
    }
    ConsoleCapture console;
    EXPECT_EQ(values("getDefinedAreaPoint('nowhere')"), "0 0");
    EXPECT_EQ(console.lines(), std::vector<std::string>{"lua getDefinedAreaPoint: no defined area 'nowhere'"});
}

TEST_F(GameWindowScriptFunctionsTest, ViewExtentsAreWhatEachCameraShows)
{
    const double max = std::numeric_limits<double>::max();
    EXPECT_EQ(values("getViewExtents()"), "0 0 0 0") << "no view yet";
    // With no cameras there is nothing to take a minimum or maximum of, so left and top stay at
    // the largest double and right and bottom at its negative. They are read with number() because
    // text() cannot print them.
    ASSERT_TRUE(run("l, t, r, b = getViewExtentsAllCameras() bottom = getViewBottomExtentAllCameras()")) << m_error;
    EXPECT_EQ(number("l"), max);
    EXPECT_EQ(number("t"), max);
    EXPECT_EQ(number("r"), -max);
    EXPECT_EQ(number("b"), -max);
    EXPECT_EQ(number("bottom"), -max);

    ASSERT_TRUE(startReef());
    // The level start sized the views to the screen; these are the sizes scripts will see.
    Options::getInstance()->setViewWidth(800);
    Options::getInstance()->setViewHeight(600);
    // The second view must exist before its camera is moved below.
    window().setNumViews(2);
    // View 0 shows 800 x 600 around (100, 50); view 1 at zoom 2 shows 1600 x 1200 around (-200, 300).
    window().getCamera(0)->setPosition(Vector2(100, 50));
    window().getCamera(0)->setZoom(1.0);
    window().getCamera(1)->setPosition(Vector2(-200, 300));
    window().getCamera(1)->setZoom(2.0);
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Extents are left, top, right, bottom. View 0 spans 100 ± 400 and 50 ± 300, view 1 spans -200
    // ± 800 and 300 ± 600. Index 3 answers for view 0 and is not clamped to the last view, unlike
    // the player index. View 1 encloses view 0, so the extents over all cameras equal its own.
    const Case cases[] = {
        {"getViewExtents()", "-300 -250 500 350"},
        {"getViewExtents(0)", "-300 -250 500 350"},
        {"getViewExtents(1)", "-1000 -300 600 900"},
        {"getViewExtents(0.5)", "-1000 -300 600 900"},
        {"getViewExtents(3)", "-300 -250 500 350"},
        {"getViewExtents('x')", "-300 -250 500 350"},
        {"getViewExtentsAllCameras()", "-1000 -300 600 900"},
        {"getViewBottomExtentAllCameras()", "900"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(values(c.expression), c.expected) << c.expression;
}

TEST_F(GameWindowScriptFunctionsTest, TutorialArrowsFollowNamedPathsAndAMisspeltPathMakesNone)
{
    ASSERT_TRUE(startReef());
    TutArrowManager* arrows = window().getTutArrowManager();
    LogCapture log;
    // A point for the unknown arrow 'ghost' is dropped without a log line, whereas a path name the
    // level does not have is reported.
    ASSERT_TRUE(run("createTutArrow('hint', 'lane') addTutArrowPoint('hint', 30, 40) addTutArrowPoint('ghost', 1, 1)"))
        << m_error;
    TutArrow* hint = arrows->find("hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPath()->getName(), "lane");
    EXPECT_EQ(hint->getPoints(), (std::vector<Vector2>{Vector2(30, 40)}));
    EXPECT_TRUE(log.lines().empty());

    ASSERT_TRUE(run("createTutArrow('typo', 'lain')")) << m_error;
    EXPECT_EQ(arrows->find("typo"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("tutorial arrow 'typo': the level has no such path"), 1);

    ASSERT_TRUE(run("removeTutArrow('hint') removeTutArrow('ghost')")) << m_error;
    // Removing an arrow only starts its fading, so the pointer may still be read here. After the
    // loop below the manager has dropped the arrow and the pointer must not be used.
    EXPECT_EQ(hint->getState(), TutArrow::kStateDisappearing);
    // The limit of 200 updates ends the loop even if the arrow never goes; the count after it then
    // fails the test.
    for (int i = 0; i < 200 && arrows->getCount() > 0; ++i)
        window().update();
    EXPECT_EQ(arrows->getCount(), 0) << "a hidden arrow goes once it has faded";

    // No update runs between the move and the count, so the arrows go with the sub-level change
    // itself and do not fade first.
    ASSERT_TRUE(run("createTutArrow('again', 'lane') nextInMultiLevel()")) << m_error;
    EXPECT_EQ(arrows->getCount(), 0) << "a sub-level change takes the arrows away";
}

TEST_F(GameWindowScriptFunctionsTest, CreaturesAreCountedByKindOnTheCharacterLayerUntilEaten)
{
    EXPECT_EQ(values("countNumEntity('fish')"), "0") << "no level yet";
    ASSERT_TRUE(startReef());
    ASSERT_TRUE(run("fish = createEntity('fish', -300, 0, 0, 0, 0, 100, 0, 0)")) << m_error;
    // The two fish placed on layer 7 and the one just created make three. The single dolphin is
    // the player's own creature, so players are counted by kind as well.
    EXPECT_EQ(values("fish, countNumEntity('fish'), countNumEntity('pebble'), countNumEntity('dolphin')"),
              "cse0 3 1 1")
        << "the fish on layer 6 is no character";
    EXPECT_EQ(values("countNumEntity('cse0'), countNumEntity('player_0'), countNumEntity('Fish')"), "0 0 0")
        << "script names are not kinds";

    // The count drops from 3 to 2 with no update in between, so it is the start of the eating that
    // matters, not its end.
    ASSERT_TRUE(run("eatEntity('player_0', fish)")) << m_error;
    EXPECT_EQ(values("countNumEntity('fish')"), "2") << "a creature being swallowed no longer counts";
}

TEST_F(GameWindowScriptFunctionsTest, FlamesAndExplosionsFillTheTwoParticleEnginesAsDescribed)
{
    ASSERT_TRUE(startReef());
    ParticleEngine* glow = window().getAdditiveParticleEngine();
    ParticleEngine* smoke = window().getParticleEngine();
    struct Case {
        const char* call;
        double lifeMin;
        double lifeMax;
        double smokeLifeMin;
        double smokeLifeMax;
    };
    // The short burst is held to half the flame lifetimes of the full one, while its smoke ranges
    // from 2.5 to 3.0.
    for (const Case& c : {Case{"createFlameBurst", 0.5, 0.9, 5.0, 7.0}, Case{"createFlameBurstShort", 0.25, 0.45, 2.5, 3.0}}) {
        SCOPED_TRACE(c.call);
        // Both engines are emptied before each burst kind, so the counts and particles looked at
        // belong to this case alone.
        glow->recycleAll();
        smoke->recycleAll();
        // The third argument is the scale, so the ranges below go with a scale of 2. Each call
        // makes exactly one flame, which gives 200 of them and, at one in twenty, about 10 puffs
        // of smoke.
        ASSERT_TRUE(run(std::string("for i = 1, 200 do ") + c.call + "(100, 50, 2) end")) << m_error;
        ASSERT_EQ(glow->getActiveCount(), 200);
        for (int i = 0; i < glow->getActiveCount(); ++i) {
            const Particle& flame = *glow->getActiveParticle(i);
            EXPECT_TRUE(flame.additive);
            EXPECT_EQ(flame.image, 0);
            EXPECT_EQ(flame.position, Vector2(100, 50));
            EXPECT_TRUE(flame.size >= 40.0 && flame.size <= 50.0) << flame.size;
            // The length is worked out again from the two components, so a tiny rounding margin is
            // allowed at both ends.
            EXPECT_TRUE(flame.velocity.length() >= 150.0 - 1e-9 && flame.velocity.length() <= 200.0 + 1e-9);
            EXPECT_LT(flame.velocity.y, 0.0) << "flames rise";
            // Keeps the direction within 5 degrees of straight up: a flame at speed 200 may drift
            // sideways by at most 200 × sin 5°, about 17.4. acos(-1) supplies pi.
            EXPECT_LE(std::fabs(flame.velocity.x), flame.velocity.length() * std::sin(5.0 * std::acos(-1.0) / 180.0) + 1e-9);
            EXPECT_TRUE(flame.lifetime >= c.lifeMin && flame.lifetime <= c.lifeMax) << flame.lifetime;
            EXPECT_TRUE(flame.fadeIn);
            EXPECT_DOUBLE_EQ(flame.fadeInTime, 0.08);
        }
        // One in twenty, near enough, leaves smoke.
        EXPECT_GT(smoke->getActiveCount(), 2);
        EXPECT_LT(smoke->getActiveCount(), 25);
        for (int i = 0; i < smoke->getActiveCount(); ++i) {
            const Particle& puff = *smoke->getActiveParticle(i);
            EXPECT_FALSE(puff.additive);
            EXPECT_EQ(puff.image, 3);
            EXPECT_TRUE(puff.size >= 60.0 && puff.size <= 80.0) << puff.size;
            EXPECT_TRUE(puff.lifetime >= c.smokeLifeMin && puff.lifetime <= c.smokeLifeMax) << puff.lifetime;
            EXPECT_FLOAT_EQ(puff.colour[0], 0.3f);
        }
    }

    glow->recycleAll();
    smoke->recycleAll();
    ASSERT_TRUE(run("createEarthExplosion(-40, 20)")) << m_error;
    ASSERT_EQ(glow->getActiveCount(), 100);
    ASSERT_EQ(smoke->getActiveCount(), 200);
    for (int i = 0; i < smoke->getActiveCount(); ++i) {
        const Particle& dust = *smoke->getActiveParticle(i);
        // Positions are measured from the explosion's centre, so the radius of 60 can be checked
        // wherever it was set off.
        const Vector2 offset = dust.position - Vector2(-40, 20);
        EXPECT_LE(offset.length(), 60.0 + 1e-9);
        EXPECT_TRUE(dust.size >= 30.0 && dust.size <= 60.0);
        EXPECT_TRUE(dust.lifetime >= 2.0 && dust.lifetime <= 6.0);
        // The dust flies out along the line it was placed on.
        if (offset.length() > 1.0) {
            // The cross product of two vectors is zero when they lie on one line. Its rounding
            // error grows with their lengths, so the margin does too: at an offset of 60 it is
            // 0.003. Dust within 1 of the centre is left out, as its direction is too poorly
            // defined there.
            EXPECT_NEAR(offset.x * dust.velocity.y - offset.y * dust.velocity.x, 0.0, 1e-6 * offset.length() * 50);
        }
    }
    for (int i = 0; i < glow->getActiveCount(); ++i) {
        const Particle& spark = *glow->getActiveParticle(i);
        EXPECT_EQ(spark.position, Vector2(-40, 20));
        EXPECT_TRUE(spark.velocity.length() >= 100.0 - 1e-9 && spark.velocity.length() <= 200.0 + 1e-9);
        EXPECT_FALSE(spark.fadeIn);
    }
}

TEST_F(GameWindowScriptFunctionsTest, ABadArgumentIsToldOnceAndTheCallGoesOn)
{
    ASSERT_TRUE(startReef());
    // Taken before any row runs, to show at the end that none of the refused areas got through.
    const double trigger = window().getLevel()->getTriggerArea();
    struct Case {
        const char* call;
        const char* line;
    };
    // Each row must give exactly one line, even where two arguments are wrong: createFlameBurst(1,
    // {}, true) names only the second. 0/0 is not a number and fails every ordinary range
    // comparison, so it has a row of its own beside the huge and infinite values.
    const Case cases[] = {
        {"setTipTitle({})", "lua setTipTitle: argument 1 is a table, not a string"},
        {"createFlameBurst(1, {}, true)", "lua createFlameBurst: argument 2 is a table, not a number"},
        {"addTutArrowPoint('hint', 'left', 2)", "lua addTutArrowPoint: argument 2 is a string, not a number"},
        {"setNextLevelTriggerArea(true)", "lua setNextLevelTriggerArea: argument 1 is a boolean, not a number"},
        {"countNumEntity()", "lua countNumEntity: argument 1 is missing"},
        {"addScriptedEntityEmitting(print, 5)", "lua addScriptedEntityEmitting: argument 1 is a function, not a string"},
        // Numbers that would reach the particles, the arrows or the goal beyond any level's range.
        {"setNextLevelTriggerArea(0/0)", "lua setNextLevelTriggerArea: the area is out of any level's range"},
        {"setNextLevelTriggerArea(1e300)", "lua setNextLevelTriggerArea: the area is out of any level's range"},
        {"setNextLevelTriggerArea(-5)", "lua setNextLevelTriggerArea: the area is out of any level's range"},
        {"createFlameBurst(1e300, 0, 1)", "lua createFlameBurst: the point is out of any level's range"},
        {"createFlameBurstShort(0, 0, math.huge)", "lua createFlameBurstShort: the scale is out of any level's range"},
        {"createEarthExplosion(0, 0/0)", "lua createEarthExplosion: the point is out of any level's range"},
        {"createTutArrow('far', 'lane') addTutArrowPoint('far', -math.huge, 0)",
         "lua addTutArrowPoint: the point is out of any level's range"},
        // Places no creature may stand at, where the physics world could not step it.
        {"createFlameBurstShort(2e6, 0, 1)", "lua createFlameBurstShort: the point is out of any level's range"},
        {"createEarthExplosion(0, -1000001)", "lua createEarthExplosion: the point is out of any level's range"},
        {"createTutArrow('far', 'lane') addTutArrowPoint('far', 0, 999999949)",
         "lua addTutArrowPoint: the point is out of any level's range"},
    };
    // Both engines are added up because an explosion puts particles into each of them.
    const auto particles = [&] {
        return window().getAdditiveParticleEngine()->getActiveCount() + window().getParticleEngine()->getActiveCount();
    };
    for (const Case& c : cases) {
        LogCapture log;
        ConsoleCapture console;
        const int particlesBefore = particles();
        ASSERT_TRUE(run(c.call)) << c.call << ": " << m_error;
        EXPECT_EQ(console.lines(), std::vector<std::string>{c.line});
        EXPECT_TRUE(log.lines().empty()) << c.call;
        // Only the out-of-range rows must leave the particles alone. An argument of the wrong type
        // is reported and the call goes on, so it may still have an effect.
        if (std::string(c.line).find("out of any level's range") != std::string::npos) {
            EXPECT_EQ(particles(), particlesBefore) << c.call << ": no effect beyond any level";
        }
    }
    EXPECT_EQ(window().getLevel()->getTriggerArea(), trigger) << "a bad area changes nothing";
    EXPECT_TRUE(window().getScriptedEmitting().empty());
    EXPECT_EQ(tipWindow()->getTitle(), "");

    ConsoleCapture console;
    ASSERT_TRUE(run("getNumPlayers(1, 2, 3) isLevelDeadly({}) getViewExtents({}) getPlayerArea(print)")) << m_error;
    // As above, the message with front() is built only when a line exists.
    EXPECT_TRUE(console.lines().empty()) << "extra and optional arguments are never bad: " << console.lines().front();
}

TEST_F(GameWindowScriptFunctionsTest, BeforeAnyLevelEveryFunctionAnswersItsNeutralResult)
{
    LogCapture log;
    // No level is started in this test. The arrow calls after createTutArrow find no arrow to work
    // on and stay quiet, which leaves its missing path as the one line in the log.
    ASSERT_TRUE(run("nextInMultiLevel() startOnSubLevel('reef1b') setNextLevelTriggerArea(5) "
                    "createTutArrow('hint', 'lane') removeTutArrow('hint') addTutArrowPoint('hint', 1, 2) "
                    "createFlameBurst(0, 0, 1) createEarthExplosion(0, 0) playerEatenSound() playerYumYumSound(1)"))
        << m_error;
    EXPECT_EQ(window().getLevel(), nullptr);
    EXPECT_EQ(window().getTutArrowManager()->getCount(), 0);
    EXPECT_EQ(log.lines().size(), 1u) << "only the arrow without a path is reported";
    // getDefinedAreaPoint stands last so that both its coordinates are kept: eight expressions
    // give nine values.
    EXPECT_EQ(values("getNumPlayers(), getPlayerArea(), getPlayerAnimalName(), isLevelDeadly(), countNumEntity('fish'), "
                     "getLevelTime(), getSubLevelTime(), getDefinedAreaPoint('nest')"),
              "1 0 error false 0 0 0 0 0");
}

} // namespace
