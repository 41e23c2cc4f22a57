/*
 * Checks the list of score tables built from the level definitions, and the time limits kept for
 * those tables. HighScoreLevels turns a level name, player count, deadly flag and difficulty into
 * an index in one flat list. HighScoreLimits reads its user file when the instance is created and
 * writes it when the instance is deleted, so the tests use deleteInstance() as a restart.
 * applyToProgress() then carries the limits into the records held by LevelProgress. These
 * singletons outlive a single test, so the fixture's destructor drops the limits, the tables and
 * the level definitions.
 */
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/LevelRecord.h"
#include "game/app/player/Profiles.h"
#include "game/scores/HighScoreLevels.h"
#include "game/scores/HighScoreLimits.h"
#include "tests/game/app/AppFixture.h"

namespace {

class HighScoreTablesTest : public apptest::AppFixture {
protected:
    HighScoreTablesTest()
    {
        Profiles::getInstance()->addProfile("alice");
        Profiles::getInstance()->setActiveProfile("alice");
    }

    ~HighScoreTablesTest() override
    {
        // This runs before the AppFixture destructor, so limits that a test used can still write
        // their file while the base fixture exists.
        HighScoreLimits::deleteInstance();
        HighScoreLevels::deleteInstance();
        LevelDefinitions::deleteInstance();
    }
};

TEST_F(HighScoreTablesTest, EveryLevelHasATablePerDifficultyInCatalogueOrder)
{
    const HighScoreLevels* tables = HighScoreLevels::getInstance();
    int levelsInLists = 0;
    for (int list = 0; list < LevelDefinitions::kListCount; ++list)
        levelsInLists += static_cast<int>(LevelDefinitions::getInstance()->getList(list).size());
    EXPECT_EQ(levelsInLists, 146);
    // Five difficulties times 146 levels makes 730 tables.
    ASSERT_EQ(tables->getCount(), 5 * levelsInLists);

    const int one = tables->findIndex("sink1part1", 1, false, 2);
    ASSERT_GE(one, 0);
    const HighScoreLevel* table = tables->getLevel(one);
    EXPECT_EQ(table->levelType, "one");
    EXPECT_EQ(table->difficulty, 2);
    // Each difficulty takes a block of 146 entries, so difficulty 2 covers indexes 292 to 437 and
    // the integer division gives 2 for all of them.
    EXPECT_EQ(one / levelsInLists, 2) << "the tables of one difficulty lie together";

    const int two = tables->findIndex("sink1part1", 2, false, 2);
    EXPECT_GE(two, 0);
    EXPECT_NE(two, one);
    EXPECT_EQ(tables->getLevel(two)->levelType, "two");
    EXPECT_EQ(tables->findIndex("nosuchlevel", 1, false, 2), -1);
    // Difficulties run from 0 to 4, so 5 finds no table even for a known level.
    EXPECT_EQ(tables->findIndex("sink1part1", 1, false, 5), -1);
    EXPECT_EQ(tables->getLevel(-1), nullptr);
    // The count itself is one past the last valid index, and both ends answer with a null pointer.
    EXPECT_EQ(tables->getLevel(tables->getCount()), nullptr);
    EXPECT_EQ(HighScoreLevels::levelTypeText(2, true), "two_deadly");
    EXPECT_EQ(HighScoreLevels::levelTypeText(1, true), "one_deadly");
}

TEST_F(HighScoreTablesTest, LimitsFileIsOnlyTouchedWhenTheLimitsWereUsed)
{
    EXPECT_FALSE(userFileExists(HighScoreLimits::kFileName));
    // Deleting limits that were not asked for in this test must not create an instance just to
    // save it.
    HighScoreLimits::deleteInstance();
    EXPECT_FALSE(userFileExists(HighScoreLimits::kFileName));

    HighScoreLimits* limits = HighScoreLimits::getInstance();
    EXPECT_TRUE(limits->needsLoad());
    EXPECT_TRUE(limits->getLimits().empty());
    HighScoreLimits::deleteInstance();
    // Once getInstance() has been called, even an empty list is written, as a bare root element.
    EXPECT_EQ(readUserFile(HighScoreLimits::kFileName), "<highscorelimits />\n");
}

TEST_F(HighScoreTablesTest, LimitsSurviveARestartAndReadDefaultsForBadAttributes)
{
    HighScoreLimits* limits = HighScoreLimits::getInstance();
    limits->addLimit("crab1", 2, true, 4, 61000);
    limits->addLimit("sink1part1", 1, false, 3, 1500);
    // Deleting writes both limits, and the next getInstance() has to read them back in the order
    // they were added.
    HighScoreLimits::deleteInstance();

    limits = HighScoreLimits::getInstance();
    ASSERT_EQ(limits->getLimits().size(), 2u);
    const HighScoreLimit& first = limits->getLimits()[0];
    EXPECT_EQ(first.levelName, "crab1");
    EXPECT_EQ(first.numPlayers, 2);
    EXPECT_TRUE(first.deadly);
    EXPECT_EQ(first.beforeGameVersion, 4);
    EXPECT_EQ(first.limitTimeMs, 61000);
    EXPECT_TRUE(limits->needsLoad()) << "limits read from the file are not a fetch";
    EXPECT_EQ(limits->clear(), 2);
    // The instance has to go before the file is replaced by hand, because its deletion writes the
    // file and would overwrite the new text.
    HighScoreLimits::deleteInstance();

    // The player count is not a number and reads as 1, "maybe" reads as not deadly, and the
    // missing version reads as 0. The valid time of 900 is kept, and the unknown element adds no
    // limit.
    writeUserFile(HighScoreLimits::kFileName,
                  "<highscorelimits><highscorelimit levelname=\"a\" numplayers=\"x\" deadly=\"maybe\" "
                  "limittimems=\"900\"/><other/></highscorelimits>");
    limits = HighScoreLimits::getInstance();
    ASSERT_EQ(limits->getLimits().size(), 1u);
    EXPECT_EQ(limits->getLimits()[0].numPlayers, 1);
    EXPECT_FALSE(limits->getLimits()[0].deadly);
    EXPECT_EQ(limits->getLimits()[0].beforeGameVersion, 0);
    EXPECT_EQ(limits->getLimits()[0].limitTimeMs, 900);
    HighScoreLimits::deleteInstance();

    // XML that breaks off inside a tag gives an empty list.
    writeUserFile(HighScoreLimits::kFileName, "<highscorelimits><highscorelimit");
    EXPECT_TRUE(HighScoreLimits::getInstance()->getLimits().empty());
}

TEST_F(HighScoreTablesTest, LimitsRaiseOnlyOlderRecordsThatBeatThem)
{
    LevelProgress* progress = LevelProgress::getInstance();
    progress->load("alice");
    struct Record {
        int difficulty;
        int gameVersion;
        int time;
        int expected;
    };
    // The limit used below is 5000 ms for versions before 4. A record changes only if its version
    // is below 4 and its time is below 5000, and it is then raised to exactly 5000.
    const Record records[] = {
        {0, 3, 1000, 5000}, // older and faster: limited
        {4, 3, 1000, 5000}, // at every difficulty
        {1, 4, 1000, 1000}, // made at the limit's version
        {2, 3, 5000, 5000}, // equal to the limit
        {3, 3, 9000, 9000}, // slower than the limit
    };
    for (const Record& r : records) {
        ASSERT_TRUE(progress->recordResult(r.difficulty, "crab1", 1, false, true, r.time));
        // recordResult() takes no version, so the version is set on the stored record afterwards.
        // The assertion above guards the pointer that findLevel() returns.
        progress->findLevel(r.difficulty, "crab1", 1, false)->gameVersion = r.gameVersion;
    }
    // This two-player record is old and fast enough to be limited, so it would become 5000 if the
    // player count were ignored when matching.
    ASSERT_TRUE(progress->recordResult(0, "crab1", 2, false, true, 1000));
    progress->findLevel(0, "crab1", 2, false)->gameVersion = 3;

    HighScoreLimits* limits = HighScoreLimits::getInstance();
    limits->addLimit("crab1", 1, false, 4, 5000);
    limits->applyToProgress();
    for (const Record& r : records)
        EXPECT_EQ(progress->findLevel(r.difficulty, "crab1", 1, false)->time, r.expected) << r.difficulty;
    EXPECT_EQ(progress->findLevel(0, "crab1", 2, false)->time, 1000) << "another mode is not limited";
}

} // namespace
