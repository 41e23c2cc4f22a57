/*
 * Starts the game up before its first frame and takes it down after its last. Start-up runs from
 * the engine window to the settings, then the manager with its game window, then the active
 * profile's data and the screens. The lower layers reach back into the game only through the
 * callbacks and makers handed over on the way, so these are set before the objects that use them
 * are made. Shutdown first writes what the player would lose, then deletes the screens while the
 * singletons they may use still exist, then the singletons, and the manager last.
 */
#include "game/startup/GameStartup.h"

#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "KEngine.h"
#include "KWindow.h"
#include "game/app/ads/SplashAds.h"
#include "game/app/input/Cheats.h"
#include "game/app/input/IOSGameController.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/levels/UnitConverter.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/PlayerFile.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/effects/ParticleEngine.h"
#include "game/effects/WaterTextures.h"
#include "game/effects/WavePoolEngines.h"
#include "game/entities/CombineEffects.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/SkeletonManager.h"
#include "game/play/ComicWindow.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptableEntities.h"
#include "game/play/StarDisplay.h"
#include "game/scores/HighScoreChangeProfileWindow.h"
#include "game/scores/HighScoreLevels.h"
#include "game/scores/HighScoreLimits.h"
#include "game/scores/HighScoreProfileWindow.h"
#include "game/scores/HighScoreScriptFunctions.h"
#include "game/scores/HighScoreStartWindow.h"
#include "game/scores/HighScoreWindow.h"
#include "game/screens/BloodWindow.h"
#include "game/screens/ChangePlayerWindow.h"
#include "game/screens/ConfirmExitWindow.h"
#include "game/screens/ControlsWindow.h"
#include "game/screens/CreditsWindow.h"
#include "game/screens/DeletePlayerWindow.h"
#include "game/screens/DifficultyWindow.h"
#include "game/screens/DisplayConfirmWindow.h"
#include "game/screens/DisplayModes.h"
#include "game/screens/DisplayWindow.h"
#include "game/screens/EnterNameWindow.h"
#include "game/screens/EntityGallery.h"
#include "game/screens/FailureWindow.h"
#include "game/screens/GameCenterWindow.h"
#include "game/screens/GamePaused.h"
#include "game/screens/LevelLoadingWindow.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/LoadingDisplay.h"
#include "game/screens/LogoScreens.h"
#include "game/screens/MainMenu.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/screens/SoundWindow.h"
#include "game/screens/SplashAdWindow.h"
#include "game/screens/SwitchToTabletWindow.h"
#include "game/screens/TipWindow.h"
#include "game/screens/UnlockedBonusWindow.h"
#include "game/screens/VictoryWindow.h"
#include "game/startup/StartupLoadingText.h"
#include "pzui/DebugLog.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Random.h"
#include "pzui/Transition.h"
#include "pzui/WinHttpHelperManager.h"
#include "pzui/Window.h"

// Borrowed from the Options singleton, which owns the object. deleteOptions clears it together
// with the deletion, so it never outlives the settings.
Options* gameOptions = nullptr;
// Null again while the manager is still running its own shutdown, because the cheats are deleted
// earlier. Callbacks that use it therefore test it first.
Cheats* gameCheats = nullptr;

