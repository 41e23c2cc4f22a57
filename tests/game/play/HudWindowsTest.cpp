/*
 * Checks the small windows of the play screen: the medal stars, the strip naming what was just
 * eaten, the growth bar or eaten counter, and the clock. The tests set a window's inputs, let the
 * fixture's step run a number of 0.016 s updates so that layout, easing and transitions catch up,
 * and then read its getters or sampled pixels. Names and the counter's wording come from a string
 * table loaded before each test. Creature kinds go through a shared catalogue, from which the
 * eaten windows take their pictures.
 */
#include "game/app/player/Wobble.h"
#include "game/play/EatenDisplay.h"
#include "game/play/EatenIconList.h"
#include "game/play/LevelStatus.h"
#include "game/play/StarDisplay.h"
#include "game/play/TimerDisplay.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "tests/game/play/HudFixture.h"

#include "pzui/Font.h"
#include "pzui/GraphicProgressBar.h"
#include "pzui/Label.h"
#include "pzui/StringTable.h"
#include "pzui/Transition.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace hudtest;

// The constructor body can already write files because m_files, as a member, is built before it
// runs.
class HudWindowsTest : public HudFixture {
protected:
    HudWindowsTest()
    {
        // In each row the first cell is the key and the second the text. The last row is the
        // counter's pattern: with 3 and 5 it becomes "3 of 5".
        m_files.writeFile("strings.xml", "<Workbook><Worksheet><Table>"
                                         "<Row><Cell><Data>fish_name</Data></Cell><Cell><Data>Sardine</Data></Cell></Row>"
                                         "<Row><Cell><Data>crab_name</Data></Cell><Cell><Data>Shore crab</Data></Cell></Row>"
                                         "<Row><Cell><Data>numberoutofnumbereaten</Data></Cell>"
                                         "<Cell><Data>%1% of %2%</Data></Cell></Row>"
                                         "</Table></Worksheet></Workbook>");
        StringTable::getInstance()->loadFile(m_files.file("strings.xml"));
    }

    // A kind of the catalogue under that name, with a display name from the table above.
    std::shared_ptr<ElementEntity> registerKind(const std::string& name, int edibleKind)
    {
        auto kind = makeCreature(name, 30.0);
        // "fish" leads to the key "fish_name" and so to "Sardine". A kind whose name has no row in
        // the table can still be registered, as long as the test does not look at its displayed
        // name.
        kind->setDisplayNameKey(name + "_name");
        kind->setEatenDefIndex(edibleKind);
        ElementEntityDefs::getInstance()->registerDefinition(kind);
        return kind;
    }

    // A level's creature of that kind, tinted as the level placed it.
    static std::shared_ptr<ElementEntity> creatureOf(const std::shared_ptr<ElementEntity>& kind)
    {
        // The tint goes on a clone, so the registered kind keeps its own colour and a test can
        // tell which of the two the display copied from.
        auto creature = kind->cloneShared();
        creature->setColour(0.5f, 0.25f, 1.0f, 1.0f);
        return creature;
    }

    // Three sub-levels with trigger areas 1000, 2000 and 3000; the second is current.
    std::unique_ptr<MultiLevelDef> threeSubLevels(int victoryType)
    {
        // The victory type decides what the windows show and where the clock stands. The five
        // special entities are the total the eaten counter is clamped to.
        m_files.writeFile("three.xml", "<multilevel victorytype=\"" + std::to_string(victoryType) +
                                           "\" numspecialentities=\"5\">"
                                           "<level name=\"hud_a\" mantissa=\"1\" triggerarea=\"1000\"/>"
                                           "<level name=\"hud_b\" mantissa=\"1\" triggerarea=\"2000\"/>"
                                           "<level name=\"hud_c\" mantissa=\"1\" triggerarea=\"3000\"/>"
                                           "</multilevel>");
        auto multiLevel = std::make_unique<MultiLevelDef>(nullptr);
        multiLevel->readXML(m_files.file("three.xml"));
        // Reading leaves the first sub-level current; this moves on to index 1, so a test has one
        // finished sub-level behind it and one still ahead.
        multiLevel->advanceSubLevel();
        return multiLevel;
    }

    testsupport::TempDir m_files;
};

