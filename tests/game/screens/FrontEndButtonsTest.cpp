#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/Profiles.h"
#include "game/entities/ElementEntity.h"
#include "game/play/ComicManager.h"
#include "game/screens/BloodWindow.h"
#include "game/screens/ChangePlayerWindow.h"
#include "game/screens/ConfirmExitWindow.h"
#include "game/screens/ControlsWindow.h"
#include "game/screens/NotTabletConfirmWindow.h"
#include "game/screens/CreditsWindow.h"
#include "game/screens/DeletePlayerWindow.h"
#include "game/screens/DifficultyWindow.h"
#include "game/screens/DisplayWindow.h"
#include "game/screens/EnterNameWindow.h"
#include "game/screens/EntityGallery.h"
#include "game/screens/FailureWindow.h"
#include "game/screens/NotifyOkWindow.h"
#include "game/screens/SoundWindow.h"
#include "game/screens/TipWindow.h"
#include "game/screens/UnlockedBonusWindow.h"
#include "game/world/Level.h"
#include "pzui/CheckBox.h"
#include "pzui/GraphicGroupBox.h"
#include "pzui/Label.h"
#include "pzui/ToggleButtonGroup.h"
#include "tests/game/screens/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// A click on every button of the front end and the game window, once the screen that holds it has
// come in, each screen brought up by its own opener: the game started as main starts it, the clicks
// going through SDL's queue and the GUI manager's update as a player's do.
namespace {

using screentest::RealGame;

class FrontEndButtonsTest : public screentest::FrontEndFixture {
protected:
    template <class T>
    T* settled(const std::string& name)
    {
        T* window = RealGame::screen<T>(name);
        EXPECT_TRUE(game().settle(window)) << name;
        return window;
    }

    // Every player creature grown to its sub-level's goal in turn, as meals would grow it, until
    // the level is won.
    void growToTheGoal()
    {
        GameWindow* play = gameWindow();
        for (int i = 0; i < 400 && !play->isVictoryReached(); ++i) {
            if (Level* level = play->getLevel()) {
                if (std::shared_ptr<ElementEntity> player = play->getPlayer(0))
                    player->setArea(level->getTriggerArea() * 1.01);
            }
            game().frame();
        }
    }

    // No caption of the dialog is crossed by the top or bottom line of a frame beside it.
    static void expectCaptionsClearOfFrames(const PZUI::Window& dialog)
    {
        for (const PZUI::Window* child : dialog.getChildren()) {
            const auto* caption = dynamic_cast<const PZUI::Label*>(child);
            if (!caption || !caption->isVisible())
                continue;
            for (const PZUI::Window* other : dialog.getChildren()) {
                const auto* frame = dynamic_cast<const PZUI::GraphicGroupBox*>(other);
                if (!frame || caption->getScreenRight() <= frame->getScreenLeft() ||
                    caption->getScreenLeft() >= frame->getScreenRight())
                    continue;
                for (int line : {frame->getScreenTop(), frame->getScreenBottom()}) {
                    EXPECT_FALSE(caption->getScreenTop() < line && line < caption->getScreenBottom())
                        << "'" << caption->getText() << "' from " << caption->getScreenTop() << " to "
                        << caption->getScreenBottom() << ", a frame's line at " << line;
                }
            }
        }
    }

