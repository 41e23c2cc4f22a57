/*
 * Tests the frame clock, the frame rate counter and the countdown timers against a tick source
 * that moves only when a test says so. A test advances the fake ticks, updates the clock, and then
 * reads its times or updates the list of running timers. The clock and that list are singletons
 * and the frame step is static, so the fixture resets them around each test. A test that measures
 * a first step must create the clock before the ticks move.
 */
#include "pzui/Timer.h"
#include "pzui/EggTimer.h"
#include "pzui/EggTimers.h"
#include "pzui/FrameRateCounter.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A file-level variable, because the tick source is a plain function that cannot carry state of
// its own.
uint32_t s_fakeTicks = 0;

uint32_t fakeTicks()
{
    return s_fakeTicks;
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_fakeTicks = 1000;
        // The source is set before the old clock is dropped, so the clock created next takes its
        // starting tick from the fake one.
        Timer::setTickSource(fakeTicks);
        Timer::deleteInstance();
        EggTimers::deleteInstance();
        // The step does not belong to the instance, so a value from an earlier test would
        // otherwise still be there.
        Timer::setFrameStep(0.01);
    }
    void TearDown() override
    {
        Timer::deleteInstance();
        EggTimers::deleteInstance();
        Timer::setTickSource(nullptr);
    }

    // Lets the fake clock run for the given milliseconds, then runs one timer update.
    static Timer* stepClock(uint32_t milliseconds)
    {
        // The ticks move before getInstance, so a clock first created here would start from the
        // moved time and measure no step.
        s_fakeTicks += milliseconds;
        Timer* timer = Timer::getInstance();
        timer->update();
        return timer;
    }
};

TEST_F(TimerTest, RawDeltaIsMeasuredAndFrameTimeClamped)
{
    Timer::getInstance();
    struct Case {
        uint32_t milliseconds;
        double raw, frame;
    };
    // The frame time is held between 0.001 and 0.04, while the total adds up the raw steps: a
    // pause of 2000 ms counts as 0.04 for the frame but as 2.0 in the total, which ends at 2.056.
    const Case cases[] = {{16, 0.016, 0.016}, {2000, 2.0, 0.04}, {0, 0.0, 0.001}, {40, 0.04, 0.04}};
    double total = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        Timer* timer = stepClock(c.milliseconds);
        total += c.raw;
        EXPECT_DOUBLE_EQ(timer->getRawDelta(), c.raw);
        EXPECT_DOUBLE_EQ(timer->getFrameTime(), c.frame);
        EXPECT_DOUBLE_EQ(timer->getTotalTime(), total);
    }
}

TEST_F(TimerTest, TickCounterWrappingStillGivesTheSmallStep)
{
    s_fakeTicks = 0xFFFFFFF0u;
    Timer::getInstance();
    // Adding 0x20 to 0xFFFFFFF0 wraps round to 0x10. The unsigned difference of the two readings
    // is still 0x20, or 32 ms.
    Timer* timer = stepClock(0x20);
    EXPECT_EQ(s_fakeTicks, 0x10u);
    EXPECT_DOUBLE_EQ(timer->getRawDelta(), 0.032);
}

TEST_F(TimerTest, UpdatePublishesTheFrameStepFromTheTimeScale)
{
    Timer* timer = Timer::getInstance();
    EXPECT_DOUBLE_EQ(Timer::getFrameStep(), 0.01);
    stepClock(16);
    EXPECT_DOUBLE_EQ(Timer::getFrameStep(), 0.016);
    EXPECT_DOUBLE_EQ(Timer::getInverseFrameStep(), 62.5);
    EXPECT_FLOAT_EQ(Timer::getFrameStepF(), 0.016f);

    timer->setTimeScale(0.5);
    // The new scale is published by the next update.
    EXPECT_DOUBLE_EQ(Timer::getFrameStep(), 0.016);
    // The same 16 ms now publish 0.016 * 0.5 = 0.008, and the inverse follows as 1 / 0.008 = 125.
    stepClock(16);
    EXPECT_DOUBLE_EQ(Timer::getFrameStep(), 0.008);
    EXPECT_DOUBLE_EQ(Timer::getInverseFrameStep(), 125.0);

    // Zero, negative, tiny and not-a-number scales leave the old one in force instead of being
    // clamped to a smallest value.
    for (double ignored : {0.0, -1.0, 1e-9, std::nan("")}) {
        timer->setTimeScale(ignored);
        EXPECT_DOUBLE_EQ(timer->getTimeScale(), 0.5);
    }
}