TEST_F(HudWindowsTest, TheStarRowShowsOneFullStarPerMedalRankAndNothingForAMissingCell)
{
    writeSheet();
    StarDisplay* stars = StarDisplay::getInstance();
    EXPECT_EQ(stars->getWidth(), 52);
    struct Case {
        int medal;
        bool full[3];
    };
    // Rank 0 is the best and fills all three stars, and each rank below loses one. Ranks past 2
    // and negative ones give an empty row instead of an error.
    const Case cases[] = {
        {0, {true, true, true}},   {1, {true, true, false}},   {2, {true, false, false}},
        {3, {false, false, false}}, {5, {false, false, false}}, {-1, {false, false, false}},
    };
    const int x = 100;
    const int y = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE("medal " + std::to_string(c.medal));
        clearScreen();
        stars->drawMedal(c.medal, x, y, 1.0);
        // Each star's own corner: the outer ones at (x - 22, y + 10) and (x + 6, y + 10), the middle
        // one 4 pixels higher at (x - 8, y + 6), overlapping its neighbours by 2 pixels.
        const uint32_t seen[3] = {pixel(x - 20, y + 24), pixel(x, y + 7), pixel(x + 20, y + 24)};
        for (int star = 0; star < 3; ++star)
            EXPECT_EQ(seen[star], c.full[star] ? kYellow : kGrey) << "star " << star + 1;
        EXPECT_EQ(pixel(x, y + 5), kBlack) << "nothing above the middle star";
        EXPECT_EQ(pixel(x - 20, y + 9), kBlack) << "the outer stars stand lower";
    }
}

TEST_F(HudWindowsTest, WithoutItsCellsTheStarRowLogsOnceAndDrawsNothing)
{
    writeNoSheet();
    worldtest::LogCapture log;
    // Medal 0 asks for the full star three times in this one call, yet its name may be logged only
    // once.
    StarDisplay::getInstance()->drawMedal(0, 100, 50, 1.0);
    StarDisplay::getInstance()->drawStars(2, 100, 50, 1.0);
    EXPECT_EQ(log.count("'starfull'"), 1);
    EXPECT_EQ(log.count("'starempty'"), 1);
    // Row 65 is 15 below the y passed in, a height at which all three stars would have pixels.
    for (int x = 70; x < 130; x += 2)
        EXPECT_EQ(pixel(x, 65), kBlack);
}

TEST_F(HudWindowsTest, AWobbleStepFollowsItsRuleAndStaysNearTheMiddleForAnyLength)
{
    // The first step from rest, by hand: one unevenness draw, one coin for the offset's push.
    seedRandomDraw(77);
    // The expected values are drawn first and the seed is then set again, so step sees the same
    // numbers. This holds only while step draws the unevenness before the coin; swapping the two
    // would break the comparison.
    const double unevenness = randomRange(0.9, 1.1);
    const double push = randomBool() ? 5.0 : -5.0;
    const double dt = 0.016;
    seedRandomDraw(77);
    Wobble wobble;
    wobble.offset = 1.0;
    wobble.angle = 2.0;
    wobble.step(dt);
    EXPECT_DOUBLE_EQ(wobble.offsetAccel, push);
    // The unevenness stretches the time step, and the offset moves by the speed just updated, not
    // the old one. That is why dt * unevenness appears twice in the offset: about 0.00128 of
    // movement in this first step, either way.
    EXPECT_NEAR(wobble.offsetSpeed, push * dt * unevenness, 1e-12);
    EXPECT_NEAR(wobble.offset, 1.0 + push * dt * unevenness * dt * unevenness, 1e-12);
    EXPECT_DOUBLE_EQ(wobble.angleAccel, 50.0) << "the tilt always starts upward";
    EXPECT_NEAR(wobble.angle, 2.0 + 50.0 * dt * unevenness * dt * unevenness, 1e-12);

    // Left alone it rocks both ways, never far past its limits, the angle kept in [0, 360).
    Wobble rocking;
    rocking.randomise();
    EXPECT_LE(std::fabs(rocking.offset), 3.0);
    double lowest = 0.0;
    double highest = 0.0;
    double lowestTilt = 0.0;
    double highestTilt = 0.0;
    for (int i = 0; i < 5000; ++i) {
        rocking.step(dt);
        ASSERT_GE(rocking.angle, 0.0);
        ASSERT_LT(rocking.angle, 360.0);
        // The angle is copied because normalizeAngle changes its argument. Signed tilt is needed
        // here, as a lean of -5 degrees is stored as 355.
        double tilt = rocking.angle;
        normalizeAngle(tilt);
        lowest = std::min(lowest, rocking.offset);
        highest = std::max(highest, rocking.offset);
        lowestTilt = std::min(lowestTilt, tilt);
        highestTilt = std::max(highestTilt, tilt);
    }
    // Past the limit it brakes at its acceleration from at most its top speed.
    EXPECT_LT(lowest, -3.0);
    EXPECT_GT(highest, 3.0);
    // The extra room is the braking distance v * v / (2 * a): 2.5 matches a speed of 5 braked at
    // 5, and 2.25 a speed of 15 braked at 50. The last 0.1 and 0.2 allow for motion in whole
    // steps.
    EXPECT_GT(lowest, -3.0 - 2.5 - 0.1);
    EXPECT_LT(highest, 3.0 + 2.5 + 0.1);
    EXPECT_LT(lowestTilt, -5.0);
    EXPECT_GT(highestTilt, 5.0);
    EXPECT_GT(lowestTilt, -5.0 - 2.25 - 0.2);
    EXPECT_LT(highestTilt, 5.0 + 2.25 + 0.2);
}

