#pragma once

#include "pzui/Window.h"

namespace PZUI {

// A value from 0 to 1 shown as a bar; the shown value eases toward the target without overshoot.
class ProgressBar : public Window {
public:
    ProgressBar();
    ~ProgressBar() override;

    // The pixel width the displayed value is spread over.
    virtual int getTrackWidth() const;

    // The target, clamped to 0..1; the bar eases toward it.
    void setValue(double value);
    // Target and displayed value at once, clamped to 0..1.
    void setValueImmediate(double value);
    double getValue() const { return m_target; }
    double getDisplayedValue() const { return m_displayed; }
    int getFillWidth() const;

    void update() override;
    void draw() override;

protected:
    double m_target = 0.0;
    double m_displayed = 0.0;
};

} // namespace PZUI
