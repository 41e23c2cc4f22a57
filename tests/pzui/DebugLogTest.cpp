/*
 * Checks the debug log by writing through its singleton and reading the file back from a temporary
 * user folder. The file belongs to one instance, but the line counter outlives it, so the expected
 * numbers are counted from the first line each test reads. The tests delete the log and then the
 * paths while the temporary folder still exists.
 */
#include "pzui/DebugLog.h"
#include "pzui/Paths.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens the file anew on each call while the log may still have it open, so it sees just what has
// reached the file. Binary mode keeps line ends as they were written.
std::string readLog()
{
    std::ifstream in(Paths::getInstance()->getUserFolder() + "debugfile.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line counter belongs to the process: the numbers go on from whatever the program logged before.
TEST(DebugLogTest, NumbersEveryLineAndWritesTheTextAsGiven)
{
    testsupport::UserFolder userFolder;

    DebugLog::getInstance()->write("Get Options Instance");
    const std::string firstLine = readLog();
    const int first = std::atoi(firstLine.c_str());
    EXPECT_EQ(firstLine, std::to_string(first) + " Get Options Instance\n") << "on disk at once";

    // The percent signs must come out unchanged, which shows that the text is not used as a format
    // string.
    DebugLog::getInstance()->write("100% done %s %d %n");
    // Twelve line breaks in the text and the one that ends the line make the 13 expected below.
    DebugLog::getInstance()->write(std::string(12, '\n'));
    EXPECT_EQ(readLog(), firstLine + std::to_string(first + 1) + " 100% done %s %d %n\n" + std::to_string(first + 2) +
                             " " + std::string(13, '\n'));

    DebugLog::deleteInstance();
    DebugLog::getInstance()->write("URL: http://example.org/");
    // Three lines came before, so this one is first + 3 although the file holds nothing else.
    EXPECT_EQ(readLog(), std::to_string(first + 3) + " URL: http://example.org/\n")
        << "a new instance starts the file anew";

    DebugLog::deleteInstance();
    Paths::deleteInstance();
}

// Only a fresh process shows where the counter starts, so this case runs in one of its own.
TEST(DebugLogTest, TheFirstLineOfARunIsNumberOne)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // In this style gtest runs the test program again for the child, so the counter there has not
    // been touched by earlier tests. The old style is put back afterwards, because the flag holds
    // for the whole process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool numberedOne = false;
            {
                testsupport::UserFolder userFolder;
                DebugLog::getInstance()->write("Get Options Instance");
                numberedOne = readLog() == "1 Get Options Instance\n";
                DebugLog::deleteInstance();
                Paths::deleteInstance();
            }
            std::exit(numberedOne ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(DebugLogTest, WhileTheFileCannotBeOpenedTheLinesGoNowhereAndAreStillCounted)
{
    testsupport::UserFolder userFolder;
    const std::string folder = Paths::getInstance()->getUserFolder();
    const std::string path = folder + "debugfile.txt";
    DebugLog::getInstance()->write("before");
    const int first = std::stoi(readLog());

    DebugLog::deleteInstance();
    ASSERT_EQ(std::remove(path.c_str()), 0);
    // A directory with the name of the log file makes every attempt to open it for writing fail.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    DebugLog::getInstance()->write("nowhere to go");
    DebugLog::getInstance()->write("still running");
    std::vector<std::string> files;
    Paths::listFiles(folder, files);
    // The listing leaves out directories, so the lock file is the only name expected.
    EXPECT_EQ(files, std::vector<std::string>{"zolvane.lock"}) << "a file was written in its place";

    DebugLog::deleteInstance();
    // rmdir succeeds only on an empty directory, so nothing was written inside it either.
    ASSERT_EQ(rmdir(path.c_str()), 0);
    DebugLog::getInstance()->write("back again");
    // The two lost lines used up first + 1 and first + 2.
    EXPECT_EQ(readLog(), std::to_string(first + 3) + " back again\n");

    DebugLog::deleteInstance();
    Paths::deleteInstance();
}

// Every line is flushed to the player's disk: a caller that logs without end must not fill it.
TEST(DebugLogTest, TheFileStopsAtItsCapWithOneLineSayingSo)
{
    testsupport::UserFolder userFolder;
    const std::string megabyte(1 << 20, 'x');
    // Runs two megabytes past the cap, so the limit is reached well before the loop ends.
    for (long written = 0; written <= DebugLog::kMaxFileBytes + (2 << 20); written += 1 << 20)
        DebugLog::getInstance()->write(megabyte);
    DebugLog::getInstance()->write("short");
    const std::string log = readLog();
    EXPECT_LE(log.size(), static_cast<std::size_t>(DebugLog::kMaxFileBytes) + 100);
    // A line that does not fit is dropped whole, so the file may stop up to one megabyte short of
    // the cap. The 100 bytes leave room for line numbers and the notice.
    EXPECT_GT(log.size(), static_cast<std::size_t>(DebugLog::kMaxFileBytes) - (1 << 20) - 100);
    const std::string notice = " The debug log is full; later lines are not written.\n";
    ASSERT_GE(log.size(), notice.size());
    EXPECT_EQ(log.substr(log.size() - notice.size()), notice);
    // Once the notice is written, even a line small enough to fit is dropped.
    EXPECT_EQ(log.find("short"), std::string::npos);

    DebugLog::deleteInstance();
    DebugLog::getInstance()->write("a new run");
    EXPECT_NE(readLog().find(" a new run\n"), std::string::npos) << "a new instance starts the file anew";

    DebugLog::deleteInstance();
    Paths::deleteInstance();
}

} // namespace