TEST_F(HudWindowsTest, TheEatenListKeepsOneEntryPerKindShowingACopyOfTheFirstKindsDefinition)
{
    auto fish = registerKind("fish", 4);
    // It shares edible kind 4 with the fish. The list groups by that index and not by name, so
    // both end up in one entry.
    auto goldfish = registerKind("goldfish_variant", 4);
    auto crab = registerKind("crab", 7);
    auto stranger = makeCreature("unregistered", 10.0);
    // Nothing is registered in the catalogue under kind 9, so there is no definition to copy a
    // picture from.
    stranger->setEatenDefIndex(9);

    EatenIconList list;
    list.add(creatureOf(fish));
    list.add(creatureOf(goldfish));
    list.add(creatureOf(crab));
    list.add(creatureOf(fish));
    list.add(stranger);
    // A null creature is ignored: six calls leave three entries, and the first one's count of 3 is
    // made up of two fish and the goldfish.
    list.add(nullptr);

    ASSERT_EQ(list.getCount(), 3);
    const EatenIcon* first = list.getAt(0);
    EXPECT_EQ(first->kindIndex, 4);
    EXPECT_EQ(first->count, 3);
    ASSERT_NE(first->entity, nullptr);
    EXPECT_EQ(first->entity->getName(), "fish");
    EXPECT_NE(first->entity, fish) << "a copy, not the catalogue's prototype";
    EXPECT_EQ(list.getAt(1)->count, 1);
    EXPECT_EQ(list.getAt(1)->entity->getName(), "crab");
    EXPECT_EQ(list.getAt(2)->entity, nullptr) << "a kind without a definition shows nothing";
    // An index outside the list on either side gives null, so a caller can probe without checking
    // the count first.
    EXPECT_EQ(list.getAt(-1), nullptr);
    EXPECT_EQ(list.getAt(3), nullptr);

    EatenIcon* icon = list.getAt(0);
    // This is a copy by value, so the update below cannot change it as well.
    const Wobble before = icon->wobble;
    EXPECT_LE(std::fabs(before.offset), 3.0);
    icon->update();
    EXPECT_NE(icon->wobble.offset, before.offset);
    list.clear();
    EXPECT_EQ(list.getCount(), 0);
}

