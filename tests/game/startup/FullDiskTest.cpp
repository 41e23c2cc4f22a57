/*
 * Plays the full game in a temporary user folder while saves are made to fail, and checks that the
 * player's files survive, that one notice explains the failure and that the exit does not repeat
 * work. The fixture starts the game with known notice texts, and its helpers act through the real
 * windows. A typical test starts the game, injects a failure, acts, shuts down and then looks at
 * the files or starts again to read them back. The game is a set of singletons, so a session has
 * to end with shutdownGame before the next start.
 */
#include "tests/game/app/FullDisk.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/Profiles.h"
#include "game/play/ScriptManager.h"
#include "game/screens/ChangePlayerWindow.h"
#include "game/screens/DeletePlayerWindow.h"
#include "game/screens/EnterNameWindow.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/screens/VictoryWindow.h"
#include "game/startup/GameStartup.h"
#include "pzui/CheckBox.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/ToggleButtonGroup.h"
#include "pzui/Utilities.h"
#include "pzui/Window.h"
#include "tests/support/Deadline.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kPrefix = "56523";

// Key and wording of the notices. The wording differs from key to key, so comparing the shown text
// also proves which key was used; %1% and %2% take the arguments given to getText.
const std::pair<std::string, std::string> kNoticeTexts[] = {
    {"savefailed", "Not saved in %1%."},
    {"profilenotrenamed", "%1% keeps the name."},
    {"profilenotdeleted", "%1% stays."},
    {"profilenotswitched", "%1% plays on."},
    {"savefailednopermission", "Not allowed in %1%."},
    {"savefailedreadonly", "Read-only %1%."},
    {"savefailedother", "Not saved in %1%: %2%."},
    {"savefoldermissing", "No folder %1%: %2%."},
    {"savefoldernohome", "No home."},
};