    // The player grown to the running sub-level's goal: the next sub-level entered (and its word on
    // moving up read). Its name.
    std::string growToTheNextSubLevel()
    {
        GameWindow* play = gameWindow();
        const std::string from = play->getLevel()->getName();
        play->getPlayer(0)->setArea(play->getLevel()->getTriggerArea() * 1.01);
        EXPECT_TRUE(game().runUntil([&] { return play->getLevel()->getName() != from; }, 300));
        closeTip();
        return play->getLevel()->getName();
    }
};

// The main menu's buttons each open their screen, whose own button brings the menu back; the
// exit confirmation's yes ends the game.
TEST_F(FrontEndButtonsTest, TheMainMenusButtonsOpenTheirScreensAndComeBack)
{
    start();
    MainMenu* menu = reachMainMenu();
    game().shoot("mainmenu");
    struct Case {
        const char* name;
        std::function<PZUI::Window*()> button;
        const char* screen;
        std::function<PZUI::Window*()> back;
    };
    const Case cases[] = {
        {"options", [menu] { return menu->getOptionsButton(); }, "optionswindow",
         [] { return optionsWindow()->getOkButton(); }},
        {"change player", [menu] { return menu->getChangePlayerButton(); }, "changeplayerwindow",
         [] { return RealGame::screen<ChangePlayerWindow>("changeplayerwindow")->getOkButton(); }},
        {"exit", [menu] { return menu->getExitButton(); }, "confirmexitwindow",
         [] { return RealGame::screen<ConfirmExitWindow>("confirmexitwindow")->getNoButton(); }},
        {"two players", [menu] { return menu->getTwoPlayerButton(); }, "levelselect",
         [] { return levelSelect()->getBackButton(); }},
        {"one player", [menu] { return menu->getPlayButton(); }, "levelselect",
         [] { return levelSelect()->getBackButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game().clickOn(c.button());
        PZUI::Window* screen = settled<PZUI::Window>(c.screen);
        EXPECT_TRUE(screen->isFocusLocked());
        EXPECT_FALSE(menu->isFocusLocked());
        game().shoot(c.screen + std::string(c.name == std::string("two players") ? "-2" : ""));
        game().clickOn(c.back());
        ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(menu) && RealGame::isGone(screen); }));
        EXPECT_TRUE(menu->isFocusLocked());
    }
    EXPECT_EQ(Options::getInstance()->getNumPlayers(), 1);

    auto* exit = RealGame::screen<ConfirmExitWindow>("confirmexitwindow");
    game().clickOn(menu->getExitButton());
    ASSERT_TRUE(game().settle(exit));
    game().clickOn(exit->getYesButton());
    EXPECT_TRUE(game().runUntil([] { return Manager::getInstance()->isQuitting(); }, 60));
}

// Every dialog of the options menu opens from its button and closes by its own OK back to the menu,
// having stored what was chosen in it; the gallery turns its pages both ways.
TEST_F(FrontEndButtonsTest, EveryOptionsDialogOpensAndClosesByItsButtons)
{
    start();
    game().clickOn(reachMainMenu()->getOptionsButton());
    OptionsWindow* options = settled<OptionsWindow>("optionswindow");
    game().shoot("options");
    const bool blood = Options::getInstance()->getBlood();
    struct Case {
        const char* screen;
        std::function<PZUI::Window*()> opener;
        // Clicks inside the dialog before its OK, and the OK.
        std::function<void()> choose;
        std::function<PZUI::Window*()> ok;
    };
    const Case cases[] = {
        {"difficultywindow", [options] { return options->getDifficultyButton(); },
         [this] {
             auto* dialog = RealGame::screen<DifficultyWindow>("difficultywindow");
             game().clickOn(dialog->getDifficultyGroup()->getButton(3));
         },
         [] { return RealGame::screen<DifficultyWindow>("difficultywindow")->getOkButton(); }},
        {"displaywindow", [options] { return options->getDisplayButton(); },
         [this] {
             // A choice for the next level start: OK tells it in a notice, whose OK closes.
             auto* dialog = RealGame::screen<DisplayWindow>("displaywindow");
             game().clickOn(dialog->getSplitScreenCheckBox());
             game().clickOn(dialog->getOkButton());
             ASSERT_TRUE(game().runUntil([dialog] { return dialog->getNotice()->isVisible(); }, 10));
             game().frame(10);
             game().shoot("displaywindow-notice");
         },
         [] { return RealGame::screen<DisplayWindow>("displaywindow")->getNotice()->getOkButton(); }},
        {"soundwindow", [options] { return options->getSoundButton(); }, [] {},
         [] { return RealGame::screen<SoundWindow>("soundwindow")->getOkButton(); }},
        {"controlswindow", [options] { return options->getControlsButton(); },
         [this] { game().clickOn(RealGame::screen<ControlsWindow>("controlswindow")->getClickToGoCheckBox()); },
         [] { return RealGame::screen<ControlsWindow>("controlswindow")->getOkButton(); }},
        {"bloodwindow", [options] { return options->getBloodButton(); },
         [this] { game().clickOn(RealGame::screen<BloodWindow>("bloodwindow")->getBloodCheckBox()); },
         [] { return RealGame::screen<BloodWindow>("bloodwindow")->getOkButton(); }},
        {"entitygallery", [options] { return options->getGalleryButton(); },
         [this] {
             auto* gallery = RealGame::screen<EntityGallery>("entitygallery");
             ASSERT_GE(gallery->getPageCount(), 2);
             game().clickOn(gallery->getRightArrow());
             EXPECT_TRUE(game().runUntil([gallery] { return !gallery->isPaging(); }));
             EXPECT_EQ(gallery->getCurrentPage(), 1);
             game().shoot("entitygallery-page2");
             game().clickOn(gallery->getLeftArrow());
             EXPECT_TRUE(game().runUntil([gallery] { return !gallery->isPaging(); }));
             EXPECT_EQ(gallery->getCurrentPage(), 0);
         },
         [] { return RealGame::screen<EntityGallery>("entitygallery")->getOkButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        game().clickOn(c.opener());
        PZUI::Window* dialog = settled<PZUI::Window>(c.screen);
        EXPECT_TRUE(dialog->isFocusLocked());
        EXPECT_TRUE(options->isCoveredByDialog());
        expectCaptionsClearOfFrames(*dialog);
        game().shoot(c.screen);
        c.choose();
        game().clickOn(c.ok());
        ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(options) && RealGame::isGone(dialog); }));
        EXPECT_TRUE(options->isFocusLocked());
        EXPECT_FALSE(options->isCoveredByDialog());
    }
    EXPECT_EQ(Options::getInstance()->getDifficulty(), 3);
    EXPECT_EQ(Options::getInstance()->getControlMethodType(), 2) << "click to swim";
    EXPECT_NE(Options::getInstance()->getBlood(), blood);
    EXPECT_TRUE(Options::getInstance()->getStoredSplitScreen());

    game().clickOn(options->getOkButton());
    EXPECT_TRUE(game().runUntil([&] { return RealGame::isSettled(mainMenu()) && RealGame::isGone(options); }));
}

