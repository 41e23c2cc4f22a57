/*
 * Measures and draws multi-line text in a scrollable window. Setters only store values; update
 * then measures the text height and refreshes the scroll bars, and draw uses that height to centre
 * the text. Measuring and drawing must pass the same edges, alignment, kerning and line advance,
 * or the height would not fit what is drawn.
 */
#include "pzui/TextBox.h"

#include "pzui/Font.h"

namespace PZUI {

TextBox::TextBox(int horizontalAlignment, int verticalAlignment)
    : m_horizontalAlignment(horizontalAlignment), m_verticalAlignment(verticalAlignment)
{
    const int lineHeight = m_font ? m_font->getLineHeight() : 0;
    m_keyStep = lineHeight;
    m_arrowStep = lineHeight;
}

TextBox::~TextBox() = default;

void TextBox::setText(const std::string& text)
{
    m_text = text;
    m_relayoutPending = true;
}

std::string TextBox::getText() const { return m_text; }

void TextBox::setAlignment(int horizontal, int vertical)
{
    m_horizontalAlignment = horizontal;
    m_verticalAlignment = vertical;
}

void TextBox::setColour(float r, float g, float b, float a)
{
    m_red = r;
    m_green = g;
    m_blue = b;
    m_alpha = a;
}

void TextBox::setLineSpacing(int pixels) { m_lineSpacing = pixels; }
void TextBox::setKerning(float kerning) { m_kerning = kerning; }

int TextBox::fontAlignment() const
{
    switch (m_horizontalAlignment) {
    case kAlignRight:
        return 1;
    case kAlignCentre:
        return 2;
    // Any value other than right or centre falls back to the font's code 0.
    default:
        return 0;
    }
}

// A line height of 20 with a spacing of 4 advances 24 pixels; a negative spacing draws the lines
// closer together.
int TextBox::lineAdvance() const { return (m_font ? m_font->getLineHeight() : 0) + m_lineSpacing; }

void TextBox::measureText()
{
    if (!m_font) {
        m_contentHeight = 0;
        return;
    }
    m_contentHeight = m_font->getMultilineHeight(m_text, getScreenLeft(), getScreenRight(),
                                                 getScreenTop(), fontAlignment(), m_kerning,
                                                 static_cast<float>(lineAdvance()));
}

void TextBox::update()
{
    Window::update();
    // A line per key and per arrow, in the font the box has now.
    m_keyStep = m_font ? m_font->getLineHeight() : 0;
    m_arrowStep = m_keyStep;
    m_contentWidth = 0;
    // Must precede updateScrollBars, as it sets the content height; it runs on every update,
    // whether or not a relayout is pending.
    measureText();
    m_relayoutPending = false;
    updateScrollBars();
}

void TextBox::draw()
{
    Scrollable::draw();
    if (!m_font) {
        return;
    }
    int y = getScreenTop();
    if (m_verticalAlignment == kAlignCentre) {
        // A box 200 high with 120 of text starts 40 down; with 260 of text the offset is -30, so
        // the text starts above the box.
        y += (m_height - m_contentHeight) / 2;
    }
    m_font->setColour(m_red, m_green, m_blue, m_alpha * m_effectiveAlpha);
    m_font->drawMultiline(m_text, getScreenLeft(), getScreenRight(), y, fontAlignment(), m_kerning,
                          static_cast<float>(lineAdvance()));
}

} // namespace PZUI