TEST_F(HudWindowsTest, TheEatenDisplaySlidesInShowsTheKindAndSlidesOutFourSecondsAfterTheLastMeal)
{
    writeSheet();
    auto fish = registerKind("fish", 4);
    auto crab = registerKind("crab", 7);
    EatenDisplay& display = add<EatenDisplay>(&m_game.window());
    EXPECT_FALSE(display.isVisible());
    EXPECT_EQ(display.getHeight(), 40) << "the height of the left end";

    auto eaten = creatureOf(fish);
    display.showEaten(eaten);
    ASSERT_NE(display.getTransition(), nullptr);
    EXPECT_EQ(display.getTransition()->getType(), PZUI::Transition::kSlideIn);
    EXPECT_EQ(display.getTransition()->getSecondaryType(), PZUI::Transition::kFadeIn);
    EXPECT_DOUBLE_EQ(display.getTransition()->getDuration(), 0.2);
    ASSERT_NE(display.getIcon(), nullptr);
    // A raw pointer is enough to tell whether the picture was replaced, but it keeps nothing
    // alive, so it is compared only until the crab takes the fish's place.
    const ElementEntity* icon = display.getIcon().get();
    EXPECT_EQ(icon->getName(), "fish");
    EXPECT_NE(icon, fish.get());
    EXPECT_EQ(display.getIconColour().b, 1.0f);
    EXPECT_EQ(icon->getColour().g, 0.25f) << "tinted as the creature eaten";
    EXPECT_EQ(display.getNameText(), "Sardine");
    Font* font = display.getNamePanel()->getChildren().front()->getFont();
    // Without a font the text has no width, and the sums below still hold with 0. The strip adds
    // 50 to the name's width and the panel inside it adds 18.
    const int nameWidth = font ? font->getTextWidth("Sardine") : 0;
    EXPECT_EQ(display.getWidth(), nameWidth + 50);
    EXPECT_EQ(display.getNamePanel()->getWidth(), nameWidth + 18);

    // Another of the same kind after two seconds keeps the picture and restarts the clock.
    step(125);
    EXPECT_TRUE(display.isVisible());
    EXPECT_EQ(display.getTransition(), nullptr);
    display.showEaten(creatureOf(fish));
    EXPECT_EQ(display.getIcon().get(), icon);
    EXPECT_EQ(display.getTransition(), nullptr) << "already shown";
    // 5.2 s have passed since the first meal but only 3.2 s since the second. A clock that had not
    // been restarted would have sent the strip away by now.
    step(200);
    EXPECT_NEAR(display.getShowTime(), 200 * 0.016, 1e-9);
    EXPECT_EQ(display.getTransition(), nullptr) << "3.2 s after the last meal";

    // A crab replaces picture, name and width at once.
    display.showEaten(creatureOf(crab));
    EXPECT_EQ(display.getIcon()->getName(), "crab");
    EXPECT_EQ(display.getNameText(), "Shore crab");
    const int crabWidth = font ? font->getTextWidth("Shore crab") : 0;
    EXPECT_EQ(display.getWidth(), crabWidth + 50);

    // 4 s on (250 updates of 0.016 s) it slides out, and is hidden once the slide is done.
    step(251);
    // The slide out starts on the update that brings the clock to its limit, so the test takes one
    // update more than the 250 to be past it.
    ASSERT_NE(display.getTransition(), nullptr);
    EXPECT_EQ(display.getTransition()->getType(), PZUI::Transition::kSlideOut);
    EXPECT_EQ(display.getTransition()->getSecondaryType(), PZUI::Transition::kFadeOut);
    step(20);
    EXPECT_FALSE(display.isVisible());
}

TEST_F(HudWindowsTest, AMealWhileTheDisplaySlidesOutBringsItBackRightAfter)
{
    writeSheet();
    auto fish = registerKind("fish", 4);
    EatenDisplay& display = add<EatenDisplay>(&m_game.window());
    display.showEaten(creatureOf(fish));
    // 252 updates are 4.032 s, just past the limit, which catches the strip while it is still
    // sliding out.
    step(252);
    ASSERT_NE(display.getTransition(), nullptr);
    ASSERT_TRUE(display.getTransition()->endsHidden());

    // The running slide is not cut short. The way back in is chained behind it as the next
    // transition, with the display itself as the next window.
    display.showEaten(creatureOf(fish));
    ASSERT_NE(display.getTransition()->getNextTransition(), nullptr);
    EXPECT_EQ(display.getTransition()->getNextWindow(), &display);
    EXPECT_EQ(display.getTransition()->getNextTransition()->getType(), PZUI::Transition::kSlideIn);
    step(30);
    EXPECT_TRUE(display.isVisible());
    // With the 30 before, 230 updates or 3.68 s have passed since the second meal, still under 4
    // s. Counted from the first meal it would be far over.
    step(200);
    EXPECT_TRUE(display.isVisible()) << "the clock started again with the meal";
}