namespace {

// One screen of the game: how to make it and what to log on both sides of its life. The index of a
// row in kScreens is also the index of its screen in g_screens.
struct ScreenRow {
    std::function<PZUI::Window*()> create;
    const char* startupLog;
    const char* shutdownLog;
};

// Gives every screen's constructor the same signature, so that the table can hold them side by
// side. The caller gets the ownership of the new window.
template <class T>
PZUI::Window* make()
{
    return new T();
}

// Creation order = adding order = deletion order.
const ScreenRow kScreens[] = {
    {make<LogoScreens>, "Create LogoScreen", "Delete LogoScreen"},
    {make<MainMenu>, "Create MainMenu", "Delete MainMenu"},
    {make<GameWindow>, "Create GameWindow", "Delete GameWindow"},
    {make<LevelSelect>, "Create LevelSelect", "Delete LevelSelect"},
    {make<LevelLoadingWindow>, "Create LevelLoadingWindow", "Delete LevelLoadingWindow"},
    {make<GamePaused>, "Create GamePaused", "Delete GamePaused"},
    {make<SplashAdWindow>, "Create SplashAdWindow", "Delete SplashAdWindow"},
    {make<ComicWindow>, "Create ComicWindow", "Delete ComicWindow"},
    {make<CreditsWindow>, "Create CreditsWindow", "Delete CreditsWindow"},
    {make<VictoryWindow>, "Create VictoryWindow", "Delete VictoryWindow"},
    {make<FailureWindow>, "Create FailureWindow", "Delete FailureWindow"},
    {make<EntityGallery>, "Create EntityGallery", "Delete EntityGallery"},
    {make<OptionsWindow>, "Create OptionsWindow", "Delete OptionsWindow"},
    {make<DifficultyWindow>, "Create DifficultyWindow", "Delete DifficultyWindow"},
    {make<DisplayWindow>, "Create DisplayWindow", "Delete DisplayWindow"},
    {make<SoundWindow>, "Create SoundWindow", "Delete SoundWindow"},
    {make<ControlsWindow>, "Create ControlsWindow", "Delete ControlsWindow"},
    {make<GameCenterWindow>, "Create GameCenterWindow", "Delete GameCenterWindow"},
    {make<BloodWindow>, "Create BloodWindow", "Delete BloodWindow"},
    {make<DisplayConfirmWindow>, "Create DisplayConfirmWindow", "Delete DisplayConfirmWindow"},
    {make<EnterNameWindow>, "Create EnterNameWindow", "Delete EnterNameWindow"},
    {make<ChangePlayerWindow>, "Create ChangePlayerWindow", "Delete ChangePlayerWindow"},
    {make<DeletePlayerWindow>, "Create DeletePlayerWindow", "Delete DeletePlayerWindow"},
    {make<ConfirmExitWindow>, "Create ConfirmExitWindow", "Delete ConfirmExitWindow"},
    {make<UnlockedBonusWindow>, "Create UnlockedBonusWindow", "Delete UnlockedBonusWindow"},
    {make<HighScoreWindow>, "Create HighScoreWindow", "Delete highScoreWindow"},
    {make<HighScoreProfileWindow>, "Create HighScoreProfileWindow", "Delete highScoreProfileWindow"},
    {make<HighScoreStartWindow>, "Create HighScoreStartWindow", "Delete highScoreStartWindow"},
    {make<HighScoreChangeProfileWindow>, "Create HighScoreChangeProfileWindow",
     "Delete highScoreChangeProfileWindow"},
};

// Taken from the table, so a new row enlarges g_screens and both loops over the screens with no
// other change.
const size_t kScreenCount = sizeof(kScreens) / sizeof(kScreens[0]);
// Null before createScreens and again after deleteScreens, which is how deleteScreens knows the
// rows that were never made.
PZUI::Window* g_screens[kScreenCount] = {};

// In front of every screen from the moment they exist; a save that fails earlier (the settings are
// written before there is anything to show) is told as soon as it is there.
SaveFailureNotice* g_saveFailureNotice = nullptr;
// Room for one failure only, the first: the ones that follow before the notice exists are not
// kept.
struct EarlySaveFailure {
    bool happened = false;
    std::string path;
    int error = 0;
};
EarlySaveFailure g_saveFailedBeforeScreens;

// Called for a player file that could not be written. With the notice in place the failure is
// shown through it; before that it is stored, and createScreens passes it in here a second time.
// If two files fail early, the first is stored and the second finds "happened" set and is dropped.
void onPlayerFileNotSaved(const std::string& path, int error)
{
    if (g_saveFailureNotice)
        g_saveFailureNotice->reportSaveFailure(path, error);
    else if (!g_saveFailedBeforeScreens.happened)
        g_saveFailedBeforeScreens = {true, path, error};
}

// Used in gameSingletons in place of Options::deleteInstance, so that whoever runs that list also
// gets the global pointer cleared.
void deleteOptions()
{
    Options::deleteInstance();
    gameOptions = nullptr;
}

void deleteCheats()
{
    Cheats::deleteInstance();
    gameCheats = nullptr;
}

// The manager deletes the debug log, so shutdownGame writes its last line through here before it
// deletes the manager.
void log(const std::string& text) { DebugLog::getInstance()->write(text); }

// The manager's game window, or null when there is no manager, no window or a window of another
// type. Asking hasInstance first keeps a mere query from making the manager, which would open the
// game window too early or bring it back during shutdown.
GameWindow* cachedGameWindow()
{
    if (!Manager::hasInstance())
        return nullptr;
    return dynamic_cast<GameWindow*>(Manager::getInstance()->getGameWindow());
}

// Gives the settings their view of the desktop, the window and the pointer. The desktop's size is
// copied now; the other answers are worked out at each call.
void setOptionsServices(KWindow* window)
{
    DisplayModes* modes = DisplayModes::getInstance();
    Options::Services services;
    services.desktopWidth = modes->getDesktopWidth();
    services.desktopHeight = modes->getDesktopHeight();
    services.isModeAvailable = [](int width, int height, int depth, bool windowed) {
        return DisplayModes::getInstance()->isModeAvailable(width, height, depth, windowed);
    };
    // Left unset when the engine has no window. The lambda keeps the raw pointer, so it may be
    // called only as long as that window exists.
    if (window)
        services.fitsDesktop = [window](int width, int height) { return window->fitsDesktop(width, height); };
    // The settings exist before the game window does; until then the count is 0.
    services.gameWindowPlayerCount = [] {
        GameWindow* gameWindow = cachedGameWindow();
        return gameWindow ? gameWindow->getPlayerCount() : 0;
    };
    services.setSystemCursorVisible = [](bool visible) {
        if (visible)
            PZUI::Input::getInstance()->showSystemCursor();
        else
            PZUI::Input::getInstance()->hideSystemCursor();
    };
    Options::setServices(services);
}

// Saves the loaded progress files of the named profile and reads them again. A data set that could
// not be saved keeps what it holds: its file lacks the part that was not saved.
void reloadProfileData(const std::string& profileName)
{
    // The three data sets are handled one at a time, so a failed save of one does not keep the
    // others from being read again.
    TotalEntitiesEaten* eaten = TotalEntitiesEaten::getInstance();
    if (eaten->unload())
        eaten->load(profileName);
    MidLevelProgress* midLevel = MidLevelProgress::getInstance();
    if (midLevel->unload())
        midLevel->load(profileName);
    LevelProgress* progress = LevelProgress::getInstance();
    if (progress->unload())
        progress->load(profileName);
}

void loadProfileFromConsole(const std::string& profileName)
{
    Profiles* profiles = Profiles::getInstance();
    if (profileName == profiles->getActiveProfile()) {
        // The name is already the active one, so saving and reading again under it cannot mix two
        // players' data.
        reloadProfileData(profileName);
        return;
    }
    // The loaded data are saved under the active profile's name, so another profile's data are
    // loaded only by making it the active one; otherwise they would overwrite the active profile's
    // files.
    if (!profiles->hasProfile(profileName)) {
        // The text is passed as an argument to "%s" because the name was typed by a user: a
        // percent sign in it would otherwise be read as a format.
        KEngine::logMessage("%s", ("console load: there is no profile named '" + profileName + "'").c_str());
        return;
    }
    profiles->setActiveProfile(profileName);
}

// Two keys for each unit, side by side: a unit called X gives X_abr and X_full, so the list holds
// 2 * kUnitCount entries. The names are put together at run time, so a search of the source for a
// whole key finds nothing.
std::vector<std::string> unitNameKeys()
{
    std::vector<std::string> keys;
    for (int i = 0; i < UnitConverter::kUnitCount; ++i) {
        const std::string unit = UnitConverter::getUnitName(i);
        keys.push_back(unit + "_abr");
        keys.push_back(unit + "_full");
    }
    return keys;
}

} // namespace

