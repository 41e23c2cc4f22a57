/*
 * Tests the store of best times and completed levels, from recording a result through the
 * profile's XML file and back. A record is identified by difficulty, level name, player count and
 * the deadly flag together, and the tests vary these one at a time. Results go in through
 * recordResult() and come out through getLevelResult(), findLevel() or the saved text. Other tests
 * edit or damage the file before loading it, and the last ones cover what is derived from the
 * records: medals and the opening of bonus levels.
 */
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Profiles.h"
#include "tests/game/app/AppFixture.h"

namespace {

class LevelProgressTest : public apptest::AppFixture {
protected:
    // save() takes no name, so alice has to be the active profile before the tests can expect its
    // output in her file.
    LevelProgressTest()
    {
        Profiles::getInstance()->addProfile("alice");
        Profiles::getInstance()->setActiveProfile("alice");
        m_progress = LevelProgress::getInstance();
    }

    std::string progressFile() const { return Profiles::getProgressFileName("alice") + ".xml"; }

    // Callers don't save first: their records survive because unload() writes them before load()
    // reads the file again.
    void reload()
    {
        m_progress->unload();
        m_progress->load("alice");
    }

    LevelProgress* m_progress = nullptr;
};

TEST_F(LevelProgressTest, ARecordOnlyImprovesToTheBetterTime)
{
    struct Step {
        int timeMs;
        bool completed;
        bool improved;
        int storedMs;
    };
    // The steps act on one record in turn, so each starts from what the one before left. The final
    // 0 beats 61233, which shows that zero is a real time and not a mark for "no time yet".
    const Step steps[] = {
        {61234, false, true, 61234},  // a new record counts as improved
        {61234, true, false, 61234},  // an equal time is no improvement, but completion is kept
        {61233, true, true, 61233},
        {90000, true, false, 61233},
        {0, true, true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.timeMs);
        EXPECT_EQ(m_progress->recordResult(2, "crab1", 1, false, step.completed, step.timeMs), step.improved);
        bool completed = false;
        int timeMs = -1;
        m_progress->getLevelResult(2, "crab1", 1, false, completed, timeMs);
        EXPECT_EQ(completed, step.completed);
        EXPECT_EQ(timeMs, step.storedMs);
        EXPECT_EQ(m_progress->findLevel(2, "crab1", 1, false)->gameVersion, 1);
    }
    // Five results under the same key updated one record and added no others.
    EXPECT_EQ(m_progress->getData()->records.size(), 1u);

    // Each part of the key makes a record of its own.
    EXPECT_TRUE(m_progress->recordResult(3, "crab1", 1, false, true, 70000));
    EXPECT_TRUE(m_progress->recordResult(2, "crab1", 2, false, true, 70000));
    EXPECT_TRUE(m_progress->recordResult(2, "crab1", 1, true, true, 70000));
    // Names are compared with case, so "Crab1" becomes the fifth record beside "crab1".
    EXPECT_TRUE(m_progress->recordResult(2, "Crab1", 1, false, true, 70000));
    EXPECT_EQ(m_progress->getData()->records.size(), 5u);

    // No record exists for difficulty 0. Starting from true and -1 proves that getLevelResult()
    // itself writes false and 0 for a missing record.
    bool completed = true;
    int timeMs = -1;
    m_progress->getLevelResult(0, "crab1", 1, false, completed, timeMs);
    EXPECT_FALSE(completed);
    EXPECT_EQ(timeMs, 0);
}

TEST_F(LevelProgressTest, NothingIsRecordedWhileACheatIsActive)
{
    m_progress->recordResult(2, "crab1", 1, false, true, 80000);
    m_progress->save();
    const std::string before = readUserFile(progressFile());

    // The query answers whether play is free of cheats, so false means that a cheat is active.
    LevelProgress::setNoCheatsQuery([] { return false; });
    // A time of 1000 would beat the stored 80000, and frog1 would be a new record, so without the
    // cheat both calls would return true.
    EXPECT_FALSE(m_progress->recordResult(2, "crab1", 1, false, true, 1000));
    EXPECT_FALSE(m_progress->recordResult(2, "frog1", 1, false, true, 1000));
    m_progress->save();
    EXPECT_EQ(readUserFile(progressFile()), before);
    EXPECT_EQ(m_progress->findLevel(2, "crab1", 1, false)->time, 80000);
    EXPECT_EQ(m_progress->findLevel(2, "frog1", 1, false), nullptr);
}

TEST_F(LevelProgressTest, TheProgressFileRoundTripsAndCatchesEditedTimes)
{
    m_progress->recordResult(4, "torpedo1", 2, true, true, 9876);
    m_progress->recordResult(0, "pac1", 1, false, false, 123456);
    m_progress->getData()->highScoreProfileId = 77;
    // The ampersand and the quotes have a meaning in XML, so the name returns intact only if it is
    // escaped on writing.
    m_progress->getData()->highScoreName = "Al & \"Co\"";
    m_progress->setLastPlayedLevel("pac1");
    reload();

    const ProgressData* data = m_progress->getData();
    EXPECT_EQ(data->highScoreProfileId, 77);
    EXPECT_EQ(data->highScoreName, "Al & \"Co\"");
    EXPECT_EQ(data->lastPlayedLevel, "pac1");
    ASSERT_EQ(data->records.size(), 2u);
    const LevelRecord& torpedo = *data->records[0];
    EXPECT_EQ(torpedo.name, "torpedo1");
    EXPECT_EQ(torpedo.difficulty, 4);
    EXPECT_EQ(torpedo.numPlayers, 2);
    EXPECT_TRUE(torpedo.deadly);
    EXPECT_TRUE(torpedo.completed);
    EXPECT_EQ(torpedo.time, 9876);
    EXPECT_EQ(torpedo.gameVersion, 1);
    EXPECT_FALSE(data->records[1]->completed);

    std::string text = readUserFile(progressFile());
    // The leading space ties the match to the attribute called time, not to the end of a longer
    // attribute name.
    const std::string edited = " time=\"9876\"";
    ASSERT_NE(text.find(edited), std::string::npos);
    // Only the time changes. The check value beside it was computed for 9876 and no longer fits
    // 1000.
    text.replace(text.find(edited), edited.size(), " time=\"1000\"");
    writeUserFile(progressFile(), text);
    // Plain load() instead of reload(), because unload() could write the records in memory over
    // the edited text.
    m_progress->load("alice");
    const LevelRecord* tampered = m_progress->findLevel(4, "torpedo1", 2, true);
    ASSERT_NE(tampered, nullptr);
    // A time that fails its check is dropped, but the record and its completion stay, and the
    // other record in the file is unaffected.
    EXPECT_EQ(tampered->time, LevelRecord::kNoTime);
    EXPECT_TRUE(tampered->completed);
    EXPECT_EQ(m_progress->findLevel(0, "pac1", 1, false)->time, 123456);
}

TEST_F(LevelProgressTest, TheProgressFileKeepsItsLayout)
{
    m_progress->getData()->highScoreProfileId = 12;
    m_progress->getData()->highScoreName = "al";
    m_progress->setLastPlayedLevel("crab1");
    m_progress->recordResult(3, "crab1", 2, true, true, 61234);
    // Difficulty 9 is out of range, so the file gets the fallback keyword "veryeasy".
    m_progress->recordResult(9, "frog1", 1, false, false, 5000);
    m_progress->save();

    // The whole text is compared, so attribute order, indentation and the final newline are part
    // of the format. The check value depends on level name and time, and is computed here by the
    // same function the class offers.
    const std::string expected =
        "<levelprogress highscoreprofileid=\"12\" highscorename=\"al\" lastplayedlevel=\"crab1\">\n"
        "    <level name=\"crab1\" gameversion=\"1\" difficulty=\"hard\" numplayers=\"2\" deadly=\"true\" "
        "completed=\"true\" time=\"61234\" tc=\"" + std::to_string(LevelProgress::computeCheckValue("crab1", 61234))
        + "\" />\n"
        "    <level name=\"frog1\" gameversion=\"1\" difficulty=\"veryeasy\" numplayers=\"1\" deadly=\"false\" "
        "completed=\"false\" time=\"5000\" tc=\"" + std::to_string(LevelProgress::computeCheckValue("frog1", 5000))
        + "\" />\n"
        "</levelprogress>\n";
    EXPECT_EQ(readUserFile(progressFile()), expected);
}

TEST_F(LevelProgressTest, MissingAttributesReadAsTheirDefaults)
{
    // "Normal" with a capital is no keyword and reads as difficulty 0. The bare level element
    // still makes a record, with an empty name, while the element of another name is skipped.
    writeUserFile(progressFile(),
                  "<levelprogress><level name=\"frog1\" difficulty=\"Normal\" completed=\"true\" time=\"5000\"/>"
                  "<level/><ignored name=\"x\"/></levelprogress>");
    m_progress->load("alice");
    const ProgressData* data = m_progress->getData();
    EXPECT_EQ(data->highScoreProfileId, -1);
    ASSERT_EQ(data->records.size(), 2u);
    const LevelRecord& frog = *data->records[0];
    EXPECT_EQ(frog.difficulty, 0);
    EXPECT_EQ(frog.numPlayers, 1);
    EXPECT_FALSE(frog.deadly);
    EXPECT_TRUE(frog.completed);
    EXPECT_EQ(frog.time, LevelRecord::kNoTime) << "no check value";
    // An absent version reads as 0, which sets it apart from the 1 that newly recorded results
    // carry.
    EXPECT_EQ(frog.gameVersion, 0);
    EXPECT_EQ(data->records[1]->name, "");
}

TEST_F(LevelProgressTest, ProgressLoadsWheneverItsFileExists)
{
    m_progress->recordResult(2, "crab1", 1, false, true, 61000);
    reload();
    // Loading must not depend on hasSaveFiles(), which is false here even though the progress file
    // exists.
    EXPECT_FALSE(Profiles::getInstance()->hasSaveFiles("alice")) << "no eaten file was written";
    EXPECT_NE(m_progress->findLevel(2, "crab1", 1, false), nullptr);

    m_progress->load("");
    EXPECT_TRUE(m_progress->getData()->records.empty());

    // XML that breaks off in mid-tag leaves the progress loaded but empty, and the file is set
    // aside under a ".bad" name.
    writeUserFile(progressFile(), "<levelprogress><level name=");
    m_progress->load("alice");
    EXPECT_TRUE(m_progress->isLoaded());
    EXPECT_TRUE(m_progress->getData()->records.empty());
    EXPECT_TRUE(userFileExists(progressFile() + ".bad"));
}

TEST_F(LevelProgressTest, BestTimesEarnTheMedalsOfTheirDifficulty)
{
    struct Case {
        const char* level;
        int difficulty;
        int numPlayers;
        bool deadly;
        int timeMs;
        int medal;
    };
    // Times are rounded to centiseconds before they are compared, and the limits depend on the
    // whole key. At difficulty 3, 71004 ms on lobster1 still earns bronze, while 74005 ms at
    // difficulty 4 earns nothing.
    const Case cases[] = {
        {"lobster1", 0, 1, false, 45004, LevelDefinitions::kGold},    // 4500 centiseconds against 4500
        {"lobster1", 0, 1, false, 45005, LevelDefinitions::kSilver},  // 4501
        {"lobster1", 2, 1, false, 73004, LevelDefinitions::kBronze},
        {"lobster1", 3, 1, false, 47000, LevelDefinitions::kGold},
        {"lobster1", 3, 1, false, 71004, LevelDefinitions::kBronze},
        {"lobster1", 4, 1, false, 74005, LevelDefinitions::kNoMedal},
        {"sink1part1", 1, 1, false, 96000, LevelDefinitions::kSilver},
        {"sink1part1", 1, 2, false, 74000, LevelDefinitions::kGold},
        {"torpedo1", 4, 1, true, 14004, LevelDefinitions::kSilver},
        {"torpedo1", 4, 2, true, 7005, LevelDefinitions::kSilver},
    };
    const LevelDefinitions* definitions = LevelDefinitions::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " difficulty " + std::to_string(c.difficulty) + " "
                     + std::to_string(c.timeMs));
        m_progress->recordResult(c.difficulty, c.level, c.numPlayers, c.deadly, true, c.timeMs);
        bool completed = false;
        int bestMs = 0;
        m_progress->getLevelResult(c.difficulty, c.level, c.numPlayers, c.deadly, completed, bestMs);
        int gold = -1, silver = -1, bronze = -1;
        definitions->getTimesMs(c.difficulty, c.level, c.numPlayers, c.deadly, gold, silver, bronze);
        // The limits start at -1, so this stops the test if no times were found for the case's
        // key.
        ASSERT_NE(gold, -1);
        EXPECT_EQ(LevelDefinitions::medalFor(bestMs, gold, silver, bronze), c.medal);
        reload();
        // Without clearing, an earlier case would hide a later one with the same key: 45005 would
        // not replace 45004, and the second case would see gold instead of silver.
        m_progress->getData()->records.clear();
    }
}

