/*
 * Draws one line of text whose window is always as large as the text. update() measures the string
 * with the current font and sets the size before the base class update, and draw() paints an
 * optional shadow and then the text. Without a font, the size stays as it was and no text is
 * drawn.
 */
#include "pzui/Label.h"

#include "pzui/Font.h"

namespace PZUI {

Label::Label()
{
    setAlpha(1.0);
    Window::setRelativeSizeFlags(false, false);
}

Label::~Label() = default;

void Label::setText(const std::string& text) { m_text = text; }

void Label::setColour(double r, double g, double b, double a)
{
    m_red = r;
    m_green = g;
    m_blue = b;
    setAlpha(a);
}

void Label::setShadow(bool enabled, int offsetX, int offsetY)
{
    m_shadow = enabled;
    m_shadowOffsetX = offsetX;
    m_shadowOffsetY = offsetY;
}

void Label::setShadowColour(double r, double g, double b, double a)
{
    m_shadowColour[0] = r;
    m_shadowColour[1] = g;
    m_shadowColour[2] = b;
    m_shadowColour[3] = a;
}

// Ignores its arguments: the size comes from the text in pixels, so it must not become relative to
// the parent.
void Label::setRelativeSizeFlags(bool, bool) { Window::setRelativeSizeFlags(false, false); }

void Label::update()
{
    if (Font* font = getFont()) {
        setWidth(font->getTextWidth(m_text));
        setHeight(font->getLineHeight());
    }
    Window::update();
}

void Label::draw()
{
    Font* font = getFont();
    if (font) {
        const int left = getScreenLeft();
        const int top = getScreenTop();
        const double alpha = getEffectiveAlpha();
        // The shadow goes first so that the text covers it. Its own alpha is multiplied by the
        // window's: 0.5 and 0.5 give 0.25.
        if (m_shadow) {
            font->setColour(m_shadowColour[0], m_shadowColour[1], m_shadowColour[2],
                            m_shadowColour[3] * alpha);
            font->drawLeft(m_text, left + m_shadowOffsetX, top + m_shadowOffsetY);
        }
        font->setColour(m_red, m_green, m_blue, alpha);
        font->drawLeft(m_text, left, top);
    }
    Window::draw();
}

} // namespace PZUI
