/*
 * Passes pointer and key input down a tree of windows. The children list runs front to back, and
 * that order decides who is hit first unless m_routeToNearestChild picks the closest centre. A
 * mouse handler that routes takes a point in the parent's coordinates, converts it once to its
 * own, and hands it to the child chosen by hitTest, which does the same one level down. mouseDown
 * sets the press flag that mouseDrag and the release routing read later; moves set the hover flag
 * that mouseLeave clears. Reorders requested by name wait in two queues until applyQueuedReorders
 * runs.
 */
#include "pzui/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pzui/GuiEvent.h"

// The children list, hit testing, mouse and key routing, focus and visibility of PZUI::Window.

namespace PZUI {

namespace {

// Far from any window: children released with it never count as released over themselves.
const int kAwayCoordinate = -10000;

bool contains(const std::vector<Window*>& list, const Window* window)
{
    return std::find(list.begin(), list.end(), window) != list.end();
}

void eraseAll(std::vector<Window*>& list, const Window* window)
{
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

} // namespace

// Keeps always-on-top children as one run at the front. With T on top, [T, A, B] becomes [T, C, A,
// B] when a plain C is inserted, while an always-on-top U lands ahead of T. If every sibling is
// always on top, find_if returns end() and a plain child goes last. Duplicates are not checked
// for, so bringChildToFront removes the child first.
void Window::insertChild(Window* child)
{
    if (!child) {
        return;
    }
    if (child->isAlwaysOnTop() || m_children.empty()) {
        m_children.insert(m_children.begin(), child);
        return;
    }
    // Behind the leading run of always-on-top children.
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [](const Window* sibling) { return !sibling->isAlwaysOnTop(); });
    m_children.insert(it, child);
}

void Window::insertChildAtBack(Window* child)
{
    if (!child) {
        return;
    }
    m_children.push_back(child);
}

void Window::addChild(Window* child)
{
    if (!child) {
        return;
    }
    insertChild(child);
    child->setParent(this);
}

void Window::addChildAtBack(Window* child) { insertChildAtBack(child); }

void Window::removeEveryOccurrence(Window* child) { eraseAll(m_children, child); }

void Window::removeChild(Window* child)
{
    if (!child) {
        return;
    }
    removeEveryOccurrence(child);
    // A removed window may be deleted next; queued reorders must not bring it back.
    eraseAll(m_bringToFrontQueue, child);
    eraseAll(m_sendToBackQueue, child);
    // A child that already belongs to another window keeps that parent.
    if (child->getParent() == this) {
        child->setParent(nullptr);
    }
}

void Window::bringChildToFront(Window* child)
{
    // Only a child is moved: inserting a stranger would put one window in two trees.
    if (!child || !contains(m_children, child)) {
        return;
    }
    removeEveryOccurrence(child);
    insertChild(child);
}

void Window::sendChildToBack(Window* child)
{
    if (!child || !contains(m_children, child)) {
        return;
    }
    removeEveryOccurrence(child);
    m_children.push_back(child);
}

// The name is looked up now, not when the queue is applied. An unknown name queues a null pointer,
// which bringChildToFront and sendChildToBack ignore.
void Window::bringChildToFrontByName(const std::string& name) { queueBringToFront(findChild(name)); }
void Window::queueBringToFront(Window* child) { m_bringToFrontQueue.push_back(child); }
void Window::sendChildToBackByName(const std::string& name) { queueSendToBack(findChild(name)); }
void Window::queueSendToBack(Window* child) { m_sendToBackQueue.push_back(child); }

void Window::applyQueuedReorders()
{
    std::vector<Window*> toFront;
    std::vector<Window*> toBack;
    // Swapping empties both member queues before any window moves, so each request is applied
    // once.
    toFront.swap(m_bringToFrontQueue);
    toBack.swap(m_sendToBackQueue);
    // Requests run in queue order, so the last one ends up foremost among its kind: bringing B
    // then C forward turns [A, B, C] into [C, B, A]. The back queue runs second, so a window in
    // both queues finishes at the back.
    for (Window* child : toFront) {
        bringChildToFront(child);
    }
    for (Window* child : toBack) {
        sendChildToBack(child);
    }
}

// Looks at direct children only; when names repeat, the front-most match wins.
Window* Window::findChild(const std::string& name) const
{
    for (Window* child : m_children) {
        if (child->getName() == name) {
            return child;
        }
    }
    return nullptr;
}

bool Window::setChildVisible(const std::string& name, bool visible)
{
    Window* child = findChild(name);
    if (!child) {
        return false;
    }
    child->setVisible(visible);
    return true;
}

bool Window::childContainsPoint(int x, int y) const
{
    const int localX = parentToLocalX(x);
    const int localY = parentToLocalY(y);
    for (Window* child : m_children) {
        if (child->hitTest(localX, localY)) {
            return true;
        }
    }
    return false;
}

bool Window::hasFocusedChild() const
{
    for (Window* child : m_children) {
        if (child->isFocused()) {
            return true;
        }
    }
    return false;
}

// Looks one level up only: a transition on the parent blocks this window, but one on a grandparent
// is not seen here.
bool Window::isInputBlocked() const
{
    if (m_parent && m_parent->getTransition()) {
        return true;
    }
    return !m_visible || m_transition != nullptr;
}

// The point is in the parent's coordinates, the same space as m_x and m_y. The order of the checks
// matters: mouse transparency beats even a modal window, and a modal window with the focus lock is
// hit at every point, even while hidden or in transition.
bool Window::hitTest(int x, int y) const
{
    if (m_mouseTransparent) {
        return false;
    }
    if (m_modal) {
        // A shown modal window covers every window behind it.
        return m_focusLock || !isInputBlocked();
    }
    if (isInputBlocked()) {
        return false;
    }
    switch (m_hitShape) {
    case kHitRectangle:
        // The left and top edges count, the right and bottom ones do not: m_x = 10 with a width of
        // 20 covers 10 to 29, so windows placed side by side never share a pixel. The circle below
        // does include its rim.
        return x >= m_x && x < m_x + m_width && y >= m_y && y < m_y + m_height;
    case kHitCircle: {
        const double dx = x - (m_x + m_circleCentreX);
        const double dy = y - (m_y + m_circleCentreY);
        return std::sqrt(dx * dx + dy * dy) <= m_circleRadius;
    }
    case kHitOwnRectangle:
        return x >= m_x + m_hitX1 && x < m_x + m_hitX2 && y >= m_y + m_hitY1 && y < m_y + m_hitY2;
    default:
        return false;
    }
}

// Same early checks as hitTest, but the area is always the relative rectangle; m_hitShape plays no
// part.
bool Window::hitTestRelative(double fractionX, double fractionY) const
{
    if (m_mouseTransparent) {
        return false;
    }
    if (m_modal) {
        return m_focusLock || !isInputBlocked();
    }
    if (isInputBlocked()) {
        return false;
    }
    return fractionX >= m_relativeX && fractionX < m_relativeX + m_relativeWidth &&
           fractionY >= m_relativeY && fractionY < m_relativeY + m_relativeHeight;
}

double Window::distanceToCenter(int x, int y) const
{
    double centreX = 0.0;
    double centreY = 0.0;
    switch (m_hitShape) {
    case kHitRectangle:
        centreX = m_x + m_width / 2.0;
        centreY = m_y + m_height / 2.0;
        break;
    case kHitCircle:
        centreX = m_x + m_circleCentreX;
        centreY = m_y + m_circleCentreY;
        break;
    case kHitOwnRectangle:
        // The middle of the hit rectangle, wherever it starts inside the window.
        centreX = m_x + (m_hitX1 + m_hitX2) / 2.0;
        centreY = m_y + (m_hitY1 + m_hitY2) / 2.0;
        break;
    default:
        break;
    }
    const double dx = x - centreX;
    const double dy = y - centreY;
    return std::sqrt(dx * dx + dy * dy);
}

Window* Window::nearestChildAt(int x, int y) const
{
    Window* best = nullptr;
    double bestDistance = 0.0;
    for (Window* child : m_children) {
        if (!child->hitTest(x, y)) {
            continue;
        }
        const double distance = child->distanceToCenter(x, y);
        // Strictly nearer only, so the front-most wins a tie.
        if (!best || distance < bestDistance) {
            best = child;
            bestDistance = distance;
        }
    }
    return best;
}

// Appends all children to out, not just those under the point, because a pressed child must hear
// the release wherever the pointer is. The stable sort leaves children at equal distance in
// front-to-back order.
void Window::childrenByDistance(int x, int y, std::vector<Window*>& out) const
{
    std::vector<std::pair<double, Window*>> byDistance;
    byDistance.reserve(m_children.size());
    for (Window* child : m_children) {
        byDistance.emplace_back(child->distanceToCenter(x, y), child);
    }
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : byDistance) {
        out.push_back(entry.second);
    }
}