// None of these callbacks captures anything: they look up the singletons when they run. That is
// why they can be set before most of those objects exist, and why a deleted object leaves no stale
// pointer behind in them.
void setManagerServices()
{
    Manager::Services services;
    // The feed is deleted before the manager, so the test keeps a late update from making it anew.
    services.updateSplashAds = [] {
        if (SplashAds::hasInstance())
            SplashAds::getInstance()->update();
    };
    services.updateIntroLoop = [](double step) { IntroLoop::getInstance()->update(step); };
    services.updateMusicSystem = [](double step) { MusicSystem::getInstance()->update(step); };
    services.resetControllerFrame = [] { IOSGameController::getInstance()->resetFrame(); };
    services.onGameEvent = onGameEvent;
    // 0 also stands for "no cheats object", before start-up and after deleteCheats.
    services.developerDisplayMode = [] { return gameCheats ? gameCheats->getScreenPreviewMode() : 0; };
    // The manager gives colours as 0 to 255 and the text wants 0 to 1: 255 becomes 1.0 and 51
    // becomes 0.2. The first call makes the text, so a call after deleteStartupLoadingText would
    // make it again.
    services.drawStartupLoadingText = [](int r, int g, int b) {
        StartupLoadingText::getInstance()->draw(r / 255.0f, g / 255.0f, b / 255.0f);
    };
    services.deleteStartupLoadingText = StartupLoadingText::deleteInstance;
    services.deleteTileImages = WaterTextures::deleteInstance;
    services.refreshGameWindowTip = [] {
        if (GameWindow* gameWindow = cachedGameWindow())
            gameWindow->refreshTip();
    };

    services.isDisplayModeAvailable = [](int width, int height, int depth, bool windowed) {
        return DisplayModes::getInstance()->isModeAvailable(width, height, depth, windowed);
    };
    // Written at once, as in the two other callbacks that change the settings, so the choice does
    // not depend on an orderly shutdown.
    services.chooseDefaultDisplayMode = [] {
        Options* options = Options::getInstance();
        options->chooseDefaultDisplayMode();
        options->writeXML();
    };
    services.useWindowSize = [](int width, int height) {
        Options* options = Options::getInstance();
        options->useScreenSize(width, height);
        options->writeXML();
    };
    services.windowTitle = [] { return Options::getInstance()->getWindowTitle(); };
    // Nothing here keeps the new engine. Whoever asked for it ends it through
    // deleteParticleEngine, the counterpart of this "new".
    services.createParticleEngine = [](PZUI::Window* owner, int particleCount, bool additive) {
        auto* engine = new ParticleEngine(owner, particleCount);
        engine->setAdditive(additive);
        return engine;
    };
    // Null is accepted here, in the drawing and in the deletion, so the manager need not test for
    // an engine it never made.
    services.updateParticleEngine = [](ParticleEngine* engine) {
        if (engine)
            engine->update();
    };
    services.drawParticleEngine = [](ParticleEngine* engine) {
        if (engine)
            engine->draw(nullptr);
    };
    services.deleteParticleEngine = [](ParticleEngine* engine) { delete engine; };

    services.useTouchControls = [] {
        Options* options = Options::getInstance();
        options->switchToTouchControls();
        options->writeXML();
        // The pointer has decided; the game window asks the player too, and an answer of "I use a
        // mouse" puts back what the switch changed.
        if (GameWindow* game = GameWindow::getRunning())
            game->askAboutTouch();
    };
    services.showPathDebug = [] { return Cheats::hasInstance() && Cheats::getInstance()->showPathDebug; };
    services.runtimeStringKeys = unitNameKeys;
    services.newScriptThread = [] { return ScriptManager::getInstance()->newThread(); };
    // The result of getInstance is not used: the call is there so that the script manager exists
    // before its generation is read.
    services.scriptGeneration = [] {
        ScriptManager::getInstance();
        return ScriptManager::getGeneration();
    };
    services.runScript = &ScriptManager::callGuarded;
    // The active profile's name is looked up at each call, since the player may have changed
    // profile since the services were set.
    services.reloadActiveProfile = [] { reloadProfileData(Profiles::getInstance()->getActiveProfile()); };
    services.loadProfile = loadProfileFromConsole;
    Manager::setServices(services);
}

