/*
 * Draws a box from four corner pictures, four tiled edges and a fill, and then lets Window::draw
 * continue on top. The constructor chooses the set of pictures and the insets by style, and draw
 * works out all positions anew from the window's screen rectangle. Edges and picture fill share
 * drawTiles, which repeats a cell over a grid and cuts it to a rectangle. Unlike a mirrored frame,
 * each corner and side has a picture of its own.
 */
#include "pzui/GraphicGroupBox.h"

#include <string>

#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Shapes.h"

namespace PZUI {

namespace {

constexpr int kInsetTop = 0;
constexpr int kInsetRight = 1;
constexpr int kInsetBottom = 2;
constexpr int kInsetLeft = 3;

// Edges are clipped along their run only; across it they may reach as far as their cells do.
constexpr int kUnclipped = 100000;

// Tiles the cell in a columns x rows grid from (x, y), column by column, cut to the rectangle.
void drawTiles(const ImageMapCellRef* cell, int x, int y, int columns, int rows, int clipLeft,
               int clipTop, int clipRight, int clipBottom, float alpha)
{
    // Selecting the cell also yields its map, and the size read below is that of the selected
    // cell. No map means nothing to draw.
    ImageMap* map = ImageMapCellRef::selectCell(cell);
    if (!map) {
        return;
    }
    const int width = map->getCellWidth();
    const int height = map->getCellHeight();
    // Removes a tint that earlier drawing may have left on the map; the alpha is passed with each
    // tile instead.
    map->resetColour();
    map->setClip(true, clipLeft, clipTop, clipRight, clipBottom);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            map->drawCellClippedFx(x + column * width, y + row * height, 0.0f, 1.0f, alpha, false,
                                   false);
        }
    }
    // The clip would otherwise remain on the map and cut whatever is drawn from it next.
    map->setClip(false, 0, 0, 0, 0);
}

// Tile counts of a span; a cell without size tiles nothing.
int tileCount(int span, int tile) { return tile > 0 ? span / tile + 1 : 0; }

void drawHorizontalEdge(const ImageMapCellRef* cell, int x1, int x2, int y, float alpha)
{
    // For a run of 100 and a cell 30 wide this gives 4 tiles; the last one starts at 90 and is cut
    // to 10 pixels by the clip at x2.
    const int count = tileCount(x2 - x1, ImageMapCellRef::cellWidth(cell));
    drawTiles(cell, x1, y, count, 1, x1, -kUnclipped, x2, kUnclipped, alpha);
}

void drawVerticalEdge(const ImageMapCellRef* cell, int x, int y1, int y2, float alpha)
{
    const int count = tileCount(y2 - y1, ImageMapCellRef::cellHeight(cell));
    drawTiles(cell, x, y1, 1, count, -kUnclipped, y1, kUnclipped, y2, alpha);
}

} // namespace

GraphicGroupBox::GraphicGroupBox(int style)
    : m_style(style)
{
    // The order has to match the cell indices that draw uses, from kTopLeft to kLeft, since the
    // loop stores each picture under its position in this list.
    static const char* const kEdgeNames[8] = {"topleft", "topright", "bottomright", "bottomleft",
                                              "top",     "right",    "bottom",      "left"};
    const std::string prefix = style == 0 ? "groupbox_" : "gui_groupbox_";
    ImageMaps* imageMaps = ImageMaps::getInstance();
    for (int i = 0; i < 8; ++i) {
        m_cells[i] = imageMaps->findCell(prefix + kEdgeNames[i]);
    }
    // Style 0 has no fill picture, which makes draw fall back to a plain coloured rectangle.
    m_cells[kFill] = style == 0 ? nullptr : imageMaps->findCell("gui_groupbox_fill");
    // The inset is the distance from the window's side to the fill, the same on all four sides: a
    // box 100 wide has a fill of 72 in style 0 and of 80 in the others.
    const int inset = style == 0 ? 14 : 10;
    for (int& side : m_insets) {
        side = inset;
    }
}

GraphicGroupBox::~GraphicGroupBox() = default;

