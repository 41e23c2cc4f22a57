#include "game/startup/FixedStepLoop.h"

#include <cstdint>
#include <utility>

FixedStepLoop::FixedStepLoop(TickSource ticks, Action update, Action draw)
    : m_ticks(std::move(ticks)), m_update(std::move(update)), m_draw(std::move(draw))
{
}

void FixedStepLoop::runPass(int32_t stepMs, int32_t maxStepsPerFrame)
{
    const bool firstPass = m_passCount == 0;
    if (firstPass)
        m_lastTicks = m_ticks();
    const uint32_t now = m_ticks();
    // Unsigned difference: correct across the 49-day wrap of the tick counter.
    const int64_t elapsed = static_cast<uint32_t>(now - m_lastTicks);
    m_lastTicks = now;
    int64_t accumulator = static_cast<int64_t>(m_accumulator) + elapsed;
    if (accumulator > INT32_MAX)
        accumulator = INT32_MAX;
    m_accumulator = static_cast<int32_t>(accumulator);

    if (m_accumulator >= stepMs || firstPass) {
        m_accumulator -= stepMs;
        if (m_update)
            m_update();
        ++m_pendingUpdates;
    }
    if (m_accumulator < 0)
        m_accumulator = 0;
    // After a long stall keep one step of backlog (plus a millisecond) and drop the rest.
    if (m_accumulator > kMaxBacklogMs)
        m_accumulator = stepMs + 1;

    if (m_pendingUpdates > 0 &&
        (m_accumulator <= stepMs || m_pendingUpdates >= maxStepsPerFrame || firstPass)) {
        if (m_draw)
            m_draw();
        m_pendingUpdates = 0;
    }
    ++m_passCount;
}