void setPlayServices()
{
    // Level play gets makers rather than finished windows, so each panel is made when it is asked
    // for and belongs to the code that asked; nothing here keeps it.
    GameWindow::ScreenMakers makers;
    makers.makeTipWindow = []() -> PZUI::Window* { return new TipWindow(); };
    makers.makeSwitchToTabletWindow = []() -> PZUI::Window* { return new SwitchToTabletWindow(); };
    GameWindow::setScreenMakers(makers);

    // The string is the name registered for scripts and the template argument is the function
    // behind it. Renaming the C++ function is harmless, but changing the string breaks the scripts
    // that call it.
    ScriptManager::provideFunction<&HighScoreScriptFunctions::printWebsite>("printWebsite");
    ScriptManager::provideFunction<&HighScoreScriptFunctions::validProfileName>("validProfileName");
    ScriptManager::provideFunction<&HighScoreScriptFunctions::createProfile>("createProfile");
    ScriptManager::provideFunction<&HighScoreScriptFunctions::changeProfileName>("changeProfileName");
    ScriptManager::provideFunction<&HighScoreScriptFunctions::getLevelRank>("getLevelRank");
    ScriptManager::provideFunction<&HighScoreScriptFunctions::getLevelScores>("getLevelScores");
    ScriptManager::provideFunction<&HighScoreScriptFunctions::submitScores>("submitScores");
}

