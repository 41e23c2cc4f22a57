#pragma once

#include "game/play/GameWindow.h"
#include "pzui/DebugLog.h"
#include "pzui/Fonts.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Shapes.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "pzui/Window.h"

#include <memory>

namespace playtest {

// The GUI manager without a screen, holding a game window as the running game's: what the level's
// entities reach through GameWindow::getRunning. Everything it made is deleted with it.
class RunningGame {
public:
    RunningGame()
        : m_window(std::make_unique<GameWindow>())
    {
        Manager* manager = Manager::getInstance();
        manager->addWindow(m_window.get());
        manager->finishStartup();
    }

    ~RunningGame()
    {
        Manager::getInstance()->getRoot()->removeChild(m_window.get());
        m_window.reset();
        Manager::deleteInstance();
        Fonts::deleteInstance();
        Shapes::deleteInstance();
        StringTable::deleteInstance();
        Timer::deleteInstance();
    }

    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    GameWindow& window() { return *m_window; }

private:
    std::unique_ptr<GameWindow> m_window;
};

} // namespace playtest
