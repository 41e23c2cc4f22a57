/*
 * Plays whole levels through the game window and checks what a player would notice: eating,
 * growing, changing sub-level, winning, losing, pausing, resuming and the displays that go with
 * them. Most tests start a multi-level, hold the right arrow or set areas and positions directly,
 * then count updates until a state is reached. An update advances level time by 0.016 s, so
 * expected update counts are delays divided by that step. rebuildSubLevel serves as a shortcut to
 * the next sub-level without having to eat up to its trigger area. The last two tests check static
 * lookups of the window and need no level.
 */
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/LevelRecord.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/effects/InjuryFlash.h"
#include "game/effects/WaterArea.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SizeConditions.h"
#include "game/play/EatenIconList.h"
#include "game/play/LevelStatus.h"
#include "game/play/ScriptManager.h"
#include "game/screens/FailureWindow.h"
#include "game/screens/GamePaused.h"
#include "game/screens/TipWindow.h"
#include "game/screens/VictoryWindow.h"
#include "game/world/Camera.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementWater.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/GraphicProgressBar.h"
#include "pzui/GuiEvent.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "pzui/Transition.h"
#include "tests/game/play/PlayerDolphin.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include "KInput.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/game/play/LevelPlayFixture.h"

namespace {

using worldtest::setOf;

using playtest::Screen;

// Brings the shared fixture into this file under the suite name that the TEST_F cases use; each
// case gets a fresh fixture object.
class LevelPlayTest : public playtest::LevelPlayFixture {};

// Follows one run from start to victory screen in three stages: the switch to the second
// sub-level, the win, and the delayed hand-over. Each stage is found by updating until its
// condition holds, so the checks after it see the state left by that very update.
TEST_F(LevelPlayTest, ADolphinEatsItsWayThroughBothSubLevelsToVictoryAndTheResultIsRecorded)
{
    GameWindow& window = m_game.window();
    ASSERT_TRUE(window.startLevel("reef1", 1, false));
    ASSERT_NE(window.getLevel(), nullptr);
    EXPECT_EQ(window.getLevel()->getName(), "reef1a");
    EXPECT_EQ(window.getMultiLevelName(), "reef1");
    ASSERT_EQ(window.getNumPlayerEntities(), 1);
    ASSERT_EQ(window.getNumViews(), 1);
    const std::shared_ptr<ElementEntity> first = window.getPlayer(0);
    EXPECT_EQ(first->getName(), "dolphin");
    EXPECT_EQ(first->getScriptName(), "player_0");
    EXPECT_NEAR(first->getArea(), kStartArea, 1e-6);
    EXPECT_FALSE(window.isTimeLimitOn()) << "no level definition holds this multi-level";
    EXPECT_NE(window.getCamera(-1), nullptr) << "a negative view index is view 0";
    EXPECT_EQ(window.getCamera(-1), window.getCamera(0));

    KInput::setKeyDown(kKeyRight, true);
    // The level is fetched anew in each check, because the switch replaces the level object and a
    // pointer kept from before would not show the new name.
    const int switchedAt = runUntil([&] { return window.getLevel()->getName() == "reef1b"; }, 400);
    ASSERT_GT(switchedAt, 0) << "the trigger area was never reached";
    EXPECT_EQ(window.getEatenIcons()->getCount(), 1) << "one kind eaten";
    ASSERT_NE(window.getPlayer(0), first) << "a new creature for the new sub-level";
    ASSERT_EQ(window.getPreviousPlayerEntities().size(), 1u);
    EXPECT_EQ(window.getPreviousPlayerEntities()[0], first);
    // Lengths halve between the sub-levels, so areas shrink to a quarter: 1100 becomes 275. That
    // leaves 25 to grow to the second trigger area of 300.
    EXPECT_NEAR(window.getPlayer(0)->getArea(), 1100.0 * 0.25, 1.0) << "the trigger area, at half the scale";
    EXPECT_EQ(window.getPlayer(0)->getScriptName(), "player_0");
    EXPECT_EQ(window.getSpecialEatenSubLevel(), 0);
    EXPECT_EQ(window.getElapsedSubLevelTime(), 0.0);
    std::string savedSubLevel;
    double savedTime = 0.0;
    // Starts as the opposite of the expected value, so the check below passes only if getEntry
    // really writes the flag.
    bool savedCheated = true;
    ASSERT_TRUE(MidLevelProgress::getInstance()->hasEntry("reef1", window.getDifficulty(), 1, false));
    MidLevelProgress::getInstance()->getEntry("reef1", window.getDifficulty(), 1, false, savedSubLevel, savedTime,
                                              savedCheated);
    EXPECT_EQ(savedSubLevel, "reef1b");
    // No update has run since the switch, so the saved time and the window's clock must still
    // agree.
    EXPECT_NEAR(savedTime, window.getElapsedLevelTime(), 1e-9);
    EXPECT_FALSE(savedCheated);

    const int wonAt = runUntil([&] { return window.isVictoryReached(); }, 600);
    ASSERT_GT(wonAt, 0) << "the second trigger area was never reached";
    // Taken in the update that won the level. The clock must show this same value at the
    // hand-over, and the recorded result is derived from it.
    const double levelTime = window.getElapsedLevelTime();
    EXPECT_FALSE(MidLevelProgress::getInstance()->hasEntry("reef1", window.getDifficulty(), 1, false))
        << "a won level leaves no saved position";

    // The clock stands still after the victory; the hand-over comes half a second later.
    const int handedAt = runUntil([&] { return window.isSuspended(); }, 100);
    EXPECT_EQ(window.getElapsedLevelTime(), levelTime);
    // The victory's own update counts its first step: 32 steps of 0.016 s pass 0.5 s.
    EXPECT_EQ(handedAt, 31);
    const LevelRecord* record = LevelProgress::getInstance()->findLevel(window.getDifficulty(), "reef1", 1, false);
    ASSERT_NE(record, nullptr) << "the victory is recorded";
    bool completed = false;
    int timeMs = 0;
    LevelProgress::getInstance()->getLevelResult(window.getDifficulty(), "reef1", 1, false, completed, timeMs);
    EXPECT_TRUE(completed);
    // Rounded rather than cut: the time is a sum of 0.016 s steps and may fall a hair short of a
    // whole millisecond, which truncation would turn into one millisecond less.
    EXPECT_EQ(timeMs, static_cast<int>(std::lround(levelTime * 1000.0)));
    EXPECT_EQ(m_victoryWindow->getMilliseconds(), timeMs);
    EXPECT_TRUE(m_victoryWindow->isNewRecord());
    EXPECT_EQ(m_victoryWindow->getEatenIcons(), window.getEatenIcons());
    EXPECT_NE(window.getTransition(), nullptr) << "the game window fades out";
}

// Two scripts that would run forever are attached to an otherwise normal level. The level must
// still be won, and the log must hold exactly one complaint for each of them, which shows that
// neither is run again after being ended.
TEST_F(LevelPlayTest, AScriptThatNeverReturnsIsEndedAndTheLevelGoesOn)
{
    // The real budget is hundreds of millions of instructions; a small one keeps the test quick.
    struct Budget {
        // The budget is static. Restoring it in a destructor means that later tests get the
        // default back even when a failed assertion leaves this test early.
        Budget() { ScriptManager::setInstructionBudget(100000); }
        ~Budget() { ScriptManager::setInstructionBudget(ScriptManager::kDefaultInstructionBudget); }
    } budget;
    // The level script loops in a function it calls; the tip function catches the error with
    // pcall and loops on, which must not keep it alive either.
    m_game.scriptsFolder().writeFile("endless.lua", R"(
function spin() while true do end end
function reef1a_levelscript() spin() end
function stubbornTip() while true do pcall(spin) end end
)");
    // The functions must exist before the level starts, as starting it is what looks them up: one
    // by the sub-level's name, the other by the name given in the multi-level file.
    ASSERT_TRUE(ScriptManager::getInstance()->runScriptFile(m_game.scriptsFolder().file("endless.lua")));
    // Replaces the fixture's reef1 with the same two sub-levels plus a tip script. startLevel
    // reads the file when called, so the new text takes effect below.
    m_levels.writeFile("multilevels/reef1.xml", R"(<multilevel victorytype="0" tipscriptfunction="stubbornTip">
    <level name="reef1a" triggerarea="1100"/>
    <level name="reef1b" mantissa="2" triggerarea="300"/>
</multilevel>)");

    // Capturing begins before the level starts, so that lines logged during the start are counted
    // too.
    worldtest::LogCapture log;
    GameWindow& window = m_game.window();
    ASSERT_TRUE(window.startLevel("reef1", 1, false));
    KInput::setKeyDown(kKeyRight, true);
    // The limit of 1000 updates covers the 400 and 600 that the plain run through reef1 allows its
    // two sub-levels.
    EXPECT_GT(runUntil([&] { return window.isVictoryReached(); }, 1000), 0) << "the level goes on to its end";
    EXPECT_EQ(log.count("instructions without returning or yielding"), 2) << "one line for each script";
    EXPECT_EQ(log.count("lua error in reef1a_levelscript: "), 1);
    EXPECT_EQ(log.count("lua stubbornTip: "), 1);
}

// Numbers a script hands the game land where the physics world can step them: a time scale of
// 1e300 became every system's frame step, 90 calls of bigger an area of 3e46, and a place a
// thousand million units out a look-ahead ray of no length, and each aborted the game in the
// physics world on the next update.
TEST_F(LevelPlayTest, WhatAScriptAsksOfTheSimulationLandsWhereTheGameCanStepIt)
{
    // Each chunk is run in its own start of reef1, as a script would call it, and 200 updates
    // follow. The chunks cover the time scale, the player's area, the trigger area and the
    // player's position.
    const char* const chunks[] = {
        "setSpeed(1e300)",
        "setSpeed(math.huge)",
        "for i = 1, 90 do bigger() end",
        "for i = 1, 30 do mult(1e9) end",
        "setNextLevelTriggerArea(1e300) for i = 1, 90 do bigger() end",
        // Where single precision gives the player's look-ahead rays ends of one value, and at the
        // farthest place a creature may be set instead.
        "setEntityPos('player_0', 999999949, 300)",
        "setEntityPos('player_0', 1e6, -1e6)",
    };
    GameWindow& window = m_game.window();
    for (const char* chunk : chunks) {
        SCOPED_TRACE(chunk);
        ASSERT_TRUE(window.startLevel("reef1", 1, false));
        // As the level select hands a level over: the win before, with its fade, hid and held the
        // window.
        window.setTransition(nullptr);
        window.setVisible(true);
        window.setSuspended(false);
        KInput::setKeyDown(kKeyRight, true);
        lua_State* state = ScriptManager::getInstance()->getState();
        // luaL_loadstring only compiles the chunk and leaves it on the stack as a function; the
        // next line calls it with no arguments and no results. Should the call fail, the message
        // on top of the stack is printed.
        ASSERT_EQ(luaL_loadstring(state, chunk), LUA_OK);
        ASSERT_EQ(scriptPcall(state, 0, 0), LUA_OK) << lua_tostring(state, -1);
        // Here the timer is updated as well, ahead of the window, because the frame step that
        // results from the time scale is part of what is tested. runUntil updates the window
        // alone.
        for (int frame = 0; frame < 200; ++frame) {
            Timer::getInstance()->update();
            window.update();
        }
        EXPECT_GT(window.getRunningTime(), 0.0) << "the level never stepped";
        EXPECT_LE(Timer::getFrameStep(), Timer::kMaxTimeScale * 0.016);
        // Fetched after the updates, since a change of sub-level during them puts a new creature
        // in the player's place.
        const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
        ASSERT_NE(player, nullptr);
        EXPECT_LE(player->getArea(), ElementEntity::kLargestArea);
        std::vector<std::shared_ptr<ElementEntity>> entities;
        window.getLevel()->getElementEngine()->collectEntities(entities);
        for (const std::shared_ptr<ElementEntity>& entity : entities) {
            // An infinite or undefined coordinate fails here, for the entities around the player
            // as well as for the player.
            EXPECT_TRUE(std::isfinite(entity->getPosition().x) && std::isfinite(entity->getPosition().y))
                << entity->getName();
        }
        // The timer is shared by all the iterations, so a speed set by one chunk would otherwise
        // still apply to the next.
        Timer::getInstance()->setTimeScale(1.0);
    }
}

// The loss comes in steps: the dolphin dies, the failure is declared once it has been dead for a
// set time, and the window is handed over after a second delay. The three waits below each end on
// one of these.
TEST_F(LevelPlayTest, ADolphinEatenByThePredatorFailsTheLevelAfterAShortDelay)
{
    GameWindow& window = m_game.window();
    ASSERT_TRUE(window.startLevel("danger1", 1, false));
    // Danger1 has a single sub-level, so playing it would save no position by itself. This entry
    // gives the failure something to forget, and it is made after the start so that the start does
    // not resume from it.
    MidLevelProgress::getInstance()->recordProgress(*window.getMultiLevel(), window.getDifficulty(), 1, false, 3.0,
                                                    false);
    KInput::setKeyDown(kKeyRight, true);
    const int deadAt = runUntil([&] { return window.getPlayer(0)->isDead(); }, 400);
    ASSERT_GT(deadAt, 0) << "the predator never ate the dolphin";
    const int failedAt = runUntil([&] { return window.isFailureReached(); }, 100);
    ASSERT_GT(failedAt, 0);
    EXPECT_GT(window.getPlayerLostTime(), GameWindow::kPlayerLostSeconds);
    // The failure must come on the first update past the limit, so the excess is at most one step
    // of 0.016 s; 0.017 leaves room for rounding.
    EXPECT_LT(window.getPlayerLostTime(), GameWindow::kPlayerLostSeconds + 0.017);
    EXPECT_EQ(m_failureWindow->getReasonKey(), "failureeaten");
    EXPECT_FALSE(window.isVictoryReached());
    EXPECT_FALSE(MidLevelProgress::getInstance()->hasEntry("danger1", window.getDifficulty(), 1, false))
        << "a failed run forgets its saved position";
    const int handedAt = runUntil([&] { return window.isSuspended(); }, 100);
    EXPECT_GT(handedAt, 0);
    EXPECT_GT(window.getFailureTime(), GameWindow::kHandOverDelay);
    // Dereferencing the holder and taking the address yields the plain window pointer, which is
    // what the transition names as its target.
    EXPECT_EQ(window.getTransition()->getNextWindow(), &*m_failureWindow);
}

// A bite that hurts without killing must flash the view at a strength equal to the share of the
// start area it took: 55 out of 1000 is 0.055. The flash is then sampled at full brightness and
// after its end.
TEST_F(LevelPlayTest, ABiteFlashesTheBittenPlayersViewByHowMuchItTook)
{
    GameWindow& window = m_game.window();
    writeSubLevel("bite1a", {{"biter", Vector2(150, 0), 20000.0}}, 0.1);
    m_levels.writeFile("multilevels/bite1.xml", R"(<multilevel><level name="bite1a" triggerarea="5000"/></multilevel>)");
    // The damage factor at difficulty 2 is 1.0, so the biter's damage reaches the flash unscaled.
    // It is set before the start so that the run is played at it.
    Options::getInstance()->setDifficulty(2);
    ASSERT_TRUE(window.startLevel("bite1", 1, false));
    // A reference rather than a copy, so the later checks read the live flash. The trigger area of
    // 5000 keeps the run in one sub-level, with the same camera.
    const InjuryFlash& flash = *window.getCamera(0)->getInjuryFlash();
    EXPECT_EQ(flash.getAlpha(), 0.0);

    KInput::setKeyDown(kKeyRight, true);
    // The player's hit timer drops below 1 when it is hurt, which marks the update of the bite.
    const int bittenAt = runUntil([&] { return window.getPlayer(0)->getHitTimer() < 1.0; }, 400);
    ASSERT_GT(bittenAt, 0) << "the biter never reached the dolphin";
    EXPECT_FALSE(window.getPlayer(0)->isDead());
    EXPECT_NEAR(flash.getStrength(), 0.055, 1e-9);
    // At most one step old, so the flash began with the bite and not in some earlier update.
    EXPECT_LE(flash.getElapsed(), 0.016 + 1e-9);
    // Stops steering the dolphin into the biter while the flash runs its course.
    KInput::setKeyDown(kKeyRight, false);
    // Halfway between the faintest and the brightest hurt: at full strength from 0.06 s, gone
    // after 0.42 s.
    runUntil([&] { return flash.getElapsed() >= 0.07; }, 10);
    // Counted in steps of 0.016 s, the first time past 0.07 s is 0.08 s, well inside the stretch
    // of full strength.
    EXPECT_NEAR(flash.getAlpha(), 1.0, 1e-9);
    runUntil([&] { return flash.getElapsed() >= 0.43; }, 40);
    EXPECT_EQ(flash.getAlpha(), 0.0);
}

// A saved entry is keyed by level, difficulty and player count and names the sub-level to resume.
// The test first resumes a good entry, then one whose sub-level name is unknown, and ends with the
// rules for jumping by name.
TEST_F(LevelPlayTest, ASavedPositionResumesInItsSubLevelAndAStaleOneIsDropped)
{
    GameWindow& window = m_game.window();
    MidLevelProgress* progress = MidLevelProgress::getInstance();
    ASSERT_TRUE(window.startLevel("reef1", 1, false));
    const int difficulty = window.getDifficulty();
    // Moves on to the next sub-level at once. As with a switch reached by eating, this saves the
    // position, which the next line checks.
    window.rebuildSubLevel(0.0, false, false, Vector2(), false);
    ASSERT_TRUE(progress->hasEntry("reef1", difficulty, 1, false));

    // Played on for a while, then cheated; the run is saved in the second sub-level.
    window.setCheated(true);
    // Overwrites the entry just saved with a time and a cheat flag that the run itself would not
    // have produced, so the checks below can only be met from the entry.
    progress->recordProgress(*window.getMultiLevel(), difficulty, 1, false, 12.5, true);
    ASSERT_TRUE(window.startLevel("reef1", 1, false));
    EXPECT_EQ(window.getLevel()->getName(), "reef1b");
    EXPECT_EQ(window.getElapsedLevelTime(), 12.5);
    EXPECT_TRUE(window.isCheated());
    EXPECT_FALSE(window.getMultiLevel()->isInTransition()) << "a jump shows the new sub-level at once";
    EXPECT_NEAR(window.getPlayer(0)->getArea(), 1100.0 * 0.25, 1.0) << "entered with the first trigger area";

    // The level's files changed: the saved sub-level no longer exists.
    progress->removeEntry("reef1", difficulty, 1, false);
    // With the entry gone, this begins again in reef1a. Moving on from there writes a fresh entry
    // for reef1b, which is then spoilt.
    window.startLevel("reef1", 1, false);
    window.rebuildSubLevel(0.0, false, false, Vector2(), false);
    // This points at the stored entry itself, so renaming its level below changes what the next
    // start finds.
    MidLevelEntry* entry = progress->findEntry("reef1", difficulty, 1, false);
    ASSERT_NE(entry, nullptr);
    entry->levelName = "reef1z";
    ASSERT_TRUE(window.startLevel("reef1", 1, false));
    EXPECT_EQ(window.getLevel()->getName(), "reef1a");
    EXPECT_FALSE(window.isCheated());
    EXPECT_FALSE(progress->hasEntry("reef1", difficulty, 1, false));

    // Neither an unknown nor an earlier name moves the level, and the last sub-level goes nowhere.
    window.startSubLevel("reef1z");
    EXPECT_EQ(window.getLevel()->getName(), "reef1a");
    window.startSubLevel("reef1b");
    EXPECT_EQ(window.getLevel()->getName(), "reef1b");
    window.startSubLevel("reef1a");
    EXPECT_EQ(window.getLevel()->getName(), "reef1b");
    window.rebuildSubLevel(0.0, false, false, Vector2(), false);
    EXPECT_EQ(window.getLevel()->getName(), "reef1b");
}

// One of two fish is marked to travel, then the sub-level is changed. The carried fish, a defined
// area of the old sub-level and the old player are each checked against the halving of scale.
TEST_F(LevelPlayTest, ASwitchCarriesEntitiesWithLevelsLeftAndTheOldPlayerMirrorsTheNewOne)
{
    GameWindow& window = m_game.window();
    ASSERT_TRUE(window.startLevel("reef1", 1, false));
    window.setSuspended(false);
    std::vector<std::shared_ptr<ElementEntity>> entities;
    window.getLevel()->getElementEngine()->collectEntities(entities);
    std::vector<std::shared_ptr<ElementEntity>> fish;
    for (const std::shared_ptr<ElementEntity>& entity : entities) {
        if (entity->getName() == "fish")
            fish.push_back(entity);
    }
    ASSERT_EQ(fish.size(), 2u);
    // The number of sub-level changes the fish may still make. Crossing once uses it up, so it
    // arrives with 0, while the other fish stays behind.
    fish[0]->setTranLevs(1);
    // This value also falls by one on the way, from 3 to 2. It serves below to tell the carried
    // fish from the four fish that reef1b has of its own.
    fish[0]->setSpecial(3);
    // Position and priority are noted before the change, because the carried fish is rescaled by
    // it.
    const Vector2 carriedFrom = fish[0]->getPosition();
    const int carriedPriority = fish[0]->getPriority();
    Level* first = window.getLevel();
    // A defined area of the sub-level left behind, which a carried controller may still use.
    auto area = std::make_shared<ElementDefinedArea>();
    // Halving the scale takes (400, -200) to (200, -100) and the width of 100 to 50.
    area->setPosition(Vector2(400, -200));
    area->setWidth(100);
    first->addDefinedArea(area);

    window.rebuildSubLevel(0.0, false, false, Vector2(), false);
    EXPECT_EQ(area->getPosition(), Vector2(200, -100)) << "the area moves into the new sub-level";
    EXPECT_DOUBLE_EQ(area->getWidth(), 50.0);
    ASSERT_NE(window.getLevel(), first);
    entities.clear();
    window.getLevel()->getElementEngine()->collectEntities(entities);
    int carried = 0;
    for (const std::shared_ptr<ElementEntity>& entity : entities) {
        if (entity->getName() != "fish" || entity->getTranLevs() != 0 || entity->getSpecial() != 2)
            continue;
        ++carried;
        EXPECT_EQ(entity->getPosition(), carriedFrom * 0.5) << "at half the scale, the first sub-level at the origin";
        EXPECT_EQ(entity->getPriority(), carriedPriority)
            << "drawn among the new sub-level's scenery, whose priorities loading raised, as it was among the old";
    }
    EXPECT_EQ(carried, 1) << "only the fish with a level left to travel";

    // During the transition the old player is drawn where the new one is, at the old scale: (100,
    // 40) in the new sub-level is (200, 80) in the old.
    window.getPlayer(0)->setPosition(Vector2(100, 40));
    window.update();
    ASSERT_TRUE(window.getMultiLevel()->isInTransition());
    const std::shared_ptr<ElementEntity> old = window.getPreviousPlayerEntities()[0];
    EXPECT_EQ(old->getPosition(), Vector2(200, 80)) << "where the new creature was as the update began, at the old scale";
}

// The previous test has the first sub-level at the origin of the second; here it is offset as
// well. Player, fish, area and camera must go through one and the same conversion, or they would
// drift apart at the switch.
TEST_F(LevelPlayTest, ASubLevelsPlaceInTheNextMovesThePlayerCarriedFishAreasAndCamerasAlike)
{
    GameWindow& window = m_game.window();
    writeSubLevel("shelf1a", {{"fish", Vector2(160, 40), 100.0}}, 0.5);
    writeSubLevel("shelf1b", {}, 0.5);
    m_levels.writeFile("multilevels/shelf1.xml", R"(<multilevel>
    <level name="shelf1a" posx="300" posy="-100" triggerarea="1100"/>
    <level name="shelf1b" mantissa="2" triggerarea="300"/>
</multilevel>)");
    ASSERT_TRUE(window.startLevel("shelf1", 1, false));
    Level* first = window.getLevel();
    EXPECT_EQ(first->getOffset(), Vector2(300, -100));
    std::vector<std::shared_ptr<ElementEntity>> entities;
    first->getElementEngine()->collectEntities(entities);
    std::shared_ptr<ElementEntity> fish;
    // Keeps the last fish found; shelf1a holds just one.
    for (const std::shared_ptr<ElementEntity>& entity : entities)
        fish = entity->getName() == "fish" ? entity : fish;
    ASSERT_NE(fish, nullptr);
    fish->setTranLevs(1);
    auto area = std::make_shared<ElementDefinedArea>();
    area->setPosition(Vector2(400, -200));
    area->setWidth(100);
    first->addDefinedArea(area);
    window.getPlayer(0)->setPosition(Vector2(60, 20));
    // The fish and camera positions are recorded before the switch, since they are the input of
    // the conversion checked afterwards.
    const Vector2 fishFrom = fish->getPosition();
    const Vector2 cameraFrom = window.getCamera(0)->getPosition();

    window.rebuildSubLevel(0.0, false, false, Vector2(), false);
    ASSERT_EQ(window.getLevel()->getName(), "shelf1b");
    // Half the scale, the first sub-level's origin at (300, -100) of the second.
    const auto inSecond = [](const Vector2& point) { return point * 0.5 + Vector2(300, -100); };
    // For the player that is (60, 20) halved to (30, 10) and shifted to (330, -90); the area goes
    // from (400, -200) to (500, -200).
    EXPECT_EQ(window.getPlayer(0)->getPosition(), inSecond(Vector2(60, 20)));
    EXPECT_EQ(area->getPosition(), inSecond(Vector2(400, -200)));
    EXPECT_EQ(window.getCamera(0)->getPosition(), inSecond(cameraFrom));
    entities.clear();
    window.getLevel()->getElementEngine()->collectEntities(entities);
    // The second sub-level was written without entities, so a fish found in it can only be the
    // carried one.
    int carried = 0;
    for (const std::shared_ptr<ElementEntity>& entity : entities) {
        if (entity->getName() != "fish")
            continue;
        ++carried;
        EXPECT_EQ(entity->getPosition(), inSecond(fishFrom));
    }
    EXPECT_EQ(carried, 1);
}

// A refused start must leave the window without a level or players. Later starts on the same
// window must then work, including one whose start element is dropped and one that follows a timed
// level.
TEST_F(LevelPlayTest, AMissingOrEmptyMultiLevelIsRefusedAndAnUntimedLevelClearsTheTimeLimit)
{
    GameWindow& window = m_game.window();
    worldtest::LogCapture log;
    EXPECT_FALSE(window.startLevel("nosuchlevel", 1, false));
    EXPECT_EQ(window.getLevel(), nullptr);
    EXPECT_EQ(window.getMultiLevel(), nullptr);
    EXPECT_EQ(window.getNumPlayerEntities(), 0);
    EXPECT_EQ(log.count("level 'nosuchlevel' refused"), 1);
    EXPECT_EQ(log.count("'" + m_levels.file("multilevels/nosuchlevel.xml") + "' is missing"), 1)
        << "the line names the file it looked for";
    // A file that is present and well formed but lists no sub-level is refused as well.
    m_levels.writeFile("multilevels/empty1.xml", "<multilevel/>");
    EXPECT_FALSE(window.startLevel("empty1", 1, false));
    EXPECT_EQ(window.getLevel(), nullptr);

    // A start of a creature kind the game does not have is not read; without a start the player
    // begins in the level's middle.
    writeSubLevel("odd1a", {}, 0.1, 7);
    m_levels.writeFile("multilevels/odd1.xml", R"(<multilevel><level name="odd1a" triggerarea="5000"/></multilevel>)");
    ASSERT_TRUE(window.startLevel("odd1", 1, false));
    EXPECT_TRUE(window.getLevel()->getGooStarts().empty());
    // The level's edges run from -1000 to 3000 and from -500 to 1500, so its middle is (1000,
    // 500).
    EXPECT_EQ(window.getPlayer(0)->getPosition(), Vector2(1000, 500));
    EXPECT_EQ(window.getPlayer(0)->getName(), "dolphin");

    // A level of the definitions is timed; the one after it is not.
    const std::string timed = "reef1";
    // Being listed in the definitions is what makes the level timed. Danger1 is not listed, so
    // starting it afterwards must switch the limit off again.
    LevelDefinitions::getInstance()->addLevel(LevelDefinitions::kOnePlayer, timed, false, 1);
    ASSERT_TRUE(window.startLevel(timed, 1, false));
    EXPECT_TRUE(window.isTimeLimitOn());
    ASSERT_TRUE(window.startLevel("danger1", 1, false));
    EXPECT_FALSE(window.isTimeLimitOn());
}

// The fixture's catalogue gives the player only the dolphin, so a shark is added as a second
// playable kind. With split screen off, both players share view 0.
TEST_F(LevelPlayTest, TwoPlayersOnOneStartPlayTwoKindsAndShareOneView)
{
    GameWindow& window = m_game.window();
    auto shark = makeCreature("shark", 40.0);
    shark->setNameAndType("shark", "shark");
    shark->setPlayer(true);
    shark->addController(std::make_shared<ControllerGreyGoo>());
    ElementEntityDefs::getInstance()->registerDefinition(shark);
    // Set before the start, which is when the number of views is settled.
    Options::getInstance()->setStoredSplitScreen(false);
    ASSERT_TRUE(window.startLevel("reef1", 2, false));
    ASSERT_EQ(window.getNumPlayerEntities(), 2);
    EXPECT_EQ(window.getNumViews(), 1);
    EXPECT_EQ(window.getCamera(0)->getFollowMode(), 1);
    EXPECT_EQ(window.getPlayer(0)->getName(), "dolphin");
    EXPECT_EQ(window.getPlayer(1)->getName(), "shark") << "the second player plays the next kind";
    EXPECT_EQ(window.getPlayer(1)->getPriority(), window.getPlayer(0)->getPriority() + 1);
    EXPECT_EQ(window.getPlayer(1)->getScriptName(), "player_1");
    EXPECT_NE(window.getPlayerReticle(window.getPlayer(1).get()), nullptr);
    EXPECT_EQ(window.getCameraOfPlayer(window.getPlayer(1).get()), window.getCamera(0));

    window.getPlayer(0)->setPosition(Vector2(-50, 0));
    window.getPlayer(1)->setPosition(Vector2(50, 0));
    // The point is 60 from the first player and 40 from the second. In the next check both are 50
    // away.
    EXPECT_EQ(window.getNearestPlayerPos(Vector2(10, 0)), Vector2(50, 0));
    EXPECT_EQ(window.getNearestPlayerPos(Vector2(0, 0)), Vector2(-50, 0)) << "the first wins a tie";
    window.getPlayer(0)->markDead();
    window.getPlayer(1)->markDead();
    // Given a position that neither player has, so the fallback to the camera cannot be mistaken
    // for a dead player's place.
    window.getCamera(0)->setPosition(Vector2(7, 8));
    EXPECT_EQ(window.getNearestPlayerPos(Vector2(500, 500)), Vector2(7, 8)) << "with no one alive, the camera";
}

// The level's water is read before the cameras of its start are made, and must still cover the
// widest view they may zoom out to. On a split screen the two views may stand at opposite ends of
// the level while the waves follow the middle between them, so the waves span the whole level.
TEST_F(LevelPlayTest, TheWaterCoversTheWidestViewTheCamerasMayTake)
{
    // The water spans the level's full width from -1000 to 3000, and from y = 200 down to the
    // bottom edge at 1500.
    auto water = std::make_shared<ElementWater>();
    water->setCorner2(Vector2(3000, 1500));
    water->setCorner1(Vector2(-1000, 200));
    water->setPriority(Element::kLoadedPriorityOffset);
    writeSubLevel("pool1a", {}, 0.1, ElementGooStart::kDolphin, water);
    m_levels.writeFile("multilevels/pool1.xml",
                       R"(<multilevel><level name="pool1a" triggerarea="5000"/></multilevel>)");
    Options* options = Options::getInstance();
    GameWindow& window = m_game.window();
    struct Case {
        int players;
        bool split;
    };
    // Both split settings are tried with one and with two players. What is expected follows from
    // the number of views the window reports, not from the setting.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << c.players << " players, split " << c.split);
        options->setStoredSplitScreen(c.split);
        ASSERT_TRUE(window.startLevel("pool1", c.players, false));
        // Unless the widest zoom exceeds the starting one, water sized for the starting view would
        // pass the checks below too.
        ASSERT_GT(window.getMaxZoom(), window.getCamera(0)->getZoom());
        const WaterArea* area = window.getLevel()->getWaterAreas()->getArea(0);
        ASSERT_NE(area, nullptr);
        // The screen size plus a margin of 600, scaled by the widest zoom: a screen 1000 wide at a
        // zoom of 2 would give 3200.
        const double screenSpan = (options->getScreenWidth() + 600) * window.getMaxZoom();
        EXPECT_DOUBLE_EQ(area->getViewSpanHeight(), (options->getScreenHeight() + 600) * window.getMaxZoom());
        if (window.getNumViews() == 1) {
            EXPECT_DOUBLE_EQ(area->getViewSpanWidth(), screenSpan);
            continue;
        }
        // The level runs from -1000 to 3000.
        ASSERT_LT(screenSpan, 4300.0);
        // The level's width of 4000 plus 300. The check above makes sure the screen's own span is
        // smaller, so this value can only come from the level.
        EXPECT_DOUBLE_EQ(area->getViewSpanWidth(), 4300.0);
        EXPECT_DOUBLE_EQ(area->getStripWidth(), 4000.0) << "the waves cover the whole water";
    }
}

