/*
 * Gets a contentgen tool into a running game. startLiveGame must succeed first, because
 * showGameWindow asks the Manager for the game window; closeTip then works on the window that
 * showGameWindow returned. The three keep no state of their own and act on the game's.
 */
#include "tools/contentgen/LiveGame.h"

#include "game/startup/GameStartup.h"
#include "game/play/GameWindow.h"
#include "game/screens/TipWindow.h"
#include "pzui/Manager.h"
#include "pzui/Window.h"

#include "KMiscTools.h"

#include <SDL.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace contentgen {

bool startLiveGame(const std::string& tool)
{
    std::string folderTemplate = (std::filesystem::temp_directory_path() / (tool + "-XXXXXX")).string();
    std::vector<char> userFolder(folderTemplate.begin(), folderTemplate.end());
    // mkdtemp needs a writable, zero-terminated buffer and replaces the six X's in place.
    userFolder.push_back('\0');
    if (!mkdtemp(userFolder.data())) {
        std::fprintf(stderr, "%s: no temporary folder\n", tool.c_str());
        return false;
    }
    // Set before SDL and the game start, so a lookup during start-up already finds the temporary
    // folder.
    setenv("XDG_DATA_HOME", userFolder.data(), 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0) {
        std::fprintf(stderr, "%s: SDL does not start: %s\n", tool.c_str(), SDL_GetError());
        return false;
    }
    KMiscTools::initMiscTools();
    TiXmlBase::SetCondenseWhiteSpace(false);
    if (!initGame()) {
        shutdownGame();
        std::fprintf(stderr, "%s: the game does not start\n", tool.c_str());
        return false;
    }
    return true;
}

GameWindow* showGameWindow()
{
    Manager* manager = Manager::getInstance();
    auto* game = dynamic_cast<GameWindow*>(manager->getGameWindow());
    if (!game)
        return nullptr;
    // Unlocks and hides every screen first, the game window included if it is among them.
    for (PZUI::Window* screen : manager->getRoot()->getChildren()) {
        screen->setFocusLock(false);
        screen->setVisible(false);
    }
    game->setVisible(true);
    game->setFocusLock(true);
    game->setSuspended(false);
    return game;
}

void closeTip(GameWindow& game)
{
    if (!game.isTipActive())
        return;
    for (PZUI::Window* child : game.getChildren()) {
        if (auto* tip = dynamic_cast<TipWindow*>(child))
            tip->close();
    }
}

} // namespace contentgen
