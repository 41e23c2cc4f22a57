/*
 * Turns drags on the thumb or the track into a value from 0 to 1 and paints the track behind the
 * thumb. The drag handlers write m_value and leave the thumb alone; update() compares it with the
 * last reported value, tells the listener and moves the thumb to match. valueAt() and the margin
 * set in update() are inverse mappings, so both have to use the same insets and travel.
 * mouseDown() must store the screen press point before its base call, because buttonPressed()
 * derives the grab offset from it.
 */
#include "pzui/Slider.h"

#include <cstdlib>

#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/GraphicButton.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Utilities.h"

namespace PZUI {

namespace {

// A thumb dragged further than this above or below the slider snaps back to where it started.
constexpr int kDragSnapDistance = 1000;

} // namespace

Slider::Slider(int style)
    : m_style(style)
{
    setRelativeSizeFlags(false, false);
    setRelativePositionFlags(false, false);
    m_thumb = new GraphicButton();
    ImageMaps* imageMaps = ImageMaps::getInstance();
    if (style == 1) {
        setSize(100, 88);
        m_thumb->setImages("gui_slider_button_up", "gui_slider_button_up", "gui_slider_button_up",
                           "gui_slider_button_up");
        m_thumb->setDisabledColour(1.0, 1.0, 1.0, 0.75);
        m_trackCells[0] = imageMaps->findCell("gui_slider_left");
        m_trackCells[1] = imageMaps->findCell("gui_slider_middle");
        m_trackCells[2] = imageMaps->findCell("gui_slider_right");
    } else {
        setSize(100, 24);
        m_thumb->setImages("gui_small_slider_button_up", "gui_small_slider_button_down",
                           "gui_small_slider_button_over", "gui_small_slider_button_up");
        m_trackCells[0] = imageMaps->findCell("gui_small_slider_left");
        m_trackCells[1] = imageMaps->findCell("gui_small_slider_middle");
        m_trackCells[2] = imageMaps->findCell("gui_small_slider_right");
    }
    m_thumb->setKeepPressedOnLeave(true);
    addChild(m_thumb);
    m_thumb->setListener(this);
}

Slider::~Slider()
{
    removeChild(m_thumb);
    delete m_thumb;
    m_thumb = nullptr;
}

void Slider::setLabels(const std::string& left, const std::string& right)
{
    m_leftCaption = left;
    m_rightCaption = right;
}

void Slider::disable() { m_enabled = false; }
void Slider::enable() { m_enabled = true; }

// Out of range input is pulled to the nearer end, so 1.3 becomes 1.0. The listener hears of the
// change in the next update(), not from here.
void Slider::setValue(double value) { m_value = clampDouble(value, 0.0, 1.0); }
void Slider::setListener(Listener* listener) { m_listener = listener; }

// Pixels the thumb's left edge can move between the insets: width 100, thumb 20 and insets of 5
// leave 70. Zero or negative when the slider is too narrow for its thumb.
int Slider::getTravel() const
{
    return getWidth() - m_rightInset - m_thumb->getWidth() - m_leftInset;
}

double Slider::valueAt(int thumbX) const
{
    const int travel = getTravel();
    // Without room to move there is no usable ratio, and a travel of zero would divide by zero.
    if (travel <= 0) {
        return 0.0;
    }
    // With travel 70 and left inset 5, a thumb at 40 gives 35 / 70 = 0.5. The cast comes before
    // the division to keep the fraction.
    double value = static_cast<double>(thumbX - m_leftInset) / travel;
    return clampDouble(value, 0.0, 1.0);
}

void Slider::buttonPressed(Window* sender)
{
    if (sender != m_thumb) {
        return;
    }
    // The press point is the pointer of this update: the one the manager dispatched.
    m_grabOffsetX = m_pressScreenX - m_thumb->getScreenLeft();
    m_grabOffsetY = m_pressScreenY - m_thumb->getScreenTop();
    m_valueAtPress = valueAt(m_thumb->getX());
}

void Slider::buttonDragged(int x, int y, Window* sender)
{
    if (sender != m_thumb) {
        return;
    }
    // At exactly 1000 the thumb still follows. The snap back is not final: the next drag event
    // within range computes the value from the pointer again.
    if (std::abs(y) <= kDragSnapDistance) {
        m_value = valueAt(x - m_grabOffsetX);
    } else {
        m_value = m_valueAtPress;
    }
}

void Slider::mouseDrag(int x, int y, int button, bool moved)
{
    // The thumb's centre jumps to the pointer; a pressed thumb then decides in the base's drag.
    if (m_enabled) {
        // Half the thumb's width turns a centre into a left edge: pointer at 50, thumb 20 wide,
        // gives 40.
        m_value = valueAt(parentToLocalX(x) - m_thumb->getWidth() / 2);
    }
    // Has to follow the assignment above; run earlier, the value set by buttonDragged() would be
    // overwritten by the jump to the centre.
    Window::mouseDrag(x, y, button, moved);
}

void Slider::mouseDown(int x, int y, int button)
{
    m_pressScreenX = parentToScreenX(x);
    m_pressScreenY = parentToScreenY(y);
    Window::mouseDown(x, y, button);
}

void Slider::update()
{
    m_thumb->setMarginY(getHeight() / 2 - m_thumb->getHeight() / 2);
    if (m_value != m_lastReportedValue) {
        // Recorded before the callback, so a listener that calls setValue() has its different
        // value reported in the next update.
        m_lastReportedValue = m_value;
        if (m_listener) {
            m_listener->valueChanged(this);
        }
    }
    // Placed after the callback, so a value changed there shows at once. Value 0.5 with travel 70
    // and inset 5 gives 40.
    m_thumb->setMarginX(roundToInt(getTravel() * m_value) + m_leftInset);
    if (!m_enabled && m_thumb->getState() != Button::kDisabled) {
        m_thumb->disable();
    } else if (m_enabled && m_thumb->getState() == Button::kDisabled) {
        m_thumb->enable();
    }
    Window::update();
}

void Slider::draw()
{
    const int left = getScreenLeft();
    const int right = getScreenRight();
    const double factor = m_enabled ? 1.0 : 0.5;
    const float alpha = static_cast<float>(getEffectiveAlpha() * factor);
    const int y =
        getScreenTop() + getHeight() / 2 - ImageMapCellRef::cellHeight(m_trackCells[2]) / 2;

    const int leftWidth = ImageMapCellRef::cellWidth(m_trackCells[0]);
    const int middleWidth = ImageMapCellRef::cellWidth(m_trackCells[1]);
    const int rightWidth = ImageMapCellRef::cellWidth(m_trackCells[2]);
    if (ImageMap* map = ImageMapCellRef::selectCell(m_trackCells[0])) {
        map->resetColour();
        map->setClip(false, 0, 0, 0, 0);
        map->drawCellClippedFx(left, y, 0.0f, 1.0f, alpha, false, false);
    }
    if (ImageMap* map = ImageMapCellRef::selectCell(m_trackCells[1]); map && middleWidth > 0) {
        const int spanLeft = left + leftWidth;
        const int spanRight = right - rightWidth;
        // The extra tile covers the remainder: a span of 80 with tiles of 30 needs 80 / 30 + 1 =
        // 3, and the clip cuts the 10 pixels too many.
        const int count = (spanRight - spanLeft) / middleWidth + 1;
        map->resetColour();
        map->setClip(true, spanLeft, y - 10000, spanRight, y + 10000);
        for (int i = 0; i < count; ++i) {
            map->drawCellClippedFx(spanLeft + i * middleWidth, y, 0.0f, 1.0f, alpha, false, false);
        }
        map->setClip(false, 0, 0, 0, 0);
    }
    if (ImageMap* map = ImageMapCellRef::selectCell(m_trackCells[2])) {
        map->resetColour();
        map->setClip(false, 0, 0, 0, 0);
        map->drawCellClippedFx(right - rightWidth, y, 0.0f, 1.0f, alpha, false, false);
    }

    Font* font = Fonts::getInstance()->getFont(3);
    if (font && (!m_leftCaption.empty() || !m_rightCaption.empty())) {
        // Captions are half as opaque as the track: 0.5 when enabled, 0.25 when disabled, times
        // the window's alpha.
        font->setColour(0.39, 0.345, 0.0, 0.5 * factor * getEffectiveAlpha());
        const int captionY = y - font->getLineHeight();
        if (!m_leftCaption.empty()) {
            font->drawLeft(m_leftCaption, left + 3, captionY);
        }
        if (!m_rightCaption.empty()) {
            font->drawRight(m_rightCaption, right - 3, captionY);
        }
    }
    Window::draw();
}

} // namespace PZUI
