/*
 * Plays a timed effect on one window, such as a slide, a fade or a coloured overlay, and then
 * passes on a chained transition. attach prepares the window, update advances the progress from 0
 * to 1 and applies it, and drawOverlay paints the colour if the type has one. The next transition
 * is owned until handOverChain gives it to the manager, while windows are only pointed to. That
 * hand-over happens on completion or, if it has not happened by then, in the destructor.
 */
#include "pzui/Transition.h"

#include <cmath>
#include <limits>

#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "pzui/Window.h"

namespace PZUI {

namespace {

const double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// |distance / divisor|, or the largest double when the slide does not move along that axis.
double exitTime(double distance, double divisor)
{
    if (divisor == 0.0) {
        return std::numeric_limits<double>::max();
    }
    return std::fabs(distance / divisor);
}

} // namespace

Transition::Transition()
    : m_red(defaultColourRed())
    , m_green(defaultColourGreen())
    , m_blue(defaultColourBlue())
{
}

Transition::~Transition()
{
    // A transition destroyed early still passes its chain on. After a completed one the pointers
    // are already null, so the chain is not queued twice.
    handOverChain();
    // A next transition without a window has nowhere to go.
    delete m_nextTransition;
    m_nextTransition = nullptr;
}

void Transition::handOverChain()
{
    if (!m_nextTransition || !m_nextWindow) {
        return;
    }
    Transition* next = m_nextTransition;
    Window* window = m_nextWindow;
    // Cleared before the manager is called, so that the next transition has a single owner
    // whatever the call leads to.
    m_nextTransition = nullptr;
    m_nextWindow = nullptr;
    // At shutdown the manager may already be gone; the chain then has no one to run it.
    if (!Manager::hasInstance()) {
        delete next;
        return;
    }
    Manager::getInstance()->queueTransition(next, window);
}

void Transition::setType(int type)
{
    m_type = type;
    // These types leave the window hidden at the end. The secondary type has no say in it.
    m_endsVisible = !(type == kHide || type == kHidePlain || type == kOverlayIn ||
                      type == kSlideOut || type == kFadeOut);
}

void Transition::setSecondaryType(int type) { m_secondaryType = type; }

void Transition::setDuration(double seconds)
{
    // update and slideSpeed divide by the duration, so it is kept from falling below the minimum.
    m_duration = seconds <= kMinimumDuration ? kMinimumDuration : seconds;
}

void Transition::setAngle(double degrees) { m_angle = degrees; }

void Transition::setColour(double r, double g, double b)
{
    m_red = r;
    m_green = g;
    m_blue = b;
}

void Transition::setNextTransition(Transition* next)
{
    // Setting the same transition again must not delete it; a different one replaces and deletes
    // the old.
    if (next == m_nextTransition) {
        return;
    }
    delete m_nextTransition;
    m_nextTransition = next;
}

void Transition::setNextWindow(Window* window) { m_nextWindow = window; }

void Transition::attach(Window* window)
{
    m_target = window;
    if (!window) {
        return;
    }
    window->setVisible(true);
    // Starts at zero so that the window is not drawn at full strength before the first update.
    if (hasEffect(kFadeIn)) {
        window->setEffectiveAlpha(0.0);
    }
    // Off the screen until its first layout puts it back and the slide takes over.
    if (hasEffect(kSlideIn)) {
        window->setY(-2000);
    }
}

void Transition::update()
{
    m_elapsed += Timer::getInstance()->getFrameTime();
    m_progress = m_elapsed / m_duration;
    clampDouble(m_progress, 0.0, 1.0);
    if (m_progress >= 1.0 && !m_finished) {
        m_finished = true;
        // The manager attaches the pair at the start of its next update, so the arriving window
        // starts in the same update in which the leaving one is hidden.
        handOverChain();
    }
    // Without a target the clock and the chain above still run.
    if (!m_target) {
        return;
    }
    // The position is read here and not in attach, which may have moved the window to -2000. For a
    // slide in, this is the place where it comes to rest.
    if (m_startNotCaptured) {
        m_startX = m_target->getX();
        m_startY = m_target->getY();
        m_startNotCaptured = false;
    }
    if (hasEffect(kShow) || hasEffect(kHide)) {
        return;
    }

    const double radians = m_angle * kDegreesToRadians;
    if (hasEffect(kSlideOut)) {
        // The duration cancels out against the division in slideSpeed, leaving the eased share of
        // the full way. At angle 0, with 500 to go and progress 0.5, the offset is 0.25 * 500 =
        // 125.
        const double offset = slideSpeed() * ease(m_progress) * m_duration;
        m_target->setX(roundToInt(m_startX + std::cos(radians) * offset));
        // Subtracted because screen y grows downwards: an angle of 90 moves the window up.
        m_target->setY(roundToInt(m_startY - std::sin(radians) * offset));
    }
    if (hasEffect(kSlideIn)) {
        const double offset = slideSpeed() * (1.0 - ease(m_progress)) * m_duration;
        m_target->setX(roundToInt(m_startX + std::cos(radians) * offset));
        m_target->setY(roundToInt(m_startY - std::sin(radians) * offset));
    }
    // Fades are linear; only slides are eased.
    if (hasEffect(kFadeIn)) {
        // Scales the alpha the window has at this moment, so that alpha must be set afresh before
        // each update; otherwise factors of 0.5 and 0.6 would multiply to 0.3.
        m_target->setEffectiveAlpha(m_target->getEffectiveAlpha() * m_progress);
    }
    if (hasEffect(kFadeOut)) {
        const double alpha = m_target->getEffectiveAlpha();
        m_target->setEffectiveAlpha(alpha - alpha * m_progress);
    }
}

void Transition::applyEndVisibility()
{
    if (m_target) {
        m_target->setVisible(m_endsVisible);
    }
}

double Transition::overlayAlpha() const
{
    if (hasEffect(kOverlayIn)) {
        return m_progress;
    }
    if (hasEffect(kOverlayOut)) {
        return 1.0 - m_progress;
    }
    // A negative value means no overlay, and drawOverlay tests for it.
    return -1.0;
}

void Transition::drawOverlay()
{
    const double alpha = overlayAlpha();
    if (alpha < 0.0 || !m_target) {
        return;
    }
    // The colour covers the area of the target's parent, not just the target.
    const int left = m_target->getParentX();
    const int top = m_target->getParentY();
    Shapes::getInstance()->fillRect(nullptr, left, top, left + m_target->getParentWidth(),
                                    top + m_target->getParentHeight(), m_red, m_green, m_blue,
                                    alpha);
}

double Transition::slideSpeed() const
{
    if (!m_target) {
        return 0.0;
    }
    int rootX = 0;
    int rootY = 0;
    int rootWidth = 0;
    int rootHeight = 0;
    if (Window* root = Manager::getInstance()->getRoot()) {
        rootX = root->getX();
        rootY = root->getY();
        rootWidth = root->getWidth();
        rootHeight = root->getHeight();
    }
    const int width = m_target->getWidth();
    const int height = m_target->getHeight();

    // The shortest distance along the angle after which the target lies wholly outside the root.
    const double dx = anglesWithin(m_angle, 0.0, 90.0) ? rootX + rootWidth - m_startX
                                                       : rootX - (m_startX + width);
    // Upwards the distance is negative: a window at 100 with height 50 under a root at 0 gives
    // -150. exitTime takes the absolute value.
    const double dy = anglesWithin(m_angle, 90.0, 90.0) ? rootY - (m_startY + height)
                                                        : rootY + rootHeight - m_startY;
    const double radians = m_angle * kDegreesToRadians;
    const double timeX = exitTime(dx, std::cos(radians));
    const double timeY = exitTime(dy, std::sin(radians));
    // Leaving along one axis is enough, so the shorter way counts. At 45 degrees, 400 across and
    // 300 up need about 566 and 424, and 424 is chosen.
    const double chosen = timeY > timeX ? timeX : timeY;
    return chosen / m_duration;
}

double Transition::ease(double progress) const
{
    clampDouble(progress, 0.0, 1.0);
    // A slide out starts slowly, with 0.5 giving 0.25; a slide in starts fast, with 0.25 giving
    // 0.5.
    double eased = hasEffect(kSlideOut) ? progress * progress : std::sqrt(progress);
    return clampDouble(eased, 0.0, 1.0);
}

} // namespace PZUI