// From the pause menu the options menu comes back to it; a difficulty other than the running
// level's is told in a notice first. Resume then plays on.
TEST_F(FrontEndButtonsTest, TheOptionsOpenedFromThePauseMenuComeBackToIt)
{
    start();
    GameWindow* play = playFirstLevel();
    GamePaused* paused = pause();
    game().shoot("gamepaused");
    game().clickOn(paused->getOptionsButton());
    OptionsWindow* options = settled<OptionsWindow>("optionswindow");
    EXPECT_EQ(options->getOpenedFrom(), OptionsWindow::kOpenedFromGame);
    game().clickOn(options->getDifficultyButton());
    auto* difficulty = settled<DifficultyWindow>("difficultywindow");
    const int running = play->getDifficulty();
    game().clickOn(difficulty->getDifficultyGroup()->getButton(running == 4 ? 0 : 4));
    game().clickOn(difficulty->getOkButton());
    NotifyOkWindow* notice = difficulty->getNotice();
    ASSERT_TRUE(game().runUntil([&] { return notice->isVisible(); }, 10));
    game().frame(10);
    game().shoot("difficultywindow-notice");
    game().clickOn(notice->getOkButton());
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(options) && RealGame::isGone(difficulty); }));
    game().clickOn(options->getOkButton());
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(paused) && RealGame::isGone(options); }));
    EXPECT_TRUE(play->isVisible());
    EXPECT_TRUE(play->isSuspended());
    EXPECT_TRUE(paused->isFocusLocked());
    EXPECT_EQ(play->getDifficulty(), running) << "the level keeps the difficulty it started with";

    game().clickOn(paused->getResumeButton());
    EXPECT_TRUE(game().runUntil([&] { return RealGame::isGone(paused); }));
    EXPECT_FALSE(play->isSuspended());
    EXPECT_TRUE(play->isFocusLocked());
}