// Expects a point in this window's own coordinates, which are the parent coordinates that the
// children's hitTest wants.
Window* Window::targetAt(int x, int y) const
{
    if (m_routeToNearestChild) {
        return nearestChildAt(x, y);
    }
    for (Window* child : m_children) {
        if (child->hitTest(x, y)) {
            return child;
        }
    }
    return nullptr;
}

// Used by a window that captures the mouse in place of normal routing: a child pressed before the
// capture began still gets its release, and one whose hitTest fails at this point gets it as
// mouseUpOutside.
void Window::releaseChildrenAway(int button)
{
    dispatchMouseUpToChildren(kAwayCoordinate, kAwayCoordinate, button);
}

void Window::mouseDown(int x, int y, int button)
{
    const int localX = parentToLocalX(x);
    const int localY = parentToLocalY(y);
    m_pressed = true;
    m_pressTime = 0.0;
    resetHover();
    if (capturesMouse()) {
        releaseChildrenAway(button);
        return;
    }

    // Copies throughout: a press may make a listener add, remove or reorder windows.
    const std::vector<Window*> children = m_children;
    Window* hit = nullptr;
    // Here the hit child is pressed and focused before its siblings lose focus. In the
    // front-to-back branch, siblings in front of the hit lose focus before the press and those
    // behind it afterwards.
    if (m_routeToNearestChild) {
        hit = nearestChildAt(localX, localY);
        if (hit) {
            hit->mouseDown(localX, localY, button);
            hit->setFocused(true);
        }
        for (Window* child : children) {
            if (child != hit) {
                child->setFocused(false);
            }
        }
    } else {
        for (Window* child : children) {
            if (!hit && child->hitTest(localX, localY)) {
                hit = child;
                child->mouseDown(localX, localY, button);
                child->setFocused(true);
            } else {
                child->setFocused(false);
            }
        }
    }
    // Raised only after the loops, once the press has been delivered. bringChildToFront looks in
    // the current list, so a window that the press took out of it is not put back.
    if (hit && hit->m_raiseOnClick) {
        bringChildToFront(hit);
    }
}