// The nothing-to-eat test, the food being one entity placed beside the player.
TEST_F(LevelPlayTest, NothingToEatFailsOnlyWhenNoEdibleSmallerEntityIsLeftOrToCome)
{
    // In each case, scripted is the area of the food that a script says it is still sending, or
    // none when no script is; fails tells whether the level is to be lost. The player's area is
    // 1000 throughout.
    struct Case {
        const char* what;
        const char* name;
        double area;
        bool dead;
        double scripted;
        bool fails;
    };
    // The largest double stands for no script, as no case uses such an area.
    const double none = std::numeric_limits<double>::max();
    const Case cases[] = {
        {"a smaller fish", "fish", 100.0, false, none, false},
        {"a dead fish", "fish", 100.0, true, none, true},
        {"a fish larger than the player", "fish", 5000.0, false, none, true},
        {"a small entity of no edible kind", "pebble", 10.0, false, none, true},
        {"a script still emitting smaller food", "pebble", 10.0, false, 900.0, false},
        {"a script emitting only larger food", "pebble", 10.0, false, 1500.0, true},
    };
    GameWindow& window = m_game.window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(window.startLevel("danger1", 1, false));
        std::vector<std::shared_ptr<ElementEntity>> entities;
        window.getLevel()->getElementEngine()->collectEntities(entities);
        // Danger1a brings a fish of its own, which would count as food. Killing all but the player
        // leaves the entity added below as the only candidate.
        for (const std::shared_ptr<ElementEntity>& entity : entities) {
            if (!entity->isPlayer())
                entity->markDead();
        }
        auto food = ElementEntityDefs::getInstance()->getDefinition(c.name)->cloneShared();
        food->setPosition(Vector2(-600, 0));
        food->setArea(c.area);
        food->setLevel(window.getLevel());
        window.getLevel()->getElementEngine()->addElement(food, 0);
        if (c.dead)
            food->markDead();
        if (c.scripted != none)
            window.setScriptedEmitting("shoal", c.scripted);
        bool failed = false;
        // The check answers yes only after food has been lacking for some time, so it is repeated.
        // The window is not updated in between: nothing moves, and nothing can be eaten.
        for (int i = 0; i < 700 && !failed; ++i)
            failed = window.checkNothingToEat();
        EXPECT_EQ(failed, c.fails);
        // The announcement is held by name and is withdrawn here so that it cannot feed the next
        // case. Withdrawing it is done even when none was made.
        window.removeScriptedEmitting("shoal");
    }
}