TEST_F(LevelProgressTest, BonusLevelsOpenAfterTheLastMainLevel)
{
    // Near misses for difficulty 2 with one player: a deadly run, another difficulty, another
    // player count, and a run that was not completed. The second and third do unlock the bonus
    // levels for their own difficulty and player count.
    m_progress->recordResult(2, "plankton1", 1, true, true, 1000);
    m_progress->recordResult(1, "plankton1", 1, false, true, 1000);
    m_progress->recordResult(2, "plankton1", 2, false, true, 1000);
    m_progress->recordResult(2, "plankton1", 1, false, false, 1000);
    EXPECT_FALSE(m_progress->isBonusUnlocked(2, 1)) << "recorded but not completed";
    EXPECT_TRUE(m_progress->isBonusUnlocked(1, 1));
    EXPECT_TRUE(m_progress->isBonusUnlocked(2, 2));
    EXPECT_FALSE(m_progress->isBonusUnlocked(3, 1));

    // Slower than the 1000 already stored, so the time doesn't improve, yet the completion counts
    // and unlocks the bonus levels.
    m_progress->recordResult(2, "plankton1", 1, false, true, 2000);
    EXPECT_TRUE(m_progress->isBonusUnlocked(2, 1));

    EXPECT_FALSE(m_progress->hasCompletedBonusLevel(0, 1));
    m_progress->recordResult(0, "junk1", 1, false, true, 1000);
    EXPECT_FALSE(m_progress->hasCompletedBonusLevel(0, 1)) << "junk1 is a deadly bonus level";
    m_progress->recordResult(0, "junk1", 1, true, true, 1000);
    EXPECT_TRUE(m_progress->hasCompletedBonusLevel(0, 1));
    EXPECT_FALSE(m_progress->hasCompletedBonusLevel(0, 2));
    EXPECT_FALSE(m_progress->hasCompletedBonusLevel(1, 1));
}

TEST(ParseLevelTypeTest, ReadsPlayersAndDeadlyFromTheText)
{
    struct Case {
        const char* text;
        int numPlayers;
        bool deadly;
    };
    // "phone" gives one player because it contains "one", and a text without "one", even an empty
    // one, gives two.
    const Case cases[] = {
        {"one", 1, false}, {"two", 2, false}, {"one_deadly", 1, true}, {"two_deadly", 2, true},
        {"phone", 1, false}, {"", 2, false},
    };
    for (const Case& c : cases) {
        int numPlayers = 0;
        // Starts as the opposite of the expected value, so an output left unwritten fails the
        // test.
        bool deadly = !c.deadly;
        parseLevelType(c.text, numPlayers, deadly);
        EXPECT_EQ(numPlayers, c.numPlayers) << c.text;
        EXPECT_EQ(deadly, c.deadly) << c.text;
    }
}

} // namespace
