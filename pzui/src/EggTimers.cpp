/*
 * Advances the registered egg timers on each update and drops those whose time is up.
 * EggTimer::start() and stop() add and remove entries, even from callbacks in the middle of a
 * pass; removed slots are then set to null and cleared out when the pass ends.
 */
#include "pzui/EggTimers.h"

#include "pzui/EggTimer.h"
#include "pzui/Timer.h"


#include <algorithm>

EggTimers* EggTimers::s_instance = nullptr;

EggTimers* EggTimers::getInstance()
{
    if (!s_instance)
        s_instance = new EggTimers();
    return s_instance;
}

void EggTimers::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void EggTimers::update()
{
    update(Timer::getFrameStep());
}

void EggTimers::update(double step)
{
    m_inPass = true;
    // Indexes, not iterators: callbacks may append to the list while the pass runs.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        PZUI::EggTimer* timer = m_timers[i];
        if (!timer)
            continue;
        // The callback may have removed the timer already. An entry it adds is appended, so it
        // survives this line and is advanced in the same pass.
        if (timer->advance(step) && m_timers[i] == timer)
            m_timers[i] = nullptr;
    }
    m_inPass = false;
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), nullptr), m_timers.end());
}

void EggTimers::add(PZUI::EggTimer* timer)
{
    if (timer)
        m_timers.push_back(timer);
}

void EggTimers::remove(PZUI::EggTimer* timer)
{
    // Erasing during a pass would shift later entries and make the running loop skip one.
    if (m_inPass) {
        std::replace(m_timers.begin(), m_timers.end(), timer, static_cast<PZUI::EggTimer*>(nullptr));
        return;
    }
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), timer), m_timers.end());
}

bool EggTimers::contains(const PZUI::EggTimer* timer) const
{
    return timer && std::find(m_timers.begin(), m_timers.end(), timer) != m_timers.end();
}

// Slots emptied during a pass are not counted.
int EggTimers::getCount() const
{
    return static_cast<int>(m_timers.size() - std::count(m_timers.begin(), m_timers.end(), nullptr));
}
