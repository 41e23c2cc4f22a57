#include "game/app/input/Cheats.h"
#include "game/app/player/Profiles.h"
#include "game/entities/ElementEntity.h"
#include "game/play/ComicManager.h"
#include "game/screens/ChangePlayerWindow.h"
#include "game/screens/EnterNameWindow.h"
#include "game/screens/FailureWindow.h"
#include "game/screens/LogoScreens.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/TextButton.h"
#include "pzui/Label.h"
#include "pzui/TextInput.h"
#include "pzui/Vector2.h"
#include "tests/game/screens/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Every key and controller button that the front end and the game window answer, pressed the way a
// player presses it: through SDL's event queue, the engine window, the GUI manager's dispatch and
// its update, on screens that their own openers brought up.
namespace {

using screentest::RealGame;

// A player input: a key tapped (pressed, then released a frame later) or a controller button.
struct Input {
    const char* name;
    SDL_Scancode key;
    int padButton;
};
constexpr int kNoButton = -1;

const Input kEscape{"Escape", SDL_SCANCODE_ESCAPE, kNoButton};
const Input kKeyP{"P", SDL_SCANCODE_P, kNoButton};
const Input kReturn{"Return", SDL_SCANCODE_RETURN, kNoButton};
const Input kSpace{"Space", SDL_SCANCODE_SPACE, kNoButton};
const Input kStart{"Start", SDL_SCANCODE_UNKNOWN, RealGame::kPadStart};
const Input kButtonA{"A", SDL_SCANCODE_UNKNOWN, RealGame::kPadA};

class FrontEndInputTest : public screentest::FrontEndFixture {
protected:
    void press(const Input& input)
    {
        if (input.padButton == kNoButton)
            game().tapKey(input.key);
        else
            game().tapPad(input.padButton);
    }
};

// Escape, P and a controller's Start each open the pause menu over a running level and close it
// again once it has come in; a second press while it is still coming in does nothing.
TEST_F(FrontEndInputTest, EscapePAndStartOpenAndCloseThePauseMenu)
{
    start(withPad());
    ASSERT_TRUE(game().hasPad());
    GameWindow* play = playFirstLevel();
    GamePaused* paused = pauseMenu();
    // Each input opens the menu once and closes it once.
    const Input pairs[][2] = {{kEscape, kKeyP}, {kKeyP, kStart}, {kStart, kEscape}};
    for (const auto& pair : pairs) {
        const Input& opening = pair[0];
        const Input& closing = pair[1];
        SCOPED_TRACE(std::string(opening.name) + " then " + closing.name);
        press(opening);
        EXPECT_TRUE(play->isSuspended());
        ASSERT_NE(paused->getTransition(), nullptr);
        press(closing);
        EXPECT_TRUE(play->isSuspended()) << "the menu hears no key while it comes in";
        ASSERT_TRUE(game().settle(paused));
        EXPECT_TRUE(paused->isFocusLocked());
        EXPECT_FALSE(play->isFocusLocked());
        game().frame(10);
        press(closing);
        EXPECT_FALSE(play->isSuspended());
        EXPECT_TRUE(play->isFocusLocked());
        EXPECT_TRUE(game().runUntil([&] { return RealGame::isGone(paused); }));
        EXPECT_FALSE(play->isSuspended());
    }
}

// The level's tip closes when Return or Escape is released, not when it is pressed, and on a
// controller's A; each time the level is restarted from the pause menu, which shows the tip again.
TEST_F(FrontEndInputTest, TheTipClosesOnTheReleaseOfReturnOrEscapeAndOnA)
{
    start(withPad());
    reachLevelSelect();
    game().clickOn(openPlayDialog()->getPlayButton());
    readComicIntoTheGame();
    GameWindow* play = gameWindow();
    PZUI::Window* tip = tipWindow();
    const Input inputs[] = {kReturn, kEscape, kButtonA};
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        ASSERT_TRUE(game().settle(tip));
        EXPECT_TRUE(play->isTipActive());
        if (input.padButton == kNoButton) {
            game().keyDown(input.key);
            game().frame(5);
            EXPECT_TRUE(RealGame::isSettled(tip)) << "a pressed key leaves it";
            game().keyUp(input.key);
            game().frame();
        } else {
            press(input);
        }
        EXPECT_FALSE(play->isTipActive());
        EXPECT_TRUE(game().runUntil([&] { return RealGame::isGone(tip); }));
        EXPECT_FALSE(play->isSuspended());
        EXPECT_TRUE(play->isFocusLocked());
        if (&input != &inputs[2]) {
            game().clickOn(pause()->getRestartButton());
            ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(play) && !play->isSuspended(); }));
        }
    }
}