// Every system steps by the frame step, and a step past a float's range once aborted the physics
// world on the next frame. Scales above the largest are held at it; a fast-forward a level may ask
// for, 150 times, is taken as asked.
TEST_F(TimerTest, TheTimeScaleIsHeldWithinWhatTheGameCanStep)
{
    Timer* timer = Timer::getInstance();
    const struct {
        double asked;
        double taken;
    } cases[] = {
        {2.0, 2.0},
        {150.0, 150.0},
        {Timer::kMaxTimeScale, Timer::kMaxTimeScale},
        {Timer::kMaxTimeScale * 1.5, Timer::kMaxTimeScale},
        {1e300, Timer::kMaxTimeScale},
        {std::numeric_limits<double>::infinity(), Timer::kMaxTimeScale},
    };
    // The step is checked after an update as well, since setting the scale alone does not publish
    // it; a scale of 150 gives 150 * 0.016 = 2.4.
    for (const auto& c : cases) {
        timer->setTimeScale(c.asked);
        EXPECT_DOUBLE_EQ(timer->getTimeScale(), c.taken) << c.asked;
        stepClock(16);
        EXPECT_DOUBLE_EQ(Timer::getFrameStep(), c.taken * 0.016) << c.asked;
        EXPECT_TRUE(std::isfinite(Timer::getFrameStepF())) << c.asked;
    }
}

TEST_F(TimerTest, ScriptFunctionsReadAndSetTheSpeed)
{
    lua_State* state = luaL_newstate();
    lua_pushnumber(state, 2.0);
    // These functions follow Lua's calling convention: arguments are on the stack, and the return
    // value is the number of results pushed.
    EXPECT_EQ(Timer::setSpeed(state), 0);
    lua_settop(state, 0);
    // Missing or non-numeric arguments count as 0, which is ignored.
    EXPECT_EQ(Timer::setSpeed(state), 0);
    lua_pushstring(state, "fast");
    EXPECT_EQ(Timer::setSpeed(state), 0);
    lua_settop(state, 0);

    ASSERT_EQ(Timer::getSpeed(state), 1);
    EXPECT_DOUBLE_EQ(lua_tonumber(state, -1), 2.0);
    ASSERT_EQ(Timer::getDeltaT(state), 1);
    // No update has run, so this is not the published step of 0.01; it fits a new clock's frame
    // time of 0.016 multiplied by the speed of 2.
    EXPECT_DOUBLE_EQ(lua_tonumber(state, -1), 0.032);
    lua_close(state);
}

TEST_F(TimerTest, FrameRateIsRefreshedOnceASecondHasPassed)
{
    FrameRateCounter counter;
    // After 59 frames 0.9912 s have passed and the rate is still 0. The 60th brings the sum to
    // 1.008 s, and the rate is the frames divided by that real time, about 59.5. A further half
    // second does not refresh it.
    for (int i = 0; i < 60; ++i) {
        counter.countFrame();
        counter.update(0.0168);
        if (i < 59) {
            EXPECT_EQ(counter.getRate(), 0.0);
        }
    }
    EXPECT_NEAR(counter.getRate(), 60.0 / 1.008, 1e-9);
    counter.update(0.5);
    EXPECT_NEAR(counter.getRate(), 60.0 / 1.008, 1e-9);
}

// An egg timer that records when it fires and can run a hook inside its callback.
class RecordingTimer : public PZUI::EggTimer {
public:
    int fired = 0;
    std::function<void()> onFire;

protected:
    void onTimeUp() override
    {
        // Counted before the hook runs, so a hook can tell from the count which firing it is in.
        ++fired;
        if (onFire)
            onFire();
    }
};

