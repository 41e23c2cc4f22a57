/*
 * Tests the store that remembers how far a player got within a multi-part level, and when it
 * writes that to disk. A change starts a countdown that update() runs down, and the file is
 * written when it ends or when saveIfDirty() is called. The fixture replaces the clock with a
 * counter, so the delay can be tested to the exact update without waiting. Several tests delete
 * the file after a save, so that its return or absence shows whether anything was still pending.
 * The rest cover failed writes, damaged files and a missing profile.
 */
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Profiles.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Timer.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/FullDisk.h"
#include "tests/support/TempDir.h"

#include <cstdint>

namespace {

uint32_t s_ticks = 0;
uint32_t fakeTicks()
{
    // Time moves only when the clock is read, by 16 ms per reading. The counter is not reset
    // between tests, so they may rely on differences but not on absolute values.
    return s_ticks += 16;
}

class MidLevelProgressTest : public apptest::AppFixture {
protected:
    MidLevelProgressTest()
    {
        Timer::setTickSource(&fakeTicks);
        Profiles::getInstance()->addProfile("alice");
        Profiles::getInstance()->setActiveProfile("alice");
        m_progress = MidLevelProgress::getInstance();
        m_progress->load("alice");

        m_dir.writeFile("dino.xml", R"(<m>
            <level name="dino6"/><level name="dino7"/><level name="dino8"/>
        </m>)");
        m_dino.readXML(m_dir.file("dino.xml"));
        // The XML gives no name for the whole level, so it is set here; entries are stored under
        // it.
        m_dino.setName("dino");
    }

    ~MidLevelProgressTest() override
    {
        MidLevelProgress::deleteInstance();
        Timer::deleteInstance();
        // fakeTicks is taken out again so that tests using other fixtures don't run on this clock.
        Timer::setTickSource(nullptr);
    }

    static std::string midLevelFile() { return Profiles::getMidLevelFileName("alice") + ".xml"; }

    // Game updates at normal speed (0.016 s each).
    void runUpdates(int count)
    {
        for (int i = 0; i < count; ++i) {
            Timer::getInstance()->update();
            m_progress->update();
        }
    }

    void reload()
    {
        m_progress->unload();
        m_progress->load("alice");
    }

    MidLevelProgress* m_progress = nullptr;
    testsupport::TempDir m_dir;
    MultiLevelDef m_dino{nullptr};
};

TEST_F(MidLevelProgressTest, EntriesSurviveAReload)
{
    // An entry stores the name of the current sub-level, here "dino6", the first in the list. The
    // times 12.5 and 0.25 are exact both in binary and with six decimals, so they can be compared
    // for equality after the reload.
    m_progress->recordProgress(m_dino, 3, 1, false, 12.5, true);
    m_dino.advanceSubLevel();
    m_dino.advanceSubLevel();
    // Same level name but another difficulty, player count and deadly flag, so this adds a second
    // entry and leaves the first at "dino6".
    m_progress->recordProgress(m_dino, 0, 2, true, 0.25, false);
    m_progress->saveIfDirty();

    const std::string text = readUserFile(midLevelFile());
    EXPECT_NE(text.find("<midlevelprogress>"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<midlevel multilevelname="dino" difficulty="hard" numplayers="1" deadly="false" )"
                        R"(levelname="dino6" leveltime="12.500000" cheated="true" />)"),
              std::string::npos)
        << text;

    reload();
    std::string levelName;
    double levelTime = -1.0;
    bool cheated = false;
    m_progress->getEntry("dino", 3, 1, false, levelName, levelTime, cheated);
    EXPECT_EQ(levelName, "dino6");
    EXPECT_EQ(levelTime, 12.5);
    EXPECT_TRUE(cheated);
    m_progress->getEntry("dino", 0, 2, true, levelName, levelTime, cheated);
    EXPECT_EQ(levelName, "dino8");
    EXPECT_EQ(levelTime, 0.25);
    EXPECT_FALSE(cheated);
    EXPECT_EQ(m_progress->getEntryCount(), 2);
}

