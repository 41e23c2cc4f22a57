/*
 * Tests how the player's files reach the disk and what is kept when a save or a load goes wrong.
 * Most tests work on real files in the user folder and swap in hooks for the flush and for the
 * failure report. A save is expected to write a temporary file, flush it, rename it over the old
 * one and then flush the folder, so the old file stays whole until the new one is complete.
 */
#include "game/app/player/PlayerFile.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/FullDisk.h"

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using apptest::kPrefix;

class PlayerFileTest : public apptest::AppFixture {
protected:
    // The hooks are global and hold lambdas that refer to a test's local variables. The destructor
    // clears them even when an ASSERT ends the test early.
    ~PlayerFileTest() override
    {
        setPlayerFileSaveFailureHandler(nullptr);
        setPlayerFileFlush(nullptr);
    }

    int logLinesContaining(const std::string& text) const
    {
        return static_cast<int>(std::count_if(m_log.begin(), m_log.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    struct Save {
        const char* label;
        std::function<void()> save;
        std::string file;
    };

    // Every kind of player's file with what saves it, "alice" active.
    static std::vector<Save> everyPlayerFile()
    {
        // The three progress files are named after a profile, so "alice" has to exist and be
        // active before their save() calls write to the names listed here.
        Profiles* profiles = Profiles::getInstance();
        profiles->addProfile("alice");
        profiles->setActiveProfile("alice");
        return {
            {"settings", [] { Options::getInstance()->writeXML(); }, "options.xml"},
            {"profile list", [] { Profiles::getInstance()->writeXML(); }, kPrefix + "p123.xml"},
            {"level progress", [] { LevelProgress::getInstance()->save(); },
             Profiles::getProgressFileName("alice") + ".xml"},
            {"eaten totals", [] { TotalEntitiesEaten::getInstance()->save(); },
             Profiles::getEatenFileName("alice") + ".xml"},
            {"mid-level progress", [] { MidLevelProgress::getInstance()->save(); },
             Profiles::getMidLevelFileName("alice") + ".xml"},
        };
    }
};

TEST_F(PlayerFileTest, AFailedSaveKeepsTheOldFileIsLoggedAndReportedAndTheNextSaveTriesAgain)
{
    const std::vector<Save> cases = everyPlayerFile();
    std::vector<std::string> reported;
    setPlayerFileSaveFailureHandler(
        [&](const std::string& path, int error) { reported.push_back(path + ": " + std::strerror(error)); });
    const std::string noSpace = std::strerror(ENOSPC);
    for (const Save& c : cases) {
        SCOPED_TRACE(c.label);
        // Known old content makes it plain whether a save replaced the file or left it alone.
        writeUserFile(c.file, "<old/>");
        m_log.clear();
        reported.clear();
        {
            // The disk counts as full only inside this block, so the save fails with ENOSPC while
            // the checks and the second save run normally.
            apptest::FullDisk fullDisk;
            c.save();
        }
        EXPECT_EQ(readUserFile(c.file), "<old/>");
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_EQ(m_log[0], "'" + userFile(c.file) + "' could not be saved: " + noSpace);
        EXPECT_EQ(reported, std::vector<std::string>{userFile(c.file) + ": " + noSpace});

        // The same save is repeated with no reset in between, so one failure must not block later
        // saves. The report count stays at 1.
        c.save();
        EXPECT_NE(readUserFile(c.file), "<old/>") << "the next save is written";
        EXPECT_EQ(reported.size(), 1u);
    }
}

TEST_F(PlayerFileTest, ASaveIsOnTheDiskBeforeItReplacesTheOldFileAndAFailedFlushKeepsTheOldFile)
{
    const std::vector<Save> cases = everyPlayerFile();
    // What was seen at one flush: whether the descriptor was a folder, which inode it had, and
    // what the real file held at that moment.
    struct Flush {
        bool folder;
        ino_t inode;
        std::string fileThen;
    };
    for (const Save& c : cases) {
        SCOPED_TRACE(c.label);
        writeUserFile(c.file, "<old/>");
        std::vector<Flush> flushes;
        setPlayerFileFlush([&](int descriptor) {
            struct stat status {};
            fstat(descriptor, &status);
            flushes.push_back({S_ISDIR(status.st_mode), status.st_ino, readUserFile(c.file)});
            // The real flush is still carried out; the hook only watches.
            return fsync(descriptor);
        });
        c.save();
        struct stat saved {};
        struct stat folder {};
        ASSERT_EQ(stat(userFile(c.file).c_str(), &saved), 0);
        ASSERT_EQ(stat(Paths::getInstance()->getUserFolder().c_str(), &folder), 0);
        ASSERT_EQ(flushes.size(), 2u);
        EXPECT_FALSE(flushes[0].folder);
        // A rename keeps the inode. The flushed temporary file therefore has the same number as
        // the finished file, which proves that the right file was flushed.
        EXPECT_EQ(flushes[0].inode, saved.st_ino) << "the new file itself";
        EXPECT_EQ(flushes[0].fileThen, "<old/>") << "flushed before it replaces the old file";
        // The rename is an entry in the folder, so the folder needs its own flush, after the
        // rename, for the new name to last.
        EXPECT_TRUE(flushes[1].folder);
        EXPECT_EQ(flushes[1].inode, folder.st_ino) << "the folder that holds it";
        EXPECT_NE(flushes[1].fileThen, "<old/>") << "flushed after the rename";

        writeUserFile(c.file, "<old/>");
        m_log.clear();
        // The hook sets errno the way a failing fsync() does, since the log line takes its reason
        // from there.
        setPlayerFileFlush([](int) {
            errno = EIO;
            return -1;
        });
        c.save();
        EXPECT_EQ(readUserFile(c.file), "<old/>");
        EXPECT_FALSE(userFileExists(c.file + ".tmp"));
        EXPECT_EQ(m_log, std::vector<std::string>{"'" + userFile(c.file) + "' could not be saved: "
                                                  + std::strerror(EIO)});
        setPlayerFileFlush(nullptr);
    }
}

TEST_F(PlayerFileTest, EveryDamagedLoadKeepsItsCopyBesideTheEarlierOnes)
{
    // Twelve starts in a row find the settings damaged. The copies of the first ten stay, but for
    // the newest, which the later ones replace: older copies are more likely to hold what was lost.
    for (int start = 0; start < 12; ++start) {
        // The attribute breaks off without its quotes, so the file cannot be read, and the number
        // tells the copies apart.
        writeUserFile("options.xml", "<options><display width=" + std::to_string(start));
        Options::deleteInstance();
        Options::getInstance();
        if (start == 1) {
            EXPECT_EQ(readUserFile("options.xml.bad"), "<options><display width=0");
            EXPECT_EQ(readUserFile("options.xml.bad1"), "<options><display width=1");
        }
    }
    // Copies 1 to 8 hold the starts of the same number, untouched by the later ones.
    for (int copy = 1; copy < 9; ++copy)
        EXPECT_EQ(readUserFile("options.xml.bad" + std::to_string(copy)),
                  "<options><display width=" + std::to_string(copy));
    // Starts 9, 10 and 11 all went to the last name, so only the text of start 11 is left there.
    // The log still has one line for each of the twelve.
    EXPECT_EQ(readUserFile("options.xml.bad9"), "<options><display width=11");
    EXPECT_FALSE(userFileExists("options.xml.bad10"));
    EXPECT_EQ(logLinesContaining("kept as"), 12);
}

TEST_F(PlayerFileTest, OnlyTheTemporaryFilesOfPlayerFilesAreRemoved)
{
    // A name is removed only if it is options.xml or begins with the save prefix, and also ends in
    // .tmp. So notes.tmp stays, and so does the temporary file with another prefix.
    const std::string removed[] = {"options.xml.tmp", kPrefix + "p123.xml.tmp", kPrefix + "0210365pr.xml.tmp"};
    const std::string kept[] = {"options.xml", kPrefix + "p123.xml", "notes.tmp", "debugfile.txt",
                                "12345p123.xml.tmp"};
    for (const std::string& name : removed)
        writeUserFile(name, "<half");
    for (const std::string& name : kept)
        writeUserFile(name, "<kept/>");

    removeStalePlayerFileTemporaries(Paths::getInstance()->getUserFolder(), kPrefix);
    for (const std::string& name : removed)
        EXPECT_FALSE(userFileExists(name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(readUserFile(name), "<kept/>") << name;
}

} // namespace
