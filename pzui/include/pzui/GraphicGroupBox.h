#pragma once

#include "pzui/GroupBox.h"

class ImageMapCellRef;

namespace PZUI {

// A group box framed by eight image-map cells (four corners, four tiled edges) over a tiled fill
// cell, or over a plain fill when the style has none.
class GraphicGroupBox : public GroupBox {
public:
    static constexpr int kTopLeft = 0;
    static constexpr int kTopRight = 1;
    static constexpr int kBottomRight = 2;
    static constexpr int kBottomLeft = 3;
    static constexpr int kTop = 4;
    static constexpr int kRight = 5;
    static constexpr int kBottom = 6;
    static constexpr int kLeft = 7;
    static constexpr int kFill = 8;

    // Style 0: the "groupbox_" frame, plain fill, insets 14; other styles the "gui_groupbox_"
    // frame with a tiled fill, insets 10.
    explicit GraphicGroupBox(int style);
    ~GraphicGroupBox() override;

    int getStyle() const { return m_style; }
    // Top, right, bottom, left.
    int getInset(int side) const;
    ImageMapCellRef* getCell(int which) const;

    void draw() override;

private:
    int m_style;
    // In the order of the constants above; null where the image maps hold no such cell.
    ImageMapCellRef* m_cells[9] = {};
    int m_insets[4] = {0, 0, 0, 0};
};

} // namespace PZUI
