/*
 * Turns the mouse events of a Window into button states and listener calls. Each handler acts only
 * while the button is enabled, then passes the event on to Window in either case. setState is the
 * usual way to change the look and calls onStateChanged; in toggle mode m_toggled, 0 or 1, serves
 * directly as the resting state. Holding the button adds to a timer in update, which mouseDrag
 * uses to send repeats.
 */
#include "pzui/Button.h"

#include "pzui/Listener.h"
#include "pzui/Manager.h"
#include "pzui/MouseCursor.h"
#include "pzui/Timer.h"

namespace PZUI {

Button::Button() = default;

Button::~Button() = default;

void Button::setToggleMode(bool toggleMode) { m_toggleMode = toggleMode; }
bool Button::isToggled() const { return m_toggled == 1; }

// Writes m_state directly, so onStateChanged is not called and the previous state is replaced
// whatever it was.
void Button::setToggled(bool toggled)
{
    m_toggled = toggled ? 1 : 0;
    m_state = m_toggled;
}

void Button::setKeepPressedOnLeave(bool keep) { m_keepPressedOnLeave = keep; }
void Button::disable() { setState(kDisabled); }
void Button::enable() { setState(kUp); }
bool Button::isEnabled() const { return m_state != kDisabled; }
int Button::getState() const { return m_state; }

void Button::setState(int state)
{
    // Returning early keeps onStateChanged to real changes; the hook already sees the new state.
    if (state == m_state) {
        return;
    }
    m_state = state;
    onStateChanged();
}

void Button::onStateChanged() {}

void Button::setDisabled(bool disabled)
{
    if (disabled) {
        // Enabling touches only a disabled button, so a repeated call with false does not wipe a
        // pressed or hovered look, as enable would.
        setState(kDisabled);
    } else if (m_state == kDisabled) {
        setState(kUp);
    }
}

void Button::setListener(Listener* listener) { m_listener = listener; }

// The look without a press: a toggle button shows its toggled value, any other the state the
// caller passes.
int Button::restingLook(int otherwise) const { return m_toggleMode ? m_toggled : otherwise; }

void Button::showHandCursor()
{
    if (!Manager::hasInstance()) {
        return;
    }
    if (MouseCursor* cursor = Manager::getInstance()->getMouseCursor()) {
        cursor->setCursor(MouseCursor::kHand);
    }
}

void Button::update()
{
    Window::update();
    if (isEnabled() && isPressed()) {
        m_repeatTimer += Timer::getInstance()->getFrameTime();
    }
}

void Button::mouseMove(int x, int y, int button, bool moved)
{
    if (isEnabled()) {
        showHandCursor();
    }
    Window::mouseMove(x, y, button, moved);
}

void Button::mouseDrag(int x, int y, int button, bool moved)
{
    if (isEnabled()) {
        // With m_keepPressedOnLeave the button still counts as held when the pointer has left it,
        // so the hand stays.
        if (m_keepPressedOnLeave || hitTest(x, y)) {
            showHandCursor();
        }
        if (m_listener) {
            m_listener->buttonDragged(x, y, this);
        }
        // The timer is not reset by a new press: the first repeat comes as soon as the press
        // time passes the delay.
        if (getPressTime() > kRepeatDelay && m_repeatTimer > kRepeatInterval && hitTest(x, y)) {
            m_repeatTimer = 0.0;
            // Tested again because buttonDragged may have changed the listener.
            if (m_listener) {
                m_listener->buttonHeld(this);
            }
        }
    }
    Window::mouseDrag(x, y, button, moved);
}

void Button::mouseEnter(int x, int y, bool buttonDown)
{
    if (isEnabled()) {
        // Coming back with the press still held restores the pressed look. A mouse button pressed
        // elsewhere and dragged in changes nothing.
        if (isPressed()) {
            setState(kDown);
        } else if (!buttonDown) {
            setState(restingLook(kOver));
        }
    }
    Window::mouseEnter(x, y, buttonDown);
}

void Button::mouseLeave(int x, int y, bool buttonDown)
{
    if (isEnabled()) {
        if (isPressed()) {
            // With m_keepPressedOnLeave the state stays as it is until the release.
            if (!m_keepPressedOnLeave) {
                setState(restingLook(kOver));
            }
        } else {
            setState(restingLook(kUp));
        }
    }
    Window::mouseLeave(x, y, buttonDown);
}

void Button::mouseDown(int x, int y, int button)
{
    if (isEnabled()) {
        if (m_listener) {
            m_listener->buttonPressed(this);
        }
        setState(kDown);
    }
    Window::mouseDown(x, y, button);
}

void Button::mouseUp(int x, int y, int button)
{
    if (isEnabled()) {
        // The listener runs before the toggle flips, so isToggled still gives the old value inside
        // buttonClicked.
        if (m_listener) {
            m_listener->buttonClicked(this);
        }
        // The listener may have disabled the button.
        if (isEnabled()) {
            if (m_toggleMode) {
                m_toggled = m_toggled == 0 ? 1 : 0;
                setState(m_toggled);
            } else {
                setState(kOver);
            }
        }
    }
    Window::mouseUp(x, y, button);
}

// A release outside is no click: the listener is not told and the toggle value stays.
void Button::mouseUpOutside(int x, int y, int button)
{
    if (isEnabled()) {
        setState(restingLook(kUp));
    }
    Window::mouseUpOutside(x, y, button);
}

void Button::mouseReleasedOver(int x, int y, int button)
{
    if (isEnabled()) {
        setState(restingLook(kOver));
    }
    Window::mouseReleasedOver(x, y, button);
}

} // namespace PZUI