// The strip makes room for the player's creature: a meal while the creature swims where the strip
// stands waits until it has gone, and a strip already shown slides away when the creature comes.
TEST_F(HudWindowsTest, TheEatenDisplayMakesRoomForThePlayersCreature)
{
    writeSheet();
    auto fish = registerKind("fish", 4);
    GameWindow& game = m_game.window();
    for (PZUI::Window* panel :
         {static_cast<PZUI::Window*>(game.getLevelStatus()), static_cast<PZUI::Window*>(game.getTimerDisplay())})
        panel->setVisible(false);
    worldtest::TestLevel level;
    game.setLevel(&level.level());
    // Equal limits pin the zoom, so the offsets used for the spot under the strip keep their size
    // on screen.
    game.setZoomRange(1.0, 1.0);
    game.setNumViews(1);
    auto player = makeCreature("swimmer", 40.0);
    player->setPosition(Vector2(0, 0));
    level.add(player);
    game.addPlayerEntity(player);
    // The game window is handed a plain pointer to the local level. This guard is declared after
    // the level and the player, so it is destroyed before them and detaches both even when an
    // ASSERT leaves the test early.
    struct Leave {
        GameWindow& game;
        ~Leave()
        {
            game.clearPlayerEntities();
            game.setLevel(nullptr);
        }
    } leave{game};
    // The game window's own strip, which it tells where the creatures are, over the whole screen.
    EatenDisplay& display = *game.getEatenDisplay();
    game.setRelativeSizeFlags(false, false);
    game.setSize(kScreenWidth, kScreenHeight);
    step();
    const auto swimTo = [&](const Vector2& at) {
        // The physics body and the entity each hold a position, the body's at 0.03 per level unit,
        // so both are moved to keep them in agreement. The 60 camera updates that follow let the
        // view catch up with the creature.
        player->getBody()->SetTransform(b2Vec2(static_cast<float>(at.x * 0.03), static_cast<float>(at.y * 0.03)), 0.0f);
        player->setPosition(at);
        for (int frame = 0; frame < 60; ++frame)
            game.updateCameras();
    };
    // Where the strip stands: the view's top right, the level's top right, 150 and 20 inside it.
    const Vector2 underTheStrip(level.level().getEdgeRight() - 150.0, level.level().getEdgeTop() + 20.0);

    swimTo(Vector2(0, 0));
    display.showEaten(creatureOf(fish));
    step(30);
    EXPECT_TRUE(display.isVisible());
    ASSERT_EQ(display.getScreenRight(), kScreenWidth - 10 - 92);
    swimTo(underTheStrip);
    // One update is enough for the shown strip to notice the creature and start leaving; the next
    // 30, 0.48 s, cover the rest of the slide.
    step();
    ASSERT_NE(display.getTransition(), nullptr);
    EXPECT_TRUE(display.getTransition()->endsHidden()) << "slides away";
    step(30);
    EXPECT_FALSE(display.isVisible());

    // The strip stays hidden while the creature is in the way, but the meal is kept, and it
    // appears below without another call to showEaten.
    display.showEaten(creatureOf(fish));
    step(30);
    EXPECT_FALSE(display.isVisible()) << "the meal waits";
    swimTo(Vector2(0, 0));
    step(30);
    EXPECT_TRUE(display.isVisible()) << "and shows once the creature has gone";
}

