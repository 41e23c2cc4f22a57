/*
 * Draws a bar whose filled part follows a target fraction gradually. Callers set the target with
 * setValue, update moves the displayed fraction, and draw and getFillWidth read the displayed one,
 * not the target.
 */
#include "pzui/ProgressBar.h"

#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

namespace PZUI {

ProgressBar::ProgressBar() = default;

ProgressBar::~ProgressBar() = default;

int ProgressBar::getTrackWidth() const { return getWidth(); }

void ProgressBar::setValue(double value) { m_target = clampDouble(value, 0.0, 1.0); }

// Sets both fractions, so the bar jumps without the gradual movement of update.
void ProgressBar::setValueImmediate(double value)
{
    m_target = clampDouble(value, 0.0, 1.0);
    m_displayed = m_target;
}

int ProgressBar::getFillWidth() const { return roundToInt(getTrackWidth() * m_displayed); }

void ProgressBar::update()
{
    // A gap of 0.5 gives speed 2.1, so a frame time of 0.01 moves the bar by 0.021.
    const double difference = m_target - m_displayed;
    // The constant term keeps the last stretch from crawling; the clamp stops any overshoot.
    const double speed = difference >= 0.0 ? 4.0 * difference + 0.1 : 4.0 * difference - 0.1;
    m_displayed += speed * Timer::getInstance()->getFrameTime();
    if (speed > 0.0) {
        clampDouble(m_displayed, 0.0, m_target);
    } else {
        clampDouble(m_displayed, m_target, 1.0);
    }
    Window::update();
}

void ProgressBar::draw()
{
    const int left = getScreenLeft();
    const int top = getScreenTop();
    Shapes* shapes = Shapes::getInstance();
    shapes->fillRect(nullptr, left, top, getScreenRight(), getScreenBottom(), 0.0, 0.0, 0.0, 1.0);
    // At zero fill both x edges are left + 1, and fillRect skips a rectangle without width.
    shapes->fillRect(nullptr, left + 1, top + 1, left + getFillWidth() + 1, getScreenBottom() - 1, 0.5,
                     0.5, 0.5, 1.0);
}

} // namespace PZUI
