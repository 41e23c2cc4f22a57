/*
 * Follows a level from the play dialog through loading, pausing, restarting, leaving and losing,
 * and checks which screen is visible, which holds the focus and what the music does. Two routes
 * recur: a direct start in the game window, and a start through the loading screen for the first
 * level of a run or one with several sub-levels. On the second route the loading screen must have
 * been drawn and the screen behind it hidden, so tests alternate steps with drawing. Expected
 * states are set to their opposite beforehand, so that a check cannot pass on leftovers.
 */
#include <gtest/gtest.h>

#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/play/ScriptManager.h"
#include "game/screens/FailureWindow.h"
#include "pzui/GuiEvent.h"
#include "pzui/Label.h"
#include "pzui/TextButton.h"
#include "game/world/Level.h"
#include "pzui/Transition.h"
#include "tests/game/screens/LevelFlowFixture.h"

#include <lua.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Whether the menu music was fading out while the level's music script ran, during the load.
bool g_menuMusicFadingDuringLoad = false;

// A Lua function that stores the state of the menu music at the moment the script calls it. It
// writes to a global because a plain C function has no captures; the 0 tells Lua that there are no
// results.
int noteMenuMusic(lua_State*)
{
    g_menuMusicFadingDuringLoad = IntroLoop::getInstance()->isFadingOut();
    return 0;
}

class LevelStartTest : public screentest::LevelFlowFixture {
protected:
    // The level at this index must be open, or the press opens nothing. The dialog is returned
    // only after its fade-in, when its buttons can be clicked.
    PlayLevelWindow* openPlayDialog(int index)
    {
        const PZUI::Window& button = *m_levelSelect->getRecords()[static_cast<size_t>(index)]->button;
        click(screenX(button), screenY(button));
        PlayLevelWindow* dialog = m_levelSelect->getPlayDialog();
        stepUntilSettled(*dialog);
        return dialog;
    }

    // Hands the key straight to the window, so the result does not depend on how key presses are
    // routed to the focused screen.
    static void pressKey(PZUI::Window& window, int key)
    {
        GuiEvent event;
        event.type = GuiEvent::kKeyDown;
        event.key = key;
        window.handleEvent(event);
    }

    // The pause menu as the game window opens it over a running level.
    void openPauseMenu()
    {
        // The level stays visible behind the menu but is suspended and gives up the focus, which
        // the pause menu takes over below.
        m_game->setVisible(true);
        m_game->setSuspended(true);
        m_game->setFocusLock(false);
        m_paused->setTransition(
            makeTransition(PZUI::Transition::kFadeIn, PZUI::Transition::kSlideIn, 90.0, 0.3));
        m_paused->setFocusLock(true);
        m_paused->layoutForPause();
        stepUntilSettled(*m_paused);
    }

    // A level lost: the game hidden behind the failure window, which holds the focus while the
    // menu music comes back.
    FailureWindow& loseLevel(const std::string& name)
    {
        // Each call adds a new failure window, so a test that loses two levels works with two of
        // them.
        auto* failure = addScreen(new FailureWindow());
        m_game->startLevel(name, 1, false);
        m_game->setVisible(true);
        m_game->setFocusLock(true);
        m_game->setSuspended(false);
        // These steps let the level clock run, so that a later time of 0 proves that the level was
        // loaded anew.
        step(20);
        m_game->setVisible(false);
        m_game->setFocusLock(false);
        failure->setReason(0);
        failure->setVisible(true);
        failure->setFocusLock(true);
        // Menu music coming in and automatic play switched off are the opposite of what a restart
        // must leave, so the tests can see the change.
        IntroLoop::getInstance()->fadeIn(0.5);
        MusicSystem::getInstance()->setAutoPlay(false);
        step();
        return *failure;
    }

