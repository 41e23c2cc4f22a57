#include "game/app/player/Profiles.h"
#include "game/screens/ChangePlayerWindow.h"
#include "game/screens/EnterNameWindow.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/startup/GameStartup.h"
#include "pzui/GraphicButton.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kPrefix = "56523";

// A copy of the whole game, started as main starts it in a process of its own on the fixture's
// per-user folder. It makes a new player as a player does (the main menu's player button, New
// Player, a name, OK), says what its notice shows, and quits when told to, saving as it ends.
class GameCopy {
public:
    GameCopy(const std::string& strings, const std::string& playerName)
    {
        int commands[2];
        int reports[2];
        if (pipe(commands) != 0 || pipe(reports) != 0)
            return;
        std::fflush(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            close(commands[1]);
            close(reports[0]);
            run(strings, playerName, commands[0], reports[1]);
            _exit(0);
        }
        close(commands[0]);
        close(reports[1]);
        m_commands = commands[1];
        m_reports = reports[0];
    }

    GameCopy(const GameCopy&) = delete;
    GameCopy& operator=(const GameCopy&) = delete;

    ~GameCopy()
    {
        if (m_commands >= 0)
            close(m_commands);
        if (m_reports >= 0)
            close(m_reports);
        if (m_pid > 0) {
            int status = 0;
            testsupport::Deadline().reap(m_pid, &status);
        }
    }

    // The next line the copy reports: "started" or "no start" and its notice's text, or "quit".
    std::string report() const
    {
        std::string line;
        const testsupport::Deadline deadline;
        char c = 0;
        while (deadline.readable(m_reports) && read(m_reports, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    // Quits as the player does; answers the copy's last report.
    std::string quit()
    {
        close(m_commands);
        m_commands = -1;
        return report();
    }

    // Ends the copy at once, as a crash or a kill does: nothing of shutdown runs.
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        testsupport::Deadline().reap(m_pid, &status);
        m_pid = -1;
    }

private:
    static void runFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Manager::getInstance()->update();
            Manager::getInstance()->draw();
        }
    }

    static void say(int descriptor, const std::string& line)
    {
        const std::string text = line + "\n";
        if (write(descriptor, text.data(), text.size()) < 0)
            _exit(1);
    }

    static void run(const std::string& strings, const std::string& playerName, int commands, int reports)
    {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0 || !StringTable::getInstance()->loadFile(strings) ||
            !initGame()) {
            say(reports, "no start");
            return;
        }
        runFrames(2);
        Manager* manager = Manager::getInstance();
        auto* menu = dynamic_cast<MainMenu*>(manager->findWindow("mainmenu"));
        menu->buttonClicked(menu->getChangePlayerButton());
        runFrames(30);
        auto* selection = dynamic_cast<ChangePlayerWindow*>(manager->findWindow("changeplayerwindow"));
        selection->buttonClicked(selection->getNewPlayerButton());
        runFrames(30);
        auto* enterName = dynamic_cast<EnterNameWindow*>(manager->findWindow("enternamewindow"));
        enterName->setNameText(playerName);
        enterName->submit();
        runFrames(30);

        auto* notice = dynamic_cast<SaveFailureNotice*>(manager->findWindow(SaveFailureNotice::kName));
        say(reports, std::string("started, ") + (notice->isVisible() ? "told: " + notice->getText() : "told nothing"));
        char command = 0;
        while (read(commands, &command, 1) > 0) {
        }
        shutdownGame();
        say(reports, "quit");
    }

    pid_t m_pid = -1;
    int m_commands = -1;
    int m_reports = -1;
};

class OneFolderOneWriterTest : public ::testing::Test {
protected:
    OneFolderOneWriterTest()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_strings.writeFile("strings.xml",
                            "<Workbook><Worksheet><Table><Row><Cell><Data>savefolderinuse</Data></Cell>"
                            "<Cell><Data>In use: %1%.</Data></Cell></Row></Table></Worksheet></Workbook>");
    }

    // Every file of the folder and what it holds.
    std::map<std::string, std::string> folderFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_user.gameFolder())) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }

    std::vector<std::string> savedPlayers() const
    {
        std::vector<std::string> names;
        XmlDocument document;
        if (!document.loadFile(m_user.gameFolder() + kPrefix + "p123.xml"))
            return names;
        XmlElement root = document.rootElement();
        root.resetIteration();
        for (XmlElement profile = root.nextChildElement(); profile.isValid(); profile = root.nextChildElement()) {
            std::string name;
            profile.getString("name", name);
            names.push_back(name);
        }
        return names;
    }

    GameCopy copy(const std::string& playerName) const { return GameCopy(m_strings.file("strings.xml"), playerName); }

    // Made before any copy starts; this process never uses the folder itself.
    testsupport::UserFolder m_user;
    testsupport::TempDir m_strings;
};

// Two copies of the game on one per-user folder: the second finds it in use, says so once and
// writes nothing there, so the players the first one makes and saves are all kept.
TEST_F(OneFolderOneWriterTest, ASecondCopyWritesNothingAndNoPlayerOfTheFirstIsLost)
{
    GameCopy first = copy("Copy173");
    ASSERT_EQ(first.report(), "started, told nothing");
    const std::map<std::string, std::string> before = folderFiles();

    {
        GameCopy second = copy("Copy174");
        std::string folder = m_user.gameFolder();
        folder.pop_back();
        EXPECT_EQ(second.report(), "started, told: In use: " + folder + ".");
        EXPECT_EQ(second.quit(), "quit");
    }
    std::vector<std::string> written;
    const std::map<std::string, std::string> after = folderFiles();
    for (const auto& file : after) {
        const auto was = before.find(file.first);
        if (was == before.end() || was->second != file.second)
            written.push_back(file.first);
    }
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(written, std::vector<std::string>{}) << "written by the second copy into the folder in use";

    EXPECT_EQ(first.quit(), "quit");
    EXPECT_EQ(savedPlayers(), (std::vector<std::string>{"Player 1", "Copy173"}));
}

// The lock goes with the process, however it ends: a copy killed while it runs blocks no later one.
TEST_F(OneFolderOneWriterTest, AKilledCopyLeavesTheFolderFreeForTheNext)
{
    {
        GameCopy killed = copy("Copy175");
        ASSERT_EQ(killed.report(), "started, told nothing");
        killed.kill();
    }
    GameCopy next = copy("Copy176");
    EXPECT_EQ(next.report(), "started, told nothing");
    EXPECT_EQ(next.quit(), "quit");
    EXPECT_EQ(savedPlayers(), (std::vector<std::string>{"Player 1", "Copy176"}));
}

} // namespace
