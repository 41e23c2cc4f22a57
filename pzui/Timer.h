#pragma once

#include <cstdint>

struct lua_State;

// The single-precision copy of frameStep (frameStep and inverseFrameStep live in game/app/Globals.h).
extern float frameStepF;

// Measures real time once per update and publishes the game step: frameStep = time scale x 0.016.
class Timer {
public:
    // Where the timer reads milliseconds from; SDL ticks unless a test sets its own.
    using TickSource = uint32_t (*)();

    static Timer* getInstance();
    static void deleteInstance();
    // Replaces the clock for timers created or updated from now on; null restores SDL ticks.
    static void setTickSource(TickSource source);

    // Once per update: measures the time since the last update and sets frameStep,
    // inverseFrameStep and frameStepF.
    void update();

    // The real time between the last two updates, clamped to 0.001 .. 0.04 s.
    double getFrameTime() const { return m_frameTime; }
    // The same, unclamped.
    double getRawDelta() const { return m_rawDelta; }
    // The sum of every raw delta since construction.
    double getTotalTime() const { return m_totalTime; }
    // Time scale x 0.016: the game seconds that one update advances.
    double getStep() const;
    double getTimeScale() const { return m_timeScale; }
    // Ignored below 1e-8; takes effect from the next update.
    void setTimeScale(double scale);

    // Script functions: "getDeltaT" (one number, the step), "getSpeed" (one number, the time scale),
    // "setSpeed" (a number, 0 when missing; ignored below 1e-8; no results).
    static int getDeltaT(lua_State* state);
    static int getSpeed(lua_State* state);
    static int setSpeed(lua_State* state);

private:
    Timer();

    static Timer* s_instance;

    double m_rawDelta = 0.0;
    double m_frameTime = 0.0;
    double m_timeScale = 1.0;
    uint32_t m_lastTick = 0;
    double m_totalTime = 0.0;
};