// Restart reloads the level through the loading screen, from its first sub-level.
TEST_F(FrontEndButtonsTest, ThePauseMenusRestartReloadsTheLevel)
{
    start();
    GameWindow* play = playFirstLevel();
    const std::string level = play->getMultiLevelName();
    const std::string first = play->getLevel()->getName();
    const std::string second = growToTheNextSubLevel();
    ASSERT_NE(second, first);
    game().clickOn(pause()->getRestartButton());
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(play) && !pauseMenu()->isVisible(); }));
    closeTip();
    EXPECT_EQ(play->getLevel()->getName(), first) << "back at the start";
    EXPECT_EQ(play->getMultiLevelName(), level);
    EXPECT_FALSE(play->isSuspended());
}

// The pause menu's level select and main menu buttons leave the level.
TEST_F(FrontEndButtonsTest, ThePauseMenusLevelSelectAndMainMenuButtonsLeaveTheLevel)
{
    start();
    GameWindow* play = playFirstLevel();
    game().clickOn(pause()->getLevelSelectButton());
    LevelSelect* select = settled<LevelSelect>("levelselect");
    EXPECT_TRUE(select->isFocusLocked());
    EXPECT_FALSE(play->isVisible());
    game().clickOn(openPlayDialog()->getPlayButton());
    readComicIntoTheGame();
    closeTip();
    game().clickOn(pause()->getMainMenuButton());
    MainMenu* menu = settled<MainMenu>("mainmenu");
    EXPECT_TRUE(menu->isFocusLocked());
    EXPECT_FALSE(play->isVisible());
}

// A level left part-way offers Continue, which goes on where it was left, and Restart, which starts
// it again from its beginning; each is clicked in a game of its own.
class LevelLeftPartWay : public FrontEndButtonsTest {
protected:
    // The first level played into its second sub-level and left for the level select, its play
    // dialog open again.
    PlayLevelWindow* leaveTheFirstLevelPartWay()
    {
        start();
        GameWindow* play = playFirstLevel();
        m_first = play->getLevel()->getName();
        m_second = growToTheNextSubLevel();
        EXPECT_NE(m_second, m_first);
        game().clickOn(pause()->getLevelSelectButton());
        EXPECT_TRUE(game().settle(levelSelect()));
        PlayLevelWindow* dialog = openPlayDialog();
        EXPECT_TRUE(dialog->getContinueButton()->isVisible());
        EXPECT_TRUE(dialog->getRestartButton()->isVisible());
        EXPECT_FALSE(dialog->getPlayButton()->isVisible());
        game().shoot("playlevelwindow-continue");
        return dialog;
    }

    // The level started from the dialog's button, read into play: the sub-level it plays.
    std::string startFrom(PZUI::Window* button)
    {
        game().clickOn(button);
        readComicIntoTheGame();
        closeTip();
        EXPECT_FALSE(gameWindow()->isSuspended());
        return gameWindow()->getLevel()->getName();
    }

    std::string m_first;
    std::string m_second;
};

TEST_F(LevelLeftPartWay, ContinueGoesOnWhereTheLevelWasLeft)
{
    PlayLevelWindow* dialog = leaveTheFirstLevelPartWay();
    EXPECT_EQ(startFrom(dialog->getContinueButton()), m_second);
}

TEST_F(LevelLeftPartWay, RestartStartsItFromItsBeginning)
{
    PlayLevelWindow* dialog = leaveTheFirstLevelPartWay();
    EXPECT_EQ(startFrom(dialog->getRestartButton()), m_first);
}

