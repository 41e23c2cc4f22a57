/*
 * Exercises a chain of sub-levels read from XML: the scale each one gets, the conversion of
 * points, lengths and areas between them, the settings on the root element, refused files and the
 * timed change to the next sub-level. Most tests write a file into a temporary folder, read it
 * into a fresh definition and query the result. Time comes from a fake tick source behind the
 * Timer singleton, so the transition can be advanced by exact steps. The fixture installs that
 * source before each test body and takes it out afterwards.
 */
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Timer.h"
#include "tests/game/app/AppFixture.h"
#include "tests/support/TempDir.h"

#include <sys/stat.h>

#include <cstdint>

namespace {

// The count runs on from one test to the next, so only differences between readings mean anything.
// Each reading is 16 ms after the one before.
uint32_t s_ticks = 0;
uint32_t fakeTicks()
{
    return s_ticks += 16;
}

class MultiLevelDefTest : public apptest::AppFixture {
protected:
    MultiLevelDefTest() { Timer::setTickSource(&fakeTicks); }

    ~MultiLevelDefTest() override
    {
        // The instance goes before the source is taken out, so no timer that has seen fake ticks
        // lives on to compare them with readings from elsewhere.
        Timer::deleteInstance();
        Timer::setTickSource(nullptr);
    }

    // Reads a multi-level file of the given contents into a new definition.
    std::unique_ptr<MultiLevelDef> read(const std::string& contents)
    {
        // The name is the same on each call, so a second read in one test overwrites the first
        // file. The test of refused files also looks for this name in the log.
        m_dir.writeFile("multi.xml", contents);
        auto definition = std::make_unique<MultiLevelDef>(nullptr);
        definition->readXML(m_dir.file("multi.xml"));
        return definition;
    }

    // One game update at normal speed.
    static void step(MultiLevelDef& definition)
    {
        // The timer has to move first, so that the definition's update works with the 0.016 s of
        // this step.
        Timer::getInstance()->update();
        definition.updateWaterRelease();
    }

    testsupport::TempDir m_dir;
};

// A (scale 1) lies inside B (scale 4) at (300, 200).
const char* const kTwoLevels = R"(<multilevel>
    <level name="reefA" posx="300" posy="200"/>
    <level name="reefB" mantissa="4"/>
</multilevel>)";

