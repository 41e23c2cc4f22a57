#pragma once

#include <cstdint>

struct lua_State;

// Measures real time once per update and publishes the frame step: time scale x 0.016 game seconds.
class Timer {
public:
    // Where the timer reads milliseconds from; SDL ticks unless a test sets its own.
    using TickSource = uint32_t (*)();

    static Timer* getInstance();
    static void deleteInstance();
    // Replaces the clock for timers created or updated from now on; null restores SDL ticks.
    static void setTickSource(TickSource source);

    // Once per update: measures the time since the last update and publishes the frame step.
    void update();

    // The game seconds that one update advances (0.01 before the first update). Every clock of the
    // game reads it here; it is not tied to an instance, so reading it never creates the timer.
    static double getFrameStep() { return s_frameStep; }
    static double getInverseFrameStep() { return s_inverseFrameStep; }
    // The single-precision copy the physics world steps by.
    static float getFrameStepF() { return s_frameStepF; }
    // Publishes a step with its reciprocal and float copy; update() calls it, tests drive clocks by it.
    static void setFrameStep(double step);
    // How many updates any timer has made: it tells one frame from the next (the script guard
    // shares one budget among the scripts of a frame).
    static uint64_t getUpdateCount() { return s_updateCount; }

    // The real time between the last two updates, clamped to 0.001 .. 0.04 s.
    double getFrameTime() const { return m_frameTime; }
    // The same, unclamped.
    double getRawDelta() const { return m_rawDelta; }
    // The sum of every raw delta since construction.
    double getTotalTime() const { return m_totalTime; }
    // Time scale x 0.016: the game seconds that one update advances.
    double getStep() const;
    double getTimeScale() const { return m_timeScale; }
    // The largest time scale: every system steps by scale x 0.016 s, and past a float's range the
    // physics world cannot step at all. A thousand times real time leaves room above any
    // fast-forward a level asks for (150 times, say), and our levels step soundly there.
    static constexpr double kMaxTimeScale = 1000.0;
    // Ignored below 1e-8 (and for NaN), held at kMaxTimeScale above it; takes effect from the next
    // update.
    void setTimeScale(double scale);

    // Script functions: "getDeltaT" (one number, the step), "getSpeed" (one number, the time scale),
    // "setSpeed" (a number, 0 when missing; taken as setTimeScale takes it; no results).
    static int getDeltaT(lua_State* state);
    static int getSpeed(lua_State* state);
    static int setSpeed(lua_State* state);

private:
    Timer();

    static Timer* s_instance;
    static double s_frameStep;
    static double s_inverseFrameStep;
    static float s_frameStepF;
    static uint64_t s_updateCount;

    double m_rawDelta = 0.0;
    double m_frameTime = 0.0;
    double m_timeScale = 1.0;
    uint32_t m_lastTick = 0;
    double m_totalTime = 0.0;
};
