/*
 * Sets the caption box to this area's key and anchor immediately before drawing, because the areas
 * of a page share one box.
 */
#include "game/play/ComicMouseOverArea.h"

#include "game/play/ComicMouseOver.h"

ComicMouseOverArea::ComicMouseOverArea(const std::string& key, int x1, int y1, int x2, int y2, int boxX, int boxY)
    : m_key(key)
    , m_x1(x1)
    , m_y1(y1)
    , m_x2(x2)
    , m_y2(y2)
    , m_boxX(boxX)
    , m_boxY(boxY)
{
}

void ComicMouseOverArea::draw(int x, int y, ComicMouseOver& caption, double alpha) const
{
    caption.setText(m_key);
    caption.setPosition(x + m_boxX, y + m_boxY);
    caption.draw(static_cast<float>(alpha));
}