// Screens may ask the window about its state before a level has been started. These queries must
// answer with defaults and cope with a missing player, camera or reticle.
TEST_F(LevelPlayTest, BeforeAnyLevelTheWindowAnswersItsDefaults)
{
    const GameWindow& window = m_game.window();
    EXPECT_EQ(window.getLevel(), nullptr);
    EXPECT_EQ(window.getMultiLevel(), nullptr);
    EXPECT_EQ(window.getMultiLevelName(), "");
    EXPECT_EQ(window.getPlayerCount(), 1);
    EXPECT_EQ(window.getDifficulty(), 1);
    EXPECT_TRUE(window.getDrawAirParticles());
    EXPECT_EQ(window.getEatenValue(), 1.0);
    EXPECT_EQ(window.getCamera(0), nullptr);
    EXPECT_EQ(window.getNearestPlayerPos(Vector2(5, 5)), Vector2()) << "no player and no camera";
    EXPECT_EQ(window.getPlayerIndex(nullptr), -1);
    EXPECT_EQ(window.getPlayerReticle(nullptr), nullptr);
    EXPECT_NE(window.getTipWindow(), nullptr);
    EXPECT_EQ(window.getTipWindow()->getParent(), &window);
}

// Level time is the measure throughout: it must not move while a tip is up or while the window is
// suspended, and must go on from the same value afterwards.
TEST_F(LevelPlayTest, PauseHoldsTheLevelUntilTheMenuLiftsTheSuspension)
{
    GameWindow& window = m_game.window();
    ASSERT_TRUE(window.startLevel("reef1", 1, false));
    // A condition that never holds runs exactly ten updates, or 0.16 s of level time.
    runUntil([] { return false; }, 10);
    const double before = window.getElapsedLevelTime();
    EXPECT_NEAR(before, 10 * 0.016, 1e-9);

    window.setTipActive(true);
    GuiEvent escape;
    escape.type = GuiEvent::kKeyDown;
    escape.key = 24;
    window.handleEvent(escape);
    EXPECT_FALSE(window.isSuspended()) << "no pause while a tip is up";
    runUntil([] { return false; }, 10);
    // Compared exactly, because a held level must add no step at all, not merely a small one.
    EXPECT_EQ(window.getElapsedLevelTime(), before) << "the tip holds the level";
    window.setTipActive(false);

    // A copy of the earlier event, so it is a key-down too and only the key differs.
    GuiEvent keyP = escape;
    keyP.key = 40;
    window.handleEvent(keyP);
    EXPECT_TRUE(window.isSuspended());
    EXPECT_NE(m_pauseMenu->getTransition(), nullptr);
    EXPECT_EQ(m_pauseMenu->getMode(), window.getDifficulty());
    runUntil([] { return false; }, 10);
    EXPECT_EQ(window.getElapsedLevelTime(), before) << "pausing costs no level time";

    // Lifts the suspension as the menu would.
    window.setSuspended(false);
    runUntil([] { return false; }, 1);
    // One update after the pause adds one step; the ten updates made while suspended are not
    // caught up.
    EXPECT_NEAR(window.getElapsedLevelTime(), before + 0.016, 1e-9);
}

