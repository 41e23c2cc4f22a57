/*
 * Prepares a comic's text box once, at construction: black lettering, centred both ways in its
 * rectangle. The language is read here, so the line spacing stays as chosen then.
 */
#include "game/play/ComicText.h"

#include "pzui/Fonts.h"
#include "pzui/Languages.h"

namespace {

// English lettering sits looser than the translations, which need the room.
constexpr int kEnglishLineSpacing = 2;

} // namespace

ComicText::ComicText(const std::string& text, int x1, int y1, int x2, int y2, bool translationOnly)
    : m_x1(x1)
    , m_y1(y1)
    , m_x2(x2)
    , m_y2(y2)
    , m_translationOnly(translationOnly)
{
    m_block.setText(text);
    m_block.setFont(Fonts::getInstance()->getFont(0));
    m_block.setAlignment(TextBlock::kAlignCentre);
    m_block.setVerticalAlignment(TextBlock::kAlignMiddle);
    m_block.setColour(0.0f, 0.0f, 0.0f, 1.0f);
    // The block takes a size, not corners: x from 100 to 300 gives a width of 200.
    m_block.setWidth(x2 - x1);
    m_block.setHeight(y2 - y1);
    m_block.setLineSpacing(Languages::getInstance()->getLanguage() == 0 ? kEnglishLineSpacing : 0);
}
