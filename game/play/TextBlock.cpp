/*
 * Draws wrapped text through a Font, inside a box. Setters that change the text, font or alignment
 * mark the layout dirty; draw then has layout measure the height and fix the vertical offset
 * before printing.
 */
#include "game/play/TextBlock.h"

#include "pzui/Font.h"

namespace {

// The font's own numbering of its alignments.
constexpr int kFontLeft = 0;
constexpr int kFontRight = 1;
constexpr int kFontCentre = 2;
constexpr int kFontJustified = 3;

} // namespace

void TextBlock::setText(const std::string& text)
{
    m_text = text;
    m_layoutDirty = true;
}

void TextBlock::setFont(Font* font)
{
    m_font = font;
    m_layoutDirty = true;
}

void TextBlock::setAlignment(int alignment)
{
    m_alignment = alignment;
    m_layoutDirty = true;
}

void TextBlock::setVerticalAlignment(int alignment)
{
    m_verticalAlignment = alignment;
    m_layoutDirty = true;
}

// Colour has no effect on measurements, so the layout stays valid.
void TextBlock::setColour(float r, float g, float b, float a)
{
    m_red = r;
    m_green = g;
    m_blue = b;
    m_colourAlpha = a;
}

int TextBlock::fontAlignment(int alignment)
{
    switch (alignment) {
    case kAlignCentre:
        return kFontCentre;
    case kAlignRight:
        return kFontRight;
    case kAlignJustified:
        return kFontJustified;
    default:
        return kFontLeft;
    }
}

float TextBlock::lineSpacing() const
{
    return static_cast<float>(m_font->getLineHeight() + m_extraLineSpacing);
}

// Needs a font, as lineSpacing does; draw checks for one first.
void TextBlock::layout()
{
    m_measuredHeight = m_font->getMultilineHeight(m_text, 0, m_width, 0, fontAlignment(m_alignment),
                                                  m_font->getKerning(), lineSpacing());
    switch (m_verticalAlignment) {
    case kAlignTop:
        m_yOffset = 0;
        break;
    case kAlignMiddle:
        // A box 100 high with text 40 high gives 30. Text taller than the box gives a negative
        // offset and starts above it.
        m_yOffset = (m_height - m_measuredHeight) / 2;
        break;
    case kAlignBottom:
        m_yOffset = m_height - m_measuredHeight;
        break;
    // An unknown alignment keeps the previous offset.
    default:
        break;
    }
    m_layoutDirty = false;
}

void TextBlock::draw(int x, int y)
{
    if (!m_font)
        return;
    if (m_layoutDirty)
        layout();
    // The two alphas multiply, so setAlpha can fade the block without losing the colour's own
    // alpha.
    m_font->setColour(m_red, m_green, m_blue, m_colourAlpha * m_alpha);
    m_font->drawMultiline(m_text, x, x + m_width, y + m_yOffset, fontAlignment(m_alignment), m_font->getKerning(),
                          lineSpacing());
}
