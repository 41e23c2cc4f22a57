/*
 * Drives a FixedStepLoop with a hand-set clock and records when it updates and draws. The table
 * test replays clock readings pass by pass and compares the actions, the accumulator left over and
 * the pass count; the second test counts the clock reads of a first pass.
 */
#include "game/startup/FixedStepLoop.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Pass {
    uint32_t now;          // the clock during the pass
    const char* actions;   // "U" update, "D" draw, in the order they ran
    int32_t accumulator;   // left after the pass
};

struct Case {
    const char* name;
    int32_t step;
    int32_t maxSteps;
    std::vector<Pass> passes;
};

TEST(FixedStepLoopTest, UpdatesAndDrawsFollowTheAccumulator)
{
    // What is left after the update is cut to step + 1 = 17 once it exceeds 300: at 316 the rest
    // is 316 - 16 = 300 and stays, at 317 it is 301 and becomes 17. Across the counter's wrap,
    // 0xFFFFFFFF to 8 counts as 9 ms, and 7 + 9 = 16 is due.
    const Case cases[] = {
        {"first pass runs at once", 16, 1, {{1000, "UD", 0}}},
        {"one update per 16 ms", 16, 1,
         {{0, "UD", 0}, {10, "", 10}, {15, "", 15}, {16, "UD", 0}, {47, "UD", 15}, {48, "UD", 0}}},
        {"backlog is worked off one update per pass", 16, 1,
         {{0, "UD", 0}, {40, "UD", 24}, {40, "UD", 8}, {40, "", 8}}},
        {"a stall keeps one step and a millisecond", 16, 1,
         {{0, "UD", 0}, {1000, "UD", 17}, {1000, "UD", 1}, {1015, "UD", 0}, {1020, "", 5}}},
        {"300 ms of backlog is still kept", 16, 1, {{0, "UD", 0}, {316, "UD", 300}}},
        {"301 ms is cut", 16, 1, {{0, "UD", 0}, {317, "UD", 17}}},
        {"two updates per frame draw after the second", 16, 2,
         {{0, "UD", 0}, {1000, "U", 17}, {1000, "UD", 1}}},
        {"a drained accumulator draws before the limit", 16, 2, {{0, "UD", 0}, {20, "UD", 4}}},
        {"the tick counter wraps", 16, 1,
         {{0xFFFFFFF8u, "UD", 0}, {0xFFFFFFFFu, "", 7}, {8, "UD", 0}}},
    };
    for (const Case& c : cases) {
        uint32_t now = 0;
        std::string actions;
        // The callbacks capture by reference, so setting now moves the clock of a loop that
        // already exists.
        FixedStepLoop loop([&] { return now; }, [&] { actions += 'U'; }, [&] { actions += 'D'; });
        for (size_t i = 0; i < c.passes.size(); ++i) {
            const Pass& pass = c.passes[i];
            now = pass.now;
            actions.clear();
            loop.runPass(c.step, c.maxSteps);
            EXPECT_EQ(actions, pass.actions) << c.name << ", pass " << i;
            EXPECT_EQ(loop.getAccumulator(), pass.accumulator) << c.name << ", pass " << i;
        }
        EXPECT_EQ(loop.getPassCount(), static_cast<int32_t>(c.passes.size())) << c.name;
    }
}

TEST(FixedStepLoopTest, FirstPassTakesTheClockTwice)
{
    // Two readings 30 ms apart leave 30 - 16 = 14; a third read would run past the end of the
    // vector.
    std::vector<uint32_t> readings = {100, 130};
    size_t next = 0;
    int updates = 0;
    int draws = 0;
    FixedStepLoop loop([&] { return readings[next++]; }, [&] { ++updates; }, [&] { ++draws; });
    loop.runPass(16, 1);
    EXPECT_EQ(next, 2u);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(loop.getAccumulator(), 14);
}

} // namespace
