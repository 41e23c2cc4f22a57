/*
 * Reads one picture record and ties it to an image-map cell by name. The image maps must be loaded
 * before the read, because the name is looked up at that moment and setCellName does not look it
 * up again.
 */
#include "game/entities/BoneImageDef.h"

#include "game/entities/SkeletonFileCheck.h"
#include "pzui/BinaryReader.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"

BoneImageDef::BoneImageDef(const BoneImageDef& other)
    : m_cell(other.m_cell)
    , m_cellName(other.m_cellName)
    , m_angle(other.m_angle)
    , m_x(other.m_x)
    , m_y(other.m_y)
    , m_drawOrder(other.m_drawOrder)
    , m_colourTracks(other.m_colourTracks)
{
}

bool BoneImageDef::readBinary(BinaryReader& reader, std::string& problem)
{
    // The 16 bytes are three floats and one integer of four bytes each.
    if (!skeletonfile::readText(reader, m_cellName) || !skeletonfile::hasBytes(reader, 16)) {
        problem = "a picture record runs past the end of the file";
        return false;
    }
    m_angle = reader.readFloat();
    m_x = reader.readFloat();
    m_y = reader.readFloat();
    m_drawOrder = reader.readInt();
    if (!skeletonfile::allFinite({m_angle, m_x, m_y})) {
        problem = "picture '" + skeletonfile::shown(m_cellName) + "' holds a number that is not finite";
        return false;
    }
    // An unknown name does not fail the read: the colour tracks must still be consumed, or the
    // next record would start at the wrong byte.
    m_cell = ImageMaps::getInstance()->findCell(m_cellName);
    return m_colourTracks.readBinary(reader, m_cellName, problem);
}

void BoneImageDef::markImageNeeded() const
{
    if (m_cell && m_cell->getImageMap())
        m_cell->getImageMap()->setNeeded(true);
}

void BoneImageDef::setPlacement(float angle, float x, float y)
{
    m_angle = angle;
    m_x = x;
    m_y = y;
}
