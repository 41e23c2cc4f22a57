/*
 * Implements the common behaviour of windows in a tree: placement, size, virtual coordinates,
 * opacity, tooltips, transitions and drawing. updateTree runs from a window down to its children,
 * and each update copies the parent's origin, size and opacity before working out its own.
 * Positions are kept relative to the parent, both in pixels and as fractions, and flags decide
 * which of the two is kept when the parent changes. Screen coordinates therefore rely on values
 * cached by the last update. Drawing uses these results and leaves out windows that were hidden
 * when their frame update began.
 */
#include "pzui/Window.h"

#include <algorithm>

#include "pzui/Fonts.h"
#include "pzui/GuiSettings.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "pzui/Tooltip.h"
#include "pzui/Transition.h"
#include "pzui/Utilities.h"

namespace PZUI {

namespace {

// Relative values are fractions of a size that can be 0 while a window is still unsized; such a
// fraction is taken as 0 rather than dividing by zero.
double fractionOf(int pixels, int size)
{
    if (size == 0) {
        return 0.0;
    }
    return static_cast<double>(pixels) / size;
}

double frameTime()
{
    return Timer::getInstance()->getFrameTime();
}

} // namespace

Window::Window()
{
    // The virtual space starts centred on the window and as large as the screen.
    const GuiSettings& settings = GuiSettings::current();
    const int screenWidth = settings.screenWidth;
    const int screenHeight = settings.screenHeight;
    // A 1024 by 768 screen gives -512 to 512 across and -384 to 384 down. The halves are whole
    // numbers, so an odd size loses one unit: 1025 also gives -512 to 512.
    m_virtualLeft = -(screenWidth / 2);
    m_virtualRight = screenWidth / 2;
    m_virtualTop = -(screenHeight / 2);
    m_virtualBottom = screenHeight / 2;
    updateVirtualOffsets();
    m_font = Fonts::getInstance()->getFont(2);
}

// The window owns its transition, but this destructor does not delete the child windows.
Window::~Window()
{
    delete m_transition;
    m_transition = nullptr;
}

// These conversions use the cached parent size, the local ones further down the window's own size.
// In a parent 800 wide, 0.25 becomes 200 pixels. Pixels are rounded, so a fraction may come back
// slightly changed.
int Window::relXToPixels(double fraction) const { return roundToInt(m_parentWidth * fraction); }
int Window::relYToPixels(double fraction) const { return roundToInt(m_parentHeight * fraction); }
int Window::relWidthToPixels(double fraction) const { return roundToInt(m_parentWidth * fraction); }
int Window::relHeightToPixels(double fraction) const { return roundToInt(m_parentHeight * fraction); }
double Window::pixelsToRelX(int pixels) const { return fractionOf(pixels, m_parentWidth); }
double Window::pixelsToRelY(int pixels) const { return fractionOf(pixels, m_parentHeight); }
double Window::pixelsToRelWidth(int pixels) const { return fractionOf(pixels, m_parentWidth); }
double Window::pixelsToRelHeight(int pixels) const { return fractionOf(pixels, m_parentHeight); }
int Window::localRelXToPixels(double fraction) const { return roundToInt(m_width * fraction); }
int Window::localRelYToPixels(double fraction) const { return roundToInt(m_height * fraction); }
int Window::localRelWidthToPixels(double fraction) const { return roundToInt(m_width * fraction); }
int Window::localRelHeightToPixels(double fraction) const { return roundToInt(m_height * fraction); }
double Window::pixelsToLocalRelX(int pixels) const { return fractionOf(pixels, m_width); }
double Window::pixelsToLocalRelY(int pixels) const { return fractionOf(pixels, m_height); }
double Window::pixelsToLocalRelWidth(int pixels) const { return fractionOf(pixels, m_width); }
double Window::pixelsToLocalRelHeight(int pixels) const { return fractionOf(pixels, m_height); }

// Coordinates go from local to parent to screen by adding origins. With the window at x 20 and its
// parent starting at screen x 100, local 5 is parent 25 and screen 125.
int Window::parentToLocalX(int x) const { return x - m_x; }
int Window::parentToLocalY(int y) const { return y - m_y; }
int Window::localToParentX(int x) const { return x + m_x; }
int Window::localToParentY(int y) const { return y + m_y; }
int Window::parentToScreenX(int x) const { return x + m_parentX; }
int Window::parentToScreenY(int y) const { return y + m_parentY; }
int Window::getScreenX() const { return parentToScreenX(m_x); }
int Window::getScreenY() const { return parentToScreenY(m_y); }
int Window::getChildOriginX() const { return getScreenX(); }
int Window::getChildOriginY() const { return getScreenY(); }

// The position lasts only on an axis whose anchor is not left, right, top, bottom or centre;
// otherwise the next layout replaces it from the margins. The same holds for setX and setY.
void Window::setRelativePosition(double relativeX, double relativeY)
{
    m_relativeX = relativeX;
    m_relativeY = relativeY;
    m_x = relXToPixels(relativeX);
    m_y = relYToPixels(relativeY);
}

void Window::setX(int x)
{
    m_x = x;
    m_relativeX = pixelsToRelX(x);
}

void Window::setY(int y)
{
    m_y = y;
    m_relativeY = pixelsToRelY(y);
}

void Window::setParent(Window* parent) { m_parent = parent; }

// update calls this hook with whether the transition ends visible, while the finished transition
// still exists.
void Window::transitionFinished(bool) {}
void Window::describeVirtualPoint(double, double) {}

void Window::updateVirtualOffsets()
{
    // With the screen left at 100 and the virtual left at -512 the offset is 612. It depends on
    // the window's position, so it must be refreshed after each move.
    m_virtualOffsetX = getScreenLeft() - m_virtualLeft;
    m_virtualOffsetY = getScreenTop() - m_virtualTop;
}

void Window::update()
{
    if (m_pressed) {
        m_pressTime += frameTime();
    }
    // Parents update before their children, so a parent's change reaches them in the same update.
    if (m_parent) {
        m_parentX = m_parent->getChildOriginX();
        m_parentY = m_parent->getChildOriginY();
        m_parentWidth = m_parent->getWidth();
        m_parentHeight = m_parent->getHeight();
        m_parentAlpha = m_parent->getEffectiveAlpha();
    }
    layout();
    updateEffectiveAlpha();
    // The position is settled once more after layout. With the flag set, the fraction wins and the
    // pixels are rounded from it; otherwise the pixels win and the fraction follows.
    if (m_relativePositionX) {
        m_x = relXToPixels(m_relativeX);
    } else {
        m_relativeX = pixelsToRelX(m_x);
    }
    if (m_relativePositionY) {
        m_y = relYToPixels(m_relativeY);
    } else {
        m_relativeY = pixelsToRelY(m_y);
    }
    // Must come after the final position is known, because the offsets are taken from the window's
    // screen corner.
    updateVirtualOffsets();
    updateTooltipTimer();
    updateTooltip();

    if (!m_transition) {
        return;
    }
    // A transition that finishes during its own update stays attached until the next one, which
    // ends it here.
    if (!m_transition->isFinished()) {
        m_transition->update();
        return;
    }
    Transition* finished = m_transition;
    // The pointer alone is not enough to recognise the old transition: the hook may delete it
    // through setTransition, and a new one could be allocated at the same address.
    const unsigned serial = m_transitionSerial;
    finished->applyEndVisibility();
    transitionFinished(finished->endsVisible());
    // The hook may have attached another transition; that one stays.
    if (m_transitionSerial == serial && m_transition == finished) {
        delete finished;
        m_transition = nullptr;
    }
}

void Window::updateChildren()
{
    // A copy: a child's update may add, remove or reorder its siblings.
    const std::vector<Window*> children = m_children;
    // Runs from last to first, as draw does. A child removed by a sibling's update is still
    // visited through the copy, so it must stay alive until the loop ends.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->updateTree();
    }
}

