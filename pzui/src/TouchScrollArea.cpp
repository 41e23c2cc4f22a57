/*
 * Scrolls content larger than its window by dragging, with a coasting motion after release, a pull
 * back from beyond the ends and optional snap points. The mouse methods write only the target
 * position, held in doubles; updateScrolling, run once per update, moves that target and copies it
 * into the integer scroll offset used for drawing and for converting coordinates. While a drag
 * lasts, velocity is measured from the target's movement; afterwards either glideToSnapPoint or
 * bounceAxis takes over. Without snap points the measured velocity carries the content on until
 * friction ends it.
 */
#include "pzui/TouchScrollArea.h"

#include <algorithm>
#include <cstdlib>

#include "KWindow.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"

namespace PZUI {

namespace {

constexpr double kMaxSpeed = 2000.0;
constexpr double kFriction = 5000.0;
constexpr double kEdgeArrowInset = 10.0;
constexpr double kEdgeArrowFadeDistance = 200.0;

double clampValue(double value, double lo, double hi)
{
    // The low bound is tested first, as everywhere in the GUI.
    if (value < lo) {
        return lo;
    }
    if (value > hi) {
        return hi;
    }
    return value;
}

// For content smaller than the view maxScroll is negative and is what comes back; setScrollX and
// setScrollY then replace it with the centring offset.
int clampScroll(int value, int maxScroll)
{
    value = std::max(value, 0);
    return std::min(value, maxScroll);
}

// Stops at zero instead of reversing: a velocity of 50 reduced by 80 gives 0, not -30.
double towardsZero(double velocity, double amount)
{
    if (velocity > 0.0) {
        return std::max(velocity - amount, 0.0);
    }
    return std::min(velocity + amount, 0.0);
}

// Moves one coordinate by delta without passing the goal.
double approach(double from, double delta, double goal)
{
    const double moved = from + delta;
    if ((delta > 0.0 && moved > goal) || (delta < 0.0 && moved < goal)) {
        return goal;
    }
    return moved;
}

KWindow* engineWindow()
{
    return Manager::hasInstance() ? Manager::getInstance()->getEngineWindow() : nullptr;
}

} // namespace

TouchScrollArea::TouchScrollArea() = default;
TouchScrollArea::~TouchScrollArea() = default;

// The two directions must stay inverse to each other. With m_x 10 and a scroll of 30, parent x 50
// is local 70, and local 70 leads back to 10 + 70 - 30 = 50.
int TouchScrollArea::parentToLocalX(int x) const { return x - m_x + m_scrollX; }
int TouchScrollArea::parentToLocalY(int y) const { return y - m_y + m_scrollY; }
int TouchScrollArea::localToParentX(int x) const { return m_x + x - m_scrollX; }
int TouchScrollArea::localToParentY(int y) const { return m_y + y - m_scrollY; }
int TouchScrollArea::getChildOriginX() const { return getScreenX() - m_scrollX; }
int TouchScrollArea::getChildOriginY() const { return getScreenY() - m_scrollY; }

void TouchScrollArea::setScrollX(int x)
{
    // Content that is too small is centred and the requested value ignored: content 100 in a view
    // of 300 gives -100, which draws it 100 pixels in from the left.
    if (m_contentWidth < m_viewWidth) {
        x = (m_contentWidth - m_viewWidth) / 2;
    }
    m_scrollX = x;
}

void TouchScrollArea::setScrollY(int y)
{
    if (m_contentHeight < m_viewHeight) {
        y = (m_contentHeight - m_viewHeight) / 2;
    }
    m_scrollY = y;
}

void TouchScrollArea::setEdgeArrows(bool enabled, float alphaFactor, float size)
{
    m_edgeArrows = enabled;
    m_edgeArrowAlpha = alphaFactor;
    m_edgeArrowSize = size;
}

void TouchScrollArea::setClipToArea(bool clip) { m_clipToArea = clip; }

// Motion and targets are reset along with the points, so the next update starts from position 0
// and not from a place chosen for the old points.
void TouchScrollArea::clearSnapPoints()
{
    m_snapPoints.clear();
    m_snapIndex = -1;
    m_pendingSnap = -1;
    m_targetX = 0.0;
    m_targetY = 0.0;
    m_velocityX = 0.0;
    m_velocityY = 0.0;
    m_cachedLeft = 0;
    m_cachedRight = 0;
    m_cachedTop = 0;
    m_cachedBottom = 0;
}

void TouchScrollArea::snapTo(int index)
{
    if (m_snapPoints.empty()) {
        return;
    }
    // The index may come from a saved page number; the glide reads the point it names.
    m_snapIndex = std::clamp(index, 0, getSnapPointCount() - 1);
    const Vector2& point = m_snapPoints[static_cast<size_t>(m_snapIndex)];
    // The point is put in the middle of the area. Target and scroll are set together, so this
    // jumps; setting the target alone would be overtaken by the glide. m_snapIndex stays set, and
    // glideToSnapPoint goes on holding this point.
    m_targetX = point.x - m_width / 2;
    m_targetY = point.y - m_height / 2;
    setScrollX(static_cast<int>(m_targetX));
    setScrollY(static_cast<int>(m_targetY));
    m_pendingSnap = -1;
}

void TouchScrollArea::addSnapPoint(double x, double y) { m_snapPoints.emplace_back(x, y); }
int TouchScrollArea::getSnapTarget() const { return m_snapIndex; }

void TouchScrollArea::getSnapPoint(int index, int& x, int& y) const
{
    // For an index out of range x and y keep the caller's values, so the caller must have set
    // them.
    if (index < 0 || index >= getSnapPointCount()) {
        return;
    }
    x = static_cast<int>(m_snapPoints[static_cast<size_t>(index)].x);
    y = static_cast<int>(m_snapPoints[static_cast<size_t>(index)].y);
}

int TouchScrollArea::getCurrentSnapIndex() const { return m_pendingSnap; }

void TouchScrollArea::setCurrentSnapIndex(int index)
{
    if (m_snapPoints.empty()) {
        return;
    }
    // Only records the wish. glideToSnapPoint takes it up on the next update without a drag, and a
    // drag discards it.
    m_pendingSnap = std::clamp(index, 0, getSnapPointCount() - 1);
}

int TouchScrollArea::getSnapPointCount() const { return static_cast<int>(m_snapPoints.size()); }
// Also true for content narrower than the view: 100 in 300 is centred at -100, which is not below
// 100 - 300 = -200.
bool TouchScrollArea::isAtRightEnd() const { return m_scrollX >= m_contentWidth - m_viewWidth; }

void TouchScrollArea::scrollToX(int x)
{
    x = clampScroll(x, m_contentWidth - m_viewWidth);
    // The target must change with the scroll, as updateScrolling overwrites the scroll from the
    // target on every update.
    m_targetX = x;
    setScrollX(x);
}

void TouchScrollArea::scrollToY(int y)
{
    y = clampScroll(y, m_contentHeight - m_viewHeight);
    m_targetY = y;
    setScrollY(y);
}

void TouchScrollArea::setTargetX(double x) { m_targetX = x; }
void TouchScrollArea::setTargetY(double y) { m_targetY = y; }
int TouchScrollArea::getScrollX() const { return m_scrollX; }
int TouchScrollArea::getScrollY() const { return m_scrollY; }

void TouchScrollArea::setContentSize(int width, int height)
{
    m_contentWidth = width;
    m_contentHeight = height;
}

int TouchScrollArea::getContentHeight() const { return m_contentHeight; }
int TouchScrollArea::getContentWidth() const { return m_contentWidth; }

void TouchScrollArea::update()
{
    // The base class runs first and so still sees the scroll offset of the previous update.
    Window::update();
    updateScrolling();
}

int TouchScrollArea::nearestSnapPoint(const Vector2& aim) const
{
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < getSnapPointCount(); ++i) {
        const double distance = (m_snapPoints[static_cast<size_t>(i)] - aim).length();
        // On equal distances the lower index wins; without points the result is -1.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Pulls a target that lies beyond an end back towards it, at ten times the excess per second but
// at least 30. With a step of 0.016, -50 is pushed by 500 and becomes -42, while -0.3 is pushed by
// 30 and is held at 0. The velocity is cleared so that coasting does not work against the pull.
void TouchScrollArea::bounceAxis(double& target, double& velocity, int maxScroll, double step)
{
    if (target < 0.0) {
        const double push = clampValue(-10.0 * target, 30.0, 100000000.0);
        target = clampValue(target + push * step, -100000000.0, 0.0);
        velocity = 0.0;
    } else if (target > maxScroll) {
        const double push = clampValue(-10.0 * (target - maxScroll), -1000000.0, -30.0);
        target = clampValue(target + push * step, maxScroll, 10000000.0);
        velocity = 0.0;
    }
}

// Needs at least one snap point, which updateScrolling checks before the call; the clamp and the
// indexing below depend on it.
void TouchScrollArea::glideToSnapPoint(double step)
{
    if (m_snapIndex == -1) {
        m_snapIndex = 0;
    }
    if (m_pendingSnap != -1) {
        m_snapIndex = m_pendingSnap;
    }
    m_snapIndex = std::clamp(m_snapIndex, 0, getSnapPointCount() - 1);
    const Vector2 point = m_snapPoints[static_cast<size_t>(m_snapIndex)];
    // The centre is followed in doubles: at the slowest glide one step moves less than a pixel.
    Vector2 centre(m_targetX + m_viewWidth / 2, m_targetY + m_viewHeight / 2);
    Vector2 toPoint = point - centre;
    const double distance = toPoint.length();
    // The glide slows as it nears the point: at distance 100 the speed is 1000, or 16 pixels for a
    // step of 0.016. The lower bound of 30 lets it arrive, and approach stops each coordinate at
    // the goal.
    const double speed = clampValue(distance * 10.0, 30.0, 2000.0);
    if (distance > 0.1) {
        toPoint.normalize();
        centre.x = approach(centre.x, toPoint.x * speed * step, point.x);
        centre.y = approach(centre.y, toPoint.y * speed * step, point.y);
    }
    // The request ends within one pixel, but m_snapIndex keeps the point, so later updates finish
    // the remaining distance.
    if ((point - centre).length() < 1.0) {
        m_pendingSnap = -1;
    }
    // The same halved integers are subtracted as were added above, so an odd view size causes no
    // drift.
    m_targetX = centre.x - m_viewWidth / 2;
    m_targetY = centre.y - m_viewHeight / 2;
    m_velocityX = 0.0;
    m_velocityY = 0.0;
}

void TouchScrollArea::updateScrolling()
{
    const double step = Timer::getFrameStep();
    // The sizes are taken again on every update, since the scroll limits and the permission to
    // drag along each axis depend on them.
    m_viewWidth = m_width;
    m_viewHeight = m_height;
    m_verticalAllowed = m_viewHeight < m_contentHeight;
    m_horizontalAllowed = m_viewWidth < m_contentWidth;

    if (m_dragging) {
        m_pendingSnap = -1;
        if (step > 0.0) {
            // Smooths the drag speed over several updates. If the target moves 16 in a step of
            // 0.016, the momentary speed is 1000 and the velocity goes from 0 to 100, then to 190.
            // What it holds at release is the coasting speed.
            m_velocityX = 0.9 * m_velocityX + 0.1 * (m_targetX - m_previousTargetX) / step;
            m_velocityY = 0.9 * m_velocityY + 0.1 * (m_targetY - m_previousTargetY) / step;
        }
        if (!m_snapPoints.empty()) {
            // The aim runs half a second ahead of the movement, so a quick flick can choose a
            // further point than the one nearest the centre. The choice made on the last dragged
            // update is the one the glide follows after release.
            Vector2 lead(m_velocityX * 0.5, m_velocityY * 0.5);
            lead.clampLength(1.0, 200.0);
            const Vector2 centre(m_targetX + m_viewWidth / 2, m_targetY + m_viewHeight / 2);
            m_snapIndex = nearestSnapPoint(centre + lead);
        }
    } else {
        if (m_snapPoints.empty()) {
            bounceAxis(m_targetX, m_velocityX, m_contentWidth - m_viewWidth, step);
            bounceAxis(m_targetY, m_velocityY, m_contentHeight - m_viewHeight, step);
        } else {
            glideToSnapPoint(step);
        }
        // Friction takes 5000 per second from the speed: with a step of 0.016, 1000 falls to 920
        // and moves the target by 14.72. After a glide or a bounce the velocity is 0 and these
        // lines move nothing.
        m_velocityX = towardsZero(clampValue(m_velocityX, -kMaxSpeed, kMaxSpeed), kFriction * step);
        m_velocityY = towardsZero(clampValue(m_velocityY, -kMaxSpeed, kMaxSpeed), kFriction * step);
        setTargetX(m_targetX + m_velocityX * step);
        setTargetY(m_targetY + m_velocityY * step);
    }

    // The cast drops the fraction, which lives on in the target; slow motion would stall if the
    // scroll were the value carried forward.
    setScrollX(static_cast<int>(m_targetX));
    setScrollY(static_cast<int>(m_targetY));
    m_cachedLeft = getScreenLeft();
    m_cachedRight = getScreenRight();
    m_cachedTop = getScreenTop();
    m_cachedBottom = getScreenBottom();
    // Stored last, so that on the next update the difference holds just what the mouse moved in
    // between.
    m_previousTargetX = m_targetX;
    m_previousTargetY = m_targetY;
}

// Follows the pointer inside the range and at half the distance beyond it. With a start of 20, a
// delta of 50 and a maximum of 100, the excess is 30, and the result is 20 - 50 + 15 = -15. A
// start of 90 with delta -30 passes the far end by 20 and gives 110.
double TouchScrollArea::dragTarget(int scrollAtPress, int delta, int maxScroll)
{
    const int overLeft = std::max(delta - std::max(scrollAtPress, 0), 0);
    const int overRight = std::min(delta - std::min(scrollAtPress - maxScroll, 0), 0);
    const int over = std::abs(overLeft) > std::abs(overRight) ? overLeft : overRight;
    return scrollAtPress - delta - (over / 2 - over);
}

void TouchScrollArea::mouseDown(int x, int y, int button)
{
    m_grabX = x - m_x;
    m_grabY = y - m_y;
    m_scrollAtPressX = m_scrollX;
    m_scrollAtPressY = m_scrollY;
    // A press alone is not yet a drag; mouseDrag starts one after the threshold is passed on an
    // axis that can scroll.
    m_dragging = false;
    Window::mouseDown(x, y, button);
}

void TouchScrollArea::mouseDrag(int x, int y, int button, bool moved)
{
    int dx = x - m_x - m_grabX;
    int dy = y - m_y - m_grabY;
    if (!m_dragging) {
        // The grab point moves by the threshold so that the content starts without a jump.
        if (m_horizontalAllowed && std::abs(dx) > kDragThreshold) {
            m_dragging = true;
            m_grabX += dx > 0 ? kDragThreshold : -kDragThreshold;
        }
        if (m_verticalAllowed && std::abs(dy) > kDragThreshold) {
            m_dragging = true;
            m_grabY += dy > 0 ? kDragThreshold : -kDragThreshold;
        }
        if (!m_dragging) {
            Window::mouseDrag(x, y, button, moved);
            return;
        }
        // The content may have glided or bounced since the press, so the base is taken again at
        // the moment the drag begins.
        m_scrollAtPressX = m_scrollX;
        m_scrollAtPressY = m_scrollY;
        if (m_snapPoints.empty()) {
            // Without snap points the base is moved into the range first, as content still
            // bouncing back may lie outside it.
            m_scrollAtPressX = clampScroll(m_scrollAtPressX, m_contentWidth - m_viewWidth);
            m_scrollAtPressY = clampScroll(m_scrollAtPressY, m_contentHeight - m_viewHeight);
        }
        // The offsets are computed again because the grab point has just moved.
        dx = x - m_x - m_grabX;
        dy = y - m_y - m_grabY;
    }
    if (m_horizontalAllowed) {
        setTargetX(dragTarget(m_scrollAtPressX, dx, m_contentWidth - m_viewWidth));
    }
    if (m_verticalAllowed) {
        setTargetY(dragTarget(m_scrollAtPressY, dy, m_contentHeight - m_viewHeight));
    }
    Window::mouseDrag(x, y, button, moved);
}

void TouchScrollArea::mouseUp(int x, int y, int button)
{
    m_dragging = false;
    Window::mouseUp(x, y, button);
}

void TouchScrollArea::mouseUpOutside(int x, int y, int button)
{
    m_dragging = false;
    Window::mouseUpOutside(x, y, button);
}

void TouchScrollArea::handleEvent(const GuiEvent& event) { Window::handleEvent(event); }
bool TouchScrollArea::capturesMouse() const { return m_dragging; }

void TouchScrollArea::draw()
{
    // The window is looked up once, so the clip is switched off on the same window that it was set
    // on. It ends after the arrows, which are therefore clipped as well.
    KWindow* window = m_clipToArea ? engineWindow() : nullptr;
    if (window) {
        window->setClipRect(true, getScreenLeft(), getScreenTop(), getScreenRight(),
                            getScreenBottom());
    }
    Window::draw();
    if (m_edgeArrows) {
        drawEdgeArrows();
    }
    if (window) {
        window->setClipRect(false, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

void TouchScrollArea::drawEdgeArrows()
{
    const double left = getScreenLeft();
    const double right = getScreenRight();
    const double centreY = (getScreenTop() + getScreenBottom()) / 2;
    const double half = m_edgeArrowSize / 2.0;
    const double baseAlpha = m_effectiveAlpha * m_edgeArrowAlpha;
    Shapes* shapes = Shapes::getInstance();
    // The arrows appear where there is more content, and fade with the distance left: a scroll of
    // 50 gives 50 / 200, a quarter of the base alpha.
    if (m_scrollX >= 1) {
        const double alpha = baseAlpha * std::min(m_scrollX / kEdgeArrowFadeDistance, 1.0);
        const double tipX = left + kEdgeArrowInset;
        const Vector2 baseBottom(tipX + half, centreY + half);
        // The last corner is given twice, which turns the quad into a triangle.
        shapes->fillQuad(nullptr, Vector2(tipX, centreY), Vector2(tipX + half, centreY - half),
                         baseBottom, baseBottom, 1.0, 1.0, 1.0, alpha);
    }
    const int remaining = m_contentWidth - m_scrollX - m_width;
    if (remaining > 0) {
        const double alpha = baseAlpha * std::min(remaining / kEdgeArrowFadeDistance, 1.0);
        const double tipX = right - kEdgeArrowInset;
        const Vector2 baseBottom(tipX - half, centreY + half);
        shapes->fillQuad(nullptr, Vector2(tipX, centreY), Vector2(tipX - half, centreY - half),
                         baseBottom, baseBottom, 1.0, 1.0, 1.0, alpha);
    }
}

} // namespace PZUI
