#include "game/app/sound/SoundSample.h"
#include "game/entities/TalkingAnim.h"
#include "pzui/EggTimers.h"
#include "pzui/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// At the normal frame step of 0.016 s.
class TalkingAnimTest : public ::testing::Test {
protected:
    TalkingAnimTest() { Timer::setFrameStep(0.016); }
    ~TalkingAnimTest() override { EggTimers::deleteInstance(); }

    // For each update after the voice starts (update 0 being the moment of talk), whether the
    // mouth is open.
    static std::vector<bool> talkingPerUpdate(TalkingAnim& talking, int updates)
    {
        std::vector<bool> open{talking.isTalking()};
        for (int i = 0; i < updates; ++i) {
            talking.update();
            open.push_back(talking.isTalking());
        }
        return open;
    }

    // The updates at which the mouth opens after being shut.
    static std::vector<int> openings(const std::vector<bool>& open)
    {
        std::vector<int> starts;
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (open[i] && (i == 0 || !open[i - 1]))
                starts.push_back(static_cast<int>(i));
        }
        return starts;
    }
};

TEST_F(TalkingAnimTest, ASpanOpensTheMouthWhenItsDelayRunsOutForItsDuration)
{
    // A span of (0.5, 0.2): the wait ends in update ceil(0.5 / 0.016) = 32 (delay -0.012), and the
    // span closes once -0.012 - 0.016 n + 0.2 <= 0, twelve updates later.
    TalkingAnim talking;
    talking.addSpan(0.5, 0.2);
    EXPECT_EQ(talking.getPendingCount(), 1);
    const std::vector<bool> open = talkingPerUpdate(talking, 60);
    EXPECT_FALSE(open[31]);
    EXPECT_TRUE(open[32]);
    EXPECT_TRUE(open[43]);
    EXPECT_FALSE(open[44]);
    EXPECT_EQ(openings(open), std::vector<int>{32});
    EXPECT_EQ(talking.getActiveCount() + talking.getPendingCount(), 0);
}

TEST_F(TalkingAnimTest, EachVoiceOpensTheMouthByItsSampleName)
{
    struct Case {
        const char* sampleName;
        std::vector<int> openingUpdates;
        int lastOpenUpdate;
    };
    // Update of an opening: 0 for no delay, else ceil(delay / 0.016); a span stays open while
    // delay + duration, counted down from then on, is above 0.
    const Case cases[] = {
        // (0, 0.2): open until 0.2 - 0.016 n <= 0 at n = 13.
        {"whalesong", {0}, 12},
        {"Dolphinsqueal1", {0}, 12},
        {"dolphinsqueal1", {0}, 9},
        // (0.029, 0.269), (0.559, 0.239): the first closes at update 19, the second waits until 35.
        {"gooyumyum2", {2, 35}, 49},
        // (0.01, 0.2): opens at update 1 with delay -0.006.
        {"goohurt2b", {1}, 13},
        // Fourteen bursts of 0.05 s over about 1.4 s.
        {"dolphinlaugh1", {0, 7, 16, 24, 34, 40, 46, 51, 57, 62, 68, 73, 79, 84}, 87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sampleName);
        TalkingAnim talking;
        const SoundSample voice(c.sampleName, 1.0f);
        talking.talk(&voice);
        const std::vector<bool> open = talkingPerUpdate(talking, 120);
        EXPECT_EQ(openings(open), c.openingUpdates);
        EXPECT_TRUE(open[static_cast<std::size_t>(c.lastOpenUpdate)]);
        EXPECT_FALSE(open[static_cast<std::size_t>(c.lastOpenUpdate) + 1]);
    }
}

TEST_F(TalkingAnimTest, VoicesInQuickSuccessionAddTheirSpansAndNoVoiceAddsNone)
{
    TalkingAnim talking;
    talking.talk(nullptr);
    EXPECT_FALSE(talking.isTalking());
    EXPECT_EQ(talking.getActiveCount() + talking.getPendingCount(), 0);

    const SoundSample first("sharkdamage6", 1.0f);
    const SoundSample second("goohmm1", 1.0f);
    talking.talk(&first);
    talking.update();
    talking.talk(&second);
    EXPECT_EQ(talking.getActiveCount(), 2);
    // (0, 0.28) alone would close 18 updates after its start; (0, 0.65), one update later, keeps
    // the mouth open until 41 updates after its own start.
    const std::vector<bool> open = talkingPerUpdate(talking, 60);
    EXPECT_EQ(openings(open), std::vector<int>{0});
    EXPECT_TRUE(open[40]);
    EXPECT_FALSE(open[41]);
}

} // namespace
