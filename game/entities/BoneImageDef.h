#pragma once

#include "game/entities/ColourTrackSet.h"

#include <string>

class BinaryReader;
class Bone;
class ImageMapCellRef;

// A picture a bone carries: an image-map cell with its rotation and offset in the bone's image
// frame, its draw order and its colour tracks.
class BoneImageDef {
public:
    BoneImageDef() = default;
    // Takes the source's cell, name, placement, draw order and colour tracks; the copying bone
    // sets the owner.
    BoneImageDef(const BoneImageDef& other);
    BoneImageDef& operator=(const BoneImageDef&) = delete;

    // The image record; the cell is looked up by name in the image maps and stays empty when no
    // map holds it. False with problem set on a bad record.
    bool readBinary(BinaryReader& reader, std::string& problem);
    // Marks the map of its cell as needed; nothing without a cell.
    void markImageNeeded() const;

    // Null when the name named no cell: the picture then draws nothing. Not owned.
    ImageMapCellRef* getCell() const { return m_cell; }
    void setCell(ImageMapCellRef* cell) { m_cell = cell; }
    const std::string& getCellName() const { return m_cellName; }
    void setCellName(const std::string& name) { m_cellName = name; }
    // Not owned.
    Bone* getOwner() const { return m_owner; }
    void setOwner(Bone* owner) { m_owner = owner; }

    float getAngle() const { return m_angle; }
    float getX() const { return m_x; }
    float getY() const { return m_y; }
    void setPlacement(float angle, float x, float y);
    // Pictures with a lower draw order are drawn first; equal orders keep the bone tree's order.
    int getDrawOrder() const { return m_drawOrder; }
    void setDrawOrder(int order) { m_drawOrder = order; }

    const ColourTrackSet& getColourTracks() const { return m_colourTracks; }
    ColourTrackSet& getColourTracks() { return m_colourTracks; }

private:
    ImageMapCellRef* m_cell = nullptr;
    std::string m_cellName;
    Bone* m_owner = nullptr;
    float m_angle = 0.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
    int m_drawOrder = -1;
    ColourTrackSet m_colourTracks;
};