// The tip depends on the sub-level, the control method and the time spent without boosting. The
// first run leaves the control method at its default and the second switches it to the keyboard;
// both last more than 30 s.
TEST_F(LevelPlayTest, TheBoostTipComesOnceToAKeyboardPlayerWhoNeverBoosts)
{
    GameWindow& window = m_game.window();
    ASSERT_TRUE(window.startLevel("sink1", 1, false));
    EXPECT_TRUE(window.isBoostTipOnce());
    EXPECT_FALSE(window.isBoostTipRepeats());
    // A mouse player is never told.
    runUntil([] { return false; }, 2000);
    // 2000 updates are 32 s, already past the moment at which a keyboard player is told.
    EXPECT_FALSE(window.wasBoostTipShown());

    ASSERT_TRUE(window.startLevel("sink1", 1, false));
    Options::getInstance()->setControlMethodType(3);
    const int shownAt = runUntil([&] { return window.wasBoostTipShown(); }, 2000);
    // 30 s of sub-level time is 1875 updates; the tip comes on the first update past it.
    EXPECT_GE(shownAt, 1875);
    // The three updates of slack allow for rounding in the summed steps, which decides whether the
    // 1875th step counts as past 30 s.
    EXPECT_LE(shownAt, 1878);
    runUntil([] { return false; }, 4000);
    // Sink1 has one sub-level, so both clocks started together. Their still agreeing after another
    // 64 s shows that the level was not restarted or left.
    EXPECT_EQ(window.getElapsedSubLevelTime(), window.getElapsedLevelTime());
    EXPECT_TRUE(window.wasBoostTipShown()) << "once shown, it is not offered again in this level";
}

