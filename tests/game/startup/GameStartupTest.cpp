/*
 * Runs the whole game through start, frames and shutdown and checks what it leaves: the windows it
 * builds, the order of its log entries, the player's files, freed singletons, typed cheats, score
 * server requests and writes to a pipe without a reader. The fixture replaces the clock, so frames
 * do not depend on the machine's speed, and clears process-wide state afterwards. Tests that
 * inspect the log or the saves call shutdownGame first, because the exit writes to them too.
 * Screens and singletons stand in tables whose order is itself part of the expectation.
 */
#include "game/startup/GameStartup.h"

#include <lua.hpp>

#include "KInput.h"
#include "game/app/ads/PendingWebAddress.h"
#include "game/app/input/Cheats.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/Profiles.h"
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
#include "game/scores/HighScoreProfileWindow.h"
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
#include "game/screens/SoundWindow.h"
#include "game/screens/SplashAdWindow.h"
#include "game/screens/UnlockedBonusWindow.h"
#include "game/screens/VictoryWindow.h"
#include "game/startup/CommandLine.h"
#include "pzui/GuiEvent.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "pzui/Window.h"
#include "tests/support/Deadline.h"
#include "tests/support/ScoreServerDouble.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kPrefix = "56523";

// Used as a function pointer in screenTable; the cast gives null, and so false, for a window of
// another class.
template <class T>
bool isA(PZUI::Window* window)
{
    return dynamic_cast<T*>(window) != nullptr;
}

// The class check catches a window registered under the right name with the wrong type. The two
// log texts are compared with whole entries, so spelling and case matter, as in 'Delete
// highScoreWindow'.
struct ScreenCase {
    const char* name;
    std::function<bool(PZUI::Window*)> hasClass;
    const char* created;
    const char* deleted;
};

// The first-run test walks the rows twice to build the expected log, once for creation and once
// for deletion. The rows therefore stand in creation order, and the screens must be deleted in
// that same order, not in reverse. A new screen belongs at the place where start-up creates it.
const std::vector<ScreenCase>& screenTable()
{
    static const std::vector<ScreenCase> table = {
        {"logoscreens", isA<LogoScreens>, "Create LogoScreen", "Delete LogoScreen"},
        {"mainmenu", isA<MainMenu>, "Create MainMenu", "Delete MainMenu"},
        {"gamewindow", isA<GameWindow>, "Create GameWindow", "Delete GameWindow"},
        {"levelselect", isA<LevelSelect>, "Create LevelSelect", "Delete LevelSelect"},
        {"levelloadingwindow", isA<LevelLoadingWindow>, "Create LevelLoadingWindow", "Delete LevelLoadingWindow"},
        {"gamepaused", isA<GamePaused>, "Create GamePaused", "Delete GamePaused"},
        {"splashad", isA<SplashAdWindow>, "Create SplashAdWindow", "Delete SplashAdWindow"},
        {"comicwindow", isA<ComicWindow>, "Create ComicWindow", "Delete ComicWindow"},
        {"creditswindow", isA<CreditsWindow>, "Create CreditsWindow", "Delete CreditsWindow"},
        {"victorywindow", isA<VictoryWindow>, "Create VictoryWindow", "Delete VictoryWindow"},
        {"failurewindow", isA<FailureWindow>, "Create FailureWindow", "Delete FailureWindow"},
        {"entitygallery", isA<EntityGallery>, "Create EntityGallery", "Delete EntityGallery"},
        {"optionswindow", isA<OptionsWindow>, "Create OptionsWindow", "Delete OptionsWindow"},
        {"difficultywindow", isA<DifficultyWindow>, "Create DifficultyWindow", "Delete DifficultyWindow"},
        {"displaywindow", isA<DisplayWindow>, "Create DisplayWindow", "Delete DisplayWindow"},
        {"soundwindow", isA<SoundWindow>, "Create SoundWindow", "Delete SoundWindow"},
        {"controlswindow", isA<ControlsWindow>, "Create ControlsWindow", "Delete ControlsWindow"},
        {"gamecenterwindow", isA<GameCenterWindow>, "Create GameCenterWindow", "Delete GameCenterWindow"},
        {"bloodwindow", isA<BloodWindow>, "Create BloodWindow", "Delete BloodWindow"},
        {"displayconfirmwindow", isA<DisplayConfirmWindow>, "Create DisplayConfirmWindow",
         "Delete DisplayConfirmWindow"},
        {"enternamewindow", isA<EnterNameWindow>, "Create EnterNameWindow", "Delete EnterNameWindow"},
        {"changeplayerwindow", isA<ChangePlayerWindow>, "Create ChangePlayerWindow", "Delete ChangePlayerWindow"},
        {"deleteplayerwindow", isA<DeletePlayerWindow>, "Create DeletePlayerWindow", "Delete DeletePlayerWindow"},
        {"confirmexitwindow", isA<ConfirmExitWindow>, "Create ConfirmExitWindow", "Delete ConfirmExitWindow"},
        {"unlockedbonuswindow", isA<UnlockedBonusWindow>, "Create UnlockedBonusWindow", "Delete UnlockedBonusWindow"},
        {"highscorewindow", isA<HighScoreWindow>, "Create HighScoreWindow", "Delete highScoreWindow"},
        {"highscoreprofilewindow", isA<HighScoreProfileWindow>, "Create HighScoreProfileWindow",
         "Delete highScoreProfileWindow"},
        {"highscorestartwindow", isA<HighScoreStartWindow>, "Create HighScoreStartWindow",
         "Delete highScoreStartWindow"},
        {"highscorechangeprofilewindow", isA<HighScoreChangeProfileWindow>, "Create HighScoreChangeProfileWindow",
         "Delete highScoreChangeProfileWindow"},
    };
    return table;
}

