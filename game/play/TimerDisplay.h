#pragma once

#include "pzui/Graphic.h"

#include <memory>

class ImageMapCellRef;

namespace PZUI {
class Label;
}

// The elapsed level time at the top right (between or under the views in split screen). A child of
// the game window, shown at level start in timed levels only.
class TimerDisplay : public PZUI::Graphic {
public:
    static constexpr int kShiftPixels = 38;

    TimerDisplay();
    ~TimerDisplay() override;

    void place();
    // Moves the display left to make room for the touch pause button.
    void setShifted(bool shifted);
    bool isShifted() const { return m_shifted; }
    // Shown as a clock, never rounded up.
    void setTime(double seconds);
    double getTime() const { return m_time; }
    const std::string& getTimeText() const;
    PZUI::Label* getTimeLabel() const { return m_timeLabel.get(); }

    // A missing background cell draws nothing for itself; the time is still drawn.
    void draw() override;

private:
    std::unique_ptr<PZUI::Window> m_timePanel;
    std::unique_ptr<PZUI::Label> m_timeLabel;
    double m_time = 0.0;
    bool m_shifted = false;
};
