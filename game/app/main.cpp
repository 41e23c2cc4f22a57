#include <ctime>
#include <string>

#include <SDL.h>
#include <tinyxml.h>

#include "KEngine.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "game/app/CommandLine.h"
#include "game/app/FixedStepLoop.h"
#include "game/app/Globals.h"
#include "pzui/Paths.h"
#include "pzui/Utilities.h"

namespace {

const int kWindowWidth = 1024;
const int kWindowHeight = 768;

KWindow* g_window = nullptr;

// Reads the switches, picks the render driver and opens the game window. Null when the window
// could not be opened.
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

    KWindow* window = KEngine::createKWindow(0, 0);
    if (!window)
        return nullptr;
    window->setTargetFrameRate(60);
    window->setFixedRate(true, 16, 1);
    if (!window->createGameWindow(kWindowWidth, kWindowHeight, -1, true, "Zolvane")) {
        delete window;
        return nullptr;
    }
    return window;
}

void appUpdate() {}

void appDraw()
{
    g_window->setWorldView(0.0f, 0.0f, 0.0f, 1.0f, true);
}

void appShutdown()
{
    // Deleting the game window ends SDL.
    delete g_window;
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
