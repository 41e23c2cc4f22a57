#pragma once

#include "pzui/Window.h"

// The level clock at the top right. Named "timerdisplay"; a child of the game window, which owns it.
class TimerDisplay : public PZUI::Window {
public:
    TimerDisplay();
    ~TimerDisplay() override;

    // Places the window for the views of the level that starts.
    void place();
    void setShifted(bool shifted) { m_shifted = shifted; }
    bool isShifted() const { return m_shifted; }
    void setTime(double seconds) { m_time = seconds; }
    double getTime() const { return m_time; }

private:
    double m_time = 0.0;
    bool m_shifted = false;
};
