#include <gtest/gtest.h>

#include "tests/support/CaseReset.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

std::string g_home;
pid_t g_homeOwner = 0;

// At exit, also when a test ends the program with exit(); only by the process that made the folder,
// since a death test's forked child shares it with the program that goes on running.
void removeHome()
{
    if (getpid() != g_homeOwner)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(g_home, ignored);
}

// Puts the process back as the program found it after every case, so that a program run whole
// passes as each of its cases does alone.
class ResetAfterEachCase : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { testsupport::resetBetweenCases(); }
};

} // namespace

// Every test program's entry. Before any test runs, the per-user folder (SDL's pref path under
// XDG_DATA_HOME) and the home folder point at a fresh temporary folder, removed when the program
// ends: a test that starts the game's services writes the debug log and options.xml there and never
// into the folder of a player who may be playing meanwhile. A fixture that must look into the
// folder sets one of its own (testsupport::UserFolder).
int main(int argc, char** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zolvane-test-home-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("no temporary home folder for the tests");
        return 1;
    }
    g_home = pattern;
    g_homeOwner = getpid();
    std::atexit(removeHome);
    setenv("HOME", g_home.c_str(), 1);
    setenv("XDG_DATA_HOME", (g_home + "/.local/share").c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    testsupport::rememberProcessState();
    testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachCase());
    return RUN_ALL_TESTS();
}
