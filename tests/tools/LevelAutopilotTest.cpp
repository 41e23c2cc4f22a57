#include "tools/contentgen/Autopilot.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/LevelListNames.h"

#include "game/app/levels/LevelDefinition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The autopilot plays every level of the list headless through the game window, sub-level after
// sub-level, until the level is won, lost, or ten minutes of game time have passed; a decent
// player should earn at least the bronze medal, so the autopilot must too. The whole list takes
// seconds, so CI plays all of it; ZOLVANE_AUTOPILOT_LEVEL=name plays one level instead, and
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

TEST(LevelAutopilotTest, TheAutopilotWinsEveryLevelWithinItsBronzeTime)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    std::vector<std::string> levels = contenttest::levelListNames();
    ASSERT_EQ(levels.size(), 73u);
    if (const char* named = std::getenv("ZOLVANE_AUTOPILOT_LEVEL"))
        levels = {named};
    for (const std::string& name : levels) {
        SCOPED_TRACE(name);
        const contentgen::AutopilotOutcome outcome = play(game, name);
        EXPECT_TRUE(outcome.won) << (outcome.lost ? "lost" : "out of time") << " after " << outcome.seconds << " s in "
                                 << outcome.subLevel << " at area " << outcome.area << " of " << outcome.goal << ", "
                                 << outcome.specialsEaten << " of " << outcome.specialsWanted << " special eaten";
        const LevelDefinition* entry = contentgen::findListedLevel(name);
        const int bronze = entry ? entry->getBronzeTime(game.window().getDifficulty()) : 0;
        EXPECT_GT(bronze, 0) << "no medal times";
        if (outcome.won && bronze > 0) {
            EXPECT_LE(outcome.seconds, bronze) << "won after the bronze time";
        }
    }
}

} // namespace
