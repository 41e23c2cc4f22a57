/*
 * Puts the whole path from main menu to running level at a test's disposal, with real level files
 * in a temporary folder that is made the current one. A test calls addFlowScreens for a screen
 * size, writes progress, cheats or saved runs, and then calls showLevelSelect, whose refresh
 * builds the page from that state. Progress, options and cheats live in singletons shared by the
 * screens and the test. The destructor therefore removes the screens first, then the singletons,
 * and goes back to the former folder last.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/input/Cheats.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptableEntities.h"
#include "game/play/StarDisplay.h"
#include "game/screens/GamePaused.h"
#include "game/screens/LevelLoadingWindow.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/PlayLevelWindow.h"
#include "game/startup/GameStartup.h"
#include "game/world/ElementGooStart.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/ImageMaps.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/game/world/WorldFixture.h"

namespace screentest {

// The screens between the main menu and a running level, with the active profile "alice" whose
// progress the test writes, and a working folder in which multi-level files can be made.
class LevelFlowFixture : public ScreenFixture {
protected:
    // The former folder has to be read in the initialiser list, because the body then changes it
    // and the destructor needs the old value.
    LevelFlowFixture() : m_previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_work.path());
        LevelProgress::setNoCheatsQuery(nullptr);
        ScriptManager::setScriptsFolder(m_work.path());
        // The started-level flag is static and outlives a test, so it is cleared here and in the
        // destructor. Otherwise the first start of a run would depend on which test ran before.
        PlayLevelWindow::resetStartedLevel();
    }

    ~LevelFlowFixture() override
    {
        // The windows go before the singletons, so that none of them outlives the progress,
        // scripts or images it works with.
        removeScreens();
        ScriptManager::deleteInstance();
        ScriptManager::setScriptsFolder("");
        ScriptableEntities::deleteInstance();
        SoundEffectSystem::deleteInstance();
        MidLevelProgress::deleteInstance();
        TotalEntitiesEaten::deleteInstance();
        EatenEntityDefs::deleteInstance();
        LevelProgress::deleteInstance();
        Cheats::deleteInstance();
        StarDisplay::deleteInstance();
        ImageMaps::deleteInstance();
        PlayLevelWindow::resetStartedLevel();
        // This happens while m_work still exists, since members are destroyed after this body.
        // Windows refuses to delete a folder that is some process's current one.
        std::filesystem::current_path(m_previousFolder);
    }

    // The screens on a screen of that size, with nothing shown yet.
    void addFlowScreens(int width = 1366, int height = 768, PZUI::Window* mainMenu = nullptr)
    {
        useScreen(width, height);
        // Levels of this test's own, where tests running beside it cannot write.
        Paths::getInstance()->setLevelsFolder(m_work.path() + "/");
        Profiles::getInstance()->addProfile("alice");
        Profiles::getInstance()->setActiveProfile("alice");
        // Both progress stores are loaded for the profile just made active, before a screen that
        // reads them is created.
        LevelProgress::getInstance()->load("alice");
        MidLevelProgress::getInstance()->load("alice");
        m_mainMenu = addScreen(mainMenu ? mainMenu : namedWindow("mainmenu"));
        setPlayServices();
        m_game = addScreen(new GameWindow());
        // No level runs yet.
        m_game->startLevel("", 1, false);
        m_levelSelect = addScreen(new LevelSelect());
        m_loading = addScreen(new LevelLoadingWindow());
        m_paused = addScreen(new GamePaused());
        m_options = addScreen(namedWindow("optionswindow"));
        Manager::getInstance()->finishStartup();
        // The levels the tests start, one sub-level each unless a test writes more.
        const std::string started[] = {levelName(0), levelName(1), levelName(2), "crab1", "reef", "shallow"};
        // The files come after the levels folder has been set, because writeMultiLevel asks Paths
        // where to put them.
        for (const std::string& name : started)
            writeMultiLevel(name, 1);
    }

    // The window is allocated here and returned as a raw pointer, so the caller has to pass it on,
    // as addFlowScreens does to addScreen.
    static PZUI::Window* namedWindow(const char* name)
    {
        auto* window = new PZUI::Window();
        window->setName(name);
        return window;
    }

    // The level select shown for the player count, as the main menu leaves it.
    void showLevelSelect(int players = 1, int page = LevelSelect::kRegularPage)
    {
        // Player count and page are set before refresh, which builds the level records for them:
        // 56 on the regular page, 17 on the bonus page.
        m_levelSelect->setPlayers(players);
        m_levelSelect->setPage(page);
        m_levelSelect->refresh();
        m_levelSelect->updateHighlight();
        m_levelSelect->setVisible(true);
        m_levelSelect->setFocusLock(true);
        step();
    }

    // A multi-level file of that many sub-levels, each an empty pool with a start for the player.
    void writeMultiLevel(const std::string& name, int subLevels) const
    {
        const std::string folder = Paths::getInstance()->getLevelsFolder();
        // An output stream does not create missing folders, so the parent folder has to exist
        // before the file is opened.
        std::filesystem::create_directories(std::filesystem::path(MultiLevelDef::getFilePath(name)).parent_path());
        std::ofstream file(MultiLevelDef::getFilePath(name));
        file << "<multilevel>";
        for (int i = 0; i < subLevels; ++i) {
            // Sub-levels are numbered from 0: "deep" with two of them gives "deep0" and "deep1",
            // names that tests use to damage or resume one.
            const std::string subLevel = name + std::to_string(i);
            file << "<level name=\"" << subLevel << "\" triggerarea=\"1000000\"/>";
            worldtest::TestLevel builder;
            builder.level().setEdges(-1000, -500, 1000, 500);
            auto start = std::make_shared<ElementGooStart>();
            start->setArea(1000.0);
            start->setEntityType(ElementGooStart::kDolphin);
            start->setPriority(Element::kLoadedPriorityOffset);
            builder.layer().addElement(start);
            // The same start is entered twice, as an element of the layer and as a goo start of
            // the level, through one shared object.
            builder.level().addGooStart(start);
            builder.level().writeFiles(folder + subLevel + ".xml", folder + subLevel + ".bin");
        }
        file << "</multilevel>";
    }

    // The result is recorded for the variant that is not deadly, with the time in milliseconds.
    // Deadly levels need their own call to recordResult.
    static void complete(int difficulty, const std::string& name, int players, int timeMs)
    {
        LevelProgress::getInstance()->recordResult(difficulty, name, players, false, true, timeMs);
    }

    // The index counts from 0 and must lie inside the chosen list.
    static std::string levelName(int index, int list = LevelDefinitions::kOnePlayer)
    {
        return LevelDefinitions::getInstance()->getList(list)[static_cast<size_t>(index)]->name;
    }

    // An unfinished run of the level, as the game window saves it.
    void saveUnfinishedRun(const std::string& name, const std::string& difficulty) const
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before readXML opens the file. A run of "deep" is saved as standing in "deep1", its
        // second sub-level.
        std::ofstream(Paths::getInstance()->getUserFolder() + "unfinished.xml")
            << "<midlevelprogress><midlevel multilevelname=\"" << name << "\" difficulty=\"" << difficulty
            << "\" numplayers=\"1\" deadly=\"false\" levelname=\"" << name << "1\" leveltime=\"3.0\" "
            << "cheated=\"false\"/></midlevelprogress>";
        MidLevelProgress::getInstance()->readXML("unfinished.xml");
    }

    testsupport::TempDir m_work;
    std::filesystem::path m_previousFolder;
    // The screen pointers are null until addFlowScreens runs. A second call after removeScreens
    // replaces them, as the layout test does for each screen size.
    PZUI::Window* m_mainMenu = nullptr;
    GameWindow* m_game = nullptr;
    LevelSelect* m_levelSelect = nullptr;
    LevelLoadingWindow* m_loading = nullptr;
    GamePaused* m_paused = nullptr;
    PZUI::Window* m_options = nullptr;
};

} // namespace screentest