    struct Expected {
        int type;
        int secondary;
        double angle;
        double seconds;
    };
    // ASSERT_NE leaves only this helper when the transition is null, not the calling test. A
    // caller that goes on to use the pointer has to assert it again.
    static void expectTransition(const PZUI::Transition* transition, const Expected& expected)
    {
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->getType(), expected.type);
        EXPECT_EQ(transition->getSecondaryType(), expected.secondary);
        EXPECT_DOUBLE_EQ(transition->getAngle(), expected.angle);
        EXPECT_DOUBLE_EQ(transition->getDuration(), expected.seconds);
    }

    // The transition is allocated here and returned as a raw pointer, to be given to a window's
    // setTransition.
    static PZUI::Transition* makeTransition(int type, int secondary, double angle, double seconds)
    {
        auto* transition = new PZUI::Transition();
        transition->setType(type);
        transition->setSecondaryType(secondary);
        transition->setAngle(angle);
        transition->setDuration(seconds);
        return transition;
    }
};

// The medal table of the play dialog at "normal": the best time, the three medal times and the
// medal, compared in hundredths.
TEST_F(LevelStartTest, ThePlayDialogShowsTheTimesAndTheMedal)
{
    addFlowScreens(1024, 768);
    Options::getInstance()->setDifficulty(2);
    const std::string name = levelName(0);
    const LevelDefinition* definition = LevelDefinitions::getInstance()->findLevel(name, 1, false);
    ASSERT_NE(definition, nullptr);
    // Medal times are whole seconds, while results are recorded in milliseconds.
    const int goldMs = definition->getGoldTime(2) * 1000;
    struct Case {
        int bestMs;
        int medal;
    };
    // Times are rounded to hundredths before they are compared. With gold at 30 s, 30004 ms
    // becomes 30.00 and still earns gold, but 30005 ms becomes 30.01 and drops to medal 1. Ten
    // milliseconds over bronze is a full hundredth too slow and gives 3, no medal.
    for (const Case& c : {Case{goldMs, 0}, Case{goldMs + 4, 0}, Case{goldMs + 5, 1},
                          Case{definition->getBronzeTime(2) * 1000 + 10, 3}}) {
        SCOPED_TRACE(c.bestMs);
        // The best time is kept for each level, so the faster result of the case before has to be
        // dropped for a slower one to count.
        LevelProgress::getInstance()->unload();
        LevelProgress::getInstance()->load("nobody");
        complete(2, name, 1, c.bestMs);
        PlayLevelWindow dialog;
        dialog.setLevel(name, 1, false);
        EXPECT_EQ(dialog.getMedal(), c.medal);
        EXPECT_EQ(dialog.getTimeLabel(0)->getText(), centisecondsToClockString(goldMs / 10));
        EXPECT_EQ(dialog.getBestTimeLabel()->getText(), "#####") << "the string table has no such text";
    }
    PlayLevelWindow dialog;
    // A level without a definition gets no medal and zero times instead of the values of some
    // other level.
    dialog.setLevel("nosuchlevel", 1, false);
    EXPECT_EQ(dialog.getMedal(), 3);
    EXPECT_EQ(dialog.getTimeLabel(2)->getText(), "0:00.00");
    // Positions are measured from the title band, whose height is asked for. With a band of 40,
    // row 0 would lie at 126, row 3 at 186, and the dialog would be 298 high.
    const int top = dialog.getTitleBandHeight() + 4 + 52 + 30;
    EXPECT_EQ(dialog.getTableRows()[0], top);
    EXPECT_EQ(dialog.getTableRows()[3], top + 60);
    EXPECT_EQ(dialog.getTableColumns()[0], (440 - 114) / 2);
    EXPECT_EQ(dialog.getHeight(), dialog.getTitleBandHeight() + 206 + 52);
}

TEST_F(LevelStartTest, AnUnfinishedRunOffersContinueAndRestart)
{
    addFlowScreens(1024, 768);
    Options::getInstance()->setDifficulty(2);
    const std::string name = levelName(0);
    // The run is saved before the dialog opens, because the dialog picks its buttons by whether
    // there is one.
    saveUnfinishedRun(name, "normal");
    showLevelSelect();
    PlayLevelWindow* dialog = openPlayDialog(0);
    EXPECT_FALSE(dialog->getPlayButton()->isVisible());
    EXPECT_TRUE(dialog->getContinueButton()->isVisible());
    EXPECT_TRUE(dialog->getRestartButton()->isVisible());

    click(screenX(*dialog->getRestartButton()), screenY(*dialog->getRestartButton()));
    // Restart discards the saved run at the press itself, without waiting for the new level to
    // start.
    EXPECT_FALSE(MidLevelProgress::getInstance()->hasEntry(name, 2, 1, false));
    EXPECT_NE(m_loading->getTransition(), nullptr) << "the first start of a run uses the loading screen";
}