TEST_F(HudWindowsTest, TheEatenDisplaySitsTopRightDrawsItsFrameAndNothingInSplitScreen)
{
    writeSheet();
    auto fish = registerKind("fish", 4);
    GameWindow& game = m_game.window();
    game.setNumViews(1);
    EatenDisplay& display = add<EatenDisplay>(&game);
    display.showEaten(creatureOf(fish));
    step(30);
    EXPECT_EQ(display.getScreenRight(), kScreenWidth - 10 - 92);
    EXPECT_EQ(display.getScreenTop(), 10);
    display.setShifted(true);
    // The shift takes effect in the next update, not in the setter, so each change is followed by
    // a step. The right edge goes from 538 to 500 and back.
    step();
    EXPECT_EQ(display.getScreenRight(), kScreenWidth - 10 - 92 - 38) << "room for the pause button";
    display.setShifted(false);
    step();

    // Left end, middle cells cut where the right end begins, right end.
    display.draw();
    const int left = display.getScreenLeft();
    const int right = display.getScreenRight();
    const int row = display.getScreenTop() + 2;
    EXPECT_EQ(pixel(left + 1, row), kRed);
    EXPECT_EQ(pixel(left + 12, row), kGreen);
    EXPECT_EQ(pixel(right - 12, row), kGreen);
    EXPECT_EQ(pixel(right - 2, row), kBlue);
    EXPECT_EQ(pixel(right + 2, row), kBlack);

    // Two views: nothing drawn, but the clock and the rocking go on.
    game.setNumViews(2);
    // The strip drawn above is still on the screen and would hide whether the draw below leaves
    // the area alone.
    clearScreen();
    const double shown = display.getShowTime();
    const double angle = display.getWobble().angle;
    step();
    display.draw();
    for (int x = left; x < right; x += 3)
        EXPECT_EQ(pixel(x, row), kBlack);
    EXPECT_GT(display.getShowTime(), shown);
    EXPECT_NE(display.getWobble().angle, angle);
}

