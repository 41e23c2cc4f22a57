#include "game/play/ComicWindow.h"
#include "game/play/GameWindow.h"
#include "game/screens/GamePaused.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/LogoScreens.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PlayLevelWindow.h"
#include "game/screens/TipWindow.h"
#include "pzui/GraphicButton.h"
#include "pzui/TextButton.h"
#include "tests/game/screens/RealGame.h"

#include <gtest/gtest.h>

// The front end of the real game, driven the way a player drives it: keys, clicks and controller
// buttons go through SDL's queue and the GUI manager's dispatch, and every screen is reached by its
// own opener.
namespace {

using screentest::RealGame;

class FrontEndInputTest : public ::testing::Test {
protected:
    // The logo skipped by a released key, as a player skips it: the main menu settled.
    MainMenu* reachMainMenu()
    {
        EXPECT_TRUE(m_game.isStarted());
        auto* menu = RealGame::screen<MainMenu>("mainmenu");
        for (int i = 0; i < 8 && !menu->isVisible(); ++i)
            m_game.tapKey(SDL_SCANCODE_SPACE);
        EXPECT_TRUE(m_game.settle(menu));
        return menu;
    }

    // The first level of the list started from the main menu as a new player starts it, its comic
    // read and its tip closed: play running.
    GameWindow* playFirstLevel()
    {
        MainMenu* menu = reachMainMenu();
        m_game.clickOn(menu->getPlayButton());
        auto* levelSelect = RealGame::screen<LevelSelect>("levelselect");
        EXPECT_TRUE(m_game.settle(levelSelect));
        m_game.clickOn(levelSelect->getRecords()[0]->button.get());
        PlayLevelWindow* dialog = levelSelect->getPlayDialog();
        EXPECT_TRUE(m_game.settle(dialog));
        m_game.clickOn(dialog->getPlayButton());
        auto* game = RealGame::screen<GameWindow>("gamewindow");
        auto* comic = RealGame::screen<ComicWindow>("comicwindow");
        EXPECT_TRUE(m_game.runUntil([&] { return RealGame::isSettled(comic) || RealGame::isSettled(game); }));
        while (RealGame::isSettled(comic))
            m_game.clickOn(comic->getNextButton());
        EXPECT_TRUE(m_game.settle(game));
        PZUI::Window* tip = game->getTipWindow();
        if (m_game.runUntil([&] { return RealGame::isSettled(tip); }, 120)) {
            m_game.tapKey(SDL_SCANCODE_RETURN);
            m_game.runUntil([&] { return RealGame::isGone(tip); });
        }
        EXPECT_TRUE(game->isFocusLocked());
        EXPECT_FALSE(game->isSuspended());
        return game;
    }

    RealGame m_game;
};

TEST_F(FrontEndInputTest, EscapeAndPOpenAndCloseThePauseMenu)
{
    GameWindow* game = playFirstLevel();
    auto* paused = RealGame::screen<GamePaused>("gamepaused");
    const SDL_Scancode keys[] = {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P};
    for (SDL_Scancode opening : keys) {
        for (SDL_Scancode closing : keys) {
            SCOPED_TRACE(std::string(SDL_GetScancodeName(opening)) + " then " + SDL_GetScancodeName(closing));
            m_game.tapKey(opening);
            EXPECT_TRUE(game->isSuspended());
            ASSERT_TRUE(m_game.settle(paused));
            EXPECT_TRUE(paused->isFocusLocked());
            m_game.frame(30);
            m_game.tapKey(closing);
            EXPECT_FALSE(game->isSuspended());
            EXPECT_TRUE(game->isFocusLocked());
            EXPECT_TRUE(m_game.runUntil([&] { return RealGame::isGone(paused); }));
        }
    }
}

} // namespace
