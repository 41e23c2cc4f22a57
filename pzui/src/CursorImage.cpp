/*
 * Draws a named image-map cell as the mouse cursor while custom cursors are switched on.
 */
#include "pzui/CursorImage.h"

#include "pzui/GuiSettings.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"

CursorImage::CursorImage(const char* cellName, int hotSpotX, int hotSpotY)
    : m_hotSpotX(hotSpotX), m_hotSpotY(hotSpotY), m_cell(ImageMaps::getInstance()->findCell(cellName))
{
}

void CursorImage::draw(int x, int y, float alpha) const
{
    if (!PZUI::GuiSettings::current().customCursor)
        return;
    if (!m_cell || !m_cell->getImageMap())
        return;
    ImageMap* map = m_cell->getImageMap();
    m_cell->select();
    map->resetColour();
    // The hot spot lands on (x, y): position (100, 80) with hot spot (4, 2) puts the cell at (96,
    // 78).
    map->drawCellClippedFx(x - m_hotSpotX, y - m_hotSpotY, 0.0f, 1.0f, alpha, false, false);
}