// The names as they appear in 'Delete ... Instance', in the order in which shutdown must free
// them. expectInOrder skips entries it does not look for, so a singleton absent from this list
// does not break the test, while two names swapped here do.
const char* const kSingletonOrder[] = {
    "IOSGameController", "ScriptableEntities", "Profiles",        "Options",         "Cheats",
    "DisplayModes",      "ElementEntityDefs",  "EatenEntityDefs", "EntityAICategories", "SkeletonManager",
    "LevelDefinitions",  "LevelProgress",      "TotalEntitiesEaten", "MidLevelProgress", "HighScoreLimits",
    "UnitConverter",     "CombineEffects",     "HighScoreLevels", "LoadingDisplay",  "StarDisplay",
    "WavePoolEngines",   "WinHttpHelperManager", "ScriptManager", "MusicSystem",     "IntroLoop",
    "SoundEffectSystem",
};

// Each read of the clock is one frame of 16 ms later, so the transitions take as many frames on a
// busy machine as on an idle one.
uint32_t s_ticks = 0;
uint32_t frameTicks()
{
    // Adds before returning, so the first reading is 16; the count runs on from test to test.
    return s_ticks += 16;
}

// The whole game as main runs it, under SDL's dummy drivers, in a per-user folder of its own.
class GameStartupTest : public ::testing::Test {
protected:
    GameStartupTest()
    {
        Timer::setTickSource(&frameTicks);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Asking for the folder makes it.
        m_folder = Paths::getInstance()->getUserFolder();
    }

    ~GameStartupTest() override
    {
        // A failed ASSERT can leave the game running. It has to be shut down while its clock,
        // addresses and folder are still in place, so this comes before the resets.
        if (Manager::hasInstance())
            shutdownGame();
        // The queued address, the server addresses and the tick source belong to the process and
        // would carry over to the next test.
        pendingWebAddress = PendingWebAddress();
        applyServerAddresses(ServerAddresses());
        Timer::setTickSource(nullptr);
    }