namespace {

// Makes sure that a profile is active, then loads its three data sets. The startup flag records
// whether a default profile had to be made for that, as on a first run.
void loadActiveProfile()
{
    Profiles* profiles = Profiles::getInstance();
    if (profiles->hasActiveProfile()) {
        profiles->setStartupFlag(false);
    } else {
        profiles->setStartupFlag(true);
        // Added before it is selected, since the selection needs a profile to find.
        profiles->addDefaultProfile();
        profiles->selectDefaultProfile();
    }
    // Read only now, because the branch above may have changed the active profile. It is a
    // reference, so the profile must stay the same until the three loads are done.
    const std::string& name = profiles->getActiveProfile();
    TotalEntitiesEaten::getInstance()->load(name);
    MidLevelProgress::getInstance()->load(name);
    LevelProgress::getInstance()->load(name);
}

// Makes every screen before it adds the first one, so no screen is in the window tree while others
// are still missing. The save notice is added after all of them, which puts it in front.
void createScreens()
{
    for (size_t row = 0; row < kScreenCount; ++row) {
        log(kScreens[row].startupLog);
        g_screens[row] = kScreens[row].create();
        g_screens[row]->setVisible(false);
    }
    log("Add All Windows");
    Manager* manager = Manager::getInstance();
    for (PZUI::Window* screen : g_screens)
        manager->addWindow(screen);

    g_saveFailureNotice = new SaveFailureNotice();
    manager->addWindow(g_saveFailureNotice);
    // The notice exists by now, so this call takes the first branch of onPlayerFileNotSaved and
    // shows the stored failure.
    if (g_saveFailedBeforeScreens.happened)
        onPlayerFileNotSaved(g_saveFailedBeforeScreens.path, g_saveFailedBeforeScreens.error);

    // Relies on LogoScreens being the first row of kScreens. Another row put in front of it would
    // get the opening transition and the focus lock instead.
    PZUI::Window* logoScreens = g_screens[0];
    auto* reveal = new PZUI::Transition();
    reveal->setType(1);
    reveal->setDuration(0.0);
    logoScreens->setTransition(reveal);
    logoScreens->setFocusLock(true);
}

// Also works after a start that failed before createScreens: the rows are logged, but their null
// entries are skipped. Without a manager there is no root to detach from, and the screens are just
// deleted.
void deleteScreens()
{
    PZUI::Window* root = Manager::hasInstance() ? Manager::getInstance()->getRoot() : nullptr;
    for (size_t row = 0; row < kScreenCount; ++row) {
        log(kScreens[row].shutdownLog);
        if (!g_screens[row])
            continue;
        // The root must not keep a pointer to a deleted screen.
        if (root)
            root->removeChild(g_screens[row]);
        delete g_screens[row];
        g_screens[row] = nullptr;
    }
    // The notice goes after the screens, so a save that fails while they are being deleted still
    // finds it.
    if (root)
        root->removeChild(g_saveFailureNotice);
    delete g_saveFailureNotice;
    // From here on a failed save is stored instead of reaching a deleted notice; the saves at the
    // end of shutdown have to be done before this point to be reported on screen.
    g_saveFailureNotice = nullptr;
}

// The write that raised the signal fails with its error all the same. Caught rather than ignored:
// an ignored signal stays ignored in every program the game starts (a script's command, through
// io.popen or os.execute), where a shell loop writing into `head -n 1` would then never end; a
// caught one is back at its default there, as in a program started from plain Lua.
void letTheWriteFail(int) {}

} // namespace

