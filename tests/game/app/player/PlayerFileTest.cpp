#include "game/app/player/PlayerFile.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/FullDisk.h"

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

using apptest::kPrefix;

class PlayerFileTest : public apptest::AppFixture {
protected:
    ~PlayerFileTest() override { setPlayerFileSaveFailureHandler(nullptr); }

    int logLinesContaining(const std::string& text) const
    {
        return static_cast<int>(std::count_if(m_log.begin(), m_log.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

TEST_F(PlayerFileTest, AFailedSaveKeepsTheOldFileIsLoggedAndReportedAndTheNextSaveTriesAgain)
{
    Profiles* profiles = Profiles::getInstance();
    profiles->addProfile("alice");
    profiles->setActiveProfile("alice");
    std::vector<std::string> reported;
    setPlayerFileSaveFailureHandler(
        [&](const std::string& path, const std::string& reason) { reported.push_back(path + ": " + reason); });

    struct Case {
        const char* label;
        std::function<void()> save;
        std::string file;
    };
    const Case cases[] = {
        {"settings", [] { Options::getInstance()->writeXML(); }, "options.xml"},
        {"profile list", [] { Profiles::getInstance()->writeXML(); }, kPrefix + "p123.xml"},
        {"level progress", [] { LevelProgress::getInstance()->save(); },
         Profiles::getProgressFileName("alice") + ".xml"},
        {"eaten totals", [] { TotalEntitiesEaten::getInstance()->save(); },
         Profiles::getEatenFileName("alice") + ".xml"},
        {"mid-level progress", [] { MidLevelProgress::getInstance()->save(); },
         Profiles::getMidLevelFileName("alice") + ".xml"},
    };
    const std::string noSpace = std::strerror(ENOSPC);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeUserFile(c.file, "<old/>");
        m_log.clear();
        reported.clear();
        {
            apptest::FullDisk fullDisk;
            c.save();
        }
        EXPECT_EQ(readUserFile(c.file), "<old/>");
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_EQ(m_log[0], "'" + userFile(c.file) + "' could not be saved: " + noSpace);
        EXPECT_EQ(reported, std::vector<std::string>{userFile(c.file) + ": " + noSpace});

        c.save();
        EXPECT_NE(readUserFile(c.file), "<old/>") << "the next save is written";
        EXPECT_EQ(reported.size(), 1u);
    }
}

TEST_F(PlayerFileTest, EveryDamagedLoadKeepsItsCopyBesideTheEarlierOnes)
{
    // Twelve starts in a row find the settings damaged. The copies of the first ten stay, but for
    // the newest, which the later ones replace: older copies are more likely to hold what was lost.
    for (int start = 0; start < 12; ++start) {
        writeUserFile("options.xml", "<options><display width=" + std::to_string(start));
        Options::deleteInstance();
        Options::getInstance();
        if (start == 1) {
            EXPECT_EQ(readUserFile("options.xml.bad"), "<options><display width=0");
            EXPECT_EQ(readUserFile("options.xml.bad1"), "<options><display width=1");
        }
    }
    for (int copy = 1; copy < 9; ++copy)
        EXPECT_EQ(readUserFile("options.xml.bad" + std::to_string(copy)),
                  "<options><display width=" + std::to_string(copy));
    EXPECT_EQ(readUserFile("options.xml.bad9"), "<options><display width=11");
    EXPECT_FALSE(userFileExists("options.xml.bad10"));
    EXPECT_EQ(logLinesContaining("kept as"), 12);
}

TEST_F(PlayerFileTest, OnlyTheTemporaryFilesOfPlayerFilesAreRemoved)
{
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
