#include <ctime>
#include <string>

#include <SDL.h>
#include <tinyxml.h>

#include "KEngine.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "game/app/CommandLine.h"
#include "game/app/DebugLog.h"
#include "game/app/FixedStepLoop.h"
#include "game/app/Globals.h"
#include "game/app/Options.h"
#include "game/screens/DisplayModes.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Utilities.h"

namespace {

KWindow* g_window = nullptr;

// The part of game start-up that exists so far: the engine window, the display modes, the
// settings and the GUI manager, which opens the window.
void startGame()
{
    KWindow* window = createEngineWindow();
    if (!window)
        return;
    DisplayModes* modes = DisplayModes::getInstance();

    Options::Services services;
    services.desktopWidth = modes->getDesktopWidth();
    services.desktopHeight = modes->getDesktopHeight();
    services.isModeAvailable = [](int width, int height, int depth, bool windowed) {
        return DisplayModes::getInstance()->isModeAvailable(width, height, depth, windowed);
    };
    services.fitsDesktop = [window](int width, int height) { return window->fitsDesktop(width, height); };
    services.setSystemCursorVisible = [](bool visible) {
        if (visible)
            PZUI::Input::getInstance()->showSystemCursor();
        else
            PZUI::Input::getInstance()->hideSystemCursor();
    };
    Options::setServices(services);

    DebugLog::getInstance()->write("Get Options Instance");
    Options::getInstance();
    DebugLog::getInstance()->write("Create Manager");
    Manager::getInstance();
    Manager::getInstance()->finishStartup();
}

void stopGame()
{
    if (!Manager::hasInstance())
        return;
    Options::getInstance()->writeXML();
    DebugLog::getInstance()->write("Delete Options Instance");
    Options::deleteInstance();
    DebugLog::getInstance()->write("Delete DisplayModes Instance");
    DisplayModes::deleteInstance();
    // The manager goes last: it deletes the library singletons and the engine window, which ends SDL.
    Manager::deleteInstance();
}

// Reads the switches, picks the render driver and starts the game. Null when the game window could
// not be made.
KWindow* appCreateWindow(const char* commandLine)
{
    seedRandomDraw(static_cast<uint32_t>(time(nullptr)));
    KMiscTools::initMiscTools();

    const LaunchSwitches switches = readLaunchSwitches(commandLine);
    if (switches.verbose) {
        const std::string logPath = Paths::getInstance()->getUserFolder() + "verboselog.txt";
        KEngine::enableLog(logPath.c_str(), "Zolvane", "1", false);
    }
    if (switches.noMipmaps)
        mipmapPictures = false;
    KEngine::setRenderDriver(chooseRenderDriver(switches));

    // Text read through the XML wrapper keeps its spaces and line breaks as written.
    TiXmlBase::SetCondenseWhiteSpace(false);

    startGame();
    if (!Manager::hasInstance() || !Manager::getInstance()->isGameWindowOpen()) {
        // Without a window nothing could ever ask the loop to end.
        KEngine::logMessage("%s", "The game window could not be opened");
        return nullptr;
    }
    return Manager::getInstance()->getEngineWindow();
}

void appUpdate() { Manager::getInstance()->update(); }

void appDraw() { Manager::getInstance()->draw(); }

void appShutdown()
{
    stopGame();
    g_window = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0) {
        KEngine::logMessage("SDL could not initialize! SDL_Error: %s\n", SDL_GetError());
        return 1;
    }
    KMiscTools::initMiscTools();

    char commandLine[kCommandLineSize];
    const int joined = joinCommandLine(argc, argv, commandLine, sizeof(commandLine));
    if (joined < argc - 1)
        KEngine::logMessage("Command line too long: %d of %d arguments kept", joined, argc - 1);

    g_window = appCreateWindow(commandLine);
    if (!g_window) {
        // The manager's window ends SDL when it is deleted; without a manager it is ended here.
        const bool managed = Manager::hasInstance();
        appShutdown();
        if (!managed)
            SDL_Quit();
        return 1;
    }

    FixedStepLoop loop(SDL_GetTicks, appUpdate, [] {
        appDraw();
        g_window->flipBackBuffer(false);
    });
    do {
        g_window->processEvents();
        loop.runPass(g_window->getFixedRateStep(), g_window->getFixedRateMaxSteps());
    } while (!g_window->isQuitRequested());

    appShutdown();
    return 0;
}