// An unknown side counts as having no inset, so the result can go straight into a calculation.
int GraphicGroupBox::getInset(int side) const
{
    if (side < 0 || side > 3) {
        return 0;
    }
    return m_insets[side];
}

// Accepts the eight border pieces and the fill; any other index gives null. Null also comes back
// for the fill of style 0, so callers have to check.
ImageMapCellRef* GraphicGroupBox::getCell(int which) const
{
    if (which < 0 || which > kFill) {
        return nullptr;
    }
    return m_cells[which];
}

void GraphicGroupBox::draw()
{
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const int right = getScreenRight();
    const int bottom = getScreenBottom();
    const float alpha = static_cast<float>(getEffectiveAlpha());

    const int fillLeft = left + m_insets[kInsetLeft];
    const int fillTop = top + m_insets[kInsetTop];
    const int fillRight = right - m_insets[kInsetRight];
    const int fillBottom = bottom - m_insets[kInsetBottom];
    // A null result means that there is no picture to tile, and the plain rectangle is drawn over
    // the same area.
    if (ImageMapCellRef::selectCell(m_cells[kFill])) {
        const int columns =
            tileCount(fillRight - fillLeft, ImageMapCellRef::cellWidth(m_cells[kFill]));
        const int rows =
            tileCount(fillBottom - fillTop, ImageMapCellRef::cellHeight(m_cells[kFill]));
        drawTiles(m_cells[kFill], fillLeft, fillTop, columns, rows, fillLeft, fillTop, fillRight,
                  fillBottom, alpha);
    } else {
        Shapes::getInstance()->fillRect(nullptr, fillLeft, fillTop, fillRight, fillBottom,
                                        188.0 / 255.0, 168.0 / 255.0, 0.0, alpha);
    }

    // Each corner is measured separately because the pictures may differ in size, and every edge
    // has to end at the corners it actually touches.
    const int topLeftWidth = ImageMapCellRef::cellWidth(m_cells[kTopLeft]);
    const int topLeftHeight = ImageMapCellRef::cellHeight(m_cells[kTopLeft]);
    const int topRightWidth = ImageMapCellRef::cellWidth(m_cells[kTopRight]);
    const int topRightHeight = ImageMapCellRef::cellHeight(m_cells[kTopRight]);
    const int bottomRightWidth = ImageMapCellRef::cellWidth(m_cells[kBottomRight]);
    const int bottomRightHeight = ImageMapCellRef::cellHeight(m_cells[kBottomRight]);
    const int bottomLeftWidth = ImageMapCellRef::cellWidth(m_cells[kBottomLeft]);
    const int bottomLeftHeight = ImageMapCellRef::cellHeight(m_cells[kBottomLeft]);

    ImageMapCellRef::drawUntinted(m_cells[kTopLeft], left, top, alpha);
    ImageMapCellRef::drawUntinted(m_cells[kTopRight], right - topRightWidth, top, alpha);
    // With left 0, right 200 and corners 20 and 30 wide, the top edge runs from 20 to 170.
    drawHorizontalEdge(m_cells[kTop], left + topLeftWidth, right - topRightWidth, top, alpha);
    ImageMapCellRef::drawUntinted(m_cells[kBottomRight], right - bottomRightWidth,
                                  bottom - bottomRightHeight, alpha);
    ImageMapCellRef::drawUntinted(m_cells[kBottomLeft], left, bottom - bottomLeftHeight, alpha);
    // The right edge is moved in by its own width so that its outer side lies on the window's
    // right side; the bottom edge is moved up by its height in the same way.
    drawVerticalEdge(m_cells[kRight], right - ImageMapCellRef::cellWidth(m_cells[kRight]),
                     top + topRightHeight, bottom - bottomRightHeight, alpha);
    drawHorizontalEdge(m_cells[kBottom], left + bottomLeftWidth, right - bottomRightWidth,
                       bottom - ImageMapCellRef::cellHeight(m_cells[kBottom]), alpha);
    drawVerticalEdge(m_cells[kLeft], left, top + topLeftHeight, bottom - bottomLeftHeight, alpha);
    // Comes last so that the box stays behind whatever the base class draws.
    Window::draw();
}

} // namespace PZUI
