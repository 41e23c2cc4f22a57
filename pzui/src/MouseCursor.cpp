/*
 * Holds the pointer's position and kind and draws the matching image while visible.
 */
#include "pzui/MouseCursor.h"

#include <cstddef>

// The images must stay in the order of the kind values, because draw uses m_kind as the index.
MouseCursor::MouseCursor()
    : m_images{{CursorImage("gui_arrow_cursor", 2, 2), CursorImage("gui_hand_cursor", 15, 3),
                CursorImage("gui_carret_cursor", 7, 6)}}
{
}

MouseCursor::~MouseCursor() = default;

void MouseCursor::setCursor(int kind)
{
    // Ignoring unknown kinds keeps that index valid.
    if (kind < kArrow || kind > kCaret) {
        return;
    }
    m_kind = kind;
}

void MouseCursor::setPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

void MouseCursor::draw()
{
    if (!m_visible)
        return;
    m_images[static_cast<size_t>(m_kind)].draw(m_x, m_y, m_alpha);
}