// The whole game as main runs it, in a per-user folder of its own, on a disk that the test can
// make full while the game runs.
class FullDiskTest : public ::testing::Test {
protected:
    FullDiskTest()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // m_userFolder is a member and so exists before this body runs. The path returned here
        // ends in a slash, which is why file names are appended to it directly.
        m_folder = Paths::getInstance()->getUserFolder();
    }

    ~FullDiskTest() override
    {
        // A failed ASSERT leaves a test with the game still running. The members outlive this
        // body, so the folders are still there while the shutdown saves.
        if (Manager::hasInstance())
            shutdownGame();
    }

    // The notices' texts go into the string table first, as the language file would bring them.
    bool start()
    {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0)
            return false;
        std::string table = "<Workbook><Worksheet><Table>";
        for (const auto& text : kNoticeTexts)
            table += "<Row><Cell><Data>" + text.first + "</Data></Cell><Cell><Data>" + text.second
                     + "</Data></Cell></Row>";
        // One row per text, with the key in the first cell and the wording in the second.
        // m_strings is a folder apart from the player's, so this file does not turn up in
        // playerFiles.
        m_strings.writeFile("strings.xml", table + "</Table></Worksheet></Workbook>");
        if (!StringTable::getInstance()->loadFile(m_strings.file("strings.xml")))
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

    template <class T>
    static T* screen(const char* name)
    {
        return dynamic_cast<T*>(Manager::getInstance()->findWindow(name));
    }

    // The player's files and what they hold; the debug log and the lock of the folder are no
    // player's.
    std::map<std::string, std::string> playerFiles() const
    {
        std::vector<std::string> names;
        Paths::listFiles(m_folder, names);
        std::map<std::string, std::string> files;
        for (const std::string& name : names) {
            if (name == "debugfile.txt" || name == "zolvane.lock")
                continue;
            std::ifstream in(m_folder + name, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            files[name] = text.str();
        }
        return files;
    }

    // An empty folder, then a session in which "Ann" wins shark1 and "Bob" frog1, Ann active at
    // the end.
    void playTwoProfiles()
    {
        std::vector<std::string> names;
        Paths::listFiles(m_folder, names);
        for (const std::string& name : names)
            std::remove((m_folder + name).c_str());
        std::ofstream(m_folder + kPrefix + "p123.xml")
            << "<profiles active=\"Ann\"><profile name=\"Ann\"/><profile name=\"Bob\"/></profiles>";
        ASSERT_TRUE(start());
        ASSERT_TRUE(LevelProgress::getInstance()->recordResult(2, "shark1", 1, false, true, 65000));
        // A result goes to whichever profile is active, hence the switch to Bob and back before
        // the shutdown.
        Profiles::getInstance()->setActiveProfile("Bob");
        ASSERT_TRUE(LevelProgress::getInstance()->recordResult(2, "frog1", 1, false, true, 50000));
        Profiles::getInstance()->setActiveProfile("Ann");
        shutdownGame();
    }

    static int savedBestTime(const std::string& profile, const char* level)
    {
        // Unloading first makes load take the record from the profile's saved state and not from
        // memory; -1 stands for a level with no record.
        LevelProgress* progress = LevelProgress::getInstance();
        progress->unload();
        progress->load(profile);
        const LevelRecord* record = progress->findLevel(2, level, 1, false);
        return record ? record->time : -1;
    }

    // The player selection dialog open on Bob, as the main menu opens it.
    static ChangePlayerWindow* selectBob()
    {
        auto* selection = screen<ChangePlayerWindow>("changeplayerwindow");
        selection->setVisible(true);
        selection->setFocusLock(true);
        selection->refreshList();
        // The list runs Ann, Bob and counts from 0, so 1 is Bob.
        selection->getProfileList()->select(1);
        runFrames(1);
        return selection;
    }

    static void renameBob()
    {
        ChangePlayerWindow* selection = selectBob();
        selection->buttonClicked(selection->getRenameButton());
        auto* enterName = screen<EnterNameWindow>("enternamewindow");
        enterName->setNameText("Rob");
        // The rename is carried out over the following frames; isPending turning false shows that
        // a failed save does not leave the dialog waiting.
        enterName->submit();
        runFrames(3);
        EXPECT_FALSE(enterName->isPending());
    }

    static void deleteBob()
    {
        ChangePlayerWindow* selection = selectBob();
        selection->buttonClicked(selection->getDeleteButton());
        auto* deletePlayer = screen<DeletePlayerWindow>("deleteplayerwindow");
        deletePlayer->buttonClicked(deletePlayer->getYesButton());
        runFrames(3);
        EXPECT_FALSE(deletePlayer->isDeleting());
    }

    // Holds only while saves fail: the switch is refused, so Ann stays active and the dialog stays
    // open with its selection moved back from Bob to her.
    static void switchToBob()
    {
        ChangePlayerWindow* selection = selectBob();
        selection->buttonClicked(selection->getOkButton());
        runFrames(3);
        EXPECT_EQ(Profiles::getInstance()->getActiveProfile(), "Ann");
        EXPECT_TRUE(selection->isVisible());
        EXPECT_EQ(selection->getSelectedName(), "Ann") << "the list shows who still plays";
    }

    static void winCrab()
    {
        // Expected to succeed even where nothing can be written: the result counts in the running
        // game, and the failure shows up in the save.
        ASSERT_TRUE(LevelProgress::getInstance()->recordResult(2, "crab1", 1, false, true, 70000));
        screen<VictoryWindow>("victorywindow")->continueToLevelSelect();
    }

    static void changeTheSettings()
    {
        auto* options = screen<OptionsWindow>("optionswindow");
        options->setVisible(true);
        options->getGamepadCheckBox()->setToggled(!Options::getInstance()->getJoystickOnNew());
        options->buttonClicked(options->getOkButton());
    }

    testsupport::UserFolder m_userFolder;
    testsupport::TempDir m_strings;
    std::string m_folder;
};