void Window::updateTree()
{
    // Both flags are recorded before the early return, so a hidden window is marked as hidden for
    // this frame. If it is shown later in the frame, draw still waits until an update has laid it
    // out.
    m_focusedAtFrameStart = m_focused;
    m_visibleAtFrameStart = m_visible;
    if (!m_visible) {
        return;
    }
    update();
    updateChildren();
    // Queued reorders are applied only after the children have been updated.
    applyQueuedReorders();
}

void Window::setDimBackground(bool dim) { m_dimBackground = dim; }

// The later call of setHitCircle and setHitRect decides the shape; neither clears the other's
// numbers.
void Window::setHitCircle(int centreX, int centreY, int radius)
{
    m_hitShape = kHitCircle;
    m_circleCentreX = centreX;
    m_circleCentreY = centreY;
    m_circleRadius = radius;
}

void Window::setHitRect(int x1, int y1, int x2, int y2)
{
    m_hitShape = kHitOwnRectangle;
    m_hitX1 = x1;
    m_hitY1 = y1;
    m_hitX2 = x2;
    m_hitY2 = y2;
}

void Window::setRouteToNearestChild(bool route) { m_routeToNearestChild = route; }

// This origin, like the size from setParentSize, lasts only for a window without a parent;
// otherwise the next update copies the parent's values over it.
void Window::setParentOrigin(int x, int y)
{
    m_parentX = x;
    m_parentY = y;
}

