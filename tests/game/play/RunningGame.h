#pragma once

#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptableEntities.h"
#include "game/startup/GameStartup.h"
#include "pzui/DebugLog.h"
#include "pzui/Fonts.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Shapes.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "pzui/Window.h"
#include "tests/support/TempDir.h"

#include <memory>

namespace playtest {

// The GUI manager without a screen, holding a game window as the running game's: what the level's
// entities reach through GameWindow::getRunning. The script state it makes reads its start-up
// scripts from an empty folder of its own. The signals of failed writes are caught, as start-up
// catches them. Everything it made is deleted with it.
class RunningGame {
public:
    RunningGame()
        : m_window(makeWindow(m_scripts))
    {
        Manager* manager = Manager::getInstance();
        manager->addWindow(m_window.get());
        manager->finishStartup();
    }

    ~RunningGame()
    {
        Manager::getInstance()->getRoot()->removeChild(m_window.get());
        m_window.reset();
        ScriptManager::deleteInstance();
        ScriptManager::setScriptsFolder("");
        ScriptableEntities::deleteInstance();
        Manager::deleteInstance();
        Fonts::deleteInstance();
        Shapes::deleteInstance();
        StringTable::deleteInstance();
        Timer::deleteInstance();
    }

    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    GameWindow& window() { return *m_window; }
    // The folder the start-up scripts were read from.
    const testsupport::TempDir& scriptsFolder() const { return m_scripts; }

private:
    static std::unique_ptr<GameWindow> makeWindow(const testsupport::TempDir& scripts)
    {
        catchFailedWriteSignals();
        ScriptManager::setScriptsFolder(scripts.path());
        setPlayServices();
        return std::make_unique<GameWindow>();
    }

    testsupport::TempDir m_scripts;
    std::unique_ptr<GameWindow> m_window;
};

} // namespace playtest