void catchFailedWriteSignals()
{
    // The braces zero the whole structure, and the empty mask means that no further signals are
    // held back while the handler runs.
    struct sigaction action {};
    action.sa_handler = letTheWriteFail;
    sigemptyset(&action.sa_mask);
    // One sent from outside (kill -PIPE) restarts the calls it interrupts, where the system can.
    action.sa_flags = SA_RESTART;
    // With a handler installed the process survives the signal, and the write returns -1 with
    // EFBIG here or EPIPE for the next one. Installing the same handler twice changes nothing, so
    // main and initGame can both do it.
    sigaction(SIGXFSZ, &action, nullptr);
    sigaction(SIGPIPE, &action, nullptr);
}

// The order of the steps is the point of this function: each one uses what the earlier ones made.
// On failure it leaves everything made so far in place, for shutdownGame to delete.
bool initGame()
{
    catchFailedWriteSignals();
    setSafeAreaInsets(0, 0, 0, 0);
    KWindow* window = createEngineWindow();

    log("Get Options Instance");
    DisplayModes::getInstance();
    // Set before Options::getInstance makes the settings, so they can ask about the desktop and
    // the display modes from the start.
    setOptionsServices(window);
    // Clears a failure left from an earlier start in the same process, then installs the handler
    // before the first settings file can be written.
    g_saveFailedBeforeScreens = EarlySaveFailure();
    setPlayerFileSaveFailureHandler(onPlayerFileNotSaved);
    gameOptions = Options::getInstance();
    // Needs the file prefix from the settings, so it cannot move above them.
    removeStalePlayerFileTemporaries(Paths::getInstance()->getUserFolder(), gameOptions->getSaveFilePrefix());
    gameCheats = Cheats::getInstance();
    // Level progress is deleted after the cheats, so the query can run when they are gone; it then
    // answers that no cheats are active.
    LevelProgress::setNoCheatsQuery([] { return !gameCheats || gameCheats->noCheatsActive(); });

    log("Maye init SplashAds");
    SplashAds::getInstance();

    log("Create Manager. Width:" + std::to_string(gameOptions->getScreenWidth()) +
        " Height:" + std::to_string(gameOptions->getScreenHeight()) +
        " Depth:" + std::to_string(gameOptions->getFullscreenDepth()) +
        " Windowed:" + (gameOptions->getWindowed() ? "1" : "0") + "\n");
    setManagerServices();
    setPlayServices();
    Manager* manager = Manager::getInstance();
    // A first run shows everything in full detail, whatever an older file said.
    if (gameOptions->getNumRuns() <= 1)
        gameOptions->setHighDetail(true);
    // Making the manager is what opens the game window, so the result can be tested only here.
    if (!manager->isGameWindowOpen()) {
        // Without a window nothing could ever end the main loop.
        log("The game window could not be opened");
        // No profile has been loaded and no screen made at this point, which deleteScreens allows
        // for.
        return false;
    }

    ElementEntityDefs::getInstance();

    log("Play IntroLoop");
    IntroLoop::getInstance()->play();

    // Comes before the screens, so that their constructors find the active profile and its
    // progress already loaded.
    loadActiveProfile();
    createScreens();
    manager->finishStartup();
    return true;
}

