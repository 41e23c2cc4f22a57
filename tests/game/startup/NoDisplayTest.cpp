#include "tests/support/Deadline.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The game program itself, started where no window can be opened: it says so in one line on its
// error output and ends with an error, before it opens or writes any file.
TEST(NoDisplayTest, TheGameSaysThereIsNoDisplayAndEnds)
{
    const struct {
        const char* label;
        const char* videoDriver;
    } cases[] = {
        {"X11 without a display", "x11"},
        {"a driver that does not exist", "nosuchdriver"},
        // What SDL does by itself when no display answers: it falls back on a driver that shows
        // nothing.
        {"X11 without a display, then SDL's fallback", "x11,offscreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempDir home;
        int errors[2];
        ASSERT_EQ(pipe(errors), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(errors[0]);
            dup2(errors[1], STDERR_FILENO);
            const int nothing = open("/dev/null", O_RDWR);
            dup2(nothing, STDIN_FILENO);
            dup2(nothing, STDOUT_FILENO);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("HOME", home.path().c_str(), 1);
            setenv("XDG_DATA_HOME", (home.path() + "/.local/share").c_str(), 1);
            execl(ZOLVANE_GAME_PROGRAM, ZOLVANE_GAME_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(errors[1]);
        // The game ends at once; far longer than it takes on a busy machine.
        const testsupport::Deadline deadline(std::chrono::seconds(30));
        std::string said;
        const bool ended = deadline.readToEnd(errors[0], said);
        close(errors[0]);
        int status = 0;
        ASSERT_TRUE(deadline.reap(child, &status) && ended)
            << "the game still ran after " << deadline.describe() << "; it said \"" << said << "\"";

        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0);
        std::vector<std::string> lines;
        std::istringstream text(said);
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u) << said;
        EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
        EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "the game wrote into the player's home";
    }
}

} // namespace
