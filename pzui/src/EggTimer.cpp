#include "pzui/EggTimer.h"

#include "pzui/EggTimers.h"

namespace PZUI {

EggTimer::~EggTimer()
{
    stop();
}

void EggTimer::setDuration(double seconds)
{
    m_duration = seconds;
    m_elapsed = 0.0;
}

void EggTimer::start()
{
    EggTimers::getInstance()->add(this);
    m_registered = true;
}

void EggTimer::stop()
{
    if (!m_registered)
        return;
    // At shutdown the list may be gone already; nothing then refers to this timer.
    if (EggTimers* timers = EggTimers::getExistingInstance())
        timers->remove(this);
    m_registered = false;
}

bool EggTimer::advance(double dt)
{
    m_elapsed += dt;
    if (m_elapsed >= m_duration) {
        onTimeUp();
        return true;
    }
    return false;
}

} // namespace PZUI
