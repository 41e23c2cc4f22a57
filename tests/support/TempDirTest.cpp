/*
 * Checks that a TempDir keeps its files while it lives and is gone afterwards, and that SDL's pref
 * path falls inside a UserFolder.
 */
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

TEST(TempDir, HoldsFilesAndRemovesThemAfterwards)
{
    // Outlives the folder object, so the path can be tested after the removal.
    std::string kept;
    {
        testsupport::TempDir dir;
        kept = dir.path();
        dir.writeFile("a/b.txt", "hello");
        EXPECT_TRUE(dir.exists("a/b.txt"));
        EXPECT_EQ(dir.readFile("a/b.txt"), "hello");
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(UserFolder, PointsSdlPrefPathIntoTheTemporaryFolder)
{
    testsupport::UserFolder user;
    char* pref = SDL_GetPrefPath("brivogames", "zolvane");
    ASSERT_NE(pref, nullptr);
    EXPECT_EQ(std::string(pref), user.gameFolder());
    SDL_free(pref);
}