// The logo goes on to the main menu when a key is released, the mouse button is released or a
// controller's A is pressed; a key held down does not skip it.
TEST_F(FrontEndInputTest, TheLogoSkipsOnAReleasedKeyAClickOrA)
{
    struct Case {
        const char* name;
        std::function<void(RealGame&)> skip;
    };
    const Case cases[] = {
        {"key released", [](RealGame& g) { g.keyUp(SDL_SCANCODE_SPACE); }},
        {"click", [](RealGame& g) { g.clickAt(400, 300); }},
        {"A", [](RealGame& g) { g.tapPad(RealGame::kPadA); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(withPad());
        auto* logo = RealGame::screen<LogoScreens>("logoscreens");
        game().frame(20);
        ASSERT_TRUE(logo->isVisible());
        game().keyDown(SDL_SCANCODE_SPACE);
        game().frame(20);
        EXPECT_TRUE(logo->isVisible()) << "a key held down";
        EXPECT_FALSE(mainMenu()->isVisible());
        c.skip(game());
        EXPECT_TRUE(game().runUntil([&] { return RealGame::isSettled(mainMenu()); }, 60));
        EXPECT_FALSE(logo->isVisible());
        m_game.reset();
    }
}

// The comic before the first level turns its page on a controller's A or its button; keys never
// turn it.
TEST_F(FrontEndInputTest, TheComicTurnsItsPageOnAAndNeverOnAKey)
{
    start(withPad());
    reachLevelSelect();
    game().clickOn(openPlayDialog()->getPlayButton());
    ComicWindow* comic = comicWindow();
    ASSERT_TRUE(game().settle(comic));
    ComicManager* pages = gameWindow()->getComicManager();
    ASSERT_NE(pages, nullptr);
    const int count = pages->getComicCount();
    ASSERT_TRUE(pages->isComicPending());
    for (const Input& key : {kReturn, kSpace, kEscape, kKeyP}) {
        press(key);
        EXPECT_EQ(pages->getComicCount(), count) << key.name;
        EXPECT_TRUE(RealGame::isSettled(comic)) << key.name;
    }
    press(kButtonA);
    EXPECT_TRUE(pages->getComicCount() < count || !pages->isComicPending()) << "the page is turned";
    readComicIntoTheGame();
    EXPECT_TRUE(game().runUntil([&] { return RealGame::isGone(comic); }));
}

// A press on the comic while the screen being left still fades to black in front of it turns no
// page: the comic takes presses once it has come in.
TEST_F(FrontEndInputTest, APressBeforeTheComicHasComeInTurnsNoPage)
{
    start(withPad());
    const char* const presses[] = {"A", "click on Next"};
    for (const char* pressed : presses) {
        SCOPED_TRACE(pressed);
        if (std::string(pressed) == "A") {
            reachLevelSelect();
        } else {
            game().clickOn(pause()->getLevelSelectButton());
            ASSERT_TRUE(game().settle(levelSelect()));
        }
        game().clickOn(openPlayDialog()->getPlayButton());
        ComicWindow* comic = comicWindow();
        ComicManager* pages = gameWindow()->getComicManager();
        // The first frame in which the comic could take a press.
        ASSERT_TRUE(game().runUntil([&] { return comic->isVisible() || pages->isComicPending(); }));
        ASSERT_TRUE(game().runUntil([&] { return comic->isVisible(); }));
        if (std::string(pressed) == "A")
            game().tapPad(RealGame::kPadA);
        else
            game().clickOn(comic->getNextButton());
        ASSERT_TRUE(game().settle(comic));
        EXPECT_TRUE(pages->isComicPending()) << "the page is still there";
        readComicIntoTheGame();
        EXPECT_TRUE(game().runUntil([&] { return RealGame::isGone(comic); }));
        closeTip();
        EXPECT_FALSE(gameWindow()->isSuspended());
    }
}

// A controller's A runs the main action of every screen that has one: from the logo through the
// main menu, the level select, the play dialog, the comic and the tip into the level; after a
// victory the victory window's Continue, after a failure the failure window's Retry.
TEST_F(FrontEndInputTest, AControllersARunsTheMainActionOfEveryScreen)
{
    start(withPad());
    game().frame(5);
    game().tapPad(RealGame::kPadA);
    ASSERT_TRUE(game().settle(mainMenu()));
    game().tapPad(RealGame::kPadA);
    LevelSelect* select = levelSelect();
    ASSERT_TRUE(game().settle(select));
    EXPECT_EQ(select->getPlayers(), 1);
    EXPECT_EQ(select->getHighlightedLevel(), 0);
    game().tapPad(RealGame::kPadA);
    ASSERT_TRUE(game().settle(select->getPlayDialog()));
    game().tapPad(RealGame::kPadA);
    ComicWindow* comic = comicWindow();
    GameWindow* play = gameWindow();
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(comic); }));
    RealGame::turnPages(comic, [&] {
        game().tapPad(RealGame::kPadA);
        game().runUntil([&] { return !comic->getTransition(); });
    });
    ASSERT_TRUE(game().settle(play));
    ASSERT_TRUE(game().settle(tipWindow(), 120));
    game().tapPad(RealGame::kPadA);
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isGone(tipWindow()); }));
    EXPECT_FALSE(play->isSuspended());

    playToTheEnd();
    ASSERT_TRUE(play->isVictoryReached());
    VictoryWindow* victory = victoryWindow();
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(comic) || RealGame::isSettled(victory); }));
    RealGame::turnPages(comic, [&] {
        game().tapPad(RealGame::kPadA);
        game().runUntil([&] { return !comic->getTransition(); });
    });
    ASSERT_TRUE(game().settle(victory));
    game().tapPad(RealGame::kPadA);
    ASSERT_TRUE(game().settle(select));
    EXPECT_TRUE(select->isFocusLocked());
    EXPECT_EQ(select->getHighlightedLevel(), 1) << "the first level is won";

    // The second level, lost: its player creature is gone.
    game().tapPad(RealGame::kPadA);
    ASSERT_TRUE(game().settle(select->getPlayDialog()));
    game().tapPad(RealGame::kPadA);
    readComicIntoTheGame();
    closeTip();
    const std::string second = play->getMultiLevelName();
    play->getPlayer(0)->die();
    auto* failure = RealGame::screen<FailureWindow>("failurewindow");
    ASSERT_TRUE(game().settle(failure));
    game().tapPad(RealGame::kPadA);
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(play) && !play->isSuspended(); }));
    EXPECT_EQ(play->getMultiLevelName(), second);
    EXPECT_FALSE(play->getPlayer(0)->isDead());
}