// The profile dialogs: a new player named and made, a rename cancelled and one done, a deletion
// refused and one done, and OK back to the main menu with the chosen player.
TEST_F(FrontEndButtonsTest, ThePlayerDialogsMakeRenameAndDeletePlayers)
{
    start();
    MainMenu* menu = reachMainMenu();
    Profiles* profiles = Profiles::getInstance();
    const std::string first = profiles->getActiveProfile();
    game().clickOn(menu->getChangePlayerButton());
    auto* players = settled<ChangePlayerWindow>("changeplayerwindow");
    game().shoot("changeplayerwindow");
    auto* name = RealGame::screen<EnterNameWindow>("enternamewindow");
    auto* remove = RealGame::screen<DeletePlayerWindow>("deleteplayerwindow");
    auto backToPlayers = [&](PZUI::Window* dialog) {
        return game().runUntil([&] { return RealGame::isSettled(players) && RealGame::isGone(dialog); });
    };

    game().clickOn(players->getNewPlayerButton());
    ASSERT_TRUE(game().settle(name));
    game().type("Bo");
    game().shoot("enternamewindow");
    game().clickOn(name->getOkButton());
    ASSERT_TRUE(backToPlayers(name));
    EXPECT_TRUE(profiles->hasProfile("Bo"));
    EXPECT_EQ(players->getSelectedName(), "Bo");

    game().clickOn(players->getRenameButton());
    ASSERT_TRUE(game().settle(name));
    game().type("b");
    game().clickOn(name->getCancelButton());
    ASSERT_TRUE(backToPlayers(name));
    EXPECT_TRUE(profiles->hasProfile("Bo"));
    game().clickOn(players->getRenameButton());
    ASSERT_TRUE(game().settle(name));
    game().type("b");
    game().clickOn(name->getOkButton());
    ASSERT_TRUE(backToPlayers(name));
    EXPECT_TRUE(profiles->hasProfile("Bob"));
    EXPECT_FALSE(profiles->hasProfile("Bo"));

    game().clickOn(players->getDeleteButton());
    ASSERT_TRUE(game().settle(remove));
    game().shoot("deleteplayerwindow");
    game().clickOn(remove->getNoButton());
    ASSERT_TRUE(backToPlayers(remove));
    EXPECT_TRUE(profiles->hasProfile("Bob"));
    game().clickOn(players->getDeleteButton());
    ASSERT_TRUE(game().settle(remove));
    game().clickOn(remove->getYesButton());
    ASSERT_TRUE(backToPlayers(remove));
    EXPECT_FALSE(profiles->hasProfile("Bob"));

    game().clickOn(players->getOkButton());
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(menu) && RealGame::isGone(players); }));
    EXPECT_EQ(profiles->getActiveProfile(), players->getSelectedName());
    EXPECT_NE(menu->getWelcomeLabel()->getText().find(profiles->getActiveProfile()), std::string::npos);
    EXPECT_EQ(profiles->getActiveProfile(), first);
}

// After a won level the victory window counts faster for a press in its icon box and Continue
// leads to the level select with the next level open.
TEST_F(FrontEndButtonsTest, TheVictoryWindowsButtons)
{
    start();
    VictoryWindow* victory = winFirstLevel();
    game().shoot("victorywindow-counting");
    game().clickOn(victory->getIconBox());
    EXPECT_TRUE(game().runUntil([&] { return victory->isCountDone(); }, 60)) << "the count runs fast";
    game().frame(20);
    game().shoot("victorywindow");
    game().clickOn(victory->getContinueButton());
    LevelSelect* select = settled<LevelSelect>("levelselect");
    EXPECT_TRUE(select->isFocusLocked());
    EXPECT_EQ(select->getHighlightedLevel(), 1);
    EXPECT_LT(select->getRecords()[0]->medal, 3);
}

// After a lost level Retry plays it again and the level select button leaves it.
TEST_F(FrontEndButtonsTest, TheFailureWindowsButtons)
{
    start();
    GameWindow* play = playFirstLevel();
    auto* failure = RealGame::screen<FailureWindow>("failurewindow");
    const std::string level = play->getMultiLevelName();
    play->getPlayer(0)->die();
    ASSERT_TRUE(game().settle(failure));
    game().shoot("failurewindow");
    game().clickOn(failure->getRetryButton());
    readComicIntoTheGame();
    EXPECT_FALSE(play->isSuspended());
    EXPECT_EQ(play->getMultiLevelName(), level);
    EXPECT_FALSE(play->getPlayer(0)->isDead());
    closeTip();
    play->getPlayer(0)->die();
    ASSERT_TRUE(game().settle(failure));
    game().clickOn(failure->getLevelSelectButton());
    LevelSelect* select = levelSelect();
    EXPECT_TRUE(game().settle(select));
    EXPECT_TRUE(select->isFocusLocked());
}