// Each action runs against a fresh pair of profiles. Comparing the files proves them unchanged,
// and the new session at the end proves that they still load.
TEST_F(FullDiskTest, NothingAPlayerHadIsLostAndThePlayerIsToldOnce)
{
    struct Case {
        const char* label;
        std::function<void()> act;
        // What the notice says beside the failed save, of whom; empty for nothing more.
        std::string told;
        std::string toldOf;
    };
    // The last two fields give the notice's second line: a failed deletion reads 'Not saved in'
    // the folder and below it 'Bob stays.', while the refused switch names Ann, because she is the
    // one who plays on.
    const Case cases[] = {
        {"renaming Bob", renameBob, "profilenotrenamed", "Bob"},
        {"deleting Bob", deleteBob, "profilenotdeleted", "Bob"},
        {"switching to Bob", switchToBob, "profilenotswitched", "Ann"},
        {"winning a level", winCrab, "", ""},
        {"changing the settings", changeTheSettings, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        playTwoProfiles();
        ASSERT_TRUE(start());
        runFrames(2);
        auto* notice = screen<SaveFailureNotice>(SaveFailureNotice::kName);
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->isVisible());
        const std::map<std::string, std::string> before = playerFiles();
        testsupport::LogCapture log;
        {
            // The block bounds the full disk, and shutdownGame is called inside it so that the
            // saves on the way out fail as well.
            apptest::FullDisk fullDisk;
            c.act();
            runFrames(2);
            EXPECT_GE(log.count("' could not be saved: No space left on device"), 1);
            ASSERT_TRUE(notice->isVisible());
            StringTable* strings = StringTable::getInstance();
            std::string expected = strings->getText("savefailed", m_folder.substr(0, m_folder.size() - 1));
            if (!c.told.empty())
                expected += "\n" + strings->getText(c.told, c.toldOf);
            EXPECT_EQ(notice->getText(), expected);

            // The player's click, through whatever screen is open beneath.
            const PZUI::Window& ok = *notice->getOkButton();
            const int x = ok.getScreenLeft() + ok.getWidth() / 2;
            const int y = ok.getScreenTop() + ok.getHeight() / 2;
            Manager::getInstance()->getRoot()->mouseDown(x, y, 1);
            Manager::getInstance()->getRoot()->mouseUp(x, y, 1);
            runFrames(1);
            EXPECT_FALSE(notice->isVisible());
            EXPECT_FALSE(Options::getInstance()->writeXML());
            runFrames(1);
            EXPECT_FALSE(notice->isVisible()) << "once per session";
            shutdownGame();
        }
        EXPECT_EQ(playerFiles(), before);

        ASSERT_TRUE(start());
        EXPECT_EQ(Profiles::getInstance()->getProfileList(), (std::vector<std::string>{"Ann", "Bob"}));
        EXPECT_EQ(savedBestTime("Ann", "shark1"), 65000);
        EXPECT_EQ(savedBestTime("Bob", "frog1"), 50000);
        shutdownGame();
    }
}

// Start-up itself saves, so the failure comes before there is a window to show it. The notice must
// then be visible right after start, with no frame run.
TEST_F(FullDiskTest, ASaveThatFailsBeforeTheScreensExistIsToldOnceTheyDo)
{
    // Half-written .tmp files stand for saves cut short in an earlier run. Start-up removes them,
    // and with the disk full nothing new takes their place, so the folder ends without player
    // files.
    std::ofstream(m_folder + "options.xml.tmp") << "<options";
    std::ofstream(m_folder + kPrefix + "p123.xml.tmp") << "<profiles";
    {
        apptest::FullDisk fullDisk;
        ASSERT_TRUE(start());
        auto* notice = screen<SaveFailureNotice>(SaveFailureNotice::kName);
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->hasReportedSaveFailure());
        shutdownGame();
    }
    EXPECT_EQ(playerFiles(), (std::map<std::string, std::string>{})) << "the interrupted saves are cleared away";
}