// The first start of a run and a level of several sub-levels go through the loading screen, which
// starts the level once, after a fully opaque frame and once the level select is hidden; a later
// single-sub-level level starts straight from the level select.
TEST_F(LevelStartTest, ThePlayButtonChoosesTheLoadingScreenOrADirectStart)
{
    addFlowScreens(1024, 768);
    // The cheat opens the second and third level without results that would have to be recorded
    // first.
    Cheats::getInstance()->allLevelsUnlocked = true;
    // Replaces the single sub-level that the fixture wrote for the third level, which makes it the
    // one that needs the loading screen.
    writeMultiLevel(levelName(2), 3);
    showLevelSelect();

    PlayLevelWindow* dialog = openPlayDialog(0);
    click(screenX(*dialog->getPlayButton()), screenY(*dialog->getPlayButton()));
    EXPECT_EQ(m_loading->getMode(), LevelLoadingWindow::kFromPlayDialog);
    EXPECT_TRUE(m_loading->isFocusLocked());
    EXPECT_TRUE(PlayLevelWindow::hasStartedLevel());
    int updates = 0;
    // The limit of 100 rounds ends the loop with a failed assertion if the level never starts.
    while (!m_loading->isStarted() && updates < 100) {
        EXPECT_EQ(m_game->getMultiLevelName(), "");
        step();
        // The root is drawn by hand in each round, because the loading screen starts the level
        // only after it has been shown fully opaque.
        Manager::getInstance()->getRoot()->draw();
        ++updates;
    }
    ASSERT_TRUE(m_loading->isStarted());
    EXPECT_FALSE(m_levelSelect->isVisible()) << "started only once the level select was hidden";
    EXPECT_EQ(m_game->getMultiLevelName(), levelName(0));
    // Clears the level name, so that a second start by the loading screen would show up in the
    // check below.
    m_game->startLevel("", 1, false);
    step();
    Manager::getInstance()->getRoot()->draw();
    step();
    EXPECT_EQ(m_game->getMultiLevelName(), "") << "a second update does not start it again";
    stepUntilSettled(*m_loading);
    step(20);
    EXPECT_TRUE(m_game->isVisible());

    // The first start of the run is over, so from here on the number of sub-levels alone decides:
    // level 1 has one, level 2 has three.
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        m_game->setVisible(false);
        showLevelSelect();
        dialog = openPlayDialog(index);
        click(screenX(*dialog->getPlayButton()), screenY(*dialog->getPlayButton()));
        const bool severalSubLevels = index == 2;
        EXPECT_EQ(m_loading->getTransition() != nullptr, severalSubLevels);
        // A direct start has set the level name by the time the click returns. Through the loading
        // screen the name follows only after the steps and the drawing below.
        EXPECT_EQ(m_game->getMultiLevelName() == levelName(index), !severalSubLevels);
        step(60);
        Manager::getInstance()->getRoot()->draw();
        step(60);
        EXPECT_EQ(m_game->getMultiLevelName(), levelName(index));
    }
}

TEST_F(LevelStartTest, TheLoadingScreenWaitsForItsModesCondition)
{
    addFlowScreens(1024, 768);
    struct Case {
        int mode;
        const char* visibleScreen;
    };
    // Each mode waits for a different window to hide: a retry after a failure for the level
    // select, a restart from the pause menu for the game window.
    for (const Case& c : {Case{LevelLoadingWindow::kRetryFromFailure, "levelselect"},
                          Case{LevelLoadingWindow::kRestartFromPause, "gamewindow"}}) {
        SCOPED_TRACE(c.mode);
        // Removes the name left by the case before, which also loaded "reef" and would otherwise
        // satisfy the check.
        m_game->startLevel("", 1, false);
        PZUI::Window* blocking = Manager::getInstance()->findWindow(c.visibleScreen);
        blocking->setVisible(true);
        m_loading->setMode(c.mode);
        m_loading->setLevel("reef", 1, false);
        m_loading->setVisible(true);
        step();
        // The frame is drawn and further steps follow, so the visible window is all that still
        // holds the start back.
        Manager::getInstance()->getRoot()->draw();
        step(3);
        EXPECT_TRUE(m_loading->isFullyShown());
        EXPECT_FALSE(m_loading->isStarted());
        // With the blocking window gone, a single step has to be enough to start the level.
        blocking->setVisible(false);
        step();
        EXPECT_TRUE(m_loading->isStarted());
        EXPECT_EQ(m_game->getMultiLevelName(), "reef");
        stepUntilSettled(*m_loading);
        step(20);
        EXPECT_TRUE(m_game->isVisible());
        EXPECT_FALSE(m_loading->isVisible());
    }
}