void Window::setParentSize(int width, int height)
{
    m_parentWidth = width;
    m_parentHeight = height;
}

void Window::setRelativeSize(double relativeWidth, double relativeHeight)
{
    setRelativeWidth(relativeWidth);
    setRelativeHeight(relativeHeight);
}

// An explicit size turns automatic sizing off. In a parent 800 wide, 0.5 gives 400 pixels. If the
// parent then grows to 1000, layout makes the width 500 when the relative width flag is set;
// without it the width stays 400 and the fraction becomes 0.4.
void Window::setRelativeWidth(double relativeWidth)
{
    m_autoSize = false;
    m_relativeWidth = relativeWidth;
    m_width = relWidthToPixels(relativeWidth);
}

void Window::setRelativeHeight(double relativeHeight)
{
    m_autoSize = false;
    m_relativeHeight = relativeHeight;
    m_height = relHeightToPixels(relativeHeight);
}

void Window::setSize(int width, int height)
{
    setWidth(width);
    setHeight(height);
}

void Window::setWidth(int width)
{
    m_width = width;
    m_autoSize = false;
    m_relativeWidth = pixelsToRelWidth(width);
}

void Window::setHeight(int height)
{
    m_height = height;
    m_autoSize = false;
    m_relativeHeight = pixelsToRelHeight(height);
}

void Window::setRelativeMargins(double relativeMarginX, double relativeMarginY)
{
    setRelativeMarginX(relativeMarginX);
    setRelativeMarginY(relativeMarginY);
}

// Whether the fraction or the pixels survive the next layout depends on the relative position flag
// of this axis, not on which margin setter was called last.
void Window::setRelativeMarginX(double relativeMarginX)
{
    m_relativeMarginX = relativeMarginX;
    m_marginX = relXToPixels(relativeMarginX);
}

void Window::setRelativeMarginY(double relativeMarginY)
{
    m_relativeMarginY = relativeMarginY;
    m_marginY = relYToPixels(relativeMarginY);
}

void Window::setMargins(int marginX, int marginY)
{
    setMarginX(marginX);
    setMarginY(marginY);
}

void Window::setMarginX(int marginX)
{
    m_marginX = marginX;
    m_relativeMarginX = pixelsToRelX(marginX);
}

void Window::setMarginY(int marginY)
{
    m_marginY = marginY;
    m_relativeMarginY = pixelsToRelY(marginY);
}

// Centring only sets the margin, so the position follows at the next layout and the size must be
// set beforehand. A window 300 wide on a screen of 1024 gets a margin of 362.
void Window::centerOnScreenX() { setMarginX((Manager::getInstance()->getScreenWidth() - m_width) / 2); }
void Window::centerOnScreenY() { setMarginY((Manager::getInstance()->getScreenHeight() - m_height) / 2); }

