#pragma once

#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/SkeletonManager.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptableEntities.h"
#include "game/startup/GameStartup.h"
#include "pzui/AnimationDefs.h"
#include "pzui/Fonts.h"
#include "pzui/ImageMaps.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Shapes.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/UserFolder.h"
#include "tools/contentgen/ListedLevels.h"

#include "KInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace contenttest {

// The game as it runs with the committed content beside the program: the headless screen, the
// GUI manager holding a game window, and every reader pointed at the content through the game's
// own folders. A profile of its own in a temporary user folder keeps the results away from any
// real player's.
class ContentGame {
public:
    ContentGame() : m_screen(1024, 768) { open(); }

    // The game on a screen of that size in pixels, as it runs where the desktop has that mode.
    ContentGame(int screenWidth, int screenHeight) : m_screen(screenWidth, screenHeight), m_ownDisplay(true)
    {
        Options::Services display;
        display.desktopWidth = screenWidth;
        display.desktopHeight = screenHeight;
        display.isModeAvailable = [screenWidth, screenHeight](int width, int height, int, bool) {
            return width == screenWidth && height == screenHeight;
        };
        Options::setServices(display);
        open();
    }

    ~ContentGame()
    {
        releaseKeys();
        Manager::getInstance()->getRoot()->removeChild(m_window.get());
        m_window.reset();
        ScriptManager::deleteInstance();
        ScriptableEntities::deleteInstance();
        SoundEffectSystem::deleteInstance();
        MidLevelProgress::deleteInstance();
        TotalEntitiesEaten::deleteInstance();
        LevelProgress::deleteInstance();
        LevelDefinitions::deleteInstance();
        ElementEntityDefs::deleteInstance();
        EatenEntityDefs::deleteInstance();
        EntityAICategories::deleteInstance();
        SkeletonManager::deleteInstance();
        AnimationDefs::deleteInstance();
        ImageMaps::deleteInstance();
        Manager::deleteInstance();
        Fonts::deleteInstance();
        Shapes::deleteInstance();
        StringTable::deleteInstance();
        Timer::deleteInstance();
        Options::deleteInstance();
        Paths::deleteInstance();
        if (m_ownDisplay)
            Options::setServices(Options::Services());
    }

    ContentGame(const ContentGame&) = delete;
    ContentGame& operator=(const ContentGame&) = delete;

    bool isOpen() const { return m_screen.isOpen(); }
    GameWindow& window() { return *m_window; }

    static void releaseKeys()
    {
        for (int code = 0; code < KInput::kKeyCodeTableSize; ++code)
            KInput::setKeyDown(code, false);
    }

private:
    void open()
    {
        Options::getInstance();
        LevelProgress::setNoCheatsQuery(nullptr);
        LevelProgress::getInstance()->load("autopilot");
        MidLevelProgress::getInstance()->load("autopilot");
        TotalEntitiesEaten::getInstance()->load("autopilot");
        ElementEntityDefs::getInstance();
        setPlayServices();
        m_window = std::make_unique<GameWindow>();
        Manager* manager = Manager::getInstance();
        manager->addWindow(m_window.get());
        manager->finishStartup();
        m_window->setVisible(true);
        releaseKeys();
    }

    testsupport::UserFolder m_userFolder;
    testsupport::HeadlessWindow m_screen;
    std::unique_ptr<GameWindow> m_window;
    bool m_ownDisplay = false;
};

// The listed levels, read before any game is made, for the tests that make each level a case of its
// own from a fresh game, so that the cases run side by side.
inline std::vector<std::string> levelCases()
{
    std::vector<std::string> names = contentgen::listedLevels();
    LevelDefinitions::deleteInstance();
    return names;
}

inline std::string levelCaseName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// How many levels at the head of the list a new player meets first, and their cases.
constexpr std::size_t kFirstLevels = 10;

inline std::vector<std::string> firstLevelCases()
{
    std::vector<std::string> names = levelCases();
    names.resize(std::min(names.size(), kFirstLevels));
    return names;
}

} // namespace contenttest
