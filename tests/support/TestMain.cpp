#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Every test program's entry. Before any test runs, the per-user folder (SDL's pref path under
// XDG_DATA_HOME) and the home folder point at a fresh temporary folder, removed when the program
// ends: a test that starts the game's services writes the debug log and options.xml there and never
// into the folder of a player who may be playing meanwhile. A fixture that must look into the
// folder sets one of its own (testsupport::UserFolder).
int main(int argc, char** argv)
{
    testsupport::TempDir home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_DATA_HOME", home.file(".local/share").c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