int Window::getX() const { return m_x; }
int Window::getY() const { return m_y; }
int Window::getWidth() const { return m_width; }
int Window::getHeight() const { return m_height; }
int Window::getParentX() const { return m_parentX; }
int Window::getParentY() const { return m_parentY; }
int Window::getParentWidth() const { return m_parentWidth; }
int Window::getParentHeight() const { return m_parentHeight; }
double Window::getRelativeX() const { return m_relativeX; }
double Window::getRelativeY() const { return m_relativeY; }
double Window::getRelativeWidth() const { return m_relativeWidth; }
double Window::getRelativeHeight() const { return m_relativeHeight; }
int Window::getScreenLeft() const { return getScreenX(); }
int Window::getScreenRight() const { return getScreenLeft() + m_width; }
int Window::getScreenTop() const { return getScreenY(); }
int Window::getScreenBottom() const { return getScreenTop() + m_height; }

void Window::setVirtualLeft(double left)
{
    m_virtualLeft = left;
    updateVirtualOffsets();
}

// No offset refresh is needed here, as the offsets use only the left and top bounds.
void Window::setVirtualRight(double right) { m_virtualRight = right; }

void Window::setVirtualTop(double top)
{
    m_virtualTop = top;
    updateVirtualOffsets();
}

void Window::setVirtualBottom(double bottom) { m_virtualBottom = bottom; }
double Window::getVirtualLeft() const { return m_virtualLeft; }
double Window::getVirtualRight() const { return m_virtualRight; }
double Window::getVirtualTop() const { return m_virtualTop; }
double Window::getVirtualBottom() const { return m_virtualBottom; }

// Scales the virtual range onto the window's width. With a range of -512 to 512, a width of 256
// and the screen left at 100, virtual 0 lies halfway and gives 228. An empty range maps everything
// to the left edge.
double Window::virtualToScreenX(double v) const
{
    const double span = m_virtualRight - m_virtualLeft;
    const double fraction = span == 0.0 ? 0.0 : (v - m_virtualLeft) / span;
    return fraction * m_width + getScreenLeft();
}

double Window::virtualToScreenY(double v) const
{
    const double span = m_virtualBottom - m_virtualTop;
    const double fraction = span == 0.0 ? 0.0 : (v - m_virtualTop) / span;
    return fraction * m_height + getScreenTop();
}

int Window::virtualToPixelX(double v) const { return roundToInt(virtualToScreenX(v)); }
int Window::virtualIntToPixelX(int v) const { return roundToInt(virtualToScreenX(v)); }
int Window::virtualToPixelY(double v) const { return roundToInt(virtualToScreenY(v)); }
int Window::virtualIntToPixelY(int v) const { return roundToInt(virtualToScreenY(v)); }

// A distance is scaled without adding an origin: with a range of 1024 and a width of 256, 100
// units become 25 pixels.
double Window::virtualToPixelWidth(double d) const
{
    const double span = m_virtualRight - m_virtualLeft;
    return span == 0.0 ? 0.0 : d / span * m_width;
}

double Window::virtualToPixelHeight(double d) const
{
    const double span = m_virtualBottom - m_virtualTop;
    return span == 0.0 ? 0.0 : d / span * m_height;
}

// Counts one virtual unit per pixel from the window's left edge, whatever the virtual range. With
// the screen left at 100 and the virtual left at -512, screen 150 gives -462.
int Window::screenToVirtualX(int screenX) const
{
    return roundToInt(screenX + m_virtualLeft - getScreenLeft());
}

int Window::screenToVirtualY(int screenY) const
{
    return roundToInt(screenY + m_virtualTop - getScreenTop());
}

int Window::localToVirtualX(int x) const { return roundToInt(x + m_virtualLeft); }
int Window::localToVirtualY(int y) const { return roundToInt(y + m_virtualTop); }

Vector2 Window::getMouseVirtualPosition() const
{
    Manager* manager = Manager::getInstance();
    return Vector2(static_cast<double>(screenToVirtualX(manager->getMouseX())),
                   static_cast<double>(screenToVirtualY(manager->getMouseY())));
}

void Window::parentToVirtual(int x, int y, int& virtualX, int& virtualY) const
{
    virtualX = screenToVirtualX(parentToLocalX(x) + getScreenLeft());
    virtualY = screenToVirtualY(parentToLocalY(y) + getScreenTop());
}

