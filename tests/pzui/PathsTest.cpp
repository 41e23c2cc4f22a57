/*
 * Checks where the program looks for its data and how a folder is listed. The folder paths are
 * compared with the base path plus a fixed tail, and the user folder must match the fixture's own.
 * The singleton is deleted after each case, while the fixture's user folder still stands, so the
 * next case starts with a fresh one.
 */
#include "pzui/Paths.h"

#include "KMiscTools.h"

#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using testsupport::TempDir;
using testsupport::UserFolder;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void TearDown() override { Paths::deleteInstance(); }

    UserFolder m_user;
};

} // namespace

TEST_F(PathsTest, DataFoldersLieUnderTheProgramsAssets)
{
    Paths* paths = Paths::getInstance();
    ASSERT_EQ(paths, Paths::getInstance());
    const std::string base = KMiscTools::getBasePath();
    ASSERT_FALSE(base.empty());

    struct Case {
        std::string folder;
        const char* underBase;
    };
    const Case cases[] = {
        {paths->getEditableFolder(), "assets/editabledirect/"},
        {paths->getStringsFolder(), "assets/editabledirect/strings/"},
        {paths->getScriptsFolder(), "assets/editabledirect/scripts/"},
        {paths->getLevelsFolder(), "assets/editabledirect/levels/"},
        {paths->getFontsFolder(), "assets/editabledirect/fonts/"},
        {paths->getGraphicsFolder(), "assets/built/graphics/"},
        {paths->getSoundsFolder(), "assets/built/sounds/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.folder, base + c.underBase);

    EXPECT_EQ(paths->getUserFolder(), m_user.gameFolder());
    struct stat status;
    EXPECT_EQ(stat(paths->getUserFolder().c_str(), &status), 0) << "the user folder exists once asked for";
}

TEST_F(PathsTest, ListsOnlyFilesInByteOrderAndAppends)
{
    TempDir dir;
    // The files are written out of order, so the sorted result cannot come from creation order.
    // Capitals sort before small letters by byte value, which puts A.xml before a.xml.
    for (const char* name : {"b.xml", "A.xml", "a.xml"})
        dir.writeFile(name, "x");
    dir.writeFile("sub/inner.xml", "x");

    std::vector<std::string> names{"kept"};
    // The return value counts only the names added by this call, so it is 3 although the list then
    // holds 4.
    EXPECT_EQ(Paths::listFiles(dir.path(), names), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "A.xml", "a.xml", "b.xml"}));

    EXPECT_EQ(Paths::getInstance()->listFiles(dir.path(), names), 3);
    EXPECT_EQ(names.size(), 7u) << "a second listing appends the names again";

    std::vector<std::string> none;
    // A folder that cannot be listed gives 0 and leaves the list alone, just as an empty folder
    // does.
    EXPECT_EQ(Paths::listFiles(dir.file("missing"), none), 0);
    EXPECT_EQ(Paths::listFiles(dir.file("sub/inner.xml"), none), 0) << "a file is no folder";
    TempDir empty;
    EXPECT_EQ(Paths::listFiles(empty.path(), none), 0);
    EXPECT_TRUE(none.empty());
}