// Arrow keys held down steer the player's creature.
TEST_F(FrontEndInputTest, HeldArrowKeysSteerThePlayersCreature)
{
    start();
    GameWindow* play = playFirstLevel();
    struct Case {
        SDL_Scancode key;
        double x;
        double y;
    };
    // Level coordinates grow to the right and down, as the screen's.
    const Case cases[] = {{SDL_SCANCODE_RIGHT, 1, 0}, {SDL_SCANCODE_LEFT, -1, 0}, {SDL_SCANCODE_DOWN, 0, 1},
                          {SDL_SCANCODE_UP, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        const Vector2 before = play->getPlayer(0)->getPosition();
        game().keyDown(c.key);
        game().frame(40);
        game().keyUp(c.key);
        game().frame();
        const Vector2 moved = play->getPlayer(0)->getPosition() - before;
        EXPECT_GT(moved.x * c.x + moved.y * c.y, 20.0) << moved.x << ", " << moved.y;
    }
}

// With two players on a split screen the arrow keys steer the second player's creature alone, and
// P and Escape pause and resume both views.
TEST_F(FrontEndInputTest, OnASplitScreenTheArrowKeysSteerTheSecondPlayer)
{
    RealGame::Setup setup;
    setup.display = "splitscreen=\"true\"";
    start(setup);
    game().clickOn(reachMainMenu()->getTwoPlayerButton());
    ASSERT_TRUE(game().settle(levelSelect()));
    EXPECT_EQ(levelSelect()->getPlayers(), 2);
    game().clickOn(openPlayDialog()->getPlayButton());
    readComicIntoTheGame();
    closeTip();
    GameWindow* play = gameWindow();
    ASSERT_EQ(play->getPlayerCount(), 2);
    EXPECT_EQ(play->getNumViews(), 2);
    ASSERT_TRUE(play->getPlayer(0) && play->getPlayer(1));
    const Vector2 first = play->getPlayer(0)->getPosition();
    const Vector2 second = play->getPlayer(1)->getPosition();
    game().keyDown(SDL_SCANCODE_RIGHT);
    game().frame(40);
    game().shoot("gamewindow-split");
    game().keyUp(SDL_SCANCODE_RIGHT);
    game().frame();
    EXPECT_GT(play->getPlayer(1)->getPosition().x - second.x, 20.0);
    EXPECT_LT(std::abs(play->getPlayer(0)->getPosition().x - first.x), 20.0) << "the first player's are the mouse's";

    press(kKeyP);
    ASSERT_TRUE(game().settle(pauseMenu()));
    game().shoot("gamepaused-split");
    press(kEscape);
    EXPECT_FALSE(play->isSuspended());
    EXPECT_TRUE(game().runUntil([&] { return RealGame::isGone(pauseMenu()); }));
}

// The player name dialog takes letters, digits and spaces typed on the keyboard, moves its caret
// with the arrow keys and submits on Return; Return does nothing while the name is empty.
TEST_F(FrontEndInputTest, TheNameDialogTakesTypedLettersArrowsAndReturn)
{
    start();
    game().clickOn(reachMainMenu()->getChangePlayerButton());
    auto* players = RealGame::screen<ChangePlayerWindow>("changeplayerwindow");
    ASSERT_TRUE(game().settle(players));
    game().clickOn(players->getNewPlayerButton());
    auto* name = RealGame::screen<EnterNameWindow>("enternamewindow");
    ASSERT_TRUE(game().settle(name));
    game().tapKey(SDL_SCANCODE_RETURN);
    game().frame(5);
    EXPECT_TRUE(RealGame::isSettled(name)) << "nothing to submit";
    EXPECT_FALSE(name->getOkButton()->isVisible());

    game().type("Ann 2!");
    PZUI::TextInput* input = name->getNameInput();
    EXPECT_EQ(input->getText(), "Ann 2") << "the mark is no letter, digit or space";
    EXPECT_TRUE(name->getOkButton()->isVisible());
    game().tapKey(SDL_SCANCODE_LEFT);
    game().tapKey(SDL_SCANCODE_LEFT);
    game().type("b");
    game().tapKey(SDL_SCANCODE_RIGHT);
    game().type("x");
    EXPECT_EQ(input->getText(), "Annb x2");
    game().tapKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isGone(name); }));
    EXPECT_TRUE(Profiles::getInstance()->hasProfile("Annb x2"));
    EXPECT_TRUE(players->isFocusLocked());
    EXPECT_EQ(players->getSelectedName(), "Annb x2");
}

