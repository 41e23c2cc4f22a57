#pragma once

#include "game/play/ComicWindow.h"
#include "game/play/GameWindow.h"
#include "game/screens/GamePaused.h"
#include "game/screens/LevelLoadingWindow.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/MainMenu.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/PlayLevelWindow.h"
#include "game/screens/VictoryWindow.h"
#include "pzui/GraphicButton.h"
#include "pzui/TextButton.h"
#include "tests/game/screens/RealGame.h"
#include "tools/contentgen/Autopilot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace screentest {

// The real game's front end, each screen reached the way a player reaches it, from the logo on.
class FrontEndFixture : public ::testing::Test {
protected:
    RealGame& start(const RealGame::Setup& setup = RealGame::Setup())
    {
        m_game = std::make_unique<RealGame>(setup);
        EXPECT_TRUE(m_game->isStarted());
        return *m_game;
    }
    RealGame& game() { return *m_game; }
    static RealGame::Setup withPad()
    {
        RealGame::Setup setup;
        setup.pad = true;
        return setup;
    }

    static MainMenu* mainMenu() { return RealGame::screen<MainMenu>("mainmenu"); }
    static LevelSelect* levelSelect() { return RealGame::screen<LevelSelect>("levelselect"); }
    static GameWindow* gameWindow() { return RealGame::screen<GameWindow>("gamewindow"); }
    static ComicWindow* comicWindow() { return RealGame::screen<ComicWindow>("comicwindow"); }
    static GamePaused* pauseMenu() { return RealGame::screen<GamePaused>("gamepaused"); }
    static OptionsWindow* optionsWindow() { return RealGame::screen<OptionsWindow>("optionswindow"); }
    static VictoryWindow* victoryWindow() { return RealGame::screen<VictoryWindow>("victorywindow"); }
    static PZUI::Window* tipWindow() { return gameWindow()->getTipWindow(); }

    // The logo skipped by a released key: the main menu settled.
    MainMenu* reachMainMenu()
    {
        MainMenu* menu = mainMenu();
        if (!menu->isVisible()) {
            m_game->frame(60);
            m_game->shoot("logoscreens");
        }
        for (int i = 0; i < 8 && !menu->isVisible(); ++i)
            m_game->tapKey(SDL_SCANCODE_SPACE);
        EXPECT_TRUE(m_game->settle(menu));
        return menu;
    }

    // The level select for one player, opened by the main menu's play button.
    LevelSelect* reachLevelSelect()
    {
        m_game->clickOn(reachMainMenu()->getPlayButton());
        EXPECT_TRUE(m_game->settle(levelSelect()));
        return levelSelect();
    }

    // The play dialog of the level at that place of the page, opened by its button.
    PlayLevelWindow* openPlayDialog(int index = 0)
    {
        LevelSelect* select = levelSelect();
        m_game->clickOn(select->getRecords()[static_cast<size_t>(index)]->button.get());
        EXPECT_TRUE(m_game->settle(select->getPlayDialog()));
        m_game->shoot("playlevelwindow");
        return select->getPlayDialog();
    }

    // After a start from the play dialog: the comic read page by page (when the level has one) up
    // to the game window, settled.
    void readComicIntoTheGame()
    {
        ComicWindow* comic = comicWindow();
        GameWindow* game = gameWindow();
        auto* loading = RealGame::screen<LevelLoadingWindow>("levelloadingwindow");
        if (m_game->runUntil([&] { return loading->isFullyShown() || comic->isVisible() || game->isVisible(); }) &&
            loading->isFullyShown() && loading->isVisible())
            m_game->shoot("levelloadingwindow");
        EXPECT_TRUE(m_game->runUntil([&] { return RealGame::isSettled(comic) || RealGame::isSettled(game); }));
        if (RealGame::isSettled(comic))
            m_game->shoot("comicwindow");
        RealGame::turnPages(comic, [&] { m_game->clickOn(comic->getNextButton()); });
        EXPECT_TRUE(m_game->settle(game));
    }

    // The level's tip, when it comes (its script shows it as the level or sub-level starts), closed
    // by a released Return: play running.
    void closeTip()
    {
        PZUI::Window* tip = tipWindow();
        GameWindow* game = gameWindow();
        if (m_game->runUntil([&] { return game->isTipActive(); }, 10)) {
            EXPECT_TRUE(m_game->settle(tip));
            EXPECT_TRUE(m_game->runUntil([] { return !comicWindow()->isVisible(); }));
            m_game->shoot("tipwindow");
            m_game->tapKey(SDL_SCANCODE_RETURN);
            EXPECT_TRUE(m_game->runUntil([&] { return RealGame::isGone(tip); }));
        }
    }

    // The first level of the list from the logo on, as a new player starts it: play running.
    GameWindow* playFirstLevel()
    {
        reachLevelSelect();
        m_game->clickOn(openPlayDialog()->getPlayButton());
        readComicIntoTheGame();
        closeTip();
        GameWindow* game = gameWindow();
        EXPECT_TRUE(game->isFocusLocked());
        EXPECT_FALSE(game->isSuspended());
        return game;
    }

    // The pause menu opened by Escape, settled.
    GamePaused* pause()
    {
        m_game->shoot("gamewindow");
        m_game->tapKey(SDL_SCANCODE_ESCAPE);
        EXPECT_TRUE(m_game->settle(pauseMenu()));
        m_game->shoot("gamepaused");
        return pauseMenu();
    }

    // Five seconds into play, where the autopilot has eaten a few meals.
    static constexpr int kShotUpdate = 300;

    // The autopilot plays the running level, the game updated as the main loop does (without the
    // draws, which change nothing of play), until it is won or lost.
    void playToTheEnd(double gameSeconds = contentgen::Autopilot::kGameSeconds)
    {
        contentgen::Autopilot pilot(*gameWindow());
        const int updates = static_cast<int>(gameSeconds / 0.016);
        for (int i = 0; i < updates; ++i) {
            pilot.steer();
            m_game->engineWindow()->processEvents();
            Manager::getInstance()->update();
            if (!pilot.afterUpdate())
                break;
            if (i == kShotUpdate)
                m_game->shoot("gamewindow-eating");
        }
        pilot.finish();
    }

    // The first level won by the autopilot and its end comic read: the victory window counting.
    VictoryWindow* winFirstLevel()
    {
        playFirstLevel();
        playToTheEnd();
        EXPECT_TRUE(gameWindow()->isVictoryReached());
        VictoryWindow* victory = victoryWindow();
        ComicWindow* comic = comicWindow();
        EXPECT_TRUE(m_game->runUntil([&] { return RealGame::isSettled(comic) || RealGame::isSettled(victory); }));
        RealGame::turnPages(comic, [&] { m_game->clickOn(comic->getNextButton()); });
        EXPECT_TRUE(m_game->settle(victory));
        return victory;
    }

    std::unique_ptr<RealGame> m_game;
};

} // namespace screentest
