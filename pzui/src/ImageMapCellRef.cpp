/*
 * Ties a cell index to its image map. Measuring or drawing through a reference first selects the
 * cell in the map, so a size query also changes which cell later draws use; a null cell or map
 * gives size 0 and draws nothing.
 */
#include "pzui/ImageMapCellRef.h"

#include "pzui/ImageMap.h"

void ImageMapCellRef::select() const
{
    if (m_imageMap)
        m_imageMap->setCurrentCell(m_cellIndex);
}

ImageMap* ImageMapCellRef::selectCell(const ImageMapCellRef* cell)
{
    if (!cell || !cell->m_imageMap)
        return nullptr;
    cell->select();
    return cell->m_imageMap;
}

int ImageMapCellRef::cellWidth(const ImageMapCellRef* cell)
{
    ImageMap* map = selectCell(cell);
    return map ? map->getCellWidth() : 0;
}

int ImageMapCellRef::cellHeight(const ImageMapCellRef* cell)
{
    ImageMap* map = selectCell(cell);
    return map ? map->getCellHeight() : 0;
}

void ImageMapCellRef::drawUntinted(const ImageMapCellRef* cell, int x, int y, float alpha)
{
    ImageMap* map = selectCell(cell);
    if (!map)
        return;
    // A tint or clip left by an earlier draw would otherwise apply here.
    map->resetColour();
    map->setClip(false, 0, 0, 0, 0);
    map->drawCellClippedFx(x, y, 0.0f, 1.0f, alpha, false, false);
}