// The reason key depends on how the level was lost, on the number of players and on the
// multi-level. All the cases play the sub-level danger1a, so a different key cannot come from the
// sub-level.
TEST_F(LevelPlayTest, TheFailureScreenIsToldWhyTheLevelWasLost)
{
    m_levels.writeFile("multilevels/torpedo1.xml", R"(<multilevel><level name="danger1a" triggerarea="5000"/></multilevel>)");
    // Names its own key for the nothing-to-eat failure, which must replace the usual
    // failurenothingsmaller.
    m_levels.writeFile("multilevels/starve1.xml",
                       R"(<multilevel smallfailstring="starvekey"><level name="danger1a" triggerarea="5000"/></multilevel>)");
    struct Case {
        const char* multiLevel;
        int players;
        bool eaten;
        const char* reason;
    };
    const Case cases[] = {
        {"danger1", 1, true, "failureeaten"},
        {"danger1", 2, true, "failureeaten2"},
        {"torpedo1", 1, true, "torpedofail"},
        {"torpedo1", 2, true, "torpedofail"},
        {"danger1", 1, false, "failurenothingsmaller"},
        {"starve1", 1, false, "starvekey"},
    };
    // The cases for two players need a second playable kind in the catalogue.
    auto shark = makeCreature("shark", 40.0);
    shark->setNameAndType("shark", "shark");
    shark->setPlayer(true);
    ElementEntityDefs::getInstance()->registerDefinition(shark);
    GameWindow& window = m_game.window();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.multiLevel) + " " + std::to_string(c.players) + " " + c.reason);
        // Clears what the previous case left, so that a stale reason cannot satisfy the check.
        m_failureWindow->setReasonText("");
        ASSERT_TRUE(window.startLevel(c.multiLevel, c.players, false));
        window.setSuspended(false);
        std::vector<std::shared_ptr<ElementEntity>> entities;
        window.getLevel()->getElementEngine()->collectEntities(entities);
        for (const std::shared_ptr<ElementEntity>& entity : entities) {
            const bool player = window.getPlayerIndex(entity.get()) >= 0;
            // Kills one side or the other: with eaten set, the players die and the rest live;
            // without it, the rest die and the players are left with nothing to eat.
            if (player == c.eaten)
                entity->markDead();
        }
        const int failedAt = runUntil([&] { return window.isFailureReached(); }, 700);
        ASSERT_GT(failedAt, 0);
        EXPECT_EQ(m_failureWindow->getReasonKey(), c.reason);
        if (c.eaten) {
            // Ten steps make 0.16 s, the first time past the limit; nine make only 0.144 s.
            EXPECT_EQ(failedAt, 10) << "dead for more than 0.15 s";
        }
    }
}