TEST_F(LevelStartTest, ALevelThatDoesNotStartLeadsBackToTheLevelSelect)
{
    addFlowScreens(1024, 768);
    m_loading->setMode(LevelLoadingWindow::kRetryFromFailure);
    m_loading->setLevel("", 1, false);
    m_loading->setFocusLock(true);
    m_loading->setVisible(true);
    // Sixty rounds of stepping and drawing cover the fade-in, the attempt to start and the way
    // back to the level select.
    for (int i = 0; i < 60; ++i) {
        step();
        Manager::getInstance()->getRoot()->draw();
    }
    // The flag says that a start was attempted, not that a level is running, so it is set here
    // although the log reports the failure.
    EXPECT_TRUE(m_loading->isStarted());
    EXPECT_TRUE(logged("did not start"));
    EXPECT_FALSE(m_loading->isVisible());
    EXPECT_FALSE(m_game->isVisible());
    EXPECT_TRUE(m_levelSelect->isVisible());
    EXPECT_TRUE(m_levelSelect->isFocusLocked());
    EXPECT_EQ(m_levelSelect->getRecords().size(), 56u);
}

// A sub-level file that ends early is refused by the level reader. Whether it is the first, the
// one a saved run resumes in, or one reached in play, the player goes back to the level select
// with one line in the log and never stands in an empty sub-level.
TEST_F(LevelStartTest, ASubLevelThatDidNotLoadEndsTheLevelAtTheLevelSelect)
{
    addFlowScreens(1024, 768);
    Options::getInstance()->setDifficulty(2);
    struct Case {
        const char* what;
        // The number of the sub-level whose file is cut short; 1 means "deep1".
        int truncated;
        bool savedRun;
        // Whether the level begins at all. It does when the damaged sub-level is neither the first
        // nor the one to resume in.
        bool starts;
    };
    const Case cases[] = {
        {"the first sub-level", 0, false, false},
        {"the sub-level a saved run resumes in", 1, true, false},
        {"a sub-level reached in play", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_game->setVisible(false);
        // Both sub-levels are written again for each case, which repairs the file damaged in the
        // case before.
        writeMultiLevel("deep", 2);
        const std::string broken = "deep" + std::to_string(c.truncated);
        const std::string path = Paths::getInstance()->getLevelsFolder() + broken + ".bin";
        // Half of the binary file remains, so the reader runs out of data before the sub-level is
        // complete.
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        // Removes a run saved by an earlier case, since it would make the level resume in "deep1"
        // instead of starting in "deep0".
        MidLevelProgress::getInstance()->removeEntry("deep", 2, 1, false);
        if (c.savedRun)
            saveUnfinishedRun("deep", "normal");
        showLevelSelect();
        // The refusal is counted below, so lines from earlier cases have to go first.
        m_log.clear();

        LevelSelect::startLevel(*m_levelSelect, "deep", 1, false);
        EXPECT_EQ(m_game->getLevel() != nullptr, c.starts);
        if (c.starts) {
            EXPECT_EQ(m_log.count("refused"), 0);
            stepUntilSettled(*m_levelSelect);
            stepUntilSettled(*m_game);
            ASSERT_TRUE(m_game->isVisible());
            // The change is asked for twice, yet the player must stay in "deep0" and the refusal
            // must appear in the log only once, as counted below.
            m_game->rebuildSubLevel(0.0, false, false, Vector2(), false);
            m_game->rebuildSubLevel(0.0, false, false, Vector2(), false);
            ASSERT_NE(m_game->getLevel(), nullptr);
            EXPECT_EQ(m_game->getLevel()->getName(), "deep0") << "the player stays where the ground is";
            EXPECT_TRUE(m_game->isSuspended());
        }
        EXPECT_EQ(m_log.count("level 'deep' refused: its sub-level '" + broken + "' did not load"), 1);
        // Gives the game window time to leave and the level select time to come back, with drawing
        // in case a screen waits for a frame.
        for (int i = 0; i < 120; ++i) {
            step();
            Manager::getInstance()->getRoot()->draw();
        }
        EXPECT_FALSE(m_game->isVisible());
        EXPECT_TRUE(m_levelSelect->isVisible());
        EXPECT_TRUE(m_levelSelect->isFocusLocked());
        EXPECT_EQ(m_levelSelect->getRecords().size(), 56u);
    }
}

TEST_F(LevelStartTest, EscapeAndPResumeThePausedLevel)
{
    addFlowScreens(1024, 768);
    // The pause menu is opened afresh for each key, because the first key has already closed it.
    for (int key : {GamePaused::kKeyEscape, GamePaused::kKeyP}) {
        SCOPED_TRACE(key);
        openPauseMenu();
        ASSERT_TRUE(m_paused->isVisible());
        EXPECT_TRUE(m_game->isSuspended());
        pressKey(*m_paused, key);
        // Focus and level clock return with the key press itself, while the menu is still on its
        // way out.
        EXPECT_TRUE(m_game->isFocusLocked());
        EXPECT_FALSE(m_game->isSuspended());
        stepUntilSettled(*m_paused);
        EXPECT_FALSE(m_paused->isVisible());
    }
}

TEST_F(LevelStartTest, RestartReloadsInPlaceOrThroughTheLoadingScreen)
{
    addFlowScreens(1024, 768);
    Options::getInstance()->setDifficulty(2);
    writeMultiLevel("deep", 2);
    // "shallow" has the one sub-level that the fixture wrote and reloads in place; "deep" has two
    // and takes the loading screen.
    for (const char* name : {"shallow", "deep"}) {
        SCOPED_TRACE(name);
        const bool several = std::string(name) == "deep";
        m_game->startLevel(name, 1, false);
        // A saved run is put there so that the check after the click can prove that restarting
        // discards it.
        saveUnfinishedRun(name, "normal");
        openPauseMenu();
        click(screenX(*m_paused->getRestartButton()), screenY(*m_paused->getRestartButton()));
        EXPECT_FALSE(MidLevelProgress::getInstance()->hasEntry(name, 2, 1, false));
        // Read straight after the click: a transition on the loading screen shows that this route
        // was taken.
        EXPECT_EQ(m_loading->getTransition() != nullptr, several);
        for (int i = 0; i < 60; ++i) {
            step();
            Manager::getInstance()->getRoot()->draw();
        }
        EXPECT_FALSE(m_paused->isVisible());
        EXPECT_TRUE(m_game->isVisible());
        EXPECT_TRUE(m_game->isFocusLocked());
        EXPECT_FALSE(m_game->isSuspended());
        EXPECT_EQ(m_game->getMultiLevelName(), name);
    }
}

TEST_F(LevelStartTest, BothExitsFadeTheGameOutAndStopTheLevelMusic)
{
    addFlowScreens(1024, 768);
    for (bool toLevelSelect : {true, false}) {
        SCOPED_TRACE(toLevelSelect);
        // Both possible targets are hidden first, so that the one visible at the end was brought
        // back by this exit.
        m_levelSelect->setVisible(false);
        m_mainMenu->setVisible(false);
        m_game->startLevel("reef", 1, false);
        // Automatic play is switched on first, so that the check after the click sees the exit
        // turn it off.
        MusicSystem::getInstance()->setAutoPlay(true);
        openPauseMenu();
        // The casts give both branches one common pointer type, which the conditional operator
        // requires here.
        PZUI::Window* button = toLevelSelect ? static_cast<PZUI::Window*>(m_paused->getLevelSelectButton())
                                             : static_cast<PZUI::Window*>(m_paused->getMainMenuButton());
        click(screenX(*button), screenY(*button));
        EXPECT_FALSE(MusicSystem::getInstance()->isAutoPlay());
        PZUI::Window* target = toLevelSelect ? static_cast<PZUI::Window*>(m_levelSelect) : m_mainMenu;
        // The target gets the focus at the click, before the fade has made it visible.
        EXPECT_TRUE(target->isFocusLocked());
        if (toLevelSelect) {
            EXPECT_EQ(m_levelSelect->getRecords().size(), 56u) << "refreshed before it fades in";
        }
        step(60);
        EXPECT_FALSE(m_paused->isVisible());
        EXPECT_FALSE(m_game->isVisible());
        EXPECT_TRUE(target->isVisible());
        EXPECT_TRUE(m_game->isSuspended()) << "the abandoned level stays suspended";
    }
}

// The menu music starts fading before the level loads; a level that does not start leaves it
// playing for the level select it goes back to.
TEST_F(LevelStartTest, TheMenuMusicFadesOutBeforeTheLevelLoads)
{
    addFlowScreens(1024, 768);
    const std::string path = MultiLevelDef::getFilePath("reef");
    std::string file;
    {
        // The inner block closes the input stream before the same file is opened for writing.
        std::ifstream in(path);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Swaps the opening tag for one that names a music script. It relies on the file beginning
    // with exactly the tag that writeMultiLevel writes.
    file.replace(0, std::string("<multilevel>").size(), "<multilevel levelmusicscript=\"noteMenuMusic\">");
    std::ofstream(path) << file;
    // Registered in the game's own Lua state under the name given in the file, so that loading the
    // level calls it.
    lua_register(ScriptManager::getInstance()->getState(), "noteMenuMusic", noteMenuMusic);

    struct Case {
        const char* level;
        bool starts;
    };
    // The second name has no level file. The start fails before any script runs, so the flag stays
    // false and the music goes on.
    for (const Case& c : {Case{"reef", true}, Case{"nosuchlevel", false}}) {
        SCOPED_TRACE(c.level);
        g_menuMusicFadingDuringLoad = false;
        showLevelSelect();
        // Playing again ends the fade left by the case before, so that a fade seen later belongs
        // to this start.
        IntroLoop::getInstance()->play();
        LevelSelect::startLevel(*m_levelSelect, c.level, 1, false);
        EXPECT_EQ(m_game->getMultiLevelName() == c.level, c.starts);
        EXPECT_EQ(g_menuMusicFadingDuringLoad, c.starts);
        EXPECT_EQ(IntroLoop::getInstance()->isFadingOut(), c.starts);
        stepUntilSettled(*m_levelSelect);
    }
}

// Retry starts the lost level again: one of a single sub-level straight back in the game window,
// one of several through the loading screen and the level select's start.
TEST_F(LevelStartTest, RetryAfterAFailureRestartsInPlaceOrThroughTheLoadingScreen)
{
    addFlowScreens(1024, 768);
    writeMultiLevel("deep", 2);
    using PZUI::Transition;
    // "shallow" has one sub-level and comes straight back in the game window; "deep" has two and
    // goes through the loading screen.
    for (const char* name : {"shallow", "deep"}) {
        SCOPED_TRACE(name);
        const bool several = std::string(name) == "deep";
        FailureWindow& failure = loseLevel(name);
        // The clock must have moved, or the 0.0 expected after the retry would prove nothing.
        ASSERT_GT(m_game->getElapsedLevelTime(), 0.0);
        // The position is kept to show later that the window of a level with several sub-levels
        // disappears where it stands.
        const int left = failure.getScreenLeft();
        const int top = failure.getScreenTop();
        // Puts the loading screen away, so that what is seen of it later comes from this retry.
        m_loading->setVisible(false);
        failure.buttonClicked(failure.getRetryButton());
        EXPECT_FALSE(failure.isFocusLocked());

        if (several) {
            // The failure window is hidden within the same quarter second in which the loading
            // screen fades in, so the two overlap.
            expectTransition(failure.getTransition(), {Transition::kHidePlain, Transition::kNone, 0.0, 0.25});
            expectTransition(m_loading->getTransition(), {Transition::kFadeIn, Transition::kNone, 0.0, 0.25});
            EXPECT_EQ(m_loading->getMode(), LevelLoadingWindow::kRetryFromFailure);
            EXPECT_TRUE(m_loading->isFocusLocked());
            EXPECT_GT(m_game->getElapsedLevelTime(), 0.0) << "nothing started before the loading screen shows";
            step();
            // The first child of the root is the one in front, so the loading screen has to lead
            // the list to cover the failure window.
            EXPECT_EQ(Manager::getInstance()->getRoot()->getChildren().front(), m_loading) << "in front";
            for (int i = 0; i < 60 && !m_loading->isStarted(); ++i) {
                step();
                Manager::getInstance()->getRoot()->draw();
            }
            ASSERT_TRUE(m_loading->isStarted());
            EXPECT_FALSE(failure.isVisible());
            EXPECT_EQ(failure.getScreenLeft(), left) << "it vanishes without moving";
            EXPECT_EQ(failure.getScreenTop(), top);
        } else {
            // A direct retry slides the failure window out while the game window's overlay clears
            // over the same half second.
            expectTransition(failure.getTransition(), {Transition::kSlideOut, Transition::kNone, 90.0, 0.5});
            expectTransition(m_game->getTransition(), {Transition::kOverlayOut, Transition::kNone, 0.0, 0.5});
            EXPECT_TRUE(m_game->isFocusLocked());
        }
        EXPECT_TRUE(IntroLoop::getInstance()->isFadingOut());
        // The lost level had left automatic play off, so the value true shows that the retry
        // switched it on again.
        EXPECT_TRUE(MusicSystem::getInstance()->isAutoPlay());
        EXPECT_TRUE(MusicSystem::getInstance()->getChangeSongOnEnd());
        EXPECT_EQ(m_game->getMultiLevelName(), name);
        EXPECT_EQ(m_game->getElapsedLevelTime(), 0.0) << "loaded anew";
        EXPECT_FALSE(m_game->isSuspended());
        step(60);
        EXPECT_FALSE(failure.isVisible());
        EXPECT_TRUE(m_game->isVisible());
        EXPECT_TRUE(m_game->isFocusLocked());
        EXPECT_FALSE(m_loading->isVisible());
    }
}

TEST_F(LevelStartTest, AfterAFailureTheLevelSelectComesBackRefreshedWithTheMenuMusic)
{
    addFlowScreens(1024, 768);
    FailureWindow& failure = loseLevel("shallow");
    // The page holds no records yet, so the 56 found after the click must come from the button's
    // refresh.
    ASSERT_TRUE(m_levelSelect->getRecords().empty());
    failure.buttonClicked(failure.getLevelSelectButton());

    using PZUI::Transition;
    expectTransition(failure.getTransition(), {Transition::kSlideOut, Transition::kOverlayIn, 90.0, 0.3});
    // The helper's own assertion does not stop this test, so the pointer is asserted again before
    // it is followed.
    ASSERT_NE(failure.getTransition(), nullptr);
    // The change runs in two halves of 0.3 seconds: an overlay closes while the failure window
    // slides out, then the next transition opens it over the level select.
    expectTransition(failure.getTransition()->getNextTransition(),
                     {Transition::kOverlayOut, Transition::kNone, 0.0, 0.3});
    EXPECT_EQ(failure.getTransition()->getNextWindow(), m_levelSelect);
    EXPECT_FALSE(failure.isFocusLocked());
    EXPECT_TRUE(m_levelSelect->isFocusLocked());
    EXPECT_EQ(m_levelSelect->getRecords().size(), 56u) << "refreshed before it fades in";
    // The music that began to return with the failure window goes on into the level select and is
    // not faded out.
    EXPECT_FALSE(IntroLoop::getInstance()->isFadingOut());
    step();
    // Children are listed from front to back, so the smaller index is the window in front.
    const std::vector<PZUI::Window*>& screens = Manager::getInstance()->getRoot()->getChildren();
    EXPECT_LT(std::find(screens.begin(), screens.end(), m_levelSelect) - screens.begin(),
              std::find(screens.begin(), screens.end(), &failure) - screens.begin())
        << "the level select in front";
    step(60);
    EXPECT_FALSE(failure.isVisible());
    EXPECT_TRUE(m_levelSelect->isVisible());
    EXPECT_EQ(m_game->getMultiLevelName(), "shallow") << "the lost level is not restarted";
}

} // namespace
