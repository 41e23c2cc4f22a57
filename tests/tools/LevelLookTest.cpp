#include "tools/contentgen/LevelLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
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

// Neither the creatures of the level nor the pictures it must avoid (those of what a player eats in
// its chain) are worn by anything the look lays about: its floor, the tall things and the middle
// distance behind, the horizon, the drifting specks or the stones.
TEST(LevelLookTest, NoDecorationWearsThePictureOfACreatureOfTheLevel)
{
    const struct {
        const char* subLevel;
        std::vector<std::string> creatures;
        std::set<std::string> avoided;
    } cases[] = {
        {"coral1a", {"anemone", "braincoral1", "clownfish"}, {}},
        {"anemone1a", {"anemone", "redcoral2"}, {}},
        // Every cell of the setting is a creature here: the floor still gets its eight cells.
        {"reef9a",
         {"braincoral1", "staghorncoral1", "redcoral1", "pillarcoral1", "braincoral2", "staghorncoral2", "redcoral2",
          "anemone"},
         {}},
        // Pictures eaten elsewhere in the chain, of the middle distance, the horizon, the specks and a stone.
        {"reef9b", {"clownfish"}, {"pillarcoral2", "braincoral1", "rock_middle1", "phytoplankton1", "rock_boulder1"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.subLevel);
        const LevelLook look = lookOfLevel(LevelTheme::Reef, test.subLevel, test.creatures, test.avoided, kReefFloor);
        ASSERT_EQ(look.floor.size(), 8u);
        std::vector<std::string> worn = look.floor;
        worn.insert(worn.end(), look.tall.begin(), look.tall.end());
        worn.insert(worn.end(), std::begin(look.back), std::end(look.back));
        worn.insert(worn.end(), std::begin(look.distant), std::end(look.distant));
        worn.insert(worn.end(), std::begin(look.drift), std::end(look.drift));
        worn.insert(worn.end(), look.stones.begin(), look.stones.end());
        std::vector<std::string> unwearable = test.creatures;
        unwearable.insert(unwearable.end(), test.avoided.begin(), test.avoided.end());
        for (const std::string& cell : unwearable)
            EXPECT_FALSE(contains(worn, cell)) << cell;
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
        const LevelLook look = lookOfLevel(LevelTheme::Reef, test.subLevel, test.creatures, {}, kReefFloor);
        EXPECT_TRUE(contains(look.floor, test.expected));
    }
}

TEST(LevelLookTest, LevelsOfOneSettingLookApartAndTheSameLevelAlwaysAlike)
{
    const std::vector<std::string> creatures = {"clownfish"};
    const LevelLook coral = lookOfLevel(LevelTheme::Reef, "coral1a", creatures, {}, kReefFloor);
    const LevelLook lobster = lookOfLevel(LevelTheme::Reef, "lobster1a", creatures, {}, kReefFloor);
    const LevelLook coralAgain = lookOfLevel(LevelTheme::Reef, "coral1a", creatures, {}, kReefFloor);

    EXPECT_NE(coral.floor, lobster.floor);
    EXPECT_NE(coral.ridgeHeight, lobster.ridgeHeight);
    EXPECT_FALSE(coral.ground[0] == lobster.ground[0] && coral.ground[1] == lobster.ground[1] &&
                 coral.ground[2] == lobster.ground[2]);

    EXPECT_EQ(coral.floor, coralAgain.floor);
    EXPECT_EQ(coral.seed, coralAgain.seed);
    EXPECT_EQ(coral.ridgeHeight, coralAgain.ridgeHeight);
}

} // namespace