// The growth rate for eating depends on how the eater's area compares with the other player's,
// which helps the smaller one to catch up. The shared total is checked separately at the end.
TEST_F(LevelPlayTest, OfTwoPlayersTheSmallerGrowsFasterAndTheLargerIsLiftedToTheSharedTotal)
{
    auto shark = makeCreature("shark", 40.0);
    shark->setNameAndType("shark", "shark");
    shark->setPlayer(true);
    ElementEntityDefs::getInstance()->registerDefinition(shark);
    GameWindow& window = m_game.window();
    ASSERT_TRUE(window.startLevel("reef1", 2, false));
    const double rate = window.getLevelGrowthRate();
    ASSERT_EQ(rate, 0.5);
    struct Case {
        double eater;
        double other;
        double factor;
    };
    // The factor is 2 at equal size. It falls to 1 for an eater four times larger and stays there,
    // as the ninefold case shows, and it rises to 4 for one four times smaller. In between it is
    // linear: at twice the size 2 - 1/3, at half the size 2 + 2/3.
    const Case cases[] = {
        {1000.0, 1000.0, 2.0}, {4000.0, 1000.0, 1.0}, {9000.0, 1000.0, 1.0},
        {1000.0, 4000.0, 4.0}, {2000.0, 1000.0, 2.0 - 1.0 / 3.0}, {1000.0, 2000.0, 2.0 + 2.0 / 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.eater) + " / " + std::to_string(c.other));
        window.getPlayer(0)->setArea(c.eater);
        window.getPlayer(1)->setArea(c.other);
        EXPECT_NEAR(window.getPlayerGrowthRate(c.eater), c.factor * rate, 1e-12);
    }
    // If the dead player still counted, an eater of 1000 against 100 would get a factor of 1; the
    // expected 2 shows that it is left out.
    window.getPlayer(1)->setArea(100.0);
    window.getPlayer(1)->markDead();
    EXPECT_NEAR(window.getPlayerGrowthRate(1000.0), 2.0 * rate, 1e-12) << "one living player: its own size both ways";

    window.setSuspended(false);
    window.getPlayer(0)->setArea(500.0);
    // Larger than the player's 500 but below the trigger area of 1100, so the update raises the
    // player without also changing the sub-level.
    window.setEatenValue(1050.0);
    window.update();
    EXPECT_EQ(window.getPlayer(0)->getArea(), 1050.0) << "the larger living player holds the shared total";
}

