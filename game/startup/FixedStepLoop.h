#pragma once

#include <cstdint>
#include <functional>

// The accumulator rules of the main loop: one update per fixed step of real time, at most one per
// pass, a draw after the updates, and a cap on the backlog after a stall. The caller supplies the
// clock and what an update and a draw do, and pumps events between passes.
class FixedStepLoop {
public:
    // Milliseconds, wrapping like SDL_GetTicks.
    using TickSource = std::function<uint32_t()>;
    using Action = std::function<void()>;

    // A backlog above this is cut to one step plus a millisecond.
    static const int32_t kMaxBacklogMs = 300;

    FixedStepLoop(TickSource ticks, Action update, Action draw);

    // One pass. stepMs and maxStepsPerFrame are the window's fixed-rate settings (16 and 1 in the
    // game). The first pass always updates and draws.
    void runPass(int32_t stepMs, int32_t maxStepsPerFrame);

    int32_t getAccumulator() const { return m_accumulator; }
    int32_t getPendingUpdates() const { return m_pendingUpdates; }
    int32_t getPassCount() const { return m_passCount; }

private:
    TickSource m_ticks;
    Action m_update;
    Action m_draw;
    int32_t m_accumulator = 0;
    uint32_t m_lastTicks = 0;
    int32_t m_passCount = 0;
    int32_t m_pendingUpdates = 0;
};
