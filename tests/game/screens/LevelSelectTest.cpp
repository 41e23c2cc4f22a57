/*
 * Exercises the level select with real clicks and update steps: which levels are open, the medals,
 * the highlight, the trail, the page layout, its dialogs and the start from a script. A typical
 * test adds the flow screens, sets the difficulty and progress, shows the level select and reads
 * its records, which stand in path order. A change of progress needs another showLevelSelect to
 * appear, while the levels cheat refreshes the page itself. Screen changes run through
 * transitions, so tests step until these settle before they check what is visible.
 */
#include "game/screens/LevelSelect.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include "game/screens/FlashingLevelReminder.h"
#include "pzui/FancyWindow.h"
#include "pzui/GraphicButton.h"
#include "pzui/Path.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "pzui/Shapes.h"
#include "tests/game/play/ConsoleCapture.h"
#include "tests/game/screens/LevelFlowFixture.h"
#include "tests/support/HeadlessWindow.h"

namespace {

class LevelSelectTest : public screentest::LevelFlowFixture {
protected:
    // Writes one character per record in page order and keeps the first five: "oo---" means that
    // the first two levels are open and the next three locked.
    std::string openPattern() const
    {
        std::string pattern;
        for (const auto& record : m_levelSelect->getRecords())
            pattern += record->button->isEnabled() ? 'o' : '-';
        return pattern.substr(0, 5);
    }