// The cases write different goals into the same multi-level file and count the updates until the
// win. A first and last frame of -1 means that no win may come within the 200 updates, which is
// what runUntil returns then.
TEST_F(LevelPlayTest, VictoryByCountWaitsTwoSecondsAndALastSpecialGoalWinsAtOnce)
{
    struct Case {
        const char* what;
        const char* root;
        const char* level;
        int firstFrame;
        int lastFrame;
    };
    // Two seconds are 125 steps of 0.016 s; rounding in the sum may call for one more. In the last
    // case the trigger area of 0 is passed from the start, yet a level won by count must ignore
    // it.
    const Case cases[] = {
        {"no specials asked, after 2 s", R"(victorytype="1" numspecialentities="0")", R"(triggerarea="5000")", 125, 126},
        {"a last sub-level asking for no special", "", R"(triggerspecial="0")", 1, 1},
        {"growing to the area wins only a growth level", R"(victorytype="1" numspecialentities="5")",
         R"(triggerarea="0")", -1, -1},
    };
    GameWindow& window = m_game.window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case and read again by startLevel, so no goal carries over.
        m_levels.writeFile("multilevels/goal1.xml", std::string("<multilevel ") + c.root +
                                                       "><level name=\"sink1g\" " + c.level + "/></multilevel>");
        ASSERT_TRUE(window.startLevel("goal1", 1, false));
        window.setSuspended(false);
        const int wonAt = runUntil([&] { return window.isVictoryReached(); }, 200);
        EXPECT_GE(wonAt, c.firstFrame);
        EXPECT_LE(wonAt, c.lastFrame);
    }
}

// The counter of specials eaten shows the level's total from the start, before play's first update
// writes it, and keeps the count through a change of sub-level; a saved run resumed in its second
// sub-level starts the count anew, its total shown at once.
TEST_F(LevelPlayTest, TheCounterShowsItsTotalFromTheStartThroughASubLevelChangeAndInAResumedRun)
{
    // The counter's text is a format with two places, taken from the string table. The test
    // supplies its own entry so that the expected texts are fixed.
    m_levels.writeFile("strings.xml",
                       "<Workbook><Worksheet><Table><Row><Cell><Data>numberoutofnumbereaten</Data>"
                       "</Cell><Cell><Data>%1% of %2%</Data></Cell></Row></Table></Worksheet></Workbook>");
    StringTable::getInstance()->loadFile(m_levels.file("strings.xml"));
    // Neither condition can end a sub-level here: the area is out of reach and, unlike 0, a
    // triggerspecial of -1 does not count as met at once. The sub-level changes only when the test
    // says so.
    m_levels.writeFile("multilevels/count1.xml", R"(<multilevel victorytype="1" numspecialentities="4">
    <level name="reef1a" triggerarea="100000" triggerspecial="-1"/>
    <level name="reef1b" mantissa="2" triggerarea="100000" triggerspecial="-1"/>
</multilevel>)");
    GameWindow& window = m_game.window();
    const LevelStatus& status = *window.getLevelStatus();
    ASSERT_TRUE(window.startLevel("count1", 1, false));
    EXPECT_EQ(status.getCounterText(), "0 of 4");
    window.setSuspended(false);
    // Adds to the count without an entity being eaten; the update that follows writes it into the
    // text.
    window.addSpecialEaten();
    window.update();
    EXPECT_EQ(status.getCounterText(), "1 of 4");
    window.rebuildSubLevel(0.0, false, false, Vector2(), false);
    ASSERT_EQ(window.getLevel()->getName(), "reef1b");
    EXPECT_EQ(status.getCounterText(), "1 of 4");

    // Moving on has saved a position, so the next start resumes in the second sub-level. The count
    // is not part of what comes back.
    ASSERT_TRUE(MidLevelProgress::getInstance()->hasEntry("count1", window.getDifficulty(), 1, false));
    ASSERT_TRUE(window.startLevel("count1", 1, false));
    ASSERT_EQ(window.getLevel()->getName(), "reef1b");
    EXPECT_EQ(status.getCounterText(), "0 of 4");
}

