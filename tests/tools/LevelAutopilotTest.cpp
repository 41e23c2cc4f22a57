#include "tools/contentgen/Autopilot.h"
#include "tests/tools/ContentGame.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/app/levels/LevelDefinition.h"
#include "pzui/Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// The autopilot plays every level of the list headless through the game window, sub-level after
// sub-level, until the level is won, lost, or ten minutes of game time have passed. Its simple rule
// earns the gold medal in every level; a level where it no longer does has grown harder or slower
// than its medal times say. Every level starts from the same random draws. The whole list takes
// seconds, so CI plays all of it, one case per family of levels (the numbered levels of one name,
// and the "partN" entries that play stretches of a level) so the cases run side by side;
// ZOLVANE_AUTOPILOT_LEVEL=name plays one level instead, and ZOLVANE_AUTOPILOT_TRACE=1 prints the
// player's course.
namespace {

constexpr std::uint32_t kLevelSeed = 2;

struct LevelFamily {
    std::string name;
    std::vector<std::string> levels;
};

void PrintTo(const LevelFamily& family, std::ostream* out)
{
    *out << family.name;
}

// The name without its numbers: "clampdown2" -> "clampdown", "sink1part2" -> "sink".
std::string familyOf(const std::string& level)
{
    std::string family = level;
    const std::size_t part = family.rfind("part");
    if (part != std::string::npos && part > 0 && part + 4 < family.size() &&
        family.find_first_not_of("0123456789", part + 4) == std::string::npos)
        family.erase(part);
    const std::size_t lastLetter = family.find_last_not_of("0123456789");
    if (lastLetter == std::string::npos)
        return level;
    return family.substr(0, lastLetter + 1);
}

// The level list's levels by family, in list order; only the named level when
// ZOLVANE_AUTOPILOT_LEVEL names one.
std::vector<LevelFamily> levelFamilies()
{
    if (const char* named = std::getenv("ZOLVANE_AUTOPILOT_LEVEL"))
        return {LevelFamily{familyOf(named), {named}}};
    std::vector<LevelFamily> families;
    for (const std::string& level : contentgen::listedLevels()) {
        const std::string family = familyOf(level);
        auto found = std::find_if(families.begin(), families.end(),
                                  [&](const LevelFamily& known) { return known.name == family; });
        if (found == families.end())
            found = families.insert(families.end(), LevelFamily{family, {}});
        found->levels.push_back(level);
    }
    // Each case starts from a fresh game.
    LevelDefinitions::deleteInstance();
    return families;
}

contentgen::AutopilotOutcome play(contenttest::ContentGame& game, const std::string& name)
{
    // The same draws for every level, whichever levels its case played before it.
    seedRandomDraw(kLevelSeed);
    contentgen::Autopilot autopilot(game.window());
    if (!autopilot.start(name)) {
        ADD_FAILURE() << name << " does not start";
        return autopilot.outcome();
    }
    autopilot.play();
    std::printf("%s\n", autopilot.report().c_str());
    return autopilot.outcome();
}

class LevelAutopilotTest : public ::testing::TestWithParam<LevelFamily> {};

TEST_P(LevelAutopilotTest, TheAutopilotWinsEveryLevelWithinItsGoldTime)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    ASSERT_EQ(contentgen::listedLevels().size(), 73u);
    for (const std::string& name : GetParam().levels) {
        SCOPED_TRACE(name);
        const contentgen::AutopilotOutcome outcome = play(game, name);
        EXPECT_TRUE(outcome.won) << (outcome.lost ? "lost" : "out of time") << " after " << outcome.seconds << " s in "
                                 << outcome.subLevel << " at area " << outcome.area << " of " << outcome.goal << ", "
                                 << outcome.specialsEaten << " of " << outcome.specialsWanted << " special eaten";
        const LevelDefinition* entry = contentgen::findListedLevel(name);
        const int gold = entry ? entry->getGoldTime(game.window().getDifficulty()) : 0;
        EXPECT_GT(gold, 0) << "no medal times";
        if (outcome.won && gold > 0) {
            EXPECT_LE(outcome.seconds, gold) << "won after the gold time";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, LevelAutopilotTest, ::testing::ValuesIn(levelFamilies()),
                         [](const ::testing::TestParamInfo<LevelFamily>& info) { return info.param.name; });

} // namespace