TEST_F(MidLevelProgressTest, TheWholeKeyFindsAnEntry)
{
    m_progress->recordProgress(m_dino, 2, 1, false, 3.0, false);
    struct Case {
        const char* name;
        int difficulty;
        int numPlayers;
        bool deadly;
        bool found;
    };
    // After the exact match, each case changes one part of the key, and one changes only the case
    // of the name.
    const Case cases[] = {
        {"dino", 2, 1, false, true},
        {"dino", 2, 2, false, false},
        {"dino", 2, 1, true, false},
        {"dino", 3, 1, false, false},
        {"Dino", 2, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.difficulty << " " << c.numPlayers << " " << c.deadly);
        EXPECT_EQ(m_progress->hasEntry(c.name, c.difficulty, c.numPlayers, c.deadly), c.found);
        // On a miss getEntry() leaves its outputs as they were, so callers must initialise them or
        // ask hasEntry() first.
        std::string levelName = "untouched";
        double levelTime = -1.0;
        bool cheated = true;
        m_progress->getEntry(c.name, c.difficulty, c.numPlayers, c.deadly, levelName, levelTime, cheated);
        EXPECT_EQ(levelName, c.found ? "dino6" : "untouched");
        EXPECT_EQ(levelTime, c.found ? 3.0 : -1.0);
    }
}

TEST_F(MidLevelProgressTest, AChangeIsWrittenFiveSecondsAfterTheLastOne)
{
    m_progress->recordProgress(m_dino, 2, 1, false, 1.0, false);
    runUpdates(188); // 3.008 s
    EXPECT_FALSE(userFileExists(midLevelFile()));

    // The second change restarts the countdown: 5 s is 312.5 updates.
    m_dino.advanceSubLevel();
    m_dino.advanceSubLevel();
    m_progress->recordProgress(m_dino, 2, 1, false, 4.0, false);
    // 312 updates make 4.992 s, just short of the delay, and the 313th passes it at 5.008 s. Had
    // the countdown still run from the first change, the file would have appeared after 125 of
    // these updates.
    runUpdates(312);
    EXPECT_FALSE(userFileExists(midLevelFile()));
    runUpdates(1);
    ASSERT_TRUE(userFileExists(midLevelFile()));
    EXPECT_NE(readUserFile(midLevelFile()).find(R"(levelname="dino8")"), std::string::npos);

    // Written once: nothing is pending any more.
    std::remove(userFile(midLevelFile()).c_str());
    // 6.4 s, longer than the delay, so a change still pending would have brought the file back.
    runUpdates(400);
    m_progress->saveIfDirty();
    EXPECT_FALSE(userFileExists(midLevelFile()));
}

TEST_F(MidLevelProgressTest, AChangeThatCouldNotBeWrittenStaysPendingAndKeepsItsEntries)
{
    m_progress->recordProgress(m_dino, 2, 1, false, 1.0, false);
    {
        // Writes fail for as long as this object lives, so the save due at the 313th update fails
        // inside the block.
        apptest::FullDisk fullDisk;
        runUpdates(313);
        // unload() refuses while the pending change can't be written, and the entries stay in
        // memory.
        EXPECT_FALSE(m_progress->unload()) << "the entries would be lost";
        EXPECT_TRUE(m_progress->isLoaded());
        EXPECT_TRUE(m_progress->hasEntry("dino", 2, 1, false));
    }
    // A failed save starts the full delay again, so the next attempt comes 313 updates later and
    // not at the first update after the disk recovers.
    runUpdates(312);
    EXPECT_FALSE(userFileExists(midLevelFile())) << "tried again only after another delay";
    runUpdates(1);
    EXPECT_NE(readUserFile(midLevelFile()).find(R"(levelname="dino6")"), std::string::npos);
    EXPECT_TRUE(m_progress->unload());
}

TEST_F(MidLevelProgressTest, ExcludedSubLevelsAndMissingEntriesScheduleNothing)
{
    m_progress->recordProgress(m_dino, 2, 1, false, 1.0, false);
    m_progress->saveIfDirty();
    std::remove(userFile(midLevelFile()).c_str());

    m_dino.advanceSubLevel(); // "dino7" is one of the excluded sub-levels
    // An excluded sub-level neither replaces the "dino6" entry nor marks a change, so its time and
    // cheated flag are ignored too.
    m_progress->recordProgress(m_dino, 2, 1, false, 9.0, true);
    // No entry has difficulty 4, and removing nothing is not a change.
    m_progress->removeEntry("dino", 4, 1, false);
    m_progress->saveIfDirty();
    EXPECT_FALSE(userFileExists(midLevelFile()));

    std::string levelName;
    double levelTime = 0.0;
    bool cheated = true;
    m_progress->getEntry("dino", 2, 1, false, levelName, levelTime, cheated);
    EXPECT_EQ(levelName, "dino6");
    EXPECT_EQ(levelTime, 1.0);
    EXPECT_FALSE(cheated);

    m_progress->removeEntry("dino", 2, 1, false);
    EXPECT_FALSE(m_progress->hasEntry("dino", 2, 1, false));
    m_progress->saveIfDirty();
    // The trailing space keeps the search from matching the root element, whose name also begins
    // with "midlevel".
    EXPECT_EQ(readUserFile(midLevelFile()).find("<midlevel "), std::string::npos);
}