void Window::setAlpha(double alpha) { m_alpha = clampDouble(alpha, 0.0, 1.0); }
double Window::getAlpha() const { return m_alpha; }
// The value holds only until the next update, which computes it again from the window's own and
// its parent's opacity.
void Window::setEffectiveAlpha(double alpha) { m_effectiveAlpha = clampDouble(alpha, 0.0, 1.0); }
double Window::getEffectiveAlpha() const { return m_effectiveAlpha; }

void Window::updateEffectiveAlpha()
{
    // The parent's value already includes its own ancestors, so opacity multiplies down the tree:
    // 0.5 inside a parent at 0.5 gives 0.25.
    double alpha = m_alpha * m_parentAlpha;
    m_effectiveAlpha = clampDouble(alpha, 0.0, 1.0);
}

void Window::startHover() { m_hovering = true; }

// startHover leaves the time as it is, so without this reset a new hover would continue the old
// count. A hint already showing is withdrawn at the next updateTooltipTimer.
void Window::resetHover()
{
    m_hovering = false;
    m_hoverTime = 0.0;
}

void Window::updateTooltipTimer()
{
    if (!m_tooltipEnabled || !m_hovering) {
        m_tooltipShowing = false;
        return;
    }
    m_hoverTime += frameTime();
    // The delay must be exceeded, not just reached, before the hint shows.
    if (m_hoverTime <= m_tooltipDelay) {
        m_tooltipShowing = false;
        return;
    }
    // The hint stays where the pointer was when the delay ran out.
    if (!m_tooltipShowing) {
        m_tooltipShowing = true;
        m_tooltipX = m_mouseX;
        m_tooltipY = m_mouseY;
    }
}

void Window::updateTooltip()
{
    if (!m_tooltipShowing) {
        return;
    }
    // The pointer position is kept as a fraction of the window, so the hint follows when the
    // window moves or is resized. A fraction of 0.5 in a window 200 wide, at x 30 in a parent
    // starting at 100, gives screen x 230.
    const int screenX = parentToScreenX(localToParentX(localRelXToPixels(m_tooltipX)));
    const int screenY = parentToScreenY(localToParentY(localRelYToPixels(m_tooltipY)));
    Tooltip* tooltip = Manager::getInstance()->getTooltip();
    if (tooltip) {
        tooltip->show(screenX, screenY, m_tooltipText);
    }
}

// New text reaches a hint that is already showing at the next update, because updateTooltip passes
// the text each time.
void Window::setTooltip(bool enabled, const std::string& text)
{
    m_tooltipEnabled = enabled;
    m_tooltipText = text;
}

void Window::setTooltipDelay(double seconds) { m_tooltipDelay = seconds; }

Font* Window::getFont() const { return m_font; }
void Window::setFontIndex(int index) { setFont(Fonts::getInstance()->getFont(index)); }
void Window::setFont(Font* font) { m_font = font; }

void Window::setRelativePositionFlags(bool relativeX, bool relativeY)
{
    m_relativePositionX = relativeX;
    m_relativePositionY = relativeY;
}

void Window::setRelativeSizeFlags(bool relativeWidth, bool relativeHeight)
{
    m_relativeSizeWidth = relativeWidth;
    m_relativeSizeHeight = relativeHeight;
}

void Window::setAnchors(int horizontal, int vertical)
{
    m_horizontalAnchor = horizontal;
    m_verticalAnchor = vertical;
}

int Window::getHorizontalAnchor() const { return m_horizontalAnchor; }
int Window::getVerticalAnchor() const { return m_verticalAnchor; }
void Window::setRaiseOnClick(bool raise) { m_raiseOnClick = raise; }
void Window::setMouseTransparent(bool transparent) { m_mouseTransparent = transparent; }
void Window::setModal(bool modal) { m_modal = modal; }

// Takes ownership of the transition and deletes the previous one; null just removes it. Passing
// the current one again must do nothing, or it would be deleted and then attached. The serial lets
// update notice a replacement made inside its hook.
void Window::setTransition(Transition* transition)
{
    if (transition == m_transition) {
        return;
    }
    delete m_transition;
    m_transition = transition;
    ++m_transitionSerial;
    if (m_transition) {
        m_transition->attach(this);
    }
}