    bool start()
    {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0)
            return false;
        return initGame();
    }

    static void runFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Manager::getInstance()->update();
            Manager::getInstance()->draw();
        }
    }

    std::string readFile(const std::string& name) const
    {
        // A file that cannot be opened gives an empty string, so a search in it finds nothing.
        std::ifstream in(m_folder + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool fileExists(const std::string& name) const { return std::ifstream(m_folder + name).good(); }

    std::set<std::string> userFiles() const
    {
        std::set<std::string> names;
        // A folder that cannot be opened counts as empty. The log and the lock are included, so a
        // test that compares whole sets has to name them.
        if (DIR* dir = opendir(m_folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.insert(name);
            }
            closedir(dir);
        }
        return names;
    }

    // The debug log as its entries: the number, then the text, which may span lines.
    std::vector<std::string> logEntries(std::vector<int>* numbers = nullptr) const
    {
        // A line of digits, a space and text opens an entry; other lines are joined to the last
        // entry with a newline, and lines before the first entry are dropped. The line '7 A'
        // followed by a blank line comes back as 'A' plus a newline, which is how the trailing
        // newline of the 'Create Manager' entry survives.
        std::vector<std::string> entries;
        const std::string text = readFile("debugfile.txt");
        static const std::regex numbered("^([0-9]+) (.*)$");
        size_t begin = 0;
        while (begin < text.size()) {
            size_t end = text.find('\n', begin);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(begin, end - begin);
            std::smatch match;
            if (std::regex_match(line, match, numbered)) {
                entries.push_back(match[2]);
                // One number per entry, so the two vectors share their indexes.
                if (numbers)
                    numbers->push_back(std::stoi(match[1]));
            } else if (!entries.empty()) {
                entries.back() += "\n" + line;
            }
            begin = end + 1;
        }
        return entries;
    }

    // Where each expected entry was found, in order; the first missing one is reported.
    static void expectInOrder(const std::vector<std::string>& entries, const std::vector<std::string>& expected)
    {
        // Moves forward only: entries in between are skipped, and a matched one is not used twice.
        // With A, B, C in the log, A then C passes, while C then A fails at A, because the scan
        // has already gone beyond it.
        size_t at = 0;
        for (const std::string& text : expected) {
            while (at < entries.size() && entries[at] != text)
                ++at;
            // Ends this helper at the first gap, not the calling test.
            ASSERT_LT(at, entries.size()) << "missing or out of order: '" << text << "'";
            ++at;
        }
    }

    // The digits are hashed from the profile name, so a file can be found from name and kind
    // alone; the kind pr holds the level results.
    static std::string profileFile(const std::string& name, const char* kind)
    {
        return kPrefix + hashToDigits(name, 7) + kind + ".xml";
    }

    testsupport::UserFolder m_userFolder;
    std::string m_folder;
};

TEST_F(GameStartupTest, AFirstRunBuildsEveryScreenAndLogsEachStepInOrder)
{
    ASSERT_TRUE(start());
    Manager* manager = Manager::getInstance();
    for (const ScreenCase& screen : screenTable()) {
        PZUI::Window* window = manager->findWindow(screen.name);
        ASSERT_NE(window, nullptr) << screen.name;
        EXPECT_TRUE(screen.hasClass(window)) << screen.name;
        // Only the logo screens are being revealed.
        EXPECT_EQ(window->isVisible(), window == manager->getLogoScreens()) << screen.name;
    }
    EXPECT_EQ(manager->getGameWindow(), manager->findWindow("gamewindow"));
    EXPECT_EQ(Profiles::getInstance()->getActiveProfile(), "Player 1");
    EXPECT_TRUE(Profiles::getInstance()->getStartupFlag());
    EXPECT_TRUE(LevelProgress::getInstance()->isLoaded());

    // Without their pictures the four logo slides end one update each, so the logo screens hand
    // over to the main menu after the fourth.
    runFrames(2);
    // Two updates have ended two of the four slides, so the logo screens are still up and still
    // hold the focus.
    EXPECT_TRUE(manager->findWindow("logoscreens")->isVisible());
    EXPECT_FALSE(manager->findWindow("mainmenu")->isVisible());
    EXPECT_TRUE(manager->findWindow("logoscreens")->isFocusLocked());
    // Read now because shutdownGame deletes the options, while the log line built from these
    // values is checked afterwards.
    const int width = Options::getInstance()->getScreenWidth();
    const int height = Options::getInstance()->getScreenHeight();
    const int depth = Options::getInstance()->getFullscreenDepth();
    const bool windowed = Options::getInstance()->getWindowed();
    shutdownGame();
    EXPECT_FALSE(Manager::hasInstance());
    // The global shortcuts must be cleared along with the objects they pointed to.
    EXPECT_EQ(gameOptions, nullptr);
    EXPECT_EQ(gameCheats, nullptr);

    // The life of one run in log entries: settings, manager and intro, screens created, settings
    // written, the results saved at exit, screens deleted, singletons freed, and the manager last.
    std::vector<std::string> expected = {
        "Get Options Instance",
        "Maye init SplashAds",
        "Create Manager. Width:" + std::to_string(width) + " Height:" + std::to_string(height) +
            " Depth:" + std::to_string(depth) + " Windowed:" + (windowed ? "1" : "0") + "\n",
        "Play IntroLoop",
    };
    for (const ScreenCase& screen : screenTable())
        expected.push_back(screen.created);
    // The string of 12 newlines is an entry of its own: logEntries reads its number with no text
    // behind it and then joins the 12 blank lines that follow.
    expected.insert(expected.end(), {"Add All Windows", "Options->writeXML", std::string(12, '\n'),
                                     "Write TotalEntitiesEaten", "Write LevelProgress"});
    for (const ScreenCase& screen : screenTable())
        expected.push_back(screen.deleted);
    for (const char* name : kSingletonOrder)
        expected.push_back(std::string("Delete ") + name + " Instance");
    expected.insert(expected.end(), {"Delete Random", "Delete SplashAds", "Delete Manager", "Delete root"});

    std::vector<int> numbers;
    const std::vector<std::string> entries = logEntries(&numbers);
    ASSERT_FALSE(entries.empty());
    // The numbers belong to the process: they go on from whatever an earlier log of it wrote.
    for (size_t i = 1; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], numbers[i - 1] + 1) << entries[i];
    EXPECT_EQ(entries.front(), "Get Options Instance");
    expectInOrder(entries, expected);
}

