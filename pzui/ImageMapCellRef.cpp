/*
 * Makes the referenced cell the current one of its image map, if any.
 */
#include "pzui/ImageMapCellRef.h"

#include "pzui/ImageMap.h"

void ImageMapCellRef::select() const
{
    if (m_imageMap)
        m_imageMap->setCurrentCell(m_cellIndex);
}