Transition* Window::getTransition() const { return m_transition; }

// draw calls the first hook between the children and the dimming, and the second between the
// dimming and the transition's overlay.
void Window::drawAfterChildren() {}
void Window::drawAfterDimming() {}

void Window::draw()
{
    if (!m_visible || !m_visibleAtFrameStart) {
        return;
    }
    const std::vector<Window*> children = m_children;
    // Going from last to first draws the first child last, on top of its siblings. Children with
    // automatic drawing off are skipped here.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Window* child = *it;
        if (child->m_visible && child->m_visibleAtFrameStart && child->m_autoDraw) {
            child->draw();
        }
    }
    drawAfterChildren();
    if (m_dimBackground) {
        Manager* manager = Manager::getInstance();
        const int screenWidth = manager->getScreenWidth();
        const int screenHeight = manager->getScreenHeight();
        // A window that covers the screen in both directions leaves nothing around it to dim.
        if (m_width < screenWidth || m_height < screenHeight) {
            Shapes::getInstance()->fillFrame(nullptr, 0, 0, screenWidth, screenHeight,
                                             getScreenLeft(), getScreenTop(), getScreenRight(),
                                             getScreenBottom(), defaultColourRed(),
                                             defaultColourGreen(), defaultColourBlue(),
                                             m_effectiveAlpha);
        }
    }
    drawAfterDimming();
    // The overlay comes last, so it lies over the children and whatever the hooks drew.
    if (m_transition) {
        m_transition->drawOverlay();
    }
}

// First settles margins and size, where each flag decides whether pixels or fractions are the
// source and the other is derived. The anchors then place the window, which needs the final size.
// Margins go by the position flags, as they have none of their own.
void Window::layout()
{
    if (m_relativePositionX) {
        m_marginX = relXToPixels(m_relativeMarginX);
    } else {
        m_relativeMarginX = pixelsToRelX(m_marginX);
    }
    if (m_relativePositionY) {
        m_marginY = relYToPixels(m_relativeMarginY);
    } else {
        m_relativeMarginY = pixelsToRelY(m_marginY);
    }
    if (m_relativeSizeWidth) {
        m_width = relWidthToPixels(m_relativeWidth);
    } else {
        m_relativeWidth = pixelsToRelWidth(m_width);
    }
    if (m_relativeSizeHeight) {
        m_height = relHeightToPixels(m_relativeHeight);
    } else {
        m_relativeHeight = pixelsToRelHeight(m_height);
    }

    // In a parent 800 wide, a window of width 200 with margin 50 lands at x 50 on the left, 550 on
    // the right and 300 in the centre, where the margin is ignored. The fraction is set alongside,
    // 0.6875 for the right, because update may take the position from it.
    switch (m_horizontalAnchor) {
    case kAnchorLeft:
        m_relativeX = m_relativeMarginX;
        m_x = m_marginX;
        break;
    case kAnchorRight:
        m_relativeX = 1.0 - m_relativeWidth - m_relativeMarginX;
        m_x = m_parentWidth - m_marginX - m_width;
        break;
    case kAnchorCentre:
        m_relativeX = (1.0 - m_relativeWidth) * 0.5;
        m_x = roundToInt((m_parentWidth - m_width) * 0.5);
        break;
    // Any other anchor value keeps the position set directly, for example through setX.
    default:
        break;
    }

    // The vertical axis works alike: with a parent height of 600, a height of 100 and a margin of
    // 20, the bottom anchor gives y 480.
    switch (m_verticalAnchor) {
    case kAnchorTop:
        m_relativeY = m_relativeMarginY;
        m_y = m_marginY;
        break;
    case kAnchorBottom:
        m_relativeY = 1.0 - m_relativeHeight - m_relativeMarginY;
        m_y = m_parentHeight - m_marginY - m_height;
        break;
    case kAnchorCentre:
        m_relativeY = (1.0 - m_relativeHeight) * 0.5;
        m_y = roundToInt((m_parentHeight - m_height) * 0.5);
        break;
    default:
        break;
    }
}

void Window::noOpHook() {}

void Window::setName(const std::string& name) { m_name = name; }
std::string Window::getName() const { return m_name; }

} // namespace PZUI
