/*
 * Places and fills the caption box. The box is worked out from the anchor at each draw, so a new
 * position or screen size takes effect without further calls.
 */
#include "game/play/ComicMouseOver.h"

#include "game/app/player/Options.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"

ComicMouseOver::ComicMouseOver(PZUI::Window* owner)
    : m_owner(owner)
{
}

void ComicMouseOver::setPosition(double x, double y)
{
    m_x = x;
    m_y = y;
}

// An anchor at (100, 100) gives a 50 x 20 box from (75, 76) to (125, 96); the insets less the
// frame widths shrink the fill to (79, 81) - (124, 92).
ComicMouseOver::Rect ComicMouseOver::fillAt(double x, double y) const
{
    const int left = roundToInt(x) - m_boxWidth / 2;
    const int right = left + m_boxWidth;
    const int bottom = roundToInt(y) - 4;
    const int top = bottom - m_boxHeight;
    Rect fill;
    fill.left = left + (m_insetLeft - m_frameLeft);
    fill.top = top + (m_insetTop - m_frameTop);
    fill.right = right - (m_insetRight - m_frameRight);
    fill.bottom = bottom - (m_insetBottom - m_frameBottom);
    return fill;
}

ComicMouseOver::Rect ComicMouseOver::fillRect() const
{
    // Without frame pictures the frame is the fill itself.
    const Rect fill = fillAt(m_x, m_y);
    const Options* options = Options::getInstance();
    const int screenWidth = options->getScreenWidth();
    const int screenHeight = options->getScreenHeight();
    double dx = 0.0;
    double dy = 0.0;
    // A fill starting at -6 moves right by 6. The left and top edges are tested first, so they win
    // if the box is larger than the screen.
    if (fill.left < 0)
        dx = -fill.left;
    else if (fill.right > screenWidth)
        dx = screenWidth - fill.right;
    if (fill.top < 0)
        dy = -fill.top;
    else if (fill.bottom > screenHeight)
        dy = screenHeight - fill.bottom;
    // Shifts are whole pixels, so the size stays the same.
    return fillAt(m_x + dx, m_y + dy);
}

void ComicMouseOver::draw(float alpha)
{
    if (!m_visible)
        return;
    const double a = alpha * m_alphaFactor;
    const Rect fill = fillRect();
    Shapes::getInstance()->fillRect(nullptr, fill.left, fill.top, fill.right, fill.bottom, m_fill[0] * m_tint[0],
                                    m_fill[1] * m_tint[1], m_fill[2] * m_tint[2], m_fill[3] * m_tint[3] * a);
}
