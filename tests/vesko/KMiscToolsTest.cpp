#include "KMiscTools.h"

#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using testsupport::TempDir;
using testsupport::UserFolder;

namespace {

struct Entry {
    std::string name;
    bool isFolder;
    bool operator==(const Entry& other) const { return name == other.name && isFolder == other.isFolder; }
};

struct Listing {
    std::vector<Entry> entries;
    std::size_t stopAfter = 1000;
};

bool collect(const char* name, bool isFolder, void* value)
{
    auto* listing = static_cast<Listing*>(value);
    listing->entries.push_back({name, isFolder});
    return listing->entries.size() < listing->stopAfter;
}

std::string sdlBasePath()
{
    char* base = SDL_GetBasePath();
    std::string text = base ? base : "";
    SDL_free(base);
    return text;
}

} // namespace

TEST(KMiscToolsTest, FilePathsJoinTheBaseFolderWithSlashes)
{
    KMiscTools::initMiscTools();
    const std::string base = sdlBasePath();
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(std::string(KMiscTools::getBasePath()), base);

    EXPECT_EQ(std::string(KMiscTools::makeFilePath("data\\fonts\\a.ttf")), base + "data/fonts/a.ttf");
    // Paths are UTF-8 here and pass unchanged.
    EXPECT_EQ(std::string(KMiscTools::makeFilePath("données/é.xml")), base + "données/é.xml");

    // One shared result buffer: the first answer now reads as the second.
    const char* first = KMiscTools::makeFilePath("one.txt");
    KMiscTools::makeFilePath("two.txt");
    EXPECT_EQ(std::string(first), base + "two.txt");

    // A path that does not fit is refused rather than cut into another file's name.
    EXPECT_EQ(std::string(KMiscTools::makeFilePath(std::string(1100, 'x').c_str())), "");
}

TEST(KMiscToolsTest, ListsAFolderWithItselfAndItsParentFirst)
{
    TempDir dir;
    dir.writeFile("b.txt", "b");
    dir.writeFile("a.txt", "a");
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);

    Listing listing;
    KMiscTools::enumerateFolder(dir.path().c_str(), &collect, &listing);
    ASSERT_EQ(listing.entries.size(), 5u);
    EXPECT_EQ(listing.entries[0], (Entry{".", true}));
    EXPECT_EQ(listing.entries[1], (Entry{"..", true}));
    std::vector<Entry> rest(listing.entries.begin() + 2, listing.entries.end());
    for (const Entry& expected : {Entry{"a.txt", false}, Entry{"b.txt", false}, Entry{"sub", true}})
        EXPECT_EQ(std::count(rest.begin(), rest.end(), expected), 1) << expected.name;

    Listing stopped;
    stopped.stopAfter = 3;
    KMiscTools::enumerateFolder(dir.path().c_str(), &collect, &stopped);
    EXPECT_EQ(stopped.entries.size(), 3u);

    Listing none;
    KMiscTools::enumerateFolder(dir.file("missing").c_str(), &collect, &none);
    KMiscTools::enumerateFolder(nullptr, &collect, &none);
    KMiscTools::enumerateFolder(dir.path().c_str(), nullptr, &none);
    EXPECT_TRUE(none.entries.empty());
}

TEST(KMiscToolsTest, PreferencesFolderIsMadeInTheUsersDataFolder)
{
    UserFolder user;
    const std::string folder = KMiscTools::getPreferencesFolder("brivogames", "zolvane");
    EXPECT_EQ(folder, user.gameFolder());
    struct stat status;
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
}

TEST(KMiscToolsTest, OnlyWebAddressesAreOpened)
{
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/", "HTTP",
                                "/usr/bin/xterm", "", " http://example.com/"}) {
        EXPECT_EQ(KMiscTools::launchURL(refused), -1) << refused;
    }
    EXPECT_EQ(KMiscTools::launchURL(nullptr), -1);
}

TEST(KMiscToolsTest, RendererNameComesFromTheGameWindowsRenderer)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_EQ(std::string(KMiscTools::getRendererName()), "RendererNA");

    SDL_Window* window = SDL_CreateWindow("renderer name", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();

    KMiscTools::setRendererWindow(renderer);
    EXPECT_EQ(std::string(KMiscTools::getRendererName()), "software");
    KMiscTools::setRendererWindow(nullptr);
    EXPECT_EQ(std::string(KMiscTools::getRendererName()), "RendererNA");

    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
