/*
 * A box with a tick and a text beside it, built on Button. The constructor makes the check box the
 * listener of its own Button part; a click therefore arrives here first, flips m_checked and is
 * then passed to the outer listener. The checked value is separate from Button's toggle value.
 * update fits the size to box and text, and draw paints both from the current state.
 */
#include "pzui/CheckBox.h"

#include <algorithm>

#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Utilities.h"

namespace PZUI {

CheckBox::CheckBox(int style)
    : m_style(style)
{
    // Only style 1 is small. Any other style uses one big picture for all states, so it shows no
    // hover change.
    const bool small = style == 1;
    const char* names[4] = {"gui_checkbox_up", "gui_checkbox_over", "gui_checkbox_over",
                            "gui_checkbox_over"};
    ImageMaps* imageMaps = ImageMaps::getInstance();
    for (int i = 0; i < 4; ++i) {
        m_cells[i] = imageMaps->findCell(small ? names[i] : "gui_checkbox_up_big");
    }
    m_tickCell = imageMaps->findCell(small ? "gui_checkbox_selected" : "gui_checkbox_selected_big");
    setFont(Fonts::getInstance()->getFont(small ? 3 : 2));
    // The qualified call is needed: the class's own setListener would only set the outer listener,
    // and clicks would no longer flip the tick.
    Button::setListener(this);
}

CheckBox::~CheckBox() = default;

void CheckBox::setText(const std::string& text) { m_text = text; }
bool CheckBox::isToggled() const { return m_checked; }
// Changes the tick without telling the listener; only clicks are reported.
void CheckBox::setToggled(bool toggled) { m_checked = toggled; }
void CheckBox::setListener(Listener* listener) { m_outerListener = listener; }

ImageMapCellRef* CheckBox::stateCell() const
{
    switch (m_state) {
    case kUp:
        return m_cells[0];
    case kDown:
        return m_cells[1];
    // Hovered and disabled share this cell; draw tells a disabled box apart by fading its tick and
    // text.
    default:
        return m_cells[2];
    }
}

void CheckBox::update()
{
    Button::update();
    Font* font = getFont();
    const int textWidth = font ? font->getTextWidth(m_text) : 0;
    const int lineHeight = font ? font->getLineHeight() : 0;
    const int boxHeight = ImageMapCellRef::cellHeight(stateCell());
    // The width follows the text on each update: a box of 16, a gap of 4 and a text of 50 give 70.
    // Without a font the text counts as 0.
    setWidth(ImageMapCellRef::cellWidth(stateCell()) + m_gap + textWidth);
    setHeight(std::max(lineHeight, boxHeight));
}

void CheckBox::draw()
{
    const int left = getScreenLeft();
    const int middle = (getScreenTop() + getScreenBottom()) / 2;
    const double alpha = getEffectiveAlpha();

    ImageMapCellRef* box = stateCell();
    const int boxWidth = ImageMapCellRef::cellWidth(box);
    // Box and text are centred on the same line: from 100 to 120 the middle is 110, so a box 16
    // high starts at 102.
    const int boxTop = middle - ImageMapCellRef::cellHeight(box) / 2;
    ImageMapCellRef::drawUntinted(box, left, boxTop, alpha);

    double tickFactor = 1.0;
    double textAlpha = m_textColour[3];
    // Disabled halves tick and text but not the box: a text alpha of 0.8 in a window at 0.5 is
    // drawn at 0.2.
    if (m_state == kDisabled) {
        tickFactor = 0.5;
        textAlpha *= 0.5;
    }
    if (m_checked) {
        ImageMapCellRef::drawUntinted(m_tickCell, left + 2, boxTop - 2, tickFactor * alpha);
    }
    if (Font* font = getFont()) {
        font->setColour(m_textColour[0], m_textColour[1], m_textColour[2], textAlpha * alpha);
        font->drawLeft(m_text, left + boxWidth + m_gap, middle - font->getLineHeight() / 2 - 1);
    }
    Window::draw();
}

void CheckBox::buttonPressed(Window*)
{
    if (m_outerListener) {
        m_outerListener->buttonPressed(this);
    }
}

void CheckBox::buttonClicked(Window*)
{
    // Flipped before the call, so the outer listener reads the new value from isToggled.
    toggleBool(m_checked);
    if (m_outerListener) {
        m_outerListener->buttonClicked(this);
    }
}

void CheckBox::buttonHeld(Window*)
{
    if (m_outerListener) {
        m_outerListener->buttonHeld(this);
    }
}

} // namespace PZUI