void Window::mouseUp(int x, int y, int button)
{
    m_pressed = false;
    m_pressTime = 0.0;
    dispatchMouseUpToChildren(parentToLocalX(x), parentToLocalY(y), button);
}

void Window::mouseUpOutside(int x, int y, int button)
{
    m_pressed = false;
    m_pressTime = 0.0;
    dispatchMouseUpToChildren(parentToLocalX(x), parentToLocalY(y), button);
}

void Window::dispatchMouseUpToChildren(int x, int y, int button)
{
    std::vector<Window*> candidates;
    if (m_routeToNearestChild) {
        childrenByDistance(x, y, candidates);
    } else {
        candidates = m_children;
    }
    dispatchMouseUp(x, y, button, candidates);
}

// At most one pressed candidate gets mouseUp; other pressed ones get mouseUpOutside. Take an
// unpressed A in front of a pressed B, both under the pointer. Front to back, A hears
// mouseReleasedOver and marks the release handled, so B gets mouseUpOutside. With nearest routing,
// A hears it too but does not mark it, so B still gets mouseUp.
void Window::dispatchMouseUp(int x, int y, int button, const std::vector<Window*>& candidates)
{
    bool handled = false;
    for (Window* candidate : candidates) {
        if (candidate->hitTest(x, y)) {
            if (candidate->isPressed()) {
                if (handled) {
                    candidate->mouseUpOutside(x, y, button);
                } else {
                    handled = true;
                    candidate->mouseUp(x, y, button);
                }
            } else if (!handled) {
                candidate->mouseReleasedOver(x, y, button);
                if (!m_routeToNearestChild) {
                    handled = true;
                }
            }
        }
        // Catches pressed windows that the pointer has left. Window::mouseUp and
        // Window::mouseUpOutside clear m_pressed, so a window released just above is not released
        // twice.
        if (candidate->isPressed()) {
            candidate->mouseUpOutside(x, y, button);
        }
    }
}

void Window::mouseReleasedOver(int x, int y, int button)
{
    const int localX = parentToLocalX(x);
    const int localY = parentToLocalY(y);
    // A pointer that entered with a button held did not start the hover in mouseEnter, so it
    // starts here, once the button is up.
    startHover();
    if (Window* target = targetAt(localX, localY)) {
        target->mouseReleasedOver(localX, localY, button);
    }
}

void Window::mouseMove(int x, int y, int button, bool moved)
{
    const int localX = parentToLocalX(x);
    const int localY = parentToLocalY(y);
    // Stored before the capture check, so a capturing window also keeps an up-to-date pointer
    // position.
    m_mouseX = pixelsToLocalRelX(localX);
    m_mouseY = pixelsToLocalRelY(localY);
    if (capturesMouse()) {
        releaseChildrenAway(button);
        return;
    }
    Window* target = targetAt(localX, localY);
    if (target) {
        // The move goes down before the enter, so a nested window under a newly reached one is
        // entered before its parent is. The previous target gets its mouseLeave last.
        target->mouseMove(localX, localY, button, moved);
        if (!target->isHovered()) {
            target->mouseEnter(localX, localY, button != 0);
        }
    }
    const std::vector<Window*> children = m_children;
    for (Window* child : children) {
        if (child != target && child->isHovered()) {
            child->mouseLeave(localX, localY, button != 0);
        }
    }
}

