#include "tools/contentgen/LevelLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using contentgen::LevelLook;
using contentgen::LevelTheme;
using contentgen::lookOfLevel;

const char* const kReefFloor[8] = {"braincoral1", "staghorncoral1", "redcoral1", "pillarcoral1",
                                   "braincoral2", "staghorncoral2", "redcoral2",  "anemone"};

bool contains(const std::vector<std::string>& cells, const std::string& cell)
{
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

TEST(LevelLookTest, NoDecorationWearsThePictureOfACreatureOfTheLevel)
{
    const struct {
        const char* subLevel;
        std::vector<std::string> creatures;
    } cases[] = {
        {"coral1a", {"anemone", "braincoral1", "clownfish"}},
        {"anemone1a", {"anemone", "redcoral2"}},
        // Every cell of the setting is a creature here: the floor still gets its eight cells.
        {"reef9a", {"braincoral1", "staghorncoral1", "redcoral1", "pillarcoral1", "braincoral2", "staghorncoral2",
                    "redcoral2", "anemone"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.subLevel);
        const LevelLook look = lookOfLevel(LevelTheme::Reef, test.subLevel, test.creatures, kReefFloor);
        ASSERT_EQ(look.floor.size(), 8u);
        for (const std::string& creature : test.creatures) {
            EXPECT_FALSE(contains(look.floor, creature)) << creature;
            EXPECT_FALSE(contains(look.tall, creature)) << creature;
        }
    }
}

TEST(LevelLookTest, TheNameAndTheCreaturesBringTheirMotif)
{
    const struct {
        const char* subLevel;
        std::vector<std::string> creatures;
        const char* expected;
    } cases[] = {
        {"anemone1a", {"clownfish"}, "anemone"},
        {"scuba1b", {"diver"}, "anchor"},
        {"reef7a", {"lobster"}, "barnacle_body2"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.subLevel);
        const LevelLook look = lookOfLevel(LevelTheme::Reef, test.subLevel, test.creatures, kReefFloor);
        EXPECT_TRUE(contains(look.floor, test.expected));
    }
}

TEST(LevelLookTest, LevelsOfOneSettingLookApartAndTheSameLevelAlwaysAlike)
{
    const std::vector<std::string> creatures = {"clownfish"};
    const LevelLook coral = lookOfLevel(LevelTheme::Reef, "coral1a", creatures, kReefFloor);
    const LevelLook lobster = lookOfLevel(LevelTheme::Reef, "lobster1a", creatures, kReefFloor);
    const LevelLook coralAgain = lookOfLevel(LevelTheme::Reef, "coral1a", creatures, kReefFloor);

    EXPECT_NE(coral.floor, lobster.floor);
    EXPECT_NE(coral.ridgeHeight, lobster.ridgeHeight);
    EXPECT_FALSE(coral.ground[0] == lobster.ground[0] && coral.ground[1] == lobster.ground[1] &&
                 coral.ground[2] == lobster.ground[2]);

    EXPECT_EQ(coral.floor, coralAgain.floor);
    EXPECT_EQ(coral.seed, coralAgain.seed);
    EXPECT_EQ(coral.ridgeHeight, coralAgain.ridgeHeight);
}

} // namespace
