/*
 * Draws the plain button first and then, in the over and down states only, its hover text in the
 * space above the top edge. A missing font or an empty text leaves just the button.
 */
#include "game/screens/GraphicButtonHoverText.h"

#include "pzui/Font.h"
#include "pzui/Fonts.h"

namespace {

const int kHoverFontIndex = 2;

} // namespace

GraphicButtonHoverText::GraphicButtonHoverText() = default;

GraphicButtonHoverText::~GraphicButtonHoverText() = default;

void GraphicButtonHoverText::setHoverText(const std::string& text) { m_hoverText = text; }

void GraphicButtonHoverText::draw()
{
    PZUI::GraphicButton::draw();
    if (!m_visible || !m_visibleAtFrameStart || m_hoverText.empty())
        return;
    const int state = getState();
    if (state != kOver && state != kDown)
        return;
    Font* font = Fonts::getInstance()->getFont(kHoverFontIndex);
    if (!font)
        return;
    const int lineHeight = font->getLineHeight();
    const int left = getScreenLeft();
    const int right = getScreenRight();
    const int top = getScreenTop();
    font->setColour(0.0, 0.0, 0.0, 1.0);
    // The shadow comes first so that the white text covers it. With the top at 100 and a line
    // height of 20, it is drawn at 81 and the text at 80.
    font->drawCentred(m_hoverText, left + 1, right + 1, top - lineHeight + 1);
    font->setColour(1.0, 1.0, 1.0, 1.0);
    font->drawCentred(m_hoverText, left, right, top - lineHeight);
}
