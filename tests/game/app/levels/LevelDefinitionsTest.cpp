/*
 * Checks the level catalogue: how medal times are worked out from one value, what the four lists
 * hold, how levels are looked up, which medal a time earns and how a title is put together.
 * LevelDefinition holds times in seconds for each difficulty, while the lookup for play and the
 * medal decision work in milliseconds. The catalogue is a singleton that is deleted after each
 * fixture test, so the next one builds it again.
 */
#include "game/app/levels/LevelDefinitions.h"

#include "pzui/StringTable.h"

#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LevelDefinitionsTest : public ::testing::Test {
protected:
    void TearDown() override { LevelDefinitions::deleteInstance(); }

    LevelDefinitions* levels() { return LevelDefinitions::getInstance(); }
};

// Times in seconds. The tables below fill it by position, so the order of the members matters.
struct Times {
    int gold, silver, bronze, timeLimit;
};

Times timesOf(const LevelDefinition& entry, int difficulty)
{
    return {entry.getGoldTime(difficulty), entry.getSilverTime(difficulty), entry.getBronzeTime(difficulty),
            entry.getTimeLimit(difficulty)};
}

::testing::AssertionResult sameTimes(const Times& actual, const Times& expected)
{
    // Returns an AssertionResult so that a failure prints both sets of times; a plain bool would
    // only say that the check was false.
    if (actual.gold == expected.gold && actual.silver == expected.silver && actual.bronze == expected.bronze
        && actual.timeLimit == expected.timeLimit)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.gold << ", " << actual.silver << ", " << actual.bronze << ", "
                                         << actual.timeLimit << " instead of " << expected.gold << ", "
                                         << expected.silver << ", " << expected.bronze << ", " << expected.timeLimit;
}

} // namespace