TEST_F(MultiLevelDefTest, ScaleIsTheMantissaTimesPowersOfTen)
{
    struct Case {
        const char* attributes;
        double scale;
    };
    // The first expected value is written as three divisions because the comparison below is
    // exact, and a single division by 1000 could round differently. A missing mantissa counts as 1
    // and a missing exponent as 0, so exponent 1 alone gives 10.
    const Case cases[] = {
        {R"(mantissa="2.5" exponent="-3")", 2.5 / 10.0 / 10.0 / 10.0},
        {R"(mantissa="1.5" exponent="2")", 150.0},
        {R"(exponent="1")", 10.0},
        {"", 1.0},
        // Scales the level keeps its own default for.
        {R"(mantissa="-2")", 1.0},
        {R"(mantissa="0")", 1.0},
        {R"(mantissa="1" exponent="-20")", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto definition = read(std::string("<m><level name=\"a\" ") + c.attributes + "/></m>");
        ASSERT_EQ(definition->getSubLevelCount(), 1);
        EXPECT_EQ(definition->getSubLevel(0)->getScale(), c.scale);
    }
}

TEST_F(MultiLevelDefTest, ConvertsBetweenSubLevels)
{
    auto definition = read(kTwoLevels);
    const int a = definition->findSubLevelIndex("reefA");
    const int b = definition->findSubLevelIndex("reefB");

    // The point is scaled by 1/4 and then shifted by reefA's position: 50 / 4 + 300 = 312.5 and 40
    // / 4 + 200 = 210. These values are exact in binary, so comparing for equality works.
    EXPECT_EQ(definition->convertPosition(Vector2(50, 40), a, b), Vector2(312.5, 210));
    // The way back undoes the shift before the scale: (312.5 - 300) * 4 = 50 and (210 - 200) * 4 =
    // 40.
    EXPECT_EQ(definition->convertPosition(Vector2(312.5, 210), b, a), Vector2(50, 40));
    EXPECT_EQ(definition->convertPosition(Vector2(7, 8), a, a), Vector2(7, 8));
    // Lengths use the ratio 1/4 without any shift. Areas use its square, so 100 / 16 = 6.25.
    EXPECT_DOUBLE_EQ(definition->convertDistance(50, a, b), 12.5);
    EXPECT_DOUBLE_EQ(definition->convertArea(100, a, b), 6.25);
    EXPECT_DOUBLE_EQ(definition->convertArea(6.25, b, a), 100);
    // An unknown sub-level converts with ratio 1, and its steps are left out.
    EXPECT_DOUBLE_EQ(definition->convertDistance(50, a, 5), 50);
    // Index -1 has no step of its own, so the walk starts with reefA's step and gives the same
    // point as starting from reefA.
    EXPECT_EQ(definition->convertPosition(Vector2(50, 40), -1, b), Vector2(312.5, 210));

    // Before the first change there is no previous sub-level: every input comes back unchanged.
    EXPECT_EQ(definition->fromPreviousPoint(Vector2(50, 40)), Vector2(50, 40));
    EXPECT_DOUBLE_EQ(definition->toPreviousLength(12.5), 12.5);

    // From here reefA is the previous sub-level and reefB the current one, so the calls named from
    // previous must match a to b, and those named to previous must match b to a.
    definition->advanceSubLevel();
    EXPECT_EQ(definition->fromPreviousPoint(Vector2(50, 40)), Vector2(312.5, 210));
    EXPECT_EQ(definition->toPreviousPoint(Vector2(312.5, 210)), Vector2(50, 40));
    EXPECT_DOUBLE_EQ(definition->fromPreviousLength(50), 12.5);
    EXPECT_DOUBLE_EQ(definition->toPreviousLength(12.5), 50);
    // A size is scaled like a length, without reefA's position: 40 / 4 = 10 and 20 / 4 = 5.
    EXPECT_EQ(definition->fromPreviousSize(40, 20), Vector2(10, 5));
}

TEST_F(MultiLevelDefTest, PositionsTravelAlongTheWholeChain)
{
    auto definition = read(R"(<m>
        <level name="cell" mantissa="1" exponent="-2" posx="10" posy="-20"/>
        <level name="pond" mantissa="5" exponent="-1" posx="-100" posy="40"/>
        <level name="lake" mantissa="2"/>
    </m>)");
    // cell -> pond: p * (0.01 / 0.5) + (10, -20); pond -> lake: p * (0.5 / 2) + (-100, 40).
    const Vector2 inPond = Vector2(100, 50) * (0.01 / 0.5) + Vector2(10, -20);
    // In numbers, (100, 50) becomes (12, -19) in the pond and (-97, 35.25) in the lake. Each step
    // scales first and then adds the position of the sub-level being left.
    const Vector2 inLake = inPond * (0.5 / 2.0) + Vector2(-100, 40);
    const Vector2 there = definition->convertPosition(Vector2(100, 50), 0, 2);
    EXPECT_DOUBLE_EQ(there.x, inLake.x);
    EXPECT_DOUBLE_EQ(there.y, inLake.y);
    // The way back enlarges by 200 in total, and rounding errors from the way there grow with it,
    // so this check allows a small tolerance.
    const Vector2 back = definition->convertPosition(there, 2, 0);
    EXPECT_NEAR(back.x, 100, 1e-9);
    EXPECT_NEAR(back.y, 50, 1e-9);
    // Positions play no part in the ratio, and the middle scale cancels out: 0.02 * 0.25 is the
    // same 0.005 as 0.01 / 2.
    EXPECT_DOUBLE_EQ(definition->getScaleRatio(0, 2), 0.01 / 2.0);
}

TEST_F(MultiLevelDefTest, ReadsTheChainAndItsSettings)
{
    // The root element may have any name. Children that are not level elements are skipped and
    // take no index, so dino10 is at 1 and the second dino9 at 2.
    auto definition = read(R"(<anyroot timelimit="240" victorytype="1" numspecialentities="3" goldtime="90"
            silvertime="120" bronzetime="150" smallfailstring="failtext" tipscriptfunction="tipfn"
            comicstartfunction="startfn" comicendfunction="endfn" levelmusicscript="levelmusic_reef">
        <level name="dino9" triggerarea="1200" triggerspecial="3" gootostart="true"/>
        <notalevel name="ignored"/>
        <level name="dino10" gootostartresume="true"/>
        <level name="dino9"/>
    </anyroot>)");

    EXPECT_EQ(definition->getTimeLimit(), 240);
    EXPECT_EQ(definition->getVictoryType(), 1);
    EXPECT_EQ(definition->getNumSpecialEntities(), 3);
    EXPECT_EQ(definition->getGoldTime(), 90);
    EXPECT_EQ(definition->getSilverTime(), 120);
    EXPECT_EQ(definition->getBronzeTime(), 150);
    EXPECT_EQ(definition->getSmallFailString(), "failtext");
    EXPECT_EQ(definition->getTipScriptFunction(), "tipfn");
    EXPECT_EQ(definition->getComicStartFunction(), "startfn");
    EXPECT_EQ(definition->getComicEndFunction(), "endfn");
    EXPECT_EQ(definition->getLevelMusicScript(), "levelmusic_reef");

    ASSERT_EQ(definition->getSubLevelCount(), 3);
    // The name occurs at 0 and again at 2, and the search returns the first. It is case-sensitive,
    // as the next line shows.
    EXPECT_EQ(definition->findSubLevelIndex("dino9"), 0);
    EXPECT_EQ(definition->findSubLevelIndex("Dino9"), -1);
    EXPECT_EQ(definition->getSubLevelByName("dino10"), definition->getSubLevel(1));
    // The chain has indexes 0 to 2. One past the end and one before the start both give null.
    EXPECT_EQ(definition->getSubLevel(3), nullptr);
    EXPECT_EQ(definition->getSubLevel(-1), nullptr);

    const Level* first = definition->getSubLevel(0);
    EXPECT_EQ(first->getTriggerArea(), 1200.0);
    EXPECT_EQ(first->getTriggerSpecial(), 3);
    EXPECT_TRUE(first->getGoToStart());
    EXPECT_FALSE(first->getGoToStartResume());
    EXPECT_FALSE(first->getNameFlagA());
    EXPECT_EQ(first->getColour().r, 0.5f);
    const Level* second = definition->getSubLevel(1);
    // Attributes left out fall back to 0 and -1; the 1200 and 3 of the record before must not
    // carry over.
    EXPECT_EQ(second->getTriggerArea(), 0.0);
    EXPECT_EQ(second->getTriggerSpecial(), -1);
    EXPECT_TRUE(second->getGoToStartResume());
    EXPECT_TRUE(second->getNameFlagA());
    EXPECT_TRUE(second->getNameFlagB());
    EXPECT_NE(second->getElementEngine(), nullptr);

    // Walking the chain: each change starts a transition, the last one changes nothing.
    EXPECT_EQ(definition->getCurrentSubLevelIndex(), 0);
    EXPECT_EQ(definition->getPreviousSubLevel(), nullptr);
    definition->advanceSubLevel();
    // Releasing the water ends the transition at once, with no timer steps. Without the second
    // release, the transition begun by the second change would still be running at the last check
    // of this test.
    definition->releasePreviousWater();
    definition->advanceSubLevel();
    definition->releasePreviousWater();
    EXPECT_EQ(definition->getCurrentSubLevel(), definition->getSubLevel(2));
    // The previous sub-level stays known after its water is released.
    EXPECT_EQ(definition->getPreviousSubLevel(), second);
    EXPECT_FALSE(definition->hasNextSubLevel());
    definition->advanceSubLevel();
    EXPECT_EQ(definition->getCurrentSubLevelIndex(), 2);
    EXPECT_FALSE(definition->isInTransition());
}

TEST_F(MultiLevelDefTest, AFileWithoutSettingsKeepsTheDefaults)
{
    auto definition = read("<m><level name=\"a\"/></m>");
    EXPECT_EQ(definition->getTimeLimit(), 100);
    EXPECT_EQ(definition->getVictoryType(), 0);
    EXPECT_EQ(definition->getNumSpecialEntities(), 1);
    EXPECT_EQ(definition->getGoldTime(), 50);
    EXPECT_EQ(definition->getSilverTime(), 60);
    EXPECT_EQ(definition->getBronzeTime(), 80);
    EXPECT_EQ(definition->getLevelMusicScript(), "levelmusic_default");
    EXPECT_EQ(definition->getSmallFailString(), "");
}

TEST_F(MultiLevelDefTest, AMissingFileOrABadRecordLeavesNoSubLevels)
{
    struct Case {
        const char* contents;
        const char* logged;
    };
    // A null in contents means that no file is written, and a null in logged means that the log
    // must stay empty. For "huge", 1e300 and 1e100 each fit a double, but their product of 1e400
    // is beyond its largest value of about 1.8e308.
    const Case cases[] = {
        {nullptr, nullptr},
        {"this is not xml <", nullptr},
        {R"(<m timelimit="5"><level name="ok"/><level name="far" exponent="2000000000"/></m>)",
         "level 'far': exponent 2000000000 is out of range"},
        {R"(<m timelimit="5"><level name="huge" mantissa="1e300" exponent="100"/></m>)",
         "level 'huge': its scale is not a finite number"},
        {R"(<m timelimit="5"><level name="lost" posx="nan"/></m>)", "level 'lost': its position is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents ? c.contents : "missing file");
        // The log is shared by all cases, so it is emptied here to let the count of one message
        // below apply to this case alone.
        m_log.clear();
        std::unique_ptr<MultiLevelDef> definition;
        if (c.contents) {
            definition = read(c.contents);
        } else {
            definition = std::make_unique<MultiLevelDef>(nullptr);
            definition->readXML(m_dir.file("absent.xml"));
        }
        // One bad record discards the whole chain: "ok" is a valid record ahead of "far", yet it
        // does not survive either.
        EXPECT_EQ(definition->getSubLevelCount(), 0);
        EXPECT_EQ(definition->getCurrentSubLevelIndex(), -1);
        EXPECT_EQ(definition->getCurrentSubLevel(), nullptr);
        EXPECT_FALSE(definition->hasNextSubLevel());
        // The refused files that parse set a time limit of 5, so 100 shows that the root's
        // settings are dropped along with the sub-levels.
        EXPECT_EQ(definition->getTimeLimit(), 100);
        // With no sub-levels both indexes are unknown, so the length comes back unchanged.
        EXPECT_DOUBLE_EQ(definition->convertDistance(50, 0, 1), 50);
        if (c.logged) {
            ASSERT_EQ(m_log.size(), 1u);
            EXPECT_NE(m_log[0].find(m_dir.file("multi.xml")), std::string::npos) << m_log[0];
            EXPECT_NE(m_log[0].find(c.logged), std::string::npos) << m_log[0];
        } else {
            EXPECT_TRUE(m_log.empty());
        }
    }
}

TEST_F(MultiLevelDefTest, TheTransitionRunsHalfASecondOfGameTime)
{
    auto definition = read(kTwoLevels);
    // An update before any change must not start a transition.
    definition->updateWaterRelease();
    EXPECT_FALSE(definition->isInTransition());

    definition->advanceSubLevel();
    EXPECT_TRUE(definition->isInTransition());
    EXPECT_DOUBLE_EQ(definition->getTransitionProgress(), 0.0);
    for (int i = 0; i < 16; ++i)
        step(*definition);
    // 16 steps of 0.016 s make 0.256 s, which is 0.512 of the half second.
    EXPECT_NEAR(definition->getTransitionProgress(), 0.512, 1e-12);

    // 31 steps make 0.496 s, 32 make 0.512 s: the transition ends on the 32nd.
    for (int i = 16; i < 31; ++i)
        step(*definition);
    EXPECT_TRUE(definition->isInTransition());
    step(*definition);
    EXPECT_FALSE(definition->isInTransition());
    // The elapsed 0.512 s would be 1.024 of the half second, but a finished transition reports
    // exactly 1.
    EXPECT_DOUBLE_EQ(definition->getTransitionProgress(), 1.0);
}

// A chained level's name ends in "partN" like any other level's name, and its file is named after it.
TEST_F(MultiLevelDefTest, AChainedLevelIsReadFromTheFileOfItsOwnName)
{
    // The folder needs its trailing slash, because the expected path is this text followed
    // directly by "multilevels/", the name and ".xml".
    Paths::getInstance()->setLevelsFolder(m_dir.path() + "/");
    ::mkdir(m_dir.file("multilevels").c_str(), 0755);
    m_dir.writeFile("multilevels/reefpart2.xml", R"(<m><level name="a"/><level name="b"/></m>)");
    // A decoy: reading this file instead would give the single sub-level "c" and fail the checks
    // below.
    m_dir.writeFile("multilevels/reefstage2.xml", R"(<m><level name="c"/></m>)");
    MultiLevelDef definition(nullptr);
    definition.load("reefpart2");
    EXPECT_EQ(definition.getName(), "reefpart2");
    ASSERT_EQ(definition.getSubLevelCount(), 2);
    EXPECT_EQ(definition.getSubLevel(0)->getName(), "a");
    EXPECT_EQ(MultiLevelDef::getFilePath("reefpart2"), m_dir.file("multilevels/reefpart2.xml"));

    // Names come back unchanged whether they end in a numbered part, in a bare "part" or in
    // neither, and so does the empty name.
    for (const char* name : {"sink1part1", "plankton1part3", "coral1", "party1", "sinkpart", ""})
        EXPECT_EQ(MultiLevelDef::getFileName(name), name);
}

} // namespace
