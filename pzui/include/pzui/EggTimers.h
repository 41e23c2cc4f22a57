#pragma once

#include <vector>

namespace PZUI {
class EggTimer;
}

// The running countdowns, in start order. Timers are not owned.
class EggTimers {
public:
    static EggTimers* getInstance();
    // The instance when one exists, without creating it.
    static EggTimers* getExistingInstance() { return s_instance; }
    // Frees the list, not the timers.
    static void deleteInstance();

    // Once per update: advances each timer by the frame step and unlinks those that fired. A callback
    // may stop other timers or start timers (its own included) again.
    void update();
    // The same with an explicit step.
    void update(double step);

    void add(PZUI::EggTimer* timer);
    // Removes every registration of the timer.
    void remove(PZUI::EggTimer* timer);
    bool contains(const PZUI::EggTimer* timer) const;
    // Registrations, a twice-started timer counting twice.
    int getCount() const;

private:
    EggTimers() = default;

    static EggTimers* s_instance;
    // Entries removed during a pass are nulled and dropped when the pass ends.
    std::vector<PZUI::EggTimer*> m_timers;
    bool m_inPass = false;
};
