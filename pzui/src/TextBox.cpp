/*
 * Shows wrapped text in a scrollable window. Setters that change the layout just mark it as
 * pending; update() measures the content height when something it depends on has changed, then
 * refreshes the scroll bars. draw() passes the font the same edges, alignment, kerning and line
 * advance as the measurement, so the drawn lines fit the measured height.
 */
#include "pzui/TextBox.h"

#include "pzui/Font.h"

namespace PZUI {

namespace {

// A font whose face was replaced wraps differently.
const void* faceOf(Font* font)
{
    if (!font) {
        return nullptr;
    }
    // A TrueType face takes precedence; the pointer serves for comparison, not for drawing.
    if (const void* face = font->getTrueTypeFace()) {
        return face;
    }
    return font->getBitmapFace();
}

} // namespace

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
    m_relayoutPending = true;
}

void TextBox::setColour(float r, float g, float b, float a)
{
    m_red = r;
    m_green = g;
    m_blue = b;
    m_alpha = a;
}

// No relayout mark is needed: needsMeasuring() compares lineAdvance(), which includes this
// spacing.
void TextBox::setLineSpacing(int pixels) { m_lineSpacing = pixels; }
void TextBox::setKerning(float kerning)
{
    m_kerning = kerning;
    m_relayoutPending = true;
}

// Translates to the font's own codes: 1 for right, 2 for centre, and 0 for whatever else is set.
int TextBox::fontAlignment() const
{
    switch (m_horizontalAlignment) {
    case kAlignRight:
        return 1;
    case kAlignCentre:
        return 2;
    default:
        return 0;
    }
}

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

// The top edge is left out, so a purely vertical move does not measure again.
bool TextBox::needsMeasuring() const
{
    // The content height is compared too: an owner may have set it in between.
    return m_relayoutPending || m_font != m_measuredFont || faceOf(m_font) != m_measuredFace ||
           getScreenLeft() != m_measuredLeft || getScreenRight() != m_measuredRight ||
           lineAdvance() != m_measuredAdvance || m_contentHeight != m_measuredHeight;
}

// Has to run after measureText(), because it also stores the height that came out.
void TextBox::rememberMeasurement()
{
    m_measuredFont = m_font;
    m_measuredFace = faceOf(m_font);
    m_measuredLeft = getScreenLeft();
    m_measuredRight = getScreenRight();
    m_measuredAdvance = lineAdvance();
    m_measuredHeight = m_contentHeight;
}

void TextBox::update()
{
    Window::update();
    // A line per key and per arrow, in the font the box has now.
    m_keyStep = m_font ? m_font->getLineHeight() : 0;
    m_arrowStep = m_keyStep;
    m_contentWidth = 0;
    if (needsMeasuring()) {
        measureText();
        m_relayoutPending = false;
        rememberMeasurement();
    }
    // Last, because the bars depend on the content height found above.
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
        // A box 200 high with 120 of text starts 40 down; text taller than the box gives a
        // negative shift and starts above its top edge.
        y += (m_height - m_contentHeight) / 2;
    }
    m_font->setColour(m_red, m_green, m_blue, m_alpha * m_effectiveAlpha);
    m_font->drawMultiline(m_text, getScreenLeft(), getScreenRight(), y, fontAlignment(), m_kerning,
                          static_cast<float>(lineAdvance()));
}

} // namespace PZUI
