#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <SDL.h>
#include <tinyxml.h>

#include "KEngine.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "game/startup/CommandLine.h"
#include "game/startup/FixedStepLoop.h"
#include "game/startup/GameStartup.h"
#include "pzui/ImageMap.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Utilities.h"

namespace {

KWindow* g_window = nullptr;

// SDL's drivers that open no window anyone can see. SDL falls back on them by itself when there is no
// display, and the game would then run unseen until killed; they serve only whoever names one in
// SDL_VIDEODRIVER.
bool showsNothing(const char* driver)
{
    for (const char* unseen : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcasecmp(driver, unseen) == 0)
            return true;
    }
    return false;
}

// Starts SDL's video on a display the player can see. Otherwise one line on the error output says
// so and nothing more happens: none of the game's files is read or written.
bool openDisplay()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Zolvane cannot open its window: no display (%s)\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && showsNothing(driver) && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        std::fprintf(stderr,
                     "Zolvane cannot open its window: no display (SDL found only its '%s' driver, which "
                     "shows nothing)\n",
                     driver);
        SDL_Quit();
        return false;
    }
    return true;
}

// Reads the switches, picks the render driver and starts the game. Null when the game window could
// not be made.
KWindow* appCreateWindow(const char* commandLine)
{
    seedRandomDraw(static_cast<uint32_t>(time(nullptr)));
    KMiscTools::initMiscTools();

    const LaunchSwitches switches = readLaunchSwitches(commandLine);
    if (switches.verbose && Paths::getInstance()->hasUserFolder()) {
        const std::string logPath = Paths::getInstance()->getUserFolder() + "verboselog.txt";
        KEngine::enableLog(logPath.c_str(), "Zolvane", "1", false);
    }
    if (switches.noMipmaps)
        mipmapPictures = false;
    KEngine::setRenderDriver(chooseRenderDriver(switches));

    // Text read through the XML wrapper keeps its spaces and line breaks as written.
    TiXmlBase::SetCondenseWhiteSpace(false);

    if (!initGame()) {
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
    shutdownGame();
    g_window = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    catchFailedWriteSignals();
    if (wantsHelp(argc, argv)) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    applyServerAddresses(readServerAddresses(argc, argv, [](const char* name) { return std::getenv(name); }));

    if (SDL_Init(SDL_INIT_GAMECONTROLLER) < 0) {
        KEngine::logMessage("SDL could not initialize! SDL_Error: %s\n", SDL_GetError());
        return 1;
    }
    if (!openDisplay())
        return 1;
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
        const int32_t stepMs = g_window->getFixedRateStep();
        loop.runPass(stepMs, g_window->getFixedRateMaxSteps());
        // Nothing is due for at least a millisecond: give the processor back instead of spinning.
        if (loop.getAccumulator() + 1 < stepMs)
            SDL_Delay(1);
    } while (!g_window->isQuitRequested());

    appShutdown();
    return 0;
}
