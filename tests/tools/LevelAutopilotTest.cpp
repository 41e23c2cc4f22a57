#include "tools/contentgen/Autopilot.h"
#include "tests/tools/ContentGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

// The autopilot plays committed levels headless through the game window, sub-level after
// sub-level, until the level is won, lost, or ten minutes of game time have passed. The sample
// takes a few seconds, so CI plays all of it; ZOLVANE_AUTOPILOT_LEVEL=name plays one level instead,
// ZOLVANE_AUTOPILOT_ALL=1 every level of the list (a report, not a promise), and
// ZOLVANE_AUTOPILOT_TRACE=1 prints the player's course.
namespace {

contentgen::AutopilotOutcome play(contenttest::ContentGame& game, const std::string& name)
{
    contentgen::Autopilot autopilot(game.window());
    if (!autopilot.start(name)) {
        ADD_FAILURE() << name << " does not start";
        return autopilot.outcome();
    }
    autopilot.play();
    std::printf("%s\n", autopilot.report().c_str());
    return autopilot.outcome();
}

TEST(LevelAutopilotTest, TheAutopilotWinsASampleOfLevels)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    // The first five of the level list and the count goals beside the growth goals.
    std::vector<std::string> sample = {"sink1part1", "ducky1", "lobster1", "jump1", "sink1part2", "treasure2", "garbage1"};
    if (const char* all = std::getenv("ZOLVANE_AUTOPILOT_ALL"); all && std::string(all) == "1") {
        sample.clear();
        std::set<std::string> seen;
        for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
            for (const auto& entry : LevelDefinitions::getInstance()->getList(list)) {
                if (seen.insert(entry->name).second)
                    sample.push_back(entry->name);
            }
        }
    }
    if (const char* named = std::getenv("ZOLVANE_AUTOPILOT_LEVEL"))
        sample = {named};
    for (const std::string& name : sample) {
        SCOPED_TRACE(name);
        const contentgen::AutopilotOutcome outcome = play(game, name);
        EXPECT_TRUE(outcome.won) << (outcome.lost ? "lost" : "out of time") << " after " << outcome.seconds << " s in "
                                 << outcome.subLevel << " at area " << outcome.area << " of " << outcome.goal << ", "
                                 << outcome.specialsEaten << " of " << outcome.specialsWanted << " special eaten";
    }
}

} // namespace