// Tab with a digit switches the developer drawings, and the backquote opens the console, only once
// the developer code has been typed; Tab with 1 shows the frame rates at any time. The console runs
// a typed line on Return and brings it back with the up arrow.
TEST_F(FrontEndInputTest, DeveloperKeysWaitForTheDeveloperCode)
{
    start();
    playFirstLevel();
    Cheats* cheats = Cheats::getInstance();
    Manager* manager = Manager::getInstance();
    // Each digit's flag, and how many values it takes in turn.
    struct Flag {
        SDL_Scancode digit;
        std::function<int()> read;
        int values;
    };
    const Flag flags[] = {
        {SDL_SCANCODE_2, [cheats] { return cheats->showPhysicsDebug ? 1 : 0; }, 2},
        {SDL_SCANCODE_3, [cheats] { return cheats->showPathDebug ? 1 : 0; }, 2},
        {SDL_SCANCODE_4, [cheats] { return cheats->showLayerCells ? 1 : 0; }, 2},
        {SDL_SCANCODE_6, [cheats] { return cheats->developerDisplayMode; }, Cheats::kDisplayModeCount},
        {SDL_SCANCODE_9, [cheats] { return cheats->showWaterDebug ? 1 : 0; }, 2},
    };
    auto tabWith = [this](SDL_Scancode digit) {
        game().keyDown(SDL_SCANCODE_TAB);
        game().frame();
        game().tapKey(digit);
        game().keyUp(SDL_SCANCODE_TAB);
        game().frame();
    };
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "with the developer code" : "without it");
        if (developer) {
            game().type(Options::getInstance()->getDeveloperCode());
            ASSERT_TRUE(cheats->developerMode);
        }
        for (const Flag& flag : flags) {
            SCOPED_TRACE(SDL_GetScancodeName(flag.digit));
            const int before = flag.read();
            tabWith(flag.digit);
            EXPECT_EQ(flag.read(), developer ? (before + 1) % flag.values : before);
        }
        const bool rates = manager->getUpdateFrameRateLabel()->isVisible();
        tabWith(SDL_SCANCODE_1);
        EXPECT_NE(manager->getUpdateFrameRateLabel()->isVisible(), rates);
        tabWith(SDL_SCANCODE_1);

        game().tapKey(SDL_SCANCODE_GRAVE);
        EXPECT_EQ(manager->isConsoleOpen(), developer);
    }
    PZUI::ConsolePrompt* console = manager->getConsolePrompt();
    game().type("zolvaneconsole = 7");
    game().tapKey(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(console->getHistory().empty());
    EXPECT_EQ(console->getHistory().back(), "zolvaneconsole = 7");
    game().tapKey(SDL_SCANCODE_UP);
    EXPECT_EQ(console->getInput(), ">zolvaneconsole = 7") << "after the prompt";
    // The console's own buttons walk the history too.
    game().tapKey(SDL_SCANCODE_DOWN);
    EXPECT_EQ(console->getInput(), ">");
    game().clickOn(console->getUpButton());
    EXPECT_EQ(console->getInput(), ">zolvaneconsole = 7");
    game().clickOn(console->getDownButton());
    EXPECT_EQ(console->getInput(), ">");
    game().shoot("console");
    EXPECT_TRUE(gameWindow()->isFocusLocked()) << "the game heard none of it";
    game().tapKey(SDL_SCANCODE_GRAVE);
    EXPECT_FALSE(manager->isConsoleOpen());
}

} // namespace
