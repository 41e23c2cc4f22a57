/*
 * Shows one line of text in a box near the pointer. show stores the text and calls place, which
 * measures it and fixes the box position once; draw then uses that stored position until hide or
 * the next show.
 */
#include "pzui/Tooltip.h"

#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"

namespace PZUI {

namespace {

// Distance kept between the box and the screen edges, and the pointer allowance below it.
const int kScreenMargin = 5;
const int kBelowPointer = 35;
const int kAbovePointer = 6;

} // namespace

Tooltip::Tooltip()
    : m_font(Fonts::getInstance()->getFont(3))
{
}

Tooltip::~Tooltip() = default;

void Tooltip::show(int x, int y, const std::string& text)
{
    m_visible = true;
    m_text = text;
    place(x, y);
}

void Tooltip::place(int x, int y)
{
    const int textWidth = m_font ? m_font->getTextWidth(m_text) : 0;
    const int lineHeight = m_font ? m_font->getLineHeight() : 0;
    m_boxWidth = textWidth + 2 * m_insetX;
    m_boxHeight = lineHeight + 2 * m_insetY;

    Manager* manager = Manager::getInstance();
    const int screenWidth = manager->getScreenWidth();
    const int screenHeight = manager->getScreenHeight();

    m_left = x > kScreenMargin ? x : kScreenMargin;
    // On a screen 800 wide, a box of 200 at x 700 would end at 900, so it moves left to 595.
    if (m_left + m_boxWidth > screenWidth - kScreenMargin) {
        m_left = screenWidth - kScreenMargin - m_boxWidth;
    }
    m_top = y + kBelowPointer;
    // A box that does not fit below the pointer goes above it. With height 600, y 580 and a box of
    // 20, the top would be 615, so it becomes 580 - 20 - 6 = 554.
    if (m_top + m_boxHeight > screenHeight - kScreenMargin) {
        m_top = y - m_boxHeight - kAbovePointer;
    }
}

void Tooltip::hide() { m_visible = false; }

void Tooltip::draw()
{
    if (!m_visible) {
        return;
    }
    Shapes* shapes = Shapes::getInstance();
    const int x1 = m_left - 1;
    const int y1 = m_top - 1;
    const int x2 = m_left + m_boxWidth + 1;
    const int y2 = m_top + m_boxHeight + 1;
    shapes->fillRect(nullptr, x1, y1, x2, y2, 0.9, 0.9, 1.0, 1.0);
    if (m_font) {
        m_font->setColour(0.0, 0.0, 0.0, 1.0);
        m_font->drawCentred(m_text, m_left, m_left + m_boxWidth, m_top + m_insetY);
    }
    shapes->drawRect(nullptr, x1, y1, x2, y2, 0.0, 0.0, 0.2, 1.0);
}

} // namespace PZUI