// What quitting with unsaved results does: every save of the way out is tried once, and nothing the
// run had deleted is made again (a second settings object would count another run, check the
// display mode again and write the settings over the player's).
TEST_F(FullDiskTest, QuittingTriesEachFileOnceAndMakesNothingAgain)
{
    struct Case {
        const char* label;
        // What part of a path makes its save fail; empty for every save.
        std::string failing;
    };
    // Player 1 is the profile a first run creates; its files share this stem and differ in the
    // ending, such as pr.xml for the level progress.
    const std::string progressFiles = kPrefix + hashToDigits("Player 1", 7);
    const Case cases[] = {
        {"a full disk", ""},
        {"only the player's results too large to write", progressFiles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> names;
        Paths::listFiles(m_folder, names);
        for (const std::string& name : names)
            std::remove((m_folder + name).c_str());
        ASSERT_TRUE(start());
        // Start-up has already counted this run, so shutdown must leave this number in the file
        // and not a higher one.
        const int runs = Options::getInstance()->getNumRuns();
        ASSERT_TRUE(LevelProgress::getInstance()->recordResult(2, "shark1", 1, false, true, 65000));
        runFrames(2);

        std::map<std::string, int> tries;
        // Replaces the writer during shutdown and counts the attempts per file name, the part
        // after the last slash. The lambda holds references to tries and c, so it has to be
        // removed before they go out of scope.
        setPlayerFileWriter([&tries, &c](const XmlDocument& document, const std::string& path, int& error) {
            ++tries[path.substr(path.rfind('/') + 1)];
            // An empty failing part is found at position 0 of a path and not at npos, so the first
            // case refuses every save; the second refuses just the paths that contain the
            // profile's stem.
            if (path.find(c.failing) == std::string::npos)
                return writePlayerFile(document, path, error);
            error = ENOSPC;
            return false;
        });
        const std::map<std::string, std::string> before = playerFiles();
        testsupport::LogCapture log;
        shutdownGame();
        setPlayerFileWriter(nullptr);

        for (const auto& tried : tries)
            EXPECT_EQ(tried.second, 1) << tried.first << " written more than once";
        EXPECT_EQ(tries.count(progressFiles + "pr.xml"), 1u);
        EXPECT_EQ(log.count("failed resolution"), 0);
        EXPECT_EQ(log.count("not found"), 0) << "nothing is read again on the way out";
        const std::map<std::string, std::string> after = playerFiles();
        // With only the results failing, other files may rightly change at exit, so the folders
        // are compared just for the full disk.
        if (c.failing.empty()) {
            EXPECT_EQ(after, before);
        }
        ASSERT_EQ(after.count("options.xml"), 1u);
        std::smatch counted;
        // The match keeps iterators into the searched text, which is why the search runs on the
        // string stored in after and not on a temporary.
        ASSERT_TRUE(std::regex_search(after.at("options.xml"), counted, std::regex("numruns=\"([0-9]+)\"")));
        EXPECT_EQ(std::stoi(counted[1]), runs) << "the settings as the player left them";

        ASSERT_TRUE(start());
        EXPECT_EQ(Options::getInstance()->getNumRuns(), runs + 1) << "one run counted once";
        shutdownGame();
    }
}

TEST_F(FullDiskTest, TheNoticeSaysWhyInThePlayersWords)
{
    struct Case {
        int error;
        const char* key;
    };
    const Case cases[] = {
        {ENOSPC, "savefailed"},
        {EACCES, "savefailednopermission"},
        {EROFS, "savefailedreadonly"},
        {EIO, "savefailedother"},
    };
    const std::string folder = m_folder.substr(0, m_folder.size() - 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(start());
        runFrames(1);
        testsupport::LogCapture log;
        {
            // The given error number takes the place of the full disk's, so the same save fails
            // for another reason. The block ends before shutdownGame, so the exit saves are no
            // longer refused.
            apptest::FullDisk fullDisk(std::string(), c.error);
            changeTheSettings();
            runFrames(1);
        }
        auto* notice = screen<SaveFailureNotice>(SaveFailureNotice::kName);
        ASSERT_TRUE(notice->isVisible());
        // Both arguments are handed over for any key, but of these four texts just savefailedother
        // uses %2%, the system's own words for the error. EIO has no notice of its own and falls
        // to that one.
        EXPECT_EQ(notice->getText(), StringTable::getInstance()->getText(c.key, folder, std::strerror(c.error)));
        shutdownGame();
    }
}

// Where the player's folder is, by the XDG base directory rules, and what the player is told when
// there is none: the game then keeps nothing, neither in the folder it was started from nor at the
// root of the file system, and says once why.
TEST_F(FullDiskTest, WithoutAFolderOfItsOwnTheGameKeepsNothingInTheFolderItStartedFrom)
{
    // A regular file where a directory is needed makes creating the folder beneath it fail with
    // ENOTDIR.
    m_strings.writeFile("notafolder", "");
    const std::string home = m_strings.file("home");
    std::string longFolder = m_strings.file("long");
    // Each turn adds a slash and 60 letters, 61 bytes, so the path ends at 1500 to 1560 bytes
    // while no single name in it gets too long for the file system.
    while (longFolder.size() < 1500)
        longFolder += "/" + std::string(60, 'd');
    const std::string testFolder = std::filesystem::current_path().string();
    // Runs on a failed ASSERT too. The working directory and the Paths instance belong to the
    // whole process, so later tests would otherwise inherit them.
    struct Restore {
        std::string folder;
        ~Restore()
        {
            std::filesystem::current_path(folder);
            Paths::deleteInstance();
        }
    } restore{testFolder};

    struct Case {
        const char* label;
        std::string dataHome;
        std::string home;
        // Where the settings are saved; empty when nothing can be.
        std::string folder;
        // What the notice tells, with its arguments; null for nothing.
        const char* told;
        std::string argument1;
        std::string argument2;
    };
    // An empty variable counts as unset, so the second case leaves no place at all. A relative
    // data home is passed over for .local/share under HOME.
    const Case cases[] = {
        {"a file where its folder would be", m_strings.file("notafolder"), home, "", "savefoldermissing",
         m_strings.file("notafolder") + "/brivogames/zolvane", std::strerror(ENOTDIR)},
        {"no home", "", "", "", "savefoldernohome", "", ""},
        {"a relative XDG_DATA_HOME", "data", home, home + "/.local/share/brivogames/zolvane/", nullptr, "", ""},
        {"a folder longer than 1,024 bytes", longFolder, home, longFolder + "/brivogames/zolvane/", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
        setenv("HOME", c.home.c_str(), 1);
        // Drops the remembered path, so the next getInstance works the folder out from the
        // variables just set.
        Paths::deleteInstance();
        testsupport::TempDir startFolder;
        // The game starts from an empty folder, so anything it wrote by a relative path would show
        // in the is_empty check below.
        std::filesystem::current_path(startFolder.path());

        ASSERT_TRUE(start());
        EXPECT_EQ(Paths::getInstance()->getUserFolder(), c.folder);
        runFrames(2);
        auto* notice = screen<SaveFailureNotice>(SaveFailureNotice::kName);
        const std::string told =
            c.told ? StringTable::getInstance()->getText(c.told, c.argument1, c.argument2) : std::string();
        // A hidden notice counts as an empty text, which also covers the cases that expect to be
        // told nothing.
        EXPECT_EQ(notice->isVisible() ? notice->getText() : std::string(), told);
        winCrab();
        changeTheSettings();
        runFrames(2);
        EXPECT_EQ(notice->isVisible() ? notice->getText() : std::string(), told) << "once";
        // Captures the exit alone, so failures during play are not in the count of 1.
        testsupport::LogCapture exitLog;
        shutdownGame();
        if (c.folder.empty()) {
            EXPECT_EQ(exitLog.count("'options.xml' could not be saved"), 1)
                << "the settings are not made again at exit";
        } else {
            EXPECT_TRUE(std::filesystem::exists(c.folder + "options.xml"));
        }
        EXPECT_TRUE(std::filesystem::is_empty(startFolder.path()));
        std::filesystem::current_path(testFolder);
    }
}

// Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default; where the signal is
// ignored, the write fails with EFBIG and can be handled like any other failed save.
TEST_F(FullDiskTest, AFileSizeLimitFailsTheSaveInsteadOfEndingTheGame)
{
    const std::string path = m_folder + "options.xml";
    const auto contents = [&path] {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // The game runs in a child, so that the signal, if it comes, ends only the child.
    std::fflush(nullptr);
    // Output still buffered at the fork would exist in both processes and could be printed twice,
    // hence the flush just before.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int found = 1;
        if (start()) {
            const std::string before = contents();
            const rlimit limit{64, 64};
            // Set after start, so the start-up files are written in full; 64 bytes is less than
            // the settings take, so the save below breaks off partway.
            setrlimit(RLIMIT_FSIZE, &limit);
            Options::getInstance()->setJoystickOnNew(!Options::getInstance()->getJoystickOnNew());
            const bool saved = Options::getInstance()->writeXML();
            // The first problem found decides the code: a save reported as done gives 2, a changed
            // options.xml 3, a leftover .tmp file 4, and 0 means that the old file stands alone
            // and whole.
            found = saved ? 2 : contents() != before ? 3 : std::ifstream(path + ".tmp").good() ? 4 : 0;
        }
        _exit(found);
    }
    int status = 0;
    const testsupport::Deadline deadline(std::chrono::seconds(120));
    ASSERT_TRUE(deadline.reap(child, &status))
        << "the child that starts the game and saves did not end within " << deadline.describe();
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: no start, 2: reported as saved, 3: the old file changed, 4: half a file was left";
}

// The scripts' files are capped below what a process may open, so a script that opens files until
// it is refused leaves the game the descriptors its saves need, during play and at shutdown.
TEST_F(FullDiskTest, AScriptThatOpensFilesUntilRefusedLeavesTheSavesTheirDescriptors)
{
    ASSERT_TRUE(start());
    const auto openDescriptors = [] {
        // The listing opens a descriptor of its own, so the count is one high, which merely adds
        // to the spare ones.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    struct RestoreLimit {
        rlimit limit;
        ~RestoreLimit() { setrlimit(RLIMIT_NOFILE, &limit); }
    } restore{before};
    // A process with little to spare: the game's own descriptors, the scripts' share and a few.
    rlimit scarce = before;
    // Lowers the soft limit and leaves the hard one, so that an unprivileged process can raise it
    // again afterwards.
    scarce.rlim_cur = static_cast<rlim_t>(openDescriptors()) + ScriptManager::kMaxScriptFiles + 8;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &scarce), 0);

    // The table held is global so that the garbage collector does not close the files. The loop
    // stops at the first refusal and keeps its message and code; io.lines raises an error where
    // io.open returns nil, hence the pcall.
    m_strings.writeFile("hoard.lua", R"(
held = {}
for n = 1, 5000 do
    local file, message, code = io.open('/dev/null')
    if not file then refusal = message .. ' ' .. code break end
    held[#held + 1] = file
end
linesRefused = not pcall(io.lines, '/dev/null')
pipeRefused = io.popen('true') == nil
)");
    testsupport::LogCapture log;
    ASSERT_TRUE(ScriptManager::getInstance()->runScriptFile(m_strings.file("hoard.lua")));
    lua_State* L = ScriptManager::getInstance()->getState();
    ASSERT_EQ(luaL_dostring(L, "return #held, refusal, linesRefused, pipeRefused"), LUA_OK);
    // The four results lie at -4 to -1 in the order of the return. The number held must be exactly
    // the scripts' share, which shows that their own cap stopped them and not the process limit.
    EXPECT_EQ(lua_tointeger(L, -4), static_cast<lua_Integer>(ScriptManager::kMaxScriptFiles));
    EXPECT_STREQ(lua_tostring(L, -3), "/dev/null: Too many open files 24");
    EXPECT_TRUE(lua_toboolean(L, -2));
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 4);

    EXPECT_TRUE(LevelProgress::getInstance()->recordResult(2, "shark1", 1, false, true, 65000));
    runFrames(2);
    // The script's files have not been closed by it, so this change and the shutdown have to save
    // with the descriptors that are left.
    Options::getInstance()->setJoystickOnNew(!Options::getInstance()->getJoystickOnNew());
    shutdownGame();
    EXPECT_EQ(log.count("could not be saved"), 0);
    EXPECT_EQ(log.count("Too many open files"), 0);
    EXPECT_EQ(savedBestTime("Player 1", "shark1"), 65000);
}

} // namespace
