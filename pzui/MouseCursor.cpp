/*
 * Draws one of three cursor images with its hot spot on the pointer. The constructor resolves the
 * cells by name once, the setters only store state, and draw combines the two.
 */
#include "pzui/MouseCursor.h"

#include "game/app/Options.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"

MouseCursor::MouseCursor()
    : m_images{{{"gui_arrow_cursor", 2, 2, nullptr},
                {"gui_hand_cursor", 15, 3, nullptr},
                {"gui_carret_cursor", 7, 6, nullptr}}}
{
    ImageMaps* maps = ImageMaps::getInstance();
    for (Image& image : m_images) {
        image.cell = maps->findCell(image.cellName);
    }
}

MouseCursor::~MouseCursor() = default;

void MouseCursor::setCursor(int kind)
{
    // An unknown kind leaves the current cursor in place, since draw indexes the images without a
    // check.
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
    // The system pointer stands in while the custom cursor is off.
    if (!m_visible || !Options::getInstance()->getCustomCursor()) {
        return;
    }
    const Image& image = m_images[static_cast<size_t>(m_kind)];
    if (!image.cell || !image.cell->getImageMap()) {
        return;
    }
    ImageMap* map = image.cell->getImageMap();
    image.cell->select();
    map->resetColour();
    // With the pointer at (100, 100), the hand's hot spot (15, 3) puts the image at (85, 97).
    map->drawCellClippedFx(m_x - image.hotSpotX, m_y - image.hotSpotY, 0.0f, 1.0f, m_alpha, false, false);
}