// With every level opened by the cheat word, the bonus button shows the bonus page; the last level
// won rolls the credits, whose skip button leads the first time to the bonus notice and its OK to
// the victory window.
TEST_F(FrontEndButtonsTest, TheBonusPageTheCreditsAndTheBonusNotice)
{
    start();
    LevelSelect* select = reachLevelSelect();
    game().type("levels");
    ASSERT_TRUE(select->getBonusButton()->isVisible());
    game().clickOn(select->getBonusButton());
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(select) && select->getPage() == 1; }));
    game().shoot("levelselect-bonus");
    game().clickOn(select->getBackButton());
    ASSERT_TRUE(game().settle(mainMenu()));
    game().clickOn(mainMenu()->getPlayButton());
    ASSERT_TRUE(game().settle(select));

    int last = -1;
    for (size_t i = 0; i < select->getRecords().size(); ++i) {
        if (select->getRecords()[i]->levelName == "plankton1")
            last = static_cast<int>(i);
    }
    ASSERT_GE(last, 0);
    game().clickOn(openPlayDialog(last)->getPlayButton());
    readComicIntoTheGame();
    closeTip();
    growToTheGoal();
    ASSERT_TRUE(gameWindow()->isVictoryReached());
    auto* credits = RealGame::screen<CreditsWindow>("creditswindow");
    ComicWindow* comic = comicWindow();
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(comic) || RealGame::isSettled(credits); }));
    RealGame::turnPages(comic, [&] {
        game().shoot("comicwindow-finale");
        game().clickOn(comic->getNextButton());
        game().runUntil([&] { return !comic->getTransition(); });
    });
    ASSERT_TRUE(game().settle(credits));
    game().frame(200);
    game().shoot("creditswindow");
    game().clickOn(credits->getSkipButton());
    auto* notice = settled<UnlockedBonusWindow>("unlockedbonuswindow");
    game().shoot("unlockedbonuswindow");
    game().clickOn(notice->getOkButton());
    VictoryWindow* victory = settled<VictoryWindow>("victorywindow");
    game().clickOn(victory->getContinueButton());
    EXPECT_TRUE(game().settle(select));
}

// With click to swim chosen in the controls, a level shows its pause button, which opens the pause
// menu; the tip's Continue button closes the tip.
TEST_F(FrontEndButtonsTest, ClickToSwimPlayShowsAPauseButtonThatPauses)
{
    start();
    game().clickOn(reachMainMenu()->getOptionsButton());
    OptionsWindow* options = settled<OptionsWindow>("optionswindow");
    game().clickOn(options->getControlsButton());
    auto* controls = settled<ControlsWindow>("controlswindow");
    game().clickOn(controls->getClickToGoCheckBox());
    game().clickOn(controls->getOkButton());
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(options) && RealGame::isGone(controls); }));
    game().clickOn(options->getOkButton());
    ASSERT_TRUE(game().settle(mainMenu()));
    ASSERT_EQ(Options::getInstance()->getControlMethodType(), 2);

    game().clickOn(mainMenu()->getPlayButton());
    ASSERT_TRUE(game().settle(levelSelect()));
    game().clickOn(openPlayDialog()->getPlayButton());
    readComicIntoTheGame();
    GameWindow* play = gameWindow();
    auto* tip = dynamic_cast<TipWindow*>(tipWindow());
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(game().settle(tip));
    game().clickOn(tip->getContinueButton());
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isGone(tip); }));
    EXPECT_FALSE(play->isTipActive());

    PZUI::GraphicButton* pauseButton = play->getPauseButton();
    ASSERT_NE(pauseButton, nullptr);
    ASSERT_TRUE(game().runUntil([&] { return pauseButton->isVisible(); }, 10));
    game().shoot("gamewindow-touch");
    game().clickOn(pauseButton);
    EXPECT_TRUE(play->isSuspended());
    EXPECT_TRUE(game().settle(pauseMenu()));
}

// A press on the level select outside the open play dialog closes the dialog.
TEST_F(FrontEndButtonsTest, APressOutsideThePlayDialogClosesIt)
{
    start();
    LevelSelect* select = reachLevelSelect();
    PlayLevelWindow* dialog = openPlayDialog();
    game().clickAt(dialog->getScreenLeft() / 2, dialog->getScreenBottom() + 20);
    EXPECT_TRUE(game().runUntil([&] { return RealGame::isGone(dialog); }, 30));
    EXPECT_TRUE(select->isFocusLocked());
    EXPECT_TRUE(RealGame::isSettled(select));
}

} // namespace
