/*
 * Shows part of a larger content area and moves it by scroll bars, arrow buttons, wheel and keys.
 * Each update works out which bars are needed, how much room is left for the view, and where
 * tracks and thumbs lie; drawing and mouse handling then read those saved numbers. Every kind of
 * input ends in setScrollX or setScrollY, which hold the position within the content. A new
 * position or content size therefore reaches the thumbs only at the next update.
 */
#include "pzui/Scrollable.h"

#include <algorithm>

#include "pzui/GraphicButton.h"
#include "pzui/GuiEvent.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

namespace PZUI {

namespace {

// The two key numbers are compared with event.key, the two wheel numbers below with event.type.
constexpr int kKeyUp = 1;
constexpr int kKeyDown = 2;
constexpr int kHorizontalWheelLeft = 10;
constexpr int kHorizontalWheelRight = 11;
constexpr double kTrackRepeatDelay = 0.5;
constexpr double kTrackRepeatInterval = 0.1;
// How far the pointer may stray sideways from a dragged thumb before the drag lets go.
constexpr int kThumbDragReach = 150;

// Reports 0 by 0 when the cell or its image map is missing, so a bar without pictures takes no
// room from the view.
void cellSize(const char* cellName, int& width, int& height)
{
    width = 0;
    height = 0;
    ImageMapCellRef* cell = ImageMaps::getInstance()->findCell(cellName);
    if (!cell || !cell->getImageMap()) {
        return;
    }
    cell->select();
    width = cell->getImageMap()->getCellWidth();
    height = cell->getImageMap()->getCellHeight();
}

// The low edge counts as inside and the high edge does not, so a pixel where two areas meet
// belongs to just one of them.
bool inside(int value, int low, int high) { return value >= low && value < high; }

} // namespace

// The up arrow's width sets the thickness of the whole vertical bar, and the left arrow's height
// that of the horizontal one. The sizes are read only here, so the layout keeps them for the life
// of the object.
Scrollable::Scrollable()
{
    int width = 0;
    int height = 0;
    cellSize("gui_up_scroll_up", width, height);
    m_upArrowHeight = height;
    m_verticalBarWidth = width;
    cellSize("gui_down_scroll_up", width, height);
    m_downArrowHeight = height;
    cellSize("gui_left_scroll_up", width, height);
    m_leftArrowWidth = width;
    m_horizontalBarHeight = height;
    cellSize("gui_right_scroll_up", width, height);
    m_rightArrowWidth = width;

    m_upButton = makeArrowButton("gui_up_scroll_up", "gui_up_scroll_down");
    m_downButton = makeArrowButton("gui_down_scroll_up", "gui_down_scroll_down");
    m_leftButton = makeArrowButton("gui_left_scroll_up", "gui_left_scroll_down");
    m_rightButton = makeArrowButton("gui_right_scroll_up", "gui_right_scroll_down");
}

Scrollable::~Scrollable()
{
    for (GraphicButton* button : {m_upButton, m_downButton, m_leftButton, m_rightButton}) {
        // The button leaves the child list before it is freed, because the Window part of this
        // object is destroyed later and must not meet a dead pointer.
        removeChild(button);
        delete button;
    }
}

GraphicButton* Scrollable::makeArrowButton(const char* upCell, const char* downCell)
{
    auto* button = new GraphicButton();
    button->setRelativePositionFlags(false, false);
    button->setRelativeSizeFlags(false, false);
    // Only the second slot gets a different picture; the other three share upCell.
    button->setImages(upCell, downCell, upCell, upCell);
    // Presses come back to this object through buttonPressed and buttonHeld, which tell the four
    // arrows apart by pointer.
    button->setListener(this);
    // No layout exists yet, so the button stays hidden until updateScrollBars finds that its bar
    // is needed.
    button->setVisible(false);
    addChild(button);
    return button;
}

void Scrollable::setScrollX(int x)
{
    // The inner max keeps the upper limit from going below zero, which std::clamp does not allow.
    // Content 100 wide in a view of 300 gives the range 0 to 0, so it cannot scroll.
    m_scrollX = std::clamp(x, 0, std::max(0, m_contentWidth - m_viewWidth));
}

void Scrollable::setScrollY(int y)
{
    m_scrollY = std::clamp(y, 0, std::max(0, m_contentHeight - m_viewHeight));
}

void Scrollable::setKeyScrolling(bool enabled) { m_keyScrolling = enabled; }
void Scrollable::setWheelScrolling(bool enabled) { m_wheelScrolling = enabled; }

void Scrollable::setBackgroundColour(float r, float g, float b, float a)
{
    m_backgroundRed = r;
    m_backgroundGreen = g;
    m_backgroundBlue = b;
    m_backgroundAlpha = a;
}

// The content setters only store the size. Bars, view size and scroll limits follow at the next
// update, so a setScrollY in between is still measured against the old view height.
void Scrollable::setContentHeight(int height) { m_contentHeight = height; }
void Scrollable::setContentWidth(int width) { m_contentWidth = width; }
int Scrollable::getContentHeight() const { return m_contentHeight; }
int Scrollable::getContentWidth() const { return m_contentWidth; }
void Scrollable::scrollToTop() { setScrollY(0); }

void Scrollable::update()
{
    Window::update();
    updateScrollBars();
}

// The order matters: first the bars and view size, then the scroll limits that depend on them,
// then the thumbs that depend on the scroll position, and last the arrow buttons.
void Scrollable::updateScrollBars()
{
    // This is the only place where the timer advances; repeatTrackPaging sets it back to zero
    // after each page.
    m_repeatTimer += Timer::getInstance()->getFrameTime();
    const int width = m_width;
    const int height = m_height;

    // Empty content never shows a bar, even in a window smaller than the bars themselves.
    m_verticalBarShown = m_contentHeight > 0 && height < m_contentHeight;
    m_viewWidth = m_verticalBarShown ? width - m_verticalBarWidth : width;
    // For example, a 200 by 100 window with bars 16 thick and content 300 by 90 needs no vertical
    // bar at first. The horizontal bar cuts the view height to 84, which is less than 90, so the
    // vertical bar appears too and the view ends up 184 by 84.
    if (m_contentWidth > 0 && m_viewWidth < m_contentWidth) {
        // The horizontal bar takes height, which may make the content too tall after all.
        m_horizontalBarShown = true;
        m_viewHeight = height - m_horizontalBarHeight;
        m_verticalBarShown = m_contentHeight > 0 && m_viewHeight < m_contentHeight;
        // The width is worked out again because the vertical bar may just have appeared. The
        // horizontal bar stays in any case, since a narrower view needs it all the more.
        m_viewWidth = m_verticalBarShown ? width - m_verticalBarWidth : width;
    } else {
        m_horizontalBarShown = false;
        m_viewHeight = height;
    }
    // A shrunken content must not leave the view scrolled past its end.
    m_scrollX = std::clamp(m_scrollX, 0, std::max(0, m_contentWidth - m_viewWidth));
    m_scrollY = std::clamp(m_scrollY, 0, std::max(0, m_contentHeight - m_viewHeight));

    const int left = getScreenLeft();
    const int top = getScreenTop();
    // These four edges are screen coordinates, while the track and thumb numbers below are
    // relative to the window's corner.
    m_viewLeft = left;
    m_viewRight = left + m_viewWidth;
    m_viewTop = top;
    m_viewBottom = top + m_viewHeight;

    if (m_verticalBarShown) {
        m_vTrackTop = m_upArrowHeight;
        m_vTrackBottom = m_viewHeight - m_downArrowHeight;
        m_vBarLeft = m_viewWidth;
        m_vBarRight = width;
        m_vTrackLength = m_vTrackBottom - m_vTrackTop;
        // The bar is shown only for a content height above zero, so the divisions here are sound.
        m_vViewRatio = static_cast<double>(m_viewHeight) / m_contentHeight;
        m_vThumbLength = roundToInt(m_vTrackLength * m_vViewRatio);
        m_vScrollRatio = static_cast<double>(m_scrollY) / m_contentHeight;
        // With arrows 16 high, a view of 232 and content of 928, the track is 200 long and the
        // thumb 50. At the last scroll position, 696, the thumb runs from 166 to 216, exactly the
        // end of the track.
        m_vThumbTop = roundToInt(m_vTrackLength * m_vScrollRatio) + m_upArrowHeight;
        m_vThumbBottom = m_vThumbTop + m_vThumbLength;
        m_vThumbLeft = m_viewWidth;
        m_vThumbRight = width;
    }
    if (m_horizontalBarShown) {
        m_hTrackLeft = m_leftArrowWidth;
        m_hTrackRight = m_viewWidth - m_rightArrowWidth;
        m_hBarTop = m_viewHeight;
        m_hBarBottom = height;
        m_hTrackLength = m_hTrackRight - m_hTrackLeft;
        m_hViewRatio = static_cast<double>(m_viewWidth) / m_contentWidth;
        m_hThumbLength = roundToInt(m_hTrackLength * m_hViewRatio);
        m_hScrollRatio = static_cast<double>(m_scrollX) / m_contentWidth;
        m_hThumbLeft = roundToInt(m_hTrackLength * m_hScrollRatio) + m_leftArrowWidth;
        m_hThumbRight = m_hThumbLeft + m_hThumbLength;
        m_hThumbTop = m_viewHeight;
        m_hThumbBottom = height;
    }

    m_upButton->setVisible(m_verticalBarShown);
    m_downButton->setVisible(m_verticalBarShown);
    if (m_verticalBarShown) {
        m_upButton->setMargins(m_viewWidth, 0);
        // The arrow ends at the bottom of the view rather than of the window, which leaves the
        // corner free when both bars are shown.
        m_downButton->setMargins(m_viewWidth, m_viewHeight - m_downArrowHeight);
    }
    m_leftButton->setVisible(m_horizontalBarShown);
    m_rightButton->setVisible(m_horizontalBarShown);
    if (m_horizontalBarShown) {
        m_leftButton->setMargins(0, m_viewHeight);
        m_rightButton->setMargins(m_viewWidth - m_rightArrowWidth, m_viewHeight);
    }
}

// Paints a raised block from two light lines at the top and left and two dark ones at the bottom
// and right. x2 and y2 lie just outside the block, hence the lines at x2 - 1 and y2 - 1.
void Scrollable::drawBevel(int x1, int y1, int x2, int y2)
{
    const double alpha = m_effectiveAlpha;
    Shapes* shapes = Shapes::getInstance();
    shapes->fillRect(nullptr, x1, y1, x2, y2, 0.75, 0.75, 0.75, alpha);
    const double light = 0.9;
    shapes->drawLine(nullptr, x1 + 1, y1 + 1, x2 - 2, y1 + 1, light, light, light, alpha);
    shapes->drawLine(nullptr, x1, y1, x2 - 1, y1, light, light, light, alpha);
    shapes->drawLine(nullptr, x1 + 1, y1 + 1, x1 + 1, y2 - 2, light, light, light, alpha);
    shapes->drawLine(nullptr, x1, y1, x1, y2 - 1, light, light, light, alpha);
    const double dark = 0.2;
    // Dark lines come after the light ones, so they win at the corners where both meet.
    shapes->drawLine(nullptr, x1 + 1, y2 - 2, x2 - 2, y2 - 2, dark, dark, dark, alpha);
    shapes->drawLine(nullptr, x1, y2 - 1, x2 - 1, y2 - 1, dark, dark, dark, alpha);
    shapes->drawLine(nullptr, x2 - 2, y1 + 1, x2 - 2, y2 - 2, dark, dark, dark, alpha);
    shapes->drawLine(nullptr, x2 - 1, y1, x2 - 1, y2 - 1, dark, dark, dark, alpha);
}

void Scrollable::draw()
{
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const double alpha = m_effectiveAlpha;
    Shapes* shapes = Shapes::getInstance();
    // A nearly transparent background is not painted at all; otherwise its own alpha is multiplied
    // by the window's effective alpha.
    if (m_backgroundAlpha > 0.01f) {
        shapes->fillRect(nullptr, left, top, getScreenRight(), getScreenBottom(), m_backgroundRed,
                         m_backgroundGreen, m_backgroundBlue, m_backgroundAlpha * alpha);
    }
    if (m_verticalBarShown) {
        shapes->fillRect(nullptr, left + m_vBarLeft, top + m_vTrackTop, left + m_vBarRight,
                         top + m_vTrackBottom, 0.8, 0.8, 0.8, alpha);
        drawBevel(left + m_vThumbLeft, top + m_vThumbTop, left + m_vThumbRight,
                  top + m_vThumbBottom);
    }
    if (m_horizontalBarShown) {
        shapes->fillRect(nullptr, left + m_hTrackLeft, top + m_hBarTop, left + m_hTrackRight,
                         top + m_hBarBottom, 0.8, 0.8, 0.8, alpha);
        drawBevel(left + m_hThumbLeft, top + m_hThumbTop, left + m_hThumbRight,
                  top + m_hThumbBottom);
    }
    // Runs after the background and bars, so whatever it paints lands on top of them.
    Window::draw();
}

// A press on a thumb starts a drag, and a press on the track beside it moves one view at once and
// notes the side for repeats. The parent coordinates are converted for the tests here but passed
// on to Window unconverted.
void Scrollable::mouseDown(int x, int y, int button)
{
    const int localX = parentToLocalX(x);
    const int localY = parentToLocalY(y);
    m_pressX = localX;
    m_pressY = localY;
    if (m_verticalBarShown) {
        // The thumb is tested before the track because it lies on the track and would otherwise be
        // taken for it.
        if (inside(localX, m_vThumbLeft, m_vThumbRight) &&
            inside(localY, m_vThumbTop, m_vThumbBottom)) {
            m_draggingVerticalThumb = true;
            m_vThumbAtPress = m_vThumbTop;
            // The drag measures from this saved position, so rounding does not add up over many
            // small moves.
            m_scrollYAtPress = m_scrollY;
        } else if (inside(localX, m_vBarLeft, m_vBarRight) &&
                   inside(localY, m_vTrackTop, m_vTrackBottom)) {
            if (localY < m_vThumbTop) {
                setScrollY(m_scrollY - m_viewHeight);
                m_holdingAboveThumb = true;
            } else {
                setScrollY(m_scrollY + m_viewHeight);
                m_holdingBelowThumb = true;
            }
        }
    }
    if (m_horizontalBarShown) {
        if (inside(localX, m_hThumbLeft, m_hThumbRight) &&
            inside(localY, m_hThumbTop, m_hThumbBottom)) {
            m_draggingHorizontalThumb = true;
            m_hThumbAtPress = m_hThumbLeft;
            m_scrollXAtPress = m_scrollX;
        } else if (inside(localX, m_hTrackLeft, m_hTrackRight) &&
                   inside(localY, m_hBarTop, m_hBarBottom)) {
            if (localX < m_hThumbLeft) {
                setScrollX(m_scrollX - m_viewWidth);
                m_holdingLeftOfThumb = true;
            } else {
                setScrollX(m_scrollX + m_viewWidth);
                m_holdingRightOfThumb = true;
            }
        }
    }
    Window::mouseDown(x, y, button);
}

// Pages on while the track is held. Since each case compares the pointer with the thumb, paging
// stops once the thumb has reached the pointer, and it can resume if the pointer moves further
// along.
void Scrollable::repeatTrackPaging(int localX, int localY)
{
    // The timer also keeps several drag calls within one frame from paging more than once, as it
    // advances only in updateScrollBars.
    if (getPressTime() <= kTrackRepeatDelay || m_repeatTimer <= kTrackRepeatInterval) {
        return;
    }
    if (m_holdingAboveThumb && localY < m_vThumbTop) {
        m_repeatTimer = 0.0;
        setScrollY(m_scrollY - m_viewHeight);
    } else if (m_holdingBelowThumb && localY >= m_vThumbBottom) {
        m_repeatTimer = 0.0;
        setScrollY(m_scrollY + m_viewHeight);
    } else if (m_holdingLeftOfThumb && localX < m_hThumbLeft) {
        m_repeatTimer = 0.0;
        setScrollX(m_scrollX - m_viewWidth);
    } else if (m_holdingRightOfThumb && localX >= m_hThumbRight) {
        m_repeatTimer = 0.0;
        setScrollX(m_scrollX + m_viewWidth);
    }
}

void Scrollable::mouseDrag(int x, int y, int button, bool moved)
{
    const int localX = parentToLocalX(x);
    const int localY = parentToLocalY(y);
    if (m_draggingVerticalThumb) {
        // This value stands while the pointer is out of reach: the view returns to where the drag
        // began. The drag flag stays set, so coming back within reach picks the drag up again.
        int scroll = m_scrollYAtPress;
        // A track shorter than a pixel cannot map pointer moves to the content.
        const bool nearThumb = localX > m_vThumbLeft - kThumbDragReach &&
                               localX < m_vThumbLeft + kThumbDragReach;
        if (nearThumb && m_vTrackLength > 0 && m_contentHeight > 0) {
            // This is track pixels per unit of content. A track of 200 for content of 1000 gives
            // 0.2, so moving the pointer 10 pixels scrolls by 50.
            const double pixelsPerTrackPixel = static_cast<double>(m_vTrackLength) / m_contentHeight;
            scroll = roundToInt((localY - m_pressY) / pixelsPerTrackPixel) + m_scrollYAtPress;
        }
        setScrollY(scroll);
    }
    if (m_draggingHorizontalThumb) {
        int scroll = m_scrollXAtPress;
        const bool nearThumb = localY > m_hThumbTop - kThumbDragReach &&
                               localY < m_hThumbBottom + kThumbDragReach;
        if (nearThumb && m_hTrackLength > 0 && m_contentWidth > 0) {
            const double pixelsPerTrackPixel = static_cast<double>(m_hTrackLength) / m_contentWidth;
            scroll = roundToInt((localX - m_pressX) / pixelsPerTrackPixel) + m_scrollXAtPress;
        }
        setScrollX(scroll);
    }
    // Called whether or not the pointer moved, since holding it still on the track must go on
    // paging.
    repeatTrackPaging(localX, localY);
    Window::mouseDrag(x, y, button, moved);
}

// Ends every drag and hold; mouseUpOutside does the same, so a release beyond the window leaves
// none of them active.
void Scrollable::mouseUp(int x, int y, int button)
{
    m_draggingVerticalThumb = false;
    m_holdingAboveThumb = false;
    m_holdingBelowThumb = false;
    m_draggingHorizontalThumb = false;
    m_holdingLeftOfThumb = false;
    m_holdingRightOfThumb = false;
    Window::mouseUp(x, y, button);
}

void Scrollable::mouseUpOutside(int x, int y, int button)
{
    m_draggingVerticalThumb = false;
    m_holdingAboveThumb = false;
    m_holdingBelowThumb = false;
    m_draggingHorizontalThumb = false;
    m_holdingLeftOfThumb = false;
    m_holdingRightOfThumb = false;
    Window::mouseUpOutside(x, y, button);
}

// Wheel and key scrolling are switched separately, and the event goes on to Window even after it
// has scrolled the view.
void Scrollable::handleEvent(const GuiEvent& event)
{
    if (m_wheelScrolling) {
        switch (event.type) {
        case GuiEvent::kWheelUp:
            setScrollY(m_scrollY - m_wheelStep);
            break;
        case GuiEvent::kWheelDown:
            setScrollY(m_scrollY + m_wheelStep);
            break;
        case kHorizontalWheelLeft:
            setScrollX(m_scrollX - m_wheelStep);
            break;
        case kHorizontalWheelRight:
            setScrollX(m_scrollX + m_wheelStep);
            break;
        default:
            break;
        }
    }
    // GuiEvent::kKeyDown is an event type, while the plain kKeyDown below is this file's number
    // for a key.
    if (m_keyScrolling && event.type == GuiEvent::kKeyDown) {
        if (event.key == kKeyUp) {
            setScrollY(m_scrollY - m_keyStep);
        } else if (event.key == kKeyDown) {
            setScrollY(m_scrollY + m_keyStep);
        }
    }
    Window::handleEvent(event);
}

void Scrollable::buttonPressed(Window* sender)
{
    if (sender == m_upButton) {
        setScrollY(m_scrollY - m_arrowStep);
    } else if (sender == m_downButton) {
        setScrollY(m_scrollY + m_arrowStep);
    } else if (sender == m_leftButton) {
        setScrollX(m_scrollX - m_arrowStep);
    } else if (sender == m_rightButton) {
        setScrollX(m_scrollX + m_arrowStep);
    }
}

// Holding an arrow repeats the same step as a press, and the limits in setScrollX and setScrollY
// stop it at either end.
void Scrollable::buttonHeld(Window* sender) { buttonPressed(sender); }

} // namespace PZUI
