/*
 * Works out the frame rate about once a second, dividing the frames counted by the time elapsed.
 */
#include "pzui/FrameRateCounter.h"

#include "pzui/Timer.h"

void FrameRateCounter::update()
{
    update(Timer::getInstance()->getRawDelta());
}

void FrameRateCounter::update(double rawDelta)
{
    m_elapsed += rawDelta;
    if (m_elapsed >= 1.0) {
        m_rate = m_framesCounted / m_elapsed;
        m_framesCounted = 0;
        m_elapsed = 0.0;
    }
}