TEST_F(HudWindowsTest, TheGrowthBarGivesEachSubLevelAnEqualShareFilledByTheRootOfTheAreaProgress)
{
    writeSheet();
    auto multiLevel = threeSubLevels(0);
    ASSERT_EQ(multiLevel->getCurrentSubLevelIndex(), 1);
    struct Case {
        const char* what;
        double area;
        bool hold;
        bool complete;
        double value;
    };
    // The second sub-level grows from area 500 toward 2000.
    const Case cases[] = {
        {"halfway by area", 1250.0, false, false, 1.0 / 3.0 + std::sqrt(0.5) / 3.0},
        {"at the start", 500.0, false, false, 1.0 / 3.0},
        {"below the start", 100.0, false, false, 1.0 / 3.0},
        {"beyond the trigger", 9000.0, false, false, 2.0 / 3.0},
        {"held, not yet at the hold", 1250.0, true, false, 1.0 / 3.0 + std::sqrt(0.5) / 3.0},
        {"complete", 600.0, true, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new status for each case keeps the hold and complete flags of one row from reaching
        // the next.
        LevelStatus status;
        status.setSizeScale(1.0);
        status.setMultiLevel(multiLevel.get());
        status.showGrowthBar();
        status.setStartArea(500.0);
        if (c.hold)
            status.setHoldBelowFull();
        if (c.complete)
            status.setComplete();
        status.updateGrowth(c.area, 2);
        EXPECT_NEAR(status.getGrowthBar()->getValue(), c.value, 1e-9);
    }

    // On the last sub-level, held below full, the bar stops short until the level is complete.
    multiLevel->advanceSubLevel();
    // Area 5000 is past the trigger of 3000, so the plain value would be (2 + 1) / 3 = 1. The hold
    // caps it at 0.98, and only completion lets it through.
    LevelStatus last;
    last.setMultiLevel(multiLevel.get());
    last.showGrowthBar();
    last.setStartArea(2000.0);
    last.setHoldBelowFull();
    last.updateGrowth(5000.0, 2);
    EXPECT_DOUBLE_EQ(last.getGrowthBar()->getValue(), 0.98);
    last.setComplete();
    // The new value is worked out in updateGrowth, so it has to be called again after the status
    // is marked complete.
    last.updateGrowth(5000.0, 2);
    EXPECT_DOUBLE_EQ(last.getGrowthBar()->getValue(), 1.0);

    // Reset empties the bar at once and forgets the level.
    last.reset();
    // The displayed value normally eases toward the real one over several updates. Here no update
    // runs in between, so reset must have set it directly.
    EXPECT_DOUBLE_EQ(last.getGrowthBar()->getDisplayedValue(), 0.0);
    EXPECT_FALSE(last.isGrowthMode());
    EXPECT_FALSE(last.getGrowthBar()->isVisible());
    last.updateGrowth(5000.0, 2);
    EXPECT_DOUBLE_EQ(last.getGrowthBar()->getValue(), 0.0) << "no mode, no bar";
}

TEST_F(HudWindowsTest, TheGrowthBarIsDrawnFilledToItsValueAtTheTopLeft)
{
    writeSheet();
    auto multiLevel = std::make_unique<MultiLevelDef>(nullptr);
    m_files.writeFile("one.xml", "<multilevel><level name=\"hud_one\" mantissa=\"1\" triggerarea=\"1100\"/></multilevel>");
    multiLevel->readXML(m_files.file("one.xml"));
    LevelStatus& status = add<LevelStatus>();
    status.setSizeScale(1.0);
    status.setMultiLevel(multiLevel.get());
    status.showGrowthBar();
    status.setStartArea(100.0);
    // The numbers are chosen for an exact root: (350 - 100) / (1100 - 100) = 0.25, whose root is
    // 0.5, and a single sub-level has the whole bar to itself.
    status.updateGrowth(350.0, 2);
    ASSERT_DOUBLE_EQ(status.getGrowthBar()->getValue(), 0.5);
    step(200);
    ASSERT_DOUBLE_EQ(status.getGrowthBar()->getDisplayedValue(), 0.5) << "eased all the way";

    EXPECT_EQ(status.getScreenLeft(), 10);
    EXPECT_EQ(status.getScreenTop(), 10);
    EXPECT_EQ(status.getWidth(), 220) << "the size of its background";
    status.draw();
    // The status stands at (10, 10) and its bar begins 13 to the right and 27 down; the last 5
    // pixels put the sampled row inside the bar.
    const int barLeft = 10 + 13;
    const int barRow = 10 + 27 + 5;
    const uint32_t filled = pixel(barLeft + 40, barRow);
    EXPECT_NEAR(redOf(filled), 92, 2) << "the fill in the display's text colour";
    EXPECT_NEAR(greenOf(filled), 107, 2);
    EXPECT_NEAR(blueOf(filled), 136, 2);
    // Half of 183 is 91.5, so 97 pixels in is just past the end of the fill and must show the
    // bar's empty colour.
    EXPECT_EQ(pixel(barLeft + 91 + 6, barRow), 0xFF202020u) << "half of 183 pixels filled";
    EXPECT_EQ(pixel(barLeft + 180, barRow), 0xFF202020u);
}

TEST_F(HudWindowsTest, TheLevelStatusSitsTopLeftOrBetweenTheTwoViews)
{
    writeSheet();
    GameWindow& game = m_game.window();
    LevelStatus& status = add<LevelStatus>();
    status.showGrowthBar();
    struct Case {
        const char* what;
        int views;
        bool horizontalSplit;
        int left;
        int top;
    };
    // With two views the window goes on the divider: centred across it at (640 - 220) / 2 = 210
    // when they are side by side, and at (480 - 60) / 2 = 210 down when they are stacked.
    const Case cases[] = {
        {"one view", 1, false, 10, 10},
        {"side by side", 2, false, (kScreenWidth - 220) / 2, 4},
        {"over and under", 2, true, 10, (kScreenHeight - 60) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.setNumViews(c.views);
        // Order matters: the stored option has to be applied before place reads the layout, and
        // the step then carries the new place to the screen coordinates.
        Options::getInstance()->setStoredSplitScreenHorizontal(c.horizontalSplit);
        Options::getInstance()->applySplitScreenSettings();
        status.place();
        step();
        EXPECT_EQ(status.getScreenLeft(), c.left);
        EXPECT_EQ(status.getScreenTop(), c.top);
    }
}

TEST_F(HudWindowsTest, TheSizeTextChangesOnlyWithTheSizeAndTheCounterStaysWithinItsTotal)
{
    writeSheet();
    auto multiLevel = threeSubLevels(1);
    LevelStatus status;
    status.setSizeScale(2.0);
    status.setMultiLevel(multiLevel.get());
    status.showEatenCounter(multiLevel->getNumSpecialEntities());
    EXPECT_TRUE(status.isCounterMode());
    EXPECT_FALSE(status.getGrowthBar()->isVisible());
    EXPECT_FALSE(status.getSizeLabel()->isVisible());
    EXPECT_TRUE(status.getCounterLabel()->isVisible());

    // This is the area of a circle of radius 1, which keeps the sums short: 1.62 * 2 * 2 = 6.48
    // when the second argument is 1, and 1.0 * 2 * 2 = 4 when it is 7.
    const double area = 3.14159265359;
    status.updateGrowth(area, 1);
    EXPECT_EQ(status.getSizeText(), UnitConverter::getInstance()->formatSize(1.62 * 2.0 * 2.0, false));
    // Text written by hand acts as a tripwire: if the same size were formatted and set again, it
    // would be overwritten.
    status.getSizeLabel()->setText("untouched");
    status.updateGrowth(area, 1);
    EXPECT_EQ(status.getSizeLabel()->getText(), "untouched") << "the same size is not written again";
    // The area has not changed, only the second argument, and that alone must be enough to renew
    // the text.
    status.updateGrowth(area, 7);
    EXPECT_EQ(status.getSizeText(), UnitConverter::getInstance()->formatSize(1.0 * 2.0 * 2.0, false));

    struct Case {
        int eaten;
        int shown;
    };
    // The count is clamped to the range from 0 to 5, so 9 shows as "5 of 5" and -2 as "0 of 5".
    for (const Case& c : {Case{3, 3}, Case{9, 5}, Case{-2, 0}, Case{5, 5}}) {
        status.setEatenCount(c.eaten);
        EXPECT_EQ(status.getSpecialEaten(), c.shown);
        EXPECT_EQ(status.getCounterText(), std::to_string(c.shown) + " of 5");
    }
}

TEST_F(HudWindowsTest, TheTimerShowsTheClockAndFollowsTheViewsAndThePauseButton)
{
    writeSheet();
    GameWindow& game = m_game.window();
    game.setNumViews(1);
    TimerDisplay& timer = add<TimerDisplay>();
    EXPECT_EQ(timer.getTimeText(), "0:00");
    // The fraction is cut off: 65.97 s is one minute and 5.97 s, which reads 1:05 and not 1:06.
    timer.setTime(65.97);
    EXPECT_EQ(timer.getTimeText(), "1:05") << "never rounded up";

    struct Case {
        const char* what;
        int views;
        bool horizontalSplit;
        int victoryType;
        bool shifted;
        int right;
        int top;
    };
    const int centredLeft = (kScreenWidth - 100) / 2;
    const int middleTop = (kScreenHeight - 40) / 2;
    // Side by side, the clock hangs centred below the level status, and the victory type sets how
    // far down: 50 under the growth bar of type 0, 40 under the counter of type 1. Over and under,
    // it stays at the right and moves to the middle, (480 - 40) / 2 = 220.
    const Case cases[] = {
        {"one view", 1, false, 0, false, kScreenWidth - 10, 10},
        {"one view, shifted", 1, false, 0, true, kScreenWidth - 48, 10},
        {"over and under", 2, true, 0, false, kScreenWidth - 10, middleTop},
        {"side by side, growth", 2, false, 0, false, centredLeft + 100, 4 + 46},
        {"side by side, counter", 2, false, 1, false, centredLeft + 100, 4 + 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game window takes ownership of the definition, so it is replaced by null at the end
        // of each round rather than deleted here.
        game.setMultiLevel(threeSubLevels(c.victoryType));
        game.setNumViews(c.views);
        Options::getInstance()->setStoredSplitScreenHorizontal(c.horizontalSplit);
        Options::getInstance()->applySplitScreenSettings();
        timer.place();
        timer.setShifted(c.shifted);
        step();
        EXPECT_EQ(timer.getScreenRight(), c.right);
        EXPECT_EQ(timer.getScreenTop(), c.top);
        // The shift would otherwise carry over into the next case, whose expected edge does not
        // allow for it.
        timer.setShifted(false);
        game.setMultiLevel(nullptr);
    }

    game.setNumViews(1);
    timer.place();
    step();
    clearScreen();
    timer.draw();
    // The clock's right edge is at 630 and its top at 10, so (628, 12) lies two pixels inside its
    // corner, clear of the digits.
    EXPECT_EQ(pixel(kScreenWidth - 12, 12), 0xFF303030u) << "its background";
    EXPECT_TRUE(timer.getTimeLabel()->isVisible());
}

} // namespace