// The growth bar measures the growth since the sub-level began, fed the largest player's area as
// every update feeds it: each sub-level's share, the first one's too, starts empty as the level
// shows and fills with the square root of the growth toward the sub-level's trigger area.
TEST_F(LevelPlayTest, TheGrowthBarStartsEachSubLevelEmptyAndFillsWithTheRootOfTheGrowth)
{
    auto shark = makeCreature("shark", 40.0);
    shark->setNameAndType("shark", "shark");
    shark->setPlayer(true);
    ElementEntityDefs::getInstance()->registerDefinition(shark);
    // Two players on starts of their own, the second one larger.
    {
        // Written by hand, since writeSubLevel places at most one start and this level needs one
        // for each player.
        worldtest::TestLevel builder;
        builder.engine().setFlag(true);
        while (builder.engine().getLayerCount() <= builder.level().getCharacterLayer())
            builder.engine().addLayer();
        builder.level().setEdges(-1000, -500, 3000, 1500);
        const struct {
            double x;
            double area;
            bool first;
        } starts[] = {{-100.0, kStartArea, true}, {100.0, 1050.0, false}};
        for (const auto& placed : starts) {
            auto start = std::make_shared<ElementGooStart>();
            start->setPosition(Vector2(placed.x, 0));
            start->setArea(placed.area);
            // Each start is closed to single play and open to exactly one of the two players, so
            // the second player is sure to begin with the larger area.
            start->setSinglePlayer(false);
            start->setMultiPlayer1(placed.first);
            start->setMultiPlayer2(!placed.first);
            builder.layer().addElement(start);
            builder.level().addGooStart(start);
        }
        const std::string base = m_levels.path() + "/duo1a";
        ASSERT_TRUE(builder.level().writeFiles(base + ".xml", base + ".bin"));
    }
    m_levels.writeFile("multilevels/duo1.xml", R"(<multilevel victorytype="0">
    <level name="duo1a" triggerarea="1100"/>
    <level name="reef1b" mantissa="2" triggerarea="300"/>
</multilevel>)");

    struct Case {
        const char* level;
        int players;
        int subLevels;
        int grown;
        double grownArea;
        double value;
    };
    // Reef1 grows from 1000 to 1025 of 1100: the root of 0.25 is 0.5, and half the bar belongs to
    // the first sub-level, giving 0.25. Duo1 measures from the second player's 1050, so 1075 is
    // halfway to 1100 and gives the root of 0.5, again halved.
    const Case cases[] = {
        // A quarter of the way from the start area to the trigger area fills half the share.
        {"reef1", 1, 2, 0, kStartArea + 0.25 * (1100.0 - kStartArea), 0.5 / 2.0},
        {"sink1", 1, 1, 0, kStartArea + 0.25 * (100000.0 - kStartArea), 0.5},
        // The first player outgrows the second, whose area the bar started from.
        {"duo1", 2, 2, 0, 1075.0, std::sqrt(0.5) / 2.0},
    };
    GameWindow& window = m_game.window();
    // The bar is held by reference across the starts below; the window keeps using the same one.
    const PZUI::GraphicProgressBar& bar = *window.getLevelStatus()->getGrowthBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + ", " + std::to_string(c.players) + " players");
        ASSERT_TRUE(window.startLevel(c.level, c.players, false));
        ASSERT_EQ(window.getNumPlayerEntities(), c.players);
        EXPECT_EQ(bar.getValue(), 0.0);
        // The displayed value is checked as well, so that the bar does not open at an earlier
        // level's fill and only then drain.
        EXPECT_EQ(bar.getDisplayedValue(), 0.0);
        window.setSuspended(false);
        window.update();
        EXPECT_EQ(bar.getValue(), 0.0) << "nothing eaten yet";

        // The new area stays below the trigger area, so the update fills the bar without ending
        // the sub-level.
        window.getPlayer(c.grown)->setArea(c.grownArea);
        window.update();
        EXPECT_NEAR(bar.getValue(), c.value, 1e-9);

        // With a single sub-level there is no next share to move on to.
        if (c.subLevels < 2)
            continue;
        window.rebuildSubLevel(0.0, false, false, Vector2(), false);
        window.update();
        // With two sub-levels the second share begins at 0.5, whatever the fill of the first was
        // when it was left.
        EXPECT_NEAR(bar.getValue(), 1.0 / c.subLevels, 1e-9) << "the next share starts at its base";
    }
}

// The lookups are static, so neither a window nor the fixture is needed. The last four names are
// near misses: another case, a shortened name, a lengthened one and the empty name, none of which
// may match.
TEST(LevelListsTest, BoostTipLevelsAreWholeCaseSensitiveNames)
{
    struct Case {
        const char* name;
        bool once;
        bool repeats;
    };
    const Case cases[] = {
        {"sink1g", true, false},       {"skullhoop1a", true, false}, {"aircraftcarrier1a", true, false},
        {"hoopcourse1a", false, true}, {"icecrate1a", false, true},  {"Sink1g", false, false},
        {"sink1", false, false},       {"sink1gx", false, false},    {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameWindow::isBoostTipOnceLevel(c.name), c.once);
        EXPECT_EQ(GameWindow::isBoostTipRepeatLevel(c.name), c.repeats);
    }
}

// Difficulties 0 to 4 each have a factor, and a value outside that range falls back to 1.0, which
// leaves damage unchanged. The 1.0 at difficulty 2 is what the bite test counts on.
TEST(LevelListsTest, TheDamageFactorFollowsTheDifficulty)
{
    const double factors[] = {0.0625, 0.25, 1.0, 4.0, 6.0};
    for (int difficulty = 0; difficulty < 5; ++difficulty)
        EXPECT_EQ(GameWindow::damageFactorOf(difficulty), factors[difficulty]);
    EXPECT_EQ(GameWindow::damageFactorOf(-1), 1.0);
    EXPECT_EQ(GameWindow::damageFactorOf(5), 1.0);
}

} // namespace
