/*
 * Checks how an animation's frames share its length and how a playback walks through them.
 * Relative frame times are added to an AnimationDef and must be normalised before durations are
 * read or a playback starts. AnimationPlayback then advances by the Timer's frame step times its
 * speed on each update, changes frames, and loops or reports its end to a listener. Other tests
 * ask the definition directly for the values blended between two frames. The Timer step is shared
 * by the whole process, so the fixture sets it for each test.
 */
#include "pzui/AnimationPlayback.h"

#include <gtest/gtest.h>

#include "pzui/AnimationDef.h"
#include "pzui/Listener.h"
#include "pzui/Timer.h"

namespace {

// Keeps both the number of end reports and the last sender, so a test can tell a repeated report
// from one made for the wrong playback.
class EndCounter : public PZUI::Listener {
public:
    void animationFinished(AnimationPlayback* playback) override
    {
        ++calls;
        last = playback;
    }
    int calls = 0;
    AnimationPlayback* last = nullptr;
};

// Only the time, the horizontal offset and the easing flags vary; the rest is neutral (no map, no
// turn, scale and opacity 1).
void addPlainFrame(AnimationDef& def, double time, double offsetX = 0.0, bool interpolate = false,
                   bool smoothIn = false, bool smoothOut = false)
{
    def.addFrame(nullptr, 0, time, false, false, offsetX, 0.0, 0.0f, 1.0f, 1.0f, interpolate, smoothIn, smoothOut, -1);
}

class AnimationPlaybackTest : public ::testing::Test {
protected:
    AnimationPlaybackTest() { Timer::setFrameStep(0.016); }
    // Puts the shared step at 0.01 again, so that tests run later in the same process do not
    // inherit 0.016.
    ~AnimationPlaybackTest() override { Timer::setFrameStep(0.01); }
};

TEST_F(AnimationPlaybackTest, FrameSharesFollowTheRelativeTimes)
{
    AnimationDef def;
    def.setTotalTime(2.0);
    for (double time : {1.0, 2.0, 1.0})
        addPlainFrame(def, time);
    // The times sum to 4 over 2 s, so a time of 1 becomes 1/4 * 2 = 0.5 s.
    def.normaliseFrameTimes();
    const double expected[] = {0.5, 1.0, 0.5};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(def.getFrameDuration(i), expected[i]) << i;
}

TEST_F(AnimationPlaybackTest, ALoopingAnimationRestartsKeepingTheExcessTime)
{
    AnimationDef def;
    def.setLooping(true);
    addPlainFrame(def, 1.0);
    addPlainFrame(def, 1.0);
    def.normaliseFrameTimes();

    EndCounter listener;
    AnimationPlayback playback;
    // No total time was set, and the default is 1 s, which gives each of the two frames half a
    // second.
    playback.init(&def, &listener, 1.0);
    // 0.512 s: into the second half-second frame.
    for (int i = 0; i < 32; ++i)
        playback.update();
    EXPECT_EQ(playback.getFrameIndex(), 1);
    // The 63rd update passes 1.0 s.
    for (int i = 32; i < 63; ++i)
        playback.update();
    // 62 updates make 0.992 s and the 63rd makes 1.008 s. The 0.008 s past the end carries over;
    // starting again at 0 would make each round slightly too long.
    EXPECT_NEAR(playback.getTime(), 0.008, 1e-9);
    EXPECT_EQ(playback.getFrameIndex(), 0);
    EXPECT_FALSE(playback.isFinished());
    EXPECT_EQ(listener.calls, 0);
}

TEST_F(AnimationPlaybackTest, AnEndingAnimationTellsItsListenerOnceAndStaysOnItsLastFrame)
{
    AnimationDef def;
    for (int i = 0; i < 3; ++i)
        addPlainFrame(def, 1.0);
    def.normaliseFrameTimes();

    EndCounter listener;
    AnimationPlayback playback;
    // At speed 2 an update adds 0.032 s, so the 1 s animation ends on the 32nd update (1.024 s).
    // The other 68 check that the end is not reported again.
    playback.init(&def, &listener, 2.0);
    for (int i = 0; i < 100; ++i)
        playback.update();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.last, &playback);
    EXPECT_TRUE(playback.isFinished());
    // The time is cut back to the exact length, not left at 1.024.
    EXPECT_DOUBLE_EQ(playback.getTime(), 1.0);
    EXPECT_EQ(playback.getFrameIndex(), 2);

    // A copy carries the state on without telling again; init starts over.
    AnimationPlayback copy;
    copy.copyFrom(playback);
    copy.update();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(copy.getFrameIndex(), 2);
    playback.init(&def, &listener, 1.0);
    EXPECT_EQ(playback.getFrameIndex(), 0);
    EXPECT_FALSE(playback.isFinished());
    EXPECT_TRUE(playback.isPlaying());
}

TEST_F(AnimationPlaybackTest, ALongStepMovesAtMostThirtyFramesPerUpdate)
{
    AnimationDef def;
    def.setTotalTime(10.0);
    for (int i = 0; i < 1000; ++i)
        addPlainFrame(def, 1.0);
    def.normaliseFrameTimes();
    AnimationPlayback playback;
    // 0.8 s, that is 80 frames of 0.01 s, per update.
    playback.init(&def, nullptr, 50.0);
    // The time alone would lead to frame 80, but one update stops after 30 frame changes. This
    // bounds the work a single long step can cause.
    playback.update();
    EXPECT_EQ(playback.getFrameIndex(), 30);
    playback.update();
    EXPECT_EQ(playback.getFrameIndex(), 60);
}