TEST_F(TimerTest, EggTimerFiresOnTheUpdateThatReachesItsDuration)
{
    RecordingTimer timer;
    timer.setDuration(0.05);
    timer.start();
    // Creates the clock at the present tick, so that the first 16 ms below are measured in full.
    Timer::getInstance();
    // Three updates reach 0.048 s, just short of 0.05; the fourth reaches 0.064 and fires.
    for (int update = 1; update <= 3; ++update) {
        stepClock(16);
        EggTimers::getInstance()->update();
        EXPECT_EQ(timer.fired, 0) << update;
    }
    stepClock(16);
    EggTimers::getInstance()->update();
    EXPECT_EQ(timer.fired, 1);
    EXPECT_FALSE(EggTimers::getInstance()->contains(&timer));
    // It stays marked as registered; stopping it then finds nothing to remove.
    EXPECT_TRUE(timer.isRegistered());
    timer.stop();
    EXPECT_FALSE(timer.isRegistered());

    EggTimers::getInstance()->update(1.0);
    EXPECT_EQ(timer.fired, 1);
}

TEST_F(TimerTest, TimerStoppedByAnotherCallbackIsNeverReached)
{
    RecordingTimer first;
    RecordingTimer second;
    first.setDuration(0.01);
    second.setDuration(0.01);
    // Both timers are due in the same pass and the first is reached first, so its callback takes
    // the second off the list before its turn.
    first.onFire = [&second] { second.stop(); };
    first.start();
    second.start();
    EggTimers::getInstance()->update(0.016);
    EXPECT_EQ(first.fired, 1);
    EXPECT_EQ(second.fired, 0);
    EXPECT_EQ(EggTimers::getInstance()->getCount(), 0);
}

TEST_F(TimerTest, CallbackThatRestartsItsTimerIsAdvancedAgainInTheSamePass)
{
    RecordingTimer timer;
    timer.setDuration(0.01);
    timer.onFire = [&timer] {
        if (timer.fired == 1) {
            // The longer duration matters: the restarted timer gets the same 0.016 s once more in
            // this pass, which would reach the old 0.01 and fire at once. Against 0.02 it waits,
            // and the next pass brings it to 0.032.
            timer.setDuration(0.02);
            timer.start();
        }
    };
    timer.start();
    EggTimers::getInstance()->update(0.016);
    EXPECT_EQ(timer.fired, 1);
    EXPECT_DOUBLE_EQ(timer.getElapsed(), 0.016);
    EXPECT_EQ(EggTimers::getInstance()->getCount(), 1);
    EggTimers::getInstance()->update(0.016);
    EXPECT_EQ(timer.fired, 2);
    EXPECT_EQ(EggTimers::getInstance()->getCount(), 0);
}

TEST_F(TimerTest, RegistrationsCountAndEndWithTheTimer)
{
    RecordingTimer twice;
    twice.setDuration(0.05);
    twice.start();
    twice.start();
    // Starting twice registers the timer twice, and each entry advances it: 2 * 0.016 = 0.032,
    // still below 0.05. One stop later removes both entries.
    EggTimers::getInstance()->update(0.016);
    EXPECT_DOUBLE_EQ(twice.getElapsed(), 0.032);
    EXPECT_EQ(EggTimers::getInstance()->getCount(), 2);
    {
        auto doomed = std::make_unique<RecordingTimer>();
        doomed->start();
        EXPECT_EQ(EggTimers::getInstance()->getCount(), 3);
    }
    EXPECT_EQ(EggTimers::getInstance()->getCount(), 2);
    twice.stop();
    EXPECT_EQ(EggTimers::getInstance()->getCount(), 0);

    // A timer that outlives the list at shutdown is destroyed safely.
    RecordingTimer late;
    late.start();
    EggTimers::deleteInstance();
}

// The timer must come from new and belong to nobody else, as its callback deletes it.
class SelfDeletingTimer : public PZUI::EggTimer {
protected:
    void onTimeUp() override { delete this; }
};

TEST_F(TimerTest, CallbackThatDestroysItsOwnTimerEndsThePassSafely)
{
    auto* owned = new SelfDeletingTimer();
    RecordingTimer after;
    owned->setDuration(0.01);
    after.setDuration(0.01);
    owned->start();
    after.start();
    // The pointer to the first timer dangles after this call and must not be used; the second
    // timer, later in the same pass, still has to fire.
    EggTimers::getInstance()->update(0.016);
    EXPECT_EQ(after.fired, 1);
    EXPECT_EQ(EggTimers::getInstance()->getCount(), 0);
}

} // namespace
