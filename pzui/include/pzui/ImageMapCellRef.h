#pragma once

class ImageMap;

// A picture as users hold it: an image map (not owned) and a cell index on it. The registry owns
// the references it hands out; they stay valid until ImageMaps::clear.
class ImageMapCellRef {
public:
    ImageMapCellRef() = default;
    ImageMapCellRef(ImageMap* imageMap, int cellIndex) : m_imageMap(imageMap), m_cellIndex(cellIndex) {}

    // Makes the cell its map's current cell; call before every size query or draw, since the
    // current cell is shared by every user of the map. Does nothing without a map.
    void select() const;

    ImageMap* getImageMap() const { return m_imageMap; }
    int getCellIndex() const { return m_cellIndex; }

    // The reference's map with its cell made current; null for a null reference or one without
    // a map.
    static ImageMap* selectCell(const ImageMapCellRef* cell);
    // Size of the referenced cell; 0 for a null reference or one without a map.
    static int cellWidth(const ImageMapCellRef* cell);
    static int cellHeight(const ImageMapCellRef* cell);
    // Draws the cell at (x, y) untinted and unclipped, leaving the map that way.
    static void drawUntinted(const ImageMapCellRef* cell, int x, int y, float alpha);

private:
    ImageMap* m_imageMap = nullptr;
    int m_cellIndex = 0;
};