TEST_F(GameStartupTest, ShutdownLeavesNoSingletonOfTheLevelSubsystemsAlive)
{
    struct SingletonCase {
        const char* name;
        std::function<void()> create;
        std::function<bool()> exists;
    };
    const std::vector<SingletonCase> singletons = {
        {"ScriptableEntities", [] { ScriptableEntities::getInstance(); }, ScriptableEntities::hasInstance},
        {"EntityAICategories", [] { EntityAICategories::getInstance(); }, EntityAICategories::hasInstance},
        {"SkeletonManager", [] { SkeletonManager::getInstance(); }, SkeletonManager::hasInstance},
        {"CombineEffects", [] { CombineEffects::getInstance(); }, CombineEffects::hasInstance},
        {"LoadingDisplay", [] { LoadingDisplay::getInstance(); }, LoadingDisplay::hasInstance},
        {"StarDisplay", [] { StarDisplay::getInstance(); }, StarDisplay::hasInstance},
        {"WavePoolEngines", [] { WavePoolEngines::getInstance(); }, WavePoolEngines::hasInstance},
        // Freed by the GUI manager, not by the game's own list.
        {"WaterTextures", [] { WaterTextures::getInstance(); }, WaterTextures::hasInstance},
    };

    ASSERT_TRUE(start());
    // Created by hand, because a singleton that had not existed during the run would pass the
    // check below without proving anything.
    for (const SingletonCase& singleton : singletons)
        singleton.create();
    runFrames(2);
    shutdownGame();
    for (const SingletonCase& singleton : singletons)
        EXPECT_FALSE(singleton.exists()) << singleton.name << " outlived shutdown";
}