    // Joins the medal numbers of the first three records, so the page needs at least three. 0 is
    // gold and 3 is no medal: "033" is gold on the first level and nothing on the next two.
    std::string medals() const
    {
        std::string text;
        for (size_t i = 0; i < 3; ++i)
            text += std::to_string(m_levelSelect->getRecords()[i]->medal);
        return text;
    }
};

// Which levels are open and which medal they show, by the profile's progress at "normal" (2).
TEST_F(LevelSelectTest, OpenLevelsAndMedalsFollowTheProgress)
{
    addFlowScreens();
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures. That works because
        // complete and levelName are static members of the fixture.
        void (*prepare)();
        int players;
        int page;
        const char* open;
        const char* medals;
        int next;
        // The index of the highlighted record, or -1 when none is highlighted, as on the bonus
        // page.
        int highlighted;
    };
    // A result at a harder difficulty or with the other player count opens the next level, but
    // medal and highlight wait for a result at this very difficulty and count. So "first done only
    // harder" expects "oo---" with medals "333" and highlight 0. An easier result opens nothing.
    const Case cases[] = {
        {"new profile", [] {}, 1, 0, "o----", "333", 0, 0},
        {"first done", [] { complete(2, levelName(0), 1, 1000); }, 1, 0, "oo---", "033", 1, 1},
        {"first done only harder", [] { complete(4, levelName(0), 1, 1000); }, 1, 0, "oo---", "333", 0, 0},
        {"first done only easier", [] { complete(1, levelName(0), 1, 1000); }, 1, 0, "o----", "333", 0, 0},
        {"first done only by two players", [] { complete(2, levelName(0), 2, 1000); }, 1, 0, "oo---", "333", 0, 0},
        {"bonus page", [] {}, 1, 1, "ooooo", "333", 0, -1},
        {"cheat", [] { Cheats::getInstance()->allLevelsUnlocked = true; }, 1, 0, "ooooo", "333", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Results of the case before must not count, so the progress is dropped and loaded again
        // under a name with no results.
        LevelProgress::getInstance()->unload();
        LevelProgress::getInstance()->load("nobody");
        // Deleting the singleton drops the unlock flag, and the next getInstance starts with a new
        // one.
        Cheats::deleteInstance();
        Options::getInstance()->setDifficulty(2);
        // The preparation comes after the resets, which would wipe what it writes, and before the
        // page is built from it.
        c.prepare();
        showLevelSelect(c.players, c.page);
        EXPECT_EQ(openPattern(), c.open);
        EXPECT_EQ(medals(), c.medals);
        EXPECT_EQ(m_levelSelect->getNextLevel(), c.next);
        EXPECT_EQ(m_levelSelect->getHighlightedLevel(), c.highlighted);
        // The cheat case is the only one here that shows the bonus button; a single finished level
        // does not bring it up.
        EXPECT_EQ(m_levelSelect->getBonusButton()->isVisible(), std::string(c.name) == "cheat");
    }
}

TEST_F(LevelSelectTest, TheLevelsCheatOpensTheShownPageAtOnce)
{
    addFlowScreens();
    Options::getInstance()->setDifficulty(2);
    showLevelSelect();
    ASSERT_EQ(openPattern(), "o----");
    // The pattern is read again with no step or showLevelSelect between, so the call itself has to
    // refresh the page on show.
    Cheats::getInstance()->unlockLevels();
    EXPECT_EQ(openPattern(), "ooooo");
    EXPECT_TRUE(m_levelSelect->getBonusButton()->isVisible());
}

TEST_F(LevelSelectTest, EveryLevelDoneLeavesNoHighlightAndTheBonusButtonGlows)
{
    addFlowScreens();
    Options::getInstance()->setDifficulty(2);
    // Each result carries the deadly flag of its definition. The helper complete would record a
    // deadly level under the other variant and leave it undone.
    for (const auto& definition : LevelDefinitions::getInstance()->getList(LevelDefinitions::kOnePlayer))
        LevelProgress::getInstance()->recordResult(2, definition->name, 1, definition->deadly, true, 999999);
    showLevelSelect();
    EXPECT_EQ(m_levelSelect->getHighlightedLevel(), -1);
    EXPECT_TRUE(m_levelSelect->isBonusGlowing());
    EXPECT_TRUE(m_levelSelect->getBonusButton()->isVisible());

    // One finished bonus level is enough to end the glow.
    complete(2, levelName(0, LevelDefinitions::kOnePlayerBonus), 1, 999999);
    showLevelSelect();
    EXPECT_FALSE(m_levelSelect->isBonusGlowing()) << "a bonus level has been played";
}

TEST_F(LevelSelectTest, BothTrailsFollowTheirSplineTables)
{
    const auto regular = LevelSelect::makePagePath(LevelSelect::kRegularPage);
    const auto bonus = LevelSelect::makePagePath(LevelSelect::kBonusPage);
    // The counts are asserted because the checks below read points 15 and 5, the last ones of the
    // two paths.
    ASSERT_EQ(regular->getPointCount(), 16);
    ASSERT_EQ(bonus->getPointCount(), 6);
    EXPECT_DOUBLE_EQ(regular->getPoint(0).pos.x, 123.20);
    EXPECT_DOUBLE_EQ(regular->getPoint(15).coefIn.y, -27.89);
    EXPECT_DOUBLE_EQ(regular->getPoint(7).coefOut.x, -57.22);
    EXPECT_DOUBLE_EQ(bonus->getPoint(5).coefOut.x, -17.96);
    EXPECT_DOUBLE_EQ(bonus->getPoint(5).coefOut.y, -47.95);
    // Fractions 0 and 1 are the two ends of a trail. These positions are computed along the curve,
    // hence a tolerance instead of the exact match used for the table entries.
    EXPECT_NEAR(regular->getPositionAt(0.0).x, 123.20, 1e-6);
    EXPECT_NEAR(regular->getPositionAt(1.0).y, 535.07, 1e-6);
    EXPECT_NEAR(bonus->getPositionAt(1.0).x, 919.62, 1e-6);
}

// The 1024 x 768 menu frame on the screens players have: the window, the frame's shift, the backing frame
// and where the first and the last button of the 56 regular and 17 bonus levels stand.
TEST_F(LevelSelectTest, TheMapIsLaidOutInTheMenuFrame)
{
    // The offset is half of what the window is wider than 1024: (1366 - 1024) / 2 = 171, and 0 for
    // narrower windows. The backing frame appears when the screen is larger than the window, as
    // with 1280 x 768 on 1280 x 800. The first button moves with the offset: 98 + 128 = 226.
    struct Case {
        int width;
        int height;
        int windowWidth;
        int windowHeight;
        int offset;
        bool framed;
        int firstButtonX;
    };
    const Case cases[] = {
        {800, 600, 800, 600, 0, false, 76},     {1024, 768, 1024, 768, 0, false, 98},
        {1280, 800, 1280, 768, 128, true, 226}, {1366, 768, 1366, 768, 171, false, 269},
        {1920, 1080, 1366, 768, 171, true, 269},
    };
    addFlowScreens(800, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The screens go before the Manager they belong to. Options and Manager are then made
        // anew, so that nothing from the last screen size stays behind.
        removeScreens();
        Options::deleteInstance();
        Manager::deleteInstance();
        addFlowScreens(c.width, c.height);
        EXPECT_EQ(LevelSelect::layoutOffset(), c.offset);
        int x = 100;
        int y = 200;
        LevelSelect::toLayout(x, y);
        // Below 1024 the layout is scaled instead of shifted: 100 * 800 / 1024 is 78 and 200 * 600
        // / 768 is 156, fractions cut off. On wider screens x gains the offset and y stays.
        const bool small = c.width < 1024;
        EXPECT_EQ(x, small ? 78 : 100 + c.offset);
        EXPECT_EQ(y, small ? 156 : 200);
        EXPECT_EQ(m_levelSelect->getWidth(), c.windowWidth);
        EXPECT_EQ(m_levelSelect->getHeight(), c.windowHeight);
        EXPECT_EQ(m_levelSelect->getBackingFrame() != nullptr, c.framed);

        for (int page : {LevelSelect::kRegularPage, LevelSelect::kBonusPage}) {
            showLevelSelect(1, page);
            const auto& records = m_levelSelect->getRecords();
            const size_t count = records.size();
            ASSERT_EQ(count, page == LevelSelect::kRegularPage ? 56u : 17u);
            // The levels are spread evenly from 0 to 1 along the path: record 11 of 56 stands at
            // 11 / 55 = 0.2, record 4 of 17 at 4 / 16 = 0.25.
            for (size_t i = 0; i < count; ++i)
                EXPECT_DOUBLE_EQ(records[i]->pathFraction, static_cast<double>(i) / static_cast<double>(count - 1));
            if (page == LevelSelect::kRegularPage) {
                EXPECT_EQ(records[0]->button->getMarginX(), c.firstButtonX);
            }
            EXPECT_EQ(records[0]->button->getWidth(), small ? 40 : 50);
        }
    }
}

TEST_F(LevelSelectTest, APressGoesToTheNearestOfOverlappingButtons)
{
    addFlowScreens(1024, 768);
    Options::getInstance()->setDifficulty(2);
    // Two finished levels make sure that both buttons are open and would each take the press.
    complete(2, levelName(0), 1, 1000);
    complete(2, levelName(1), 1, 1000);
    showLevelSelect();
    const auto& records = m_levelSelect->getRecords();
    const PZUI::Window& first = *records[0]->button;
    const PZUI::Window& second = *records[1]->button;
    // A point a little nearer the second button, inside both hit circles.
    const int x = (2 * screenX(first) + 3 * screenX(second)) / 5;
    // The weights 2 and 3 put the point three fifths of the way toward the second button: centres
    // at 100 and 150 give (200 + 450) / 5 = 130, which is 30 from the first and 20 from the
    // second.
    const int y = (2 * screenY(first) + 3 * screenY(second)) / 5;
    click(x, y);
    ASSERT_TRUE(m_levelSelect->getPlayDialog()->isVisible());
    // The level name in the dialog tells which of the two buttons took the press.
    EXPECT_EQ(m_levelSelect->getPlayDialog()->getLevelName(), levelName(1));
}

TEST_F(LevelSelectTest, APressOutsideTheOpenPlayDialogClosesIt)
{
    addFlowScreens(1024, 768);
    showLevelSelect();
    const PZUI::Window& first = *m_levelSelect->getRecords()[0]->button;
    click(screenX(first), screenY(first));
    PlayLevelWindow* dialog = m_levelSelect->getPlayDialog();
    ASSERT_TRUE(dialog->isVisible());
    // The dialog is still fading in here. The press must leave that transition alone, so the one
    // in place still ends visible.
    click(5, 5);
    ASSERT_NE(dialog->getTransition(), nullptr);
    EXPECT_TRUE(dialog->getTransition()->endsVisible()) << "a press during its fade-in does not close it";
    // Twenty steps finish the fade-in, after which the same press starts a transition that ends
    // hidden.
    step(20);
    click(5, 5);
    ASSERT_NE(dialog->getTransition(), nullptr);
    EXPECT_TRUE(dialog->getTransition()->endsHidden());
    step(20);
    EXPECT_FALSE(dialog->isVisible());
}

// The colours of the strip as drawn: A after a completed level toward an open one, P toward the
// highlighted one while the play dialog is hidden, B elsewhere.
TEST_F(LevelSelectTest, TheTrailIsColouredByProgress)
{
    addFlowScreens(1024, 768);
    Options::getInstance()->setDifficulty(2);
    const Colour trail("d2c47a");
    const Colour locked("a0dae5");
    // Colours are compared channel by channel with a small tolerance, since the strip's values are
    // computed in floating point.
    auto sameColour = [](const Colour& a, const Colour& b) {
        return std::abs(a.r - b.r) < 1e-4 && std::abs(a.g - b.g) < 1e-4 && std::abs(a.b - b.b) < 1e-4;
    };

    showLevelSelect();
    // The strip has 1000 samples along the path with two vertices each, so sample n starts at
    // index 2 * n. Index 2 is the second sample and 1999 the last vertex.
    std::vector<LevelSelect::TrailVertex> strip = m_levelSelect->buildTrail(8.0, 1.0);
    ASSERT_EQ(strip.size(), 2000u);
    EXPECT_TRUE(sameColour(strip[0].colour, trail)) << "the first sample, at the first button";
    EXPECT_TRUE(sameColour(strip[2].colour, locked));
    EXPECT_TRUE(sameColour(strip[1999].colour, locked));

    complete(2, levelName(0), 1, 1000);
    showLevelSelect();
    // The pulse changes over time. These steps move it away from the plain trail colour, so that
    // the two can be told apart below.
    step(10);
    const double stepToSecond = m_levelSelect->getRecords()[1]->pathFraction;
    // The factor 500 is half the sample count and gives a sample halfway to the second button: 1 /
    // 55 * 500 is 9, index 18, while the button itself is near sample 18.
    const size_t inside = static_cast<size_t>(stepToSecond * 500) * 2;
    strip = m_levelSelect->buildTrail(8.0, 1.0);
    EXPECT_TRUE(sameColour(strip[inside].colour, m_levelSelect->getPulseColour()));
    EXPECT_FALSE(sameColour(strip[inside].colour, trail)) << "the pulse has risen";
    // A little further on lies locked ground: (1 / 55 + 0.05) * 1000 is sample 68, index 136,
    // between the fourth and the fifth button.
    const size_t beyond = static_cast<size_t>((stepToSecond + 0.05) * 1000) * 2;
    EXPECT_TRUE(sameColour(strip[beyond].colour, locked));

    const PZUI::Window& first = *m_levelSelect->getRecords()[0]->button;
    // Opening the play dialog stops the pulse, so the stretch that pulsed a moment ago takes the
    // plain trail colour.
    click(screenX(first), screenY(first));
    strip = m_levelSelect->buildTrail(8.0, 1.0);
    EXPECT_TRUE(sameColour(strip[inside].colour, trail)) << "no pulse while the play dialog is open";
}

// What a player sees of a new profile's page: the light blue strip between locked levels over
// black, without the page picture (which this test has not got).
TEST_F(LevelSelectTest, ThePageIsDrawnWithItsTrail)
{
    addFlowScreens(1024, 768);
    testsupport::HeadlessWindow screen(1024, 768);
    ASSERT_TRUE(screen.isOpen());
    showLevelSelect();
    // White is cleared first, so the black found beside the trail must have been painted by the
    // page itself.
    screen.clear(255, 255, 255);
    m_levelSelect->draw();

    const auto& records = m_levelSelect->getRecords();
    // Halfway between records 27 and 28 is fraction 0.5, a place on the trail between two buttons
    // rather than on one.
    const double between = (records[27]->pathFraction + records[28]->pathFraction) / 2.0;
    const Vector2 onTrail = m_levelSelect->getPagePath()->getPositionAt(between);
    // Path positions are relative to the window, so its screen position is added before the pixel
    // is read.
    const int x = m_levelSelect->getScreenLeft() + static_cast<int>(onTrail.x);
    const int y = m_levelSelect->getScreenTop() + static_cast<int>(onTrail.y);
    // The half-strength wide strip over the narrow one may round a step down.
    const uint32_t pixel = screen.pixelAt(x, y);
    // Shifts 0, 8 and 16 pick blue, green and red from the packed pixel; for the locked colour
    // they are 229, 218 and 160.
    for (int shift : {0, 8, 16}) {
        const int channel = static_cast<int>((pixel >> shift) & 0xFF);
        const int expected = static_cast<int>((0xA0DAE5u >> shift) & 0xFF);
        EXPECT_NEAR(channel, expected, 2) << "the locked colour, channel " << shift;
    }
    EXPECT_EQ(screen.pixelAt(x + 30, y + 30), 0xFF000000u) << "black away from the trail";
    EXPECT_TRUE(logged("Level select: no page picture 'level_page_wide'"));

    // The headless window is a local and is gone before the fixture's destructor runs. The screens
    // and shapes drawn with it are therefore removed while it is still open.
    removeScreens();
    Shapes::deleteInstance();
}

TEST_F(LevelSelectTest, TheBonusButtonSwitchesPagesThroughBlackAndBackLeadsToTheMainMenu)
{
    addFlowScreens(1024, 768);
    Cheats::getInstance()->allLevelsUnlocked = true;
    showLevelSelect();
    const PZUI::GraphicButton* bonus = m_levelSelect->getBonusButton();
    ASSERT_TRUE(bonus->isVisible());
    click(screenX(*bonus), screenY(*bonus));
    // The change of page takes two transitions, to black and back. The single step between the
    // waits lets the second one begin before it is waited for.
    stepUntilSettled(*m_levelSelect);
    step();
    stepUntilSettled(*m_levelSelect);
    EXPECT_EQ(m_levelSelect->getPage(), LevelSelect::kBonusPage);
    EXPECT_TRUE(m_levelSelect->isVisible());
    EXPECT_FALSE(m_levelSelect->getBonusButton()->isVisible());
    EXPECT_EQ(m_levelSelect->getRecords().size(), 17u);

    const PZUI::TextButton* back = m_levelSelect->getBackButton();
    click(screenX(*back), screenY(*back));
    stepUntilSettled(*m_levelSelect);
    EXPECT_FALSE(m_levelSelect->isVisible());
    EXPECT_TRUE(m_mainMenu->isFocusLocked());
    EXPECT_TRUE(m_levelSelect->getRecords().empty()) << "the page is freed while the screen is away";
    // The focus is already with the main menu at this point; the further steps give its picture
    // time to come in.
    step(30);
    EXPECT_TRUE(m_mainMenu->isVisible());
}

TEST_F(LevelSelectTest, ClearingThePageDuringTheTreeWalkDeletesNothingTooEarly)
{
    addFlowScreens(1024, 768);
    showLevelSelect();
    // A sibling updated after the level select refreshes it, as the pause menu and the cheats do.
    struct Refresher : PZUI::Window {
        LevelSelect* levelSelect = nullptr;
        void update() override
        {
            // The refresh replaces the records and their buttons in the middle of an update pass,
            // so the old buttons must survive until the pass is over.
            PZUI::Window::update();
            levelSelect->refresh();
        }
    };
    Refresher refresher;
    refresher.levelSelect = m_levelSelect;
    m_levelSelect->addChild(&refresher);
    step(3);
    // The refresher is a local object, so it has to leave the tree before it goes out of scope, or
    // the parent would keep a pointer to a dead window.
    m_levelSelect->removeChild(&refresher);
    EXPECT_EQ(m_levelSelect->getRecords().size(), 56u);
}

TEST_F(LevelSelectTest, TheReminderTakesEveryPressUntilOkHidesItAtOnce)
{
    addFlowScreens(1024, 768);
    showLevelSelect();
    FlashingLevelReminder* reminder = m_levelSelect->getReminder();
    EXPECT_FALSE(reminder->isVisible());
    reminder->setVisible(true);
    // The focus lock is taken from the level select before the reminder gets it, so that only one
    // of them holds it.
    m_levelSelect->setFocusLock(false);
    reminder->setFocusLock(true);
    step();
    const PZUI::Window& first = *m_levelSelect->getRecords()[0]->button;
    click(screenX(first), screenY(first));
    // The press landed on an open level's button, yet no play dialog came up, because the reminder
    // holds the focus.
    EXPECT_FALSE(m_levelSelect->getPlayDialog()->isVisible());
    const PZUI::Window* ok = reminder->getOkButton();
    click(screenX(*ok), screenY(*ok));
    EXPECT_FALSE(reminder->isVisible());
    EXPECT_TRUE(m_levelSelect->isFocusLocked());
}

TEST_F(LevelSelectTest, LoadLevelStartsOnlyWhileTheScreenIsShown)
{
    addFlowScreens(1024, 768);
    lua_State* state = luaL_newstate();
    // Calls loadLevel directly with a hand-built Lua stack. A null name pushes a table instead,
    // which Lua does not convert to a string as it would a number.
    auto call = [&](const char* name, bool passDeadly) {
        // The stack is emptied first, so that the arguments of this call start at index 1 and not
        // behind those of the call before.
        lua_settop(state, 0);
        if (name)
            lua_pushstring(state, name);
        else
            lua_newtable(state);
        if (passDeadly)
            lua_pushboolean(state, 1);
        return m_levelSelect->loadLevel(state);
    };
    // The returned 0 is the number of results handed back to Lua, not a sign of failure.
    EXPECT_EQ(call("crab1", false), 0);
    EXPECT_EQ(m_game->getMultiLevelName(), "") << "hidden: nothing starts";

    showLevelSelect();
    // Captures the console for the rest of the test. The comparison below takes the whole list of
    // lines, so a second message would fail it as well.
    playtest::ConsoleCapture console;
    call(nullptr, false);
    EXPECT_EQ(m_game->getMultiLevelName(), "");
    EXPECT_EQ(console.lines(), std::vector<std::string>{"lua loadLevel: argument 1 is not a level name"});

    call("crab1", true);
    EXPECT_EQ(m_game->getMultiLevelName(), "crab1");
    EXPECT_TRUE(m_game->isDeadly());
    ASSERT_NE(m_levelSelect->getTransition(), nullptr);
    // The level is started at once, but the game window comes into view only after the level
    // select has gone.
    stepUntilSettled(*m_levelSelect);
    step(20);
    EXPECT_TRUE(m_game->isVisible());
    EXPECT_TRUE(m_game->isFocusLocked());
    EXPECT_FALSE(m_game->isSuspended());
    lua_close(state);
}

} // namespace
