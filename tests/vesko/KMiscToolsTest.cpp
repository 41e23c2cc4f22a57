/*
 * Exercises file paths, folder listing, the preferences folder, web addresses and the renderer's
 * name against the real file system, environment and SDL. Several results depend on state shared
 * by the whole process: the path buffer, the environment variables, the current folder and the
 * renderer last set. A test therefore sets up what it needs before it calls, and copies or
 * compares a result before the next call can change it.
 */
#include "KMiscTools.h"

#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    // The default lies far above the number of entries in the folders listed here, so such a
    // listing runs to its end.
    std::size_t stopAfter = 1000;
};

// The callback for enumerateFolder, with the Listing passed through the untyped pointer. The entry
// is stored before the limit is tested, so a limit of 3 returns true, true, false and keeps
// exactly three entries.
bool collect(const char* name, bool isFolder, void* value)
{
    auto* listing = static_cast<Listing*>(value);
    listing->entries.push_back({name, isFolder});
    return listing->entries.size() < listing->stopAfter;
}

// SDL allocates the path, so it is copied before it is freed. A null answer becomes an empty
// string, which the caller rejects before comparing anything.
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

    // However long a path is, it comes back whole.
    const std::string longName(5000, 'x');
    EXPECT_EQ(std::string(KMiscTools::makeFilePath(longName.c_str())), base + longName);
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
    // Only the first two positions are fixed. The file system may give the others in any order, so
    // each is counted instead of looked up by index.
    std::vector<Entry> rest(listing.entries.begin() + 2, listing.entries.end());
    for (const Entry& expected : {Entry{"a.txt", false}, Entry{"b.txt", false}, Entry{"sub", true}})
        EXPECT_EQ(std::count(rest.begin(), rest.end(), expected), 1) << expected.name;

    Listing stopped;
    stopped.stopAfter = 3;
    KMiscTools::enumerateFolder(dir.path().c_str(), &collect, &stopped);
    EXPECT_EQ(stopped.entries.size(), 3u);

    // A missing folder, a null folder and a null callback each end without an entry and without a
    // crash.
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

// The XDG base directory rules: an empty XDG_DATA_HOME is unset and a relative one is ignored (it
// would follow the folder the game was started from); an empty HOME is unset too, so nothing lands
// at the root of the file system. A folder path is as long as the system allows.
TEST(KMiscToolsTest, PreferencesFolderFollowsTheXdgRules)
{
    TempDir dir;
    // An ordinary file used as the parent folder in the last case, which makes creating anything
    // below it fail with ENOTDIR.
    dir.writeFile("afile", "");
    ASSERT_EQ(mkdir(dir.file("start").c_str(), 0700), 0);
    // A relative "data" would be created below the current folder, so the test moves into a known
    // one and can look for start/data at the end.
    ASSERT_EQ(chdir(dir.file("start").c_str()), 0);
    // Over 1,024 bytes, well within the system's 4,096.
    std::string longFolder = dir.path();
    while (longFolder.size() < 1500)
        longFolder += "/" + std::string(60, 'd');
    std::string tooLong = dir.path();
    // Each turn adds 201 bytes. A single name of 200 stays within the usual 255-byte limit for a
    // name, so the length of the whole path is what fails.
    while (tooLong.size() < 4200)
        tooLong += "/" + std::string(200, 't');

    // Distinct from "": null removes the variable from the environment, while "" leaves it set but
    // empty. Both have to lead to the same result.
    const char* const kUnset = nullptr;
    const std::string data = dir.file("data");
    const std::string home = dir.file("home");
    const std::string homeWithSlash = home + "/";
    const std::string afile = dir.file("afile");
    const std::string homeData = home + "/.local/share/brivogames/zolvane/";
    struct Case {
        const char* label;
        const char* dataHome;
        const char* home;
        std::string folder;
        // Without a folder: the one that could not be made (empty when there is no home) and why.
        std::string problemFolder;
        int error;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", data.c_str(), home.c_str(), data + "/brivogames/zolvane/", "", 0},
        {"an empty XDG_DATA_HOME", "", home.c_str(), homeData, "", 0},
        {"a relative XDG_DATA_HOME", "data", home.c_str(), homeData, "", 0},
        {"HOME with a closing slash", kUnset, homeWithSlash.c_str(), homeData, "", 0},
        {"an empty HOME", kUnset, "", "", "", 0},
        {"empty both", "", "", "", "", 0},
        {"neither", kUnset, kUnset, "", "", 0},
        {"a long folder", longFolder.c_str(), kUnset, longFolder + "/brivogames/zolvane/", "", 0},
        {"a folder longer than the system allows", tooLong.c_str(), kUnset, "", tooLong + "/brivogames/zolvane/",
         ENAMETOOLONG},
        {"a file in the way", afile.c_str(), kUnset, "", afile + "/brivogames/zolvane/", ENOTDIR},
    };
    const auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        set("XDG_DATA_HOME", c.dataHome);
        set("HOME", c.home);
        const std::string folder = KMiscTools::getPreferencesFolder("brivogames", "zolvane");
        EXPECT_EQ(folder, c.folder);
        struct stat status;
        if (!c.folder.empty()) {
            EXPECT_TRUE(stat(c.folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) << "not made";
        }
        // Read after each call, because no returned folder has two meanings: without a usable home
        // the problem stays empty with error 0, while a folder that could not be made is named
        // with its error code.
        const KMiscTools::PreferencesProblem& problem = KMiscTools::getPreferencesProblem();
        EXPECT_EQ(problem.folder, c.problemFolder);
        EXPECT_EQ(problem.error, c.error);
    }
    EXPECT_FALSE(dir.exists("start/data")) << "a relative XDG_DATA_HOME was followed";
}

TEST(KMiscToolsTest, OnlyWebAddressesAreOpened)
{
    // "HTTP" is a scheme's letters without the rest of an address, and the last string has a space
    // before its scheme. Only refused strings are tried, so the test starts no browser.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/", "HTTP",
                                "/usr/bin/xterm", "", " http://example.com/"}) {
        EXPECT_EQ(KMiscTools::launchURL(refused), -1) << refused;
    }
    EXPECT_EQ(KMiscTools::launchURL(nullptr), -1);
}

TEST(KMiscToolsTest, RendererNameComesFromTheGameWindowsRenderer)
{
    // The final 0 keeps a driver already chosen in the environment; otherwise the dummy driver
    // lets the test run without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_EQ(std::string(KMiscTools::getRendererName()), "RendererNA");

    SDL_Window* window = SDL_CreateWindow("renderer name", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Asking for the software renderer makes the reported name the same on every machine, whatever
    // its graphics driver.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();

    KMiscTools::setRendererWindow(renderer);
    EXPECT_EQ(std::string(KMiscTools::getRendererName()), "software");
    // Cleared while the renderer still exists, so nothing set here refers to it once it is
    // destroyed. The name then falls back to the one given before any renderer was set.
    KMiscTools::setRendererWindow(nullptr);
    EXPECT_EQ(std::string(KMiscTools::getRendererName()), "RendererNA");

    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