TEST_F(MidLevelProgressTest, ReadingAppendsWhatTheFileHolds)
{
    // The root's name is not checked, an unknown difficulty reads as 0, and elements other than
    // midlevel are skipped.
    writeUserFile(midLevelFile(), R"(<anything>
        <midlevel multilevelname="reef" difficulty="nonsense" levelname="reef2"/>
        <other multilevelname="skipped"/>
        <midlevel multilevelname="reef" difficulty="easy" numplayers="1" leveltime="2.5"/>
    </anything>)");
    m_progress->recordProgress(m_dino, 1, 1, false, 1.0, false);
    m_progress->readXML(midLevelFile());

    // The dino entry recorded before the read plus the two from the file: readXML() adds to the
    // entries and does not replace them.
    EXPECT_EQ(m_progress->getEntryCount(), 3);
    // Absent attributes read as zero: difficulty 0, numplayers 0.
    EXPECT_TRUE(m_progress->hasEntry("reef", 0, 0, false));
    EXPECT_TRUE(m_progress->hasEntry("reef", 1, 1, false));
    EXPECT_TRUE(m_progress->hasEntry("dino", 1, 1, false));
}

TEST_F(MidLevelProgressTest, ABadFileIsKeptAsideAndAddsNothing)
{
    // The first record is valid, but one bad record rejects the whole file, so "reef" must not
    // appear among the entries either.
    const std::string badRecord = R"(<midlevelprogress>
        <midlevel multilevelname="reef" difficulty="easy" numplayers="1"/>
        <midlevel multilevelname="kelp" difficulty="easy" numplayers="-3"/>
    </midlevelprogress>)";
    struct Case {
        std::string contents;
        const char* logged;
    };
    const Case cases[] = {
        {badRecord, "midlevel 'kelp': numplayers -3 is negative"},
        {R"(<midlevelprogress><midlevel multilevelname="kelp" leveltime="inf"/></midlevelprogress>)",
         "midlevel 'kelp': leveltime is not a time"},
        {"<midlevelprogress><midlevel", "could not be read"},
    };
    m_progress->recordProgress(m_dino, 1, 1, false, 1.0, false);
    // Each damaged file is kept beside the ones set aside before it.
    int copy = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        m_log.clear();
        writeUserFile(midLevelFile(), c.contents);
        m_progress->readXML(midLevelFile());

        EXPECT_EQ(m_progress->getEntryCount(), 1);
        EXPECT_FALSE(userFileExists(midLevelFile()));
        // The copies are named ".bad", ".bad1" and ".bad2" in turn, so an earlier one is not
        // overwritten.
        EXPECT_EQ(readUserFile(midLevelFile() + ".bad" + (copy == 0 ? "" : std::to_string(copy))), c.contents);
        ++copy;
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_NE(m_log[0].find(userFile(midLevelFile())), std::string::npos) << m_log[0];
        EXPECT_NE(m_log[0].find(c.logged), std::string::npos) << m_log[0];
    }
}

TEST_F(MidLevelProgressTest, WithoutAnActiveProfileNothingIsWritten)
{
    // Deleting the active profile leaves none active. Changes are still kept in memory, but save()
    // and saveIfDirty() have no file to write to.
    Profiles::getInstance()->deleteProfile("alice");
    m_progress->recordProgress(m_dino, 2, 1, false, 1.0, false);
    m_progress->saveIfDirty();
    m_progress->save();
    EXPECT_FALSE(userFileExists(midLevelFile()));

    // saveAs() is given its file name and so works without a profile.
    m_progress->saveAs("renamed");
    EXPECT_NE(readUserFile("renamed.xml").find(R"(multilevelname="dino")"), std::string::npos);
}

} // namespace