void Window::mouseDrag(int x, int y, int button, bool moved)
{
    const int localX = parentToLocalX(x);
    const int localY = parentToLocalY(y);
    m_mouseX = pixelsToLocalRelX(localX);
    m_mouseY = pixelsToLocalRelY(localY);
    if (capturesMouse()) {
        releaseChildrenAway(button);
        return;
    }
    const std::vector<Window*> children = m_children;
    // Pressed children follow the drag even when the pointer is no longer over them; hover is
    // worked out separately below from what lies under the pointer.
    for (Window* child : children) {
        if (child->isPressed()) {
            child->mouseDrag(localX, localY, button, moved);
        }
    }
    Window* target = targetAt(localX, localY);
    if (target && !target->isHovered()) {
        target->mouseEnter(localX, localY, button != 0);
    }
    for (Window* child : children) {
        if (child != target && child->isHovered()) {
            child->mouseLeave(localX, localY, button != 0);
        }
    }
}

void Window::mouseEnter(int, int, bool buttonDown)
{
    m_hovered = true;
    // The hint timer runs only for a pointer that arrives with no button held.
    if (!buttonDown) {
        startHover();
    }
}

void Window::mouseLeave(int x, int y, bool buttonDown)
{
    const int localX = parentToLocalX(x);
    const int localY = parentToLocalY(y);
    m_hovered = false;
    resetHover();
    if (capturesMouse()) {
        releaseChildrenAway(1);
        return;
    }
    const std::vector<Window*> children = m_children;
    for (Window* child : children) {
        if (child->isHovered()) {
            child->mouseLeave(localX, localY, buttonDown);
        }
    }
}

void Window::onFocus() {}
void Window::onUnfocus() {}
void Window::onShow() {}
void Window::onHide() {}

// More than one child can receive the same event. Focus is read from m_focusedAtFrameStart, which
// setFocused does not write, so a focus change made by one child's handler does not by itself pass
// the same key on to another.
void Window::handleEvent(const GuiEvent& event)
{
    const std::vector<Window*> children = m_children;
    for (Window* child : children) {
        // A window shown during the current update hears keys from its next tree update on.
        if (child->m_focusedAtFrameStart && child->isVisible() && child->m_visibleAtFrameStart &&
            !child->getTransition()) {
            child->handleEvent(event);
        }
    }
}

bool Window::capturesMouse() const { return false; }
bool Window::isPressed() const { return m_pressed; }

// Recurses first, so focus is set from the root down and a parent's onFocus runs before its
// child's. Siblings along the way keep their focus.
void Window::focusWithAncestors()
{
    if (m_parent) {
        m_parent->focusWithAncestors();
    }
    setFocused(true);
}

// onFocus and onUnfocus run only on a change, and before m_focused is updated, so isFocused still
// gives the old value inside them. Under m_focusLock a call with false keeps m_focused set and
// skips onUnfocus.
void Window::setFocused(bool focused)
{
    if (!m_focused && focused) {
        onFocus();
    }
    if (m_focused && !focused) {
        if (!m_focusLock) {
            onUnfocus();
        }
        // Children lose their focus even under a locked window.
        const std::vector<Window*> children = m_children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            (*it)->setFocused(false);
        }
    }
    if (focused || !m_focusLock) {
        m_focused = focused;
    }
}

bool Window::isFocused() const { return m_focused; }

// onShow and onHide run before m_visible changes, so isVisible still returns the old state inside
// them. Repeating the current state calls neither.
void Window::setVisible(bool visible)
{
    if (!m_visible && visible) {
        onShow();
    } else if (m_visible && !visible) {
        onHide();
    }
    m_visible = visible;
}

bool Window::isVisible() const { return m_visible; }
void Window::setAutoDraw(bool autoDraw) { m_autoDraw = autoDraw; }
// Sets the flag without moving the window; its place in the parent's list changes only when it is
// next inserted or reordered.
void Window::setAlwaysOnTop(bool alwaysOnTop) { m_alwaysOnTop = alwaysOnTop; }
bool Window::isAlwaysOnTop() const { return m_alwaysOnTop; }

void Window::setFocusLock(bool locked)
{
    // The lock must change before the focus does: on unlocking, setFocused(false) would leave
    // m_focused set if the lock were still on.
    m_focusLock = locked;
    setFocused(locked);
}

bool Window::isFocusLocked() const { return m_focusLock; }

} // namespace PZUI