// The expected single times fit gold times 1.15, 1.5 and 1.9, each rounded: 82 gives 94.3, 123 and
// 155.8, hence 94, 123 and 156. The setTimes() rows are 2, 5 and 8 seconds longer than those: 96,
// 128 and 164.
TEST_F(LevelDefinitionsTest, TimesFromOneValue)
{
    struct Case {
        int seconds;
        Times all;     // setTimes, every difficulty
        Times single;  // setTime, one difficulty
    };
    const Case cases[] = {
        {82, {82, 96, 128, 164}, {82, 94, 123, 156}},
        {10, {10, 14, 20, 27}, {10, 12, 15, 19}},  // 1.15 x 10 = 11.5 rounds up
        {50, {50, 59, 80, 103}, {50, 57, 75, 95}}, // 1.15 x 50 lies just below 57.5
        {45, {45, 54, 73, 94}, {45, 52, 68, 86}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        LevelDefinition entry;
        EXPECT_TRUE(sameTimes(timesOf(entry, 0), {50, 70, 90, 120})) << "a new entry's times";
        // Fills all the difficulties first, so that the later setTime() call can be seen to change
        // only its own.
        LevelDefinitions::setTimes(&entry, c.seconds);
        for (int difficulty = 0; difficulty < LevelDefinition::kDifficultyCount; ++difficulty)
            EXPECT_TRUE(sameTimes(timesOf(entry, difficulty), c.all)) << difficulty;
        LevelDefinitions::setTime(3, &entry, c.seconds);
        EXPECT_TRUE(sameTimes(timesOf(entry, 3), c.single));
        EXPECT_TRUE(sameTimes(timesOf(entry, 4), c.all)) << "other difficulties keep theirs";
    }
}

TEST_F(LevelDefinitionsTest, CatalogueMatchesTheLevelTables)
{
    // The sizes are asserted first, as the positions below and the comparison of paired lists
    // depend on them.
    ASSERT_EQ(levels()->getList(LevelDefinitions::kOnePlayer).size(), 56u);
    ASSERT_EQ(levels()->getList(LevelDefinitions::kTwoPlayer).size(), 56u);
    ASSERT_EQ(levels()->getList(LevelDefinitions::kOnePlayerBonus).size(), 17u);
    ASSERT_EQ(levels()->getList(LevelDefinitions::kTwoPlayerBonus).size(), 17u);

    struct Case {
        int list;
        int position; // 0-based place in the list
        const char* name;
        bool deadly;
        int difficulty;
        Times times;
    };
    using L = LevelDefinitions;
    // Some levels have one set of times for all difficulties and others replace it for a few.
    // One-player lobster1 has 45 s at difficulties 0 and 2, but its own 47 s at 3 and 49 s at 4.
    // The ending of a row tells which rule made it: 49 gives 56, 74 and 93, without the extra 2, 5
    // and 8 seconds.
    const Case cases[] = {
        {L::kOnePlayer, 0, "sink1part1", false, 2, {82, 96, 128, 164}},
        {L::kTwoPlayer, 0, "sink1part1", false, 2, {74, 87, 116, 149}},
        {L::kOnePlayer, 2, "lobster1", false, 0, {45, 54, 73, 94}},
        {L::kOnePlayer, 2, "lobster1", false, 2, {45, 54, 73, 94}},
        {L::kOnePlayer, 2, "lobster1", false, 3, {47, 54, 71, 89}},
        {L::kOnePlayer, 2, "lobster1", false, 4, {49, 56, 74, 93}},
        {L::kTwoPlayer, 2, "lobster1", false, 4, {36, 43, 59, 76}},
        {L::kOnePlayer, 30, "dolphin2part2", false, 1, {113, 132, 175, 223}},
        {L::kOnePlayer, 30, "dolphin2part2", false, 2, {116, 133, 174, 220}},
        {L::kTwoPlayer, 30, "dolphin2part2", false, 4, {100, 115, 150, 190}},
        {L::kOnePlayer, 36, "aircraftcarrier1", false, 3, {220, 253, 330, 418}},
        {L::kTwoPlayer, 36, "aircraftcarrier1", false, 0, {110, 128, 170, 217}},
        {L::kOnePlayer, 43, "plankton1part1", false, 4, {480, 552, 720, 912}},
        {L::kTwoPlayer, 46, "plankton1part2", false, 2, {130, 150, 195, 247}},
        {L::kOnePlayer, 55, "plankton1", false, 0, {834, 961, 1256, 1593}},
        {L::kTwoPlayer, 55, "plankton1", false, 4, {720, 830, 1085, 1376}},
        {L::kOnePlayerBonus, 0, "flying2", false, 1, {74, 87, 116, 149}},
        {L::kOnePlayerBonus, 3, "torpedo1", true, 2, {10, 14, 20, 27}},
        {L::kTwoPlayerBonus, 3, "torpedo1", true, 2, {7, 10, 16, 21}},
        {L::kOnePlayerBonus, 7, "salmon1", false, 3, {72, 83, 108, 137}},
        {L::kTwoPlayerBonus, 7, "salmon1", false, 4, {60, 69, 90, 114}},
        {L::kTwoPlayerBonus, 7, "salmon1", false, 2, {52, 62, 83, 107}},
        {L::kOnePlayerBonus, 10, "junk1", true, 0, {35, 42, 58, 75}},
        {L::kTwoPlayerBonus, 11, "manatee1", false, 0, {10, 14, 20, 27}},
        {L::kOnePlayerBonus, 16, "slidehard1", false, 4, {33, 40, 55, 71}},
    };
    for (const Case& c : cases) {
        // Names the row in the failure message, since the same level appears at several
        // difficulties and in two lists.
        SCOPED_TRACE(std::string(c.name) + " in list " + std::to_string(c.list) + " at difficulty "
                     + std::to_string(c.difficulty));
        // at() throws on a bad position, which fails the test instead of reading beyond the list.
        const LevelDefinition& entry = *levels()->getList(c.list).at(c.position);
        EXPECT_EQ(entry.name, c.name);
        EXPECT_EQ(entry.deadly, c.deadly);
        EXPECT_EQ(entry.numPlayers, c.list == L::kTwoPlayer || c.list == L::kTwoPlayerBonus ? 2 : 1);
        EXPECT_FALSE(entry.counterLocked);
        EXPECT_TRUE(sameTimes(timesOf(entry, c.difficulty), c.times));
    }

    // Both lists of a kind hold the same names in the same order.
    for (int list : {L::kOnePlayer, L::kOnePlayerBonus}) {
        const LevelDefinitionList& one = levels()->getList(list);
        // The two-player list's number is the one-player number plus 2; renumbering the constants
        // would break this pairing.
        const LevelDefinitionList& two = levels()->getList(list + 2);
        for (std::size_t i = 0; i < one.size(); ++i)
            EXPECT_EQ(one[i]->name, two[i]->name) << i;
    }
}

TEST_F(LevelDefinitionsTest, FindsByNamePlayersAndDeadlyFlag)
{
    // Name, player count and deadly flag must all match: torpedo1 is found only as a deadly level.
    // Names are compared whole and with their case, and no match gives null. The pointer found is
    // the catalogue's own entry, so it must not be used after deleteInstance().
    EXPECT_EQ(levels()->findLevel("torpedo1", 1, false), nullptr);
    EXPECT_EQ(levels()->findLevel("torpedo1", 1, true), levels()->getList(LevelDefinitions::kOnePlayerBonus)[3].get());
    EXPECT_EQ(levels()->findLevel("sink1part1", 2, false), levels()->getList(LevelDefinitions::kTwoPlayer)[0].get());
    EXPECT_EQ(levels()->findLevel("sink1part1", 1, false), levels()->getList(LevelDefinitions::kOnePlayer)[0].get());
    EXPECT_EQ(levels()->findLevel("Sink1part1", 1, false), nullptr);
    EXPECT_EQ(levels()->findLevel("sink1part", 1, false), nullptr);
    EXPECT_EQ(levels()->findLevel("sink1part1", 3, false), nullptr);

    // No real time is -1, so an output that was never written would show up.
    int gold = -1, silver = -1, bronze = -1;
    // Difficulty 3 has its own 47, 54 and 71 seconds, returned here as milliseconds.
    levels()->getTimesMs(3, "lobster1", 1, false, gold, silver, bronze);
    EXPECT_EQ(gold, 47000);
    EXPECT_EQ(silver, 54000);
    EXPECT_EQ(bronze, 71000);
    // The variables still hold lobster1's times, which shows that an unknown level writes nothing.
    // Callers must set their own defaults first.
    levels()->getTimesMs(3, "nosuchlevel", 1, false, gold, silver, bronze);
    EXPECT_EQ(gold, 47000) << "outputs stay as they were";
    EXPECT_EQ(bronze, 71000);
}

// A time is rounded to the nearest centisecond, halves upwards, and one equal to the limit still
// earns the medal. So 54004 ms counts as 5400 and is silver, while 54005 ms counts as 5401 and is
// bronze. No fixture is needed, because medalFor() is static and takes the limits as arguments.
TEST(LevelDefinitionsMedals, ComparedInCentiseconds)
{
    struct Case {
        int timeMs;
        int medal;
    };
    // lobster1, one player, very easy: 45 s, 54 s, 73 s.
    const Case cases[] = {
        {0, LevelDefinitions::kGold},
        {45000, LevelDefinitions::kGold},
        {45004, LevelDefinitions::kGold},   // 4500 centiseconds
        {45005, LevelDefinitions::kSilver}, // 4501
        {54004, LevelDefinitions::kSilver},
        {54005, LevelDefinitions::kBronze},
        {73000, LevelDefinitions::kBronze},
        {73005, LevelDefinitions::kNoMedal},
        {7200000, LevelDefinitions::kNoMedal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelDefinitions::medalFor(c.timeMs, 45000, 54000, 73000), c.medal) << c.timeMs;
}

TEST_F(LevelDefinitionsTest, DisplayNameFillsTheMarksFromTheStringTable)
{
    testsupport::UserFolder user; // the string table logs missing keys there
    testsupport::TempDir dir;
    // A title is looked up as the level's name plus "_level". In it, %1% is the place of the
    // deadly mark and %2% that of the two-player mark.
    dir.writeFile("strings.xml",
                  "<Workbook><Worksheet><Table>"
                  "<Row><Cell><Data>deadlyname</Data></Cell><Cell><Data>Deadly:</Data></Cell></Row>"
                  "<Row><Cell><Data>twoplayername</Data></Cell><Cell><Data>/2P</Data></Cell></Row>"
                  "<Row><Cell><Data>junk1_level</Data></Cell><Cell><Data>%1%Junk%2%</Data></Cell></Row>"
                  "</Table></Worksheet></Workbook>");
    ASSERT_TRUE(StringTable::getInstance()->loadFile(dir.file("strings.xml")));

    // A mark is filled only when it is asked for and also applies; otherwise its place is left
    // empty. That is why the third case, neither deadly nor for two players, gives plain "Junk"
    // although the player mark is wanted.
    struct Case {
        bool markDeadly, deadly, markPlayers;
        int numPlayers;
        const char* title;
    };
    const Case cases[] = {
        {false, true, true, 2, "Junk/2P"},
        {true, true, true, 2, "Deadly:Junk/2P"},
        {true, false, true, 1, "Junk"},
        {true, true, false, 2, "Deadly:Junk"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levels()->getDisplayName("junk1", c.markDeadly, c.deadly, c.markPlayers, c.numPlayers), c.title);
    // A level without a title gives the table's text for missing strings, not its own name.
    EXPECT_EQ(levels()->getDisplayName("nosuchlevel", false, false, false, 1), StringTable::kMissingText);
    // Deleted here because TearDown() removes only the catalogue, and while the user folder for
    // its log still exists.
    StringTable::deleteInstance();
}