// The list is built on the first call and kept, so the reference stays valid. The progress sets
// stand after Profiles, yet they are saved under the active profile's name: their files must be
// written before the list is run, as shutdownGame does.
const std::vector<GameSingleton>& gameSingletons()
{
    // Logged as "Delete " + class name + " Instance", in this order.
    static const std::vector<GameSingleton> rows = {
        {"IOSGameController", IOSGameController::deleteInstance},
        {"ScriptableEntities", ScriptableEntities::deleteInstance},
        {"Profiles", Profiles::deleteInstance},
        {"Options", deleteOptions},
        {"Cheats", deleteCheats},
        {"DisplayModes", DisplayModes::deleteInstance},
        {"ElementEntityDefs", ElementEntityDefs::deleteInstance},
        {"EatenEntityDefs", EatenEntityDefs::deleteInstance},
        {"EntityAICategories", EntityAICategories::deleteInstance},
        {"SkeletonManager", SkeletonManager::deleteInstance},
        {"LevelDefinitions", LevelDefinitions::deleteInstance},
        {"LevelProgress", LevelProgress::deleteInstance},
        {"TotalEntitiesEaten", TotalEntitiesEaten::deleteInstance},
        {"MidLevelProgress", MidLevelProgress::deleteInstance},
        {"HighScoreLimits", HighScoreLimits::deleteInstance},
        {"UnitConverter", UnitConverter::deleteInstance},
        {"CombineEffects", CombineEffects::deleteInstance},
        {"HighScoreLevels", HighScoreLevels::deleteInstance},
        {"LoadingDisplay", LoadingDisplay::deleteInstance},
        {"StarDisplay", StarDisplay::deleteInstance},
        {"WavePoolEngines", WavePoolEngines::deleteInstance},
        {"WinHttpHelperManager", WinHttpHelperManager::deleteInstance},
        {"ScriptManager", ScriptManager::deleteInstance},
        {"MusicSystem", MusicSystem::deleteInstance},
        {"IntroLoop", IntroLoop::deleteInstance},
        {"SoundEffectSystem", SoundEffectSystem::deleteInstance},
    };
    return rows;
}

// Saves, then deletes. Every write comes before the first deletion, so a destructor cannot take
// away data that another file still needs.
void shutdownGame()
{
    log("Options->writeXML");
    Options::getInstance()->writeXML();
    log(std::string(12, '\n'));

    log("Write TotalEntitiesEaten");
    // unload saves the data as it lets go of them. Unlike reloadProfileData, nothing is read
    // again, so the result is not needed here.
    MidLevelProgress::getInstance()->unload();
    TotalEntitiesEaten::getInstance()->unload();
    log("Write LevelProgress");
    LevelProgress::getInstance()->unload();
    Profiles::getInstance()->writeXML();

    // Done while all the singletons are alive, because the destructors of the screens may still
    // use them.
    deleteScreens();

    for (const GameSingleton& row : gameSingletons()) {
        log(std::string("Delete ") + row.className + " Instance");
        row.deleteInstance();
    }
    log("Delete Random");
    // Random, the advertisement feed and the manager are not in gameSingletons, so code that
    // resets the process by that list has to deal with them itself.
    Random::deleteInstance();
    log("Delete SplashAds");
    SplashAds::deleteInstance();

    // The manager deletes the debug log; the address goes into the trace while it is still open.
    SplashAdWindow::logPendingUrl();
    log("Delete Manager");
    Manager::deleteInstance();
    // The advertisement window was deleted with the other screens, so the address is held outside
    // any instance. It is opened last, when the game has nothing left to write or close.
    SplashAdWindow::openPendingUrl();
}

// Events can still arrive between deleteCheats and the end of the manager, hence the test.
void onGameEvent(const GuiEvent& event)
{
    if (gameCheats)
        gameCheats->onKeyEvent(event);
}