TEST_F(AnimationPlaybackTest, InterpolatedFramesEaseTowardTheNextFrame)
{
    struct Case {
        bool smoothIn;
        bool smoothOut;
        float elapsed;
        double eased;
    };
    // With both ends smooth the curve is 2t² in the first half, mirrored in the second: 0.25 gives
    // 0.125 and 0.75 gives 0.875. With only the start smooth it follows 2t² up to about 0.293 and
    // then runs straight to 1, so 0.2 gives 0.08 and 0.5 gives √2 - 1. Only the end smooth is the
    // mirror image: 1 - 0.41421357 = 0.58578645.
    const Case cases[] = {
        {true, true, 0.25f, 0.125},       {true, true, 0.75f, 0.875},  {true, false, 0.2f, 0.08},
        {true, false, 0.5f, 0.41421357},  {false, true, 0.5f, 0.58578645}, {false, false, 0.3f, 0.3},
    };
    for (const Case& c : cases) {
        AnimationDef def;
        // The time passed to getFrameValues is in seconds. With two equal frames in 2 s each lasts
        // 1 s, so here it is also the fraction of the frame.
        def.setTotalTime(2.0);
        addPlainFrame(def, 1.0, 0.0, true, c.smoothIn, c.smoothOut);
        def.addFrame(nullptr, 1, 1.0, true, false, 100.0, 0.0, 90.0f, 3.0f, 0.0f, false, false, false, -1);
        def.normaliseFrameTimes();

        bool flipX = false;
        bool flipY = false;
        float scale = 0.0f;
        float angle = 0.0f;
        float opacity = 0.0f;
        Vector2 offset;
        def.getFrameValues(0, c.elapsed, flipX, flipY, scale, angle, opacity, offset);
        EXPECT_NEAR(offset.x, 100.0 * c.eased, 1e-4) << c.elapsed;
        EXPECT_NEAR(angle, 90.0 * c.eased, 1e-4) << c.elapsed;
        EXPECT_NEAR(scale, 1.0 + 2.0 * c.eased, 1e-5) << c.elapsed;
        EXPECT_NEAR(opacity, 1.0 - c.eased, 1e-5) << c.elapsed;
        EXPECT_FALSE(flipX) << "flips are not interpolated";
    }
}

TEST_F(AnimationPlaybackTest, TheLastFrameEasesTowardTheFirstOnlyWhenLooping)
{
    for (bool looping : {false, true}) {
        AnimationDef def;
        def.setLooping(looping);
        addPlainFrame(def, 1.0, 100.0);
        addPlainFrame(def, 1.0, 50.0, true);
        def.normaliseFrameTimes();
        bool flipX = false;
        bool flipY = false;
        float scale = 0.0f;
        float angle = 0.0f;
        float opacity = 0.0f;
        Vector2 offset;
        // The frame lasts 0.5 s, so 0.25 s is halfway. When looping, the next frame is the first,
        // and halfway from 50 to 100 is 75; otherwise there is nothing to move toward and 50
        // stays.
        def.getFrameValues(1, 0.25f, flipX, flipY, scale, angle, opacity, offset);
        EXPECT_NEAR(offset.x, looping ? 75.0 : 50.0, 1e-4) << looping;
    }
}

TEST_F(AnimationPlaybackTest, AnAnimationWithoutLengthIsOneStillFrame)
{
    // Frame times that sum to 0: the first frame alone, never 0 / 0.
    AnimationDef noTimes;
    addPlainFrame(noTimes, 0.0, 10.0, true);
    addPlainFrame(noTimes, 0.0, 20.0);
    noTimes.normaliseFrameTimes();
    EXPECT_EQ(noTimes.getFrameDuration(0), 1.0);
    EXPECT_EQ(noTimes.getFrameDuration(1), 0.0);

    // A negative time counts as 0 and leaves the others their shares.
    AnimationDef negative;
    addPlainFrame(negative, -3.0);
    addPlainFrame(negative, 2.0);
    negative.normaliseFrameTimes();
    // Taken as it stands, -3 would make the sum -1 and turn the shares around.
    EXPECT_EQ(negative.getFrameDuration(0), 0.0);
    EXPECT_EQ(negative.getFrameDuration(1), 1.0);

    for (bool looping : {false, true}) {
        AnimationDef timeless;
        timeless.setTotalTime(0.0);
        timeless.setLooping(looping);
        addPlainFrame(timeless, 1.0, 10.0, true);
        addPlainFrame(timeless, 1.0, 20.0);
        timeless.normaliseFrameTimes();
        EndCounter listener;
        AnimationPlayback playback;
        playback.init(&timeless, &listener, 1.0);
        for (int i = 0; i < 5; ++i)
            playback.update();
        // With no length, looping must neither advance nor spin. Without looping, the end is
        // reported once, yet the first frame still stays.
        EXPECT_EQ(playback.getFrameIndex(), 0) << looping;
        EXPECT_EQ(playback.getTime(), 0.0) << looping;
        EXPECT_EQ(listener.calls, looping ? 0 : 1) << looping;
        bool flipX = false;
        bool flipY = false;
        float scale = 0.0f;
        float angle = 0.0f;
        float opacity = 0.0f;
        Vector2 offset;
        playback.getFrameValues(flipX, flipY, scale, angle, opacity, offset);
        // Frame 0 interpolates but has no duration to divide by, so its own offset is used
        // unblended.
        EXPECT_EQ(offset.x, 10.0) << looping;
    }
}

} // namespace
