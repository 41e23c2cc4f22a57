/*
 * Reaches level play by a checked cast of the GUI manager's window.
 */
#include "game/world/LevelPlay.h"

#include "pzui/Manager.h"
#include "pzui/Window.h"

LevelPlay* LevelPlay::getRunning()
{
    if (!Manager::hasInstance())
        return nullptr;
    return dynamic_cast<LevelPlay*>(Manager::getInstance()->getGameWindow());
}