TEST_F(GameStartupTest, PlayerFilesAreWrittenUnderTheirNamesAndReadBackOnTheNextStart)
{
    // Bob is active and stands in the middle, so picking the first or the last profile by mistake
    // would show.
    std::ofstream(m_folder + kPrefix + "p123.xml")
        << "<profiles active=\"Bob\"><profile name=\"Ann\"/><profile name=\"Bob\"/><profile name=\"Cy\"/></profiles>";

    ASSERT_TRUE(start());
    EXPECT_EQ(Profiles::getInstance()->getActiveProfile(), "Bob");
    EXPECT_FALSE(Profiles::getInstance()->getStartupFlag());
    // There is no options.xml yet, so this run counts as 1; the second start finds that number
    // saved and makes it 2.
    EXPECT_EQ(Options::getInstance()->getNumRuns(), 1);
    ASSERT_TRUE(LevelProgress::getInstance()->recordResult(2, "shark1", 1, false, true, 65000));
    runFrames(3);
    shutdownGame();

    const std::set<std::string> required = {"options.xml",        "debugfile.txt",          "zolvane.lock",
                                            kPrefix + "p123.xml", profileFile("Bob", "pr"), profileFile("Bob", "ea")};
    std::set<std::string> allowed = required;
    // This file is allowed but not demanded, so the test passes whether or not so short a session
    // writes it.
    allowed.insert(profileFile("Bob", "ml"));
    const std::set<std::string> files = userFiles();
    for (const std::string& name : required)
        EXPECT_TRUE(files.count(name)) << name << " not written";
    for (const std::string& name : files)
        EXPECT_TRUE(allowed.count(name)) << "unexpected file " << name;

    ASSERT_TRUE(start());
    Profiles* profiles = Profiles::getInstance();
    EXPECT_EQ(profiles->getActiveProfile(), "Bob");
    EXPECT_EQ(profiles->getProfileList(), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(Options::getInstance()->getNumRuns(), 2);
    bool completed = false;
    int timeMs = 0;
    LevelProgress::getInstance()->getLevelResult(2, "shark1", 1, false, completed, timeMs);
    EXPECT_TRUE(completed);
    EXPECT_EQ(timeMs, 65000);
    shutdownGame();
    // The second session may rewrite files but must not add or drop one.
    EXPECT_EQ(userFiles(), files);
}

TEST_F(GameStartupTest, AFirstRunShowsFullDetailWhateverTheFileSays)
{
    // With no runs before, the false in the file is overridden; after 3 runs it is obeyed.
    const struct {
        int runsBefore;
        bool highDetail;
    } cases[] = {{0, true}, {3, false}};
    for (const auto& c : cases) {
        // Opening truncates the file, so what the previous case saved does not reach the next one.
        std::ofstream(m_folder + "options.xml") << "<options highdetail=\"false\"><display numruns=\"" << c.runsBefore
                                                << "\"/></options>";
        ASSERT_TRUE(start());
        EXPECT_EQ(Options::getInstance()->getHighDetail(), c.highDetail) << c.runsBefore << " runs before";
        shutdownGame();
    }
}

TEST_F(GameStartupTest, TypedWordsReachTheCheatsThroughTheGui)
{
    ASSERT_TRUE(start());
    ASSERT_NE(gameCheats, nullptr);
    // One event per letter, as keystrokes arrive: the cheat must be recognised from single
    // characters, with no frame run between them.
    for (char character : std::string("levels")) {
        GuiEvent event;
        event.type = GuiEvent::kCharacter;
        event.character = static_cast<uint8_t>(character);
        dispatchGuiEvent(event);
    }
    EXPECT_TRUE(gameCheats->allLevelsUnlocked);
}

TEST_F(GameStartupTest, ResultsAreStillSavedAfterTheCheatWordsAndKeys)
{
    ASSERT_TRUE(start());
    // Two words typed without a gap, levels and then quimbel, so the second must be recognised
    // right behind the first.
    for (char character : std::string("levelsquimbel")) {
        GuiEvent event;
        event.type = GuiEvent::kCharacter;
        event.character = static_cast<uint8_t>(character);
        dispatchGuiEvent(event);
    }
    // Tab is set as a held key while the 2 arrives as an event, so Tab must be down when that
    // event is dispatched. It is released afterwards because the key state would last beyond this
    // test.
    KInput::setKeyDown(Cheats::kKeyTab, true);
    GuiEvent tabTwo;
    tabTwo.type = GuiEvent::kKeyDown;
    tabTwo.key = Cheats::kKeyDigit0 + 2;
    dispatchGuiEvent(tabTwo);
    KInput::setKeyDown(Cheats::kKeyTab, false);
    // Proves that the cheats took hold; without them on, the saved result below would show
    // nothing.
    ASSERT_TRUE(gameCheats->allLevelsUnlocked && gameCheats->developerMode && gameCheats->showPhysicsDebug);

    EXPECT_TRUE(LevelProgress::getInstance()->recordResult(2, "shark1", 1, false, true, 65000));
    shutdownGame();
    EXPECT_NE(readFile(profileFile("Player 1", "pr")).find("shark1"), std::string::npos);
}

TEST_F(GameStartupTest, AnAddressQueuedForExitKeepsTheTraceOfTheRun)
{
    ASSERT_TRUE(start());
    runFrames(2);
    // Queued before the exit, the address must be logged between the freeing of the splash ads and
    // that of the manager.
    pendingWebAddress.address = "javascript:alert(1)";
    pendingWebAddress.isSet = true;
    shutdownGame();

    const std::vector<std::string> entries = logEntries();
    ASSERT_FALSE(entries.empty());
    // The first entry of the run still leads, so the log was continued and not begun again for the
    // address.
    EXPECT_EQ(entries.front(), "Get Options Instance");
    expectInOrder(entries, {"Delete SplashAds", "URL: javascript:alert(1)", "Delete Manager"});
}

// The score server is the player's to name, on the command line or in the environment, read as
// main reads them; a game started without one sends nothing.
TEST_F(GameStartupTest, TheGameTalksToTheScoreServerItWasStartedWithAndToNoneWithout)
{
    testsupport::ScoreServerDouble server;
    // Declared outside the table and the loop, because the first case keeps a pointer into this
    // string.
    const std::string option = "--score-server=" + server.baseAddress();
    struct Case {
        const char* what;
        const char* argument;
        bool inEnvironment;
        int requests;
    };
    const Case cases[] = {
        {"the option", option.c_str(), false, 1},
        {"the environment", nullptr, true, 1},
        {"neither", nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.inEnvironment)
            setenv("ZOLVANE_SCORE_SERVER", server.baseAddress().c_str(), 1);
        std::vector<const char*> argv = {"zolvane"};
        if (c.argument)
            argv.push_back(c.argument);
        // Applied on every turn before start: in the third case this replaces the address left by
        // the second with none.
        applyServerAddresses(readServerAddresses(static_cast<int>(argv.size()), argv.data(),
                                                 [](const char* name) { return std::getenv(name); }));
        // Removed once it has been read, so the next case does not find it.
        unsetenv("ZOLVANE_SCORE_SERVER");
        ASSERT_TRUE(start());
        // The three cases share one server and its count runs on, so the difference is compared.
        const int before = server.hits("validprofilename.htm");
        lua_State* state = ScriptManager::getInstance()->getState();
        ASSERT_EQ(luaL_dostring(state, "asked = validProfileName('reefy')"), LUA_OK);
        // The request has reached the server by the time the script returns, so it is counted
        // without running a frame.
        EXPECT_EQ(server.hits("validprofilename.htm") - before, c.requests);
        if (c.requests > 0) {
            EXPECT_NE(server.lastBody("validprofilename.htm").find("reefy"), std::string::npos);
        }
        shutdownGame();
    }
}

// A write to a pipe or FIFO whose reader has gone fails as any failed write, with "Broken pipe" as
// in plain Lua, and the game goes on: its standard output read by a program that has ended (the
// game started as `zolvane | head`), or a FIFO a script opened. Each case runs the game in a child
// that starts as the system starts a program, with SIGPIPE at its default, so that the signal, if
// it comes, ends only the child.
TEST_F(GameStartupTest, AWriteWhoseReaderHasGoneFailsAndTheGameGoesOn)
{
    testsupport::TempDir files;
    const std::string fifo = files.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened while a reader holds the FIFO, written once it has left.
    files.writeFile("open.lua", "fifo = assert(io.open('" + fifo + "', 'w'))");
    // Run after the failed write in the same Lua state, to prove that scripts still work.
    files.writeFile("goon.lua", "goneOn = true");
    struct Case {
        const char* what;
        bool standardOutput;
        const char* write;
    };
    // Written text waits in a buffer at first, so the failure surfaces at the flush, whose message
    // and code the script keeps in said; 32 is EPIPE.
    const Case cases[] = {
        {"standard output", true,
         "print('to no one') io.write('x') local _, message, code = io.flush() said = message .. ' ' .. code"},
        {"a FIFO", false, "fifo:write('x') local _, message, code = fifo:flush() said = message .. ' ' .. code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.writeFile("write.lua", c.write);
        // Carries the child's verdict to the parent, because variables set in the child are not
        // seen by it.
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(report[0]);
            // A signal that the test process ignores stays ignored across fork, so the default has
            // to be set explicitly.
            std::signal(SIGPIPE, SIG_DFL);
            if (c.standardOutput) {
                int output[2];
                if (pipe(output) != 0 || dup2(output[1], STDOUT_FILENO) < 0)
                    _exit(1);
                // Standard output is now a write end of this pipe; closing the read end leaves it
                // without a reader.
                close(output[0]);
                close(output[1]);
            }
            std::string said = "no start";
            if (start()) {
                ScriptManager* scripts = ScriptManager::getInstance();
                // A non-blocking open for reading returns at once, whereas the script's open for
                // writing would wait for a reader, so this comes first. Closing it below leaves
                // the FIFO without a reader before write.lua runs.
                const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
                const bool opened = c.standardOutput || scripts->runScriptFile(files.file("open.lua"));
                close(reader);
                if (opened && scripts->runScriptFile(files.file("write.lua"))) {
                    // Frames between the failed write and the next script show that the game
                    // itself still runs, not just Lua.
                    runFrames(3);
                    scripts->runScriptFile(files.file("goon.lua"));
                    lua_State* state = scripts->getState();
                    lua_getglobal(state, "said");
                    lua_getglobal(state, "goneOn");
                    // lua_tostring gives null when the script has not set said, and a std::string
                    // must not be built from null.
                    said = std::string(lua_tostring(state, -2) ? lua_tostring(state, -2) : "nothing") +
                           (lua_toboolean(state, -1) ? ", and the game went on" : ", and the game stopped");
                } else {
                    said = "a script failed";
                }
            }
            const ssize_t written = write(report[1], said.data(), said.size());
            // Leaves without running the test framework's or the fixture's cleanup in the child.
            _exit(written < 0 ? 1 : 0);
        }
        // As long as the parent held a write end, reading to the end would not finish even after
        // the child had gone.
        close(report[1]);
        std::string said;
        // The game starts and runs in the child: far longer than it takes on a busy machine.
        const testsupport::Deadline deadline(std::chrono::seconds(120));
        // The pipe reaches its end when the child is gone, killed or not, so reading comes first
        // and said then holds whatever came through.
        const bool reported = deadline.readToEnd(report[0], said);
        close(report[0]);
        int status = 0;
        const bool ended = deadline.reap(child, &status);
        ASSERT_TRUE(reported && ended) << "the child that starts the game and writes did not end within "
                                       << deadline.describe() << "; it said \"" << said << "\"";
        // A child ended by SIGPIPE sends no verdict, so this check tells that case from a wrong
        // answer.
        EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(said, "Broken pipe 32, and the game went on");
    }
}

} // namespace
