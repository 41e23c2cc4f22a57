/*
 * Draws a progress bar as two horizontal strips, a background and then a fill over it, each made
 * of a left cap, a repeated middle and a right cap. The constructor looks the six cells up by
 * name, and draw hands each set of three with its colour to drawStrip. Selected cell, tint and
 * clip belong to the image maps, so they are set for each piece, and tint and clip are put back
 * afterwards.
 */
#include "pzui/GraphicProgressBar.h"

#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Utilities.h"

namespace PZUI {

namespace {

// Strips are clipped along their run; downwards they may reach this far.
constexpr int kClipBottom = 10000;

// A name without a cell gives null, and one null cell makes drawStrip leave out its whole strip.
ImageMapCellRef* cellIfPresent(ImageMaps* imageMaps, const std::string& name)
{
    return imageMaps->hasCell(name) ? imageMaps->findCell(name) : nullptr;
}

void setColour(float target[4], float r, float g, float b, float a)
{
    target[0] = r;
    target[1] = g;
    target[2] = b;
    target[3] = a;
}

} // namespace

GraphicProgressBar::GraphicProgressBar(const std::string& fillLeft, const std::string& fillMiddle,
                                       const std::string& fillRight, const std::string& backLeft,
                                       const std::string& backMiddle, const std::string& backRight,
                                       int leftInset, int topInset, int rightInset)
    : m_leftInset(leftInset)
    , m_topInset(topInset)
    , m_rightInset(rightInset)
{
    ImageMaps* imageMaps = ImageMaps::getInstance();
    m_fillCells[0] = cellIfPresent(imageMaps, fillLeft);
    m_fillCells[1] = cellIfPresent(imageMaps, fillMiddle);
    m_fillCells[2] = cellIfPresent(imageMaps, fillRight);
    m_backCells[0] = cellIfPresent(imageMaps, backLeft);
    m_backCells[1] = cellIfPresent(imageMaps, backMiddle);
    m_backCells[2] = cellIfPresent(imageMaps, backRight);
}

GraphicProgressBar::~GraphicProgressBar() = default;

void GraphicProgressBar::setFillColour(float r, float g, float b, float a) { setColour(m_fillColour, r, g, b, a); }
void GraphicProgressBar::setBackColour(float r, float g, float b, float a) { setColour(m_backColour, r, g, b, a); }

// Room for the fill between the side insets: a bar 200 wide with insets 5 and 7 has a track of
// 188.
int GraphicProgressBar::getTrackWidth() const { return getWidth() - m_leftInset - m_rightInset; }

void GraphicProgressBar::draw()
{
    const int left = getScreenLeft();
    const int top = getScreenTop();
    drawStrip(left, getScreenRight(), top, m_backCells, m_backColour);
    const int fillLeft = left + m_leftInset;
    drawStrip(fillLeft, fillLeft + getFillWidth(), top + m_topInset, m_fillCells, m_fillColour);
}

void GraphicProgressBar::drawStrip(int x1, int x2, int y, ImageMapCellRef* const cells[3],
                                   const float colour[4])
{
    for (int i = 0; i < 3; ++i) {
        if (!cells[i] || !cells[i]->getImageMap()) {
            return;
        }
    }
    const int leftWidth = ImageMapCellRef::cellWidth(cells[0]);
    const int middleWidth = ImageMapCellRef::cellWidth(cells[1]);
    const int rightWidth = ImageMapCellRef::cellWidth(cells[2]);
    const float alpha = static_cast<float>(colour[3] * getEffectiveAlpha());

    // Clipped draws are cut to x from clipLeft to clipRight and y from clipTop down.
    auto draw = [&](const ImageMapCellRef* cell, int x, bool clip, int clipLeft, int clipTop,
                    int clipRight) {
        // Cells can share one map, and the cellWidth calls above moved its selection, so the cell
        // is selected anew for this piece.
        cell->select();
        ImageMap* map = cell->getImageMap();
        map->setColour(colour[0], colour[1], colour[2], 1.0f);
        map->setClip(clip, clipLeft, clipTop, clipRight, kClipBottom);
        map->drawCellClippedFx(x, y, 0.0f, 1.0f, alpha, false, false);
        map->setClip(false, 0, 0, 0, 0);
        map->resetColour();
    };

    const int length = x2 - x1;
    if (length >= leftWidth + rightWidth) {
        draw(cells[0], x1, false, 0, 0, 0);
        const int middleLeft = x1 + leftWidth;
        const int middleRight = x2 - rightWidth;
        // A middle cell without width would tile forever.
        const int count = middleWidth > 0 ? (middleRight - middleLeft) / middleWidth + 1 : 0;
        // From 10 to 90 with a middle 30 wide, 80 / 30 + 1 gives 3 tiles at 10, 40 and 70, and the
        // clip cuts the last one at 90. An exact fit yields one extra tile, which is clipped away
        // whole.
        for (int i = 0; i < count; ++i) {
            draw(cells[1], middleLeft + i * middleWidth, true, middleLeft, 0, middleRight);
        }
        draw(cells[2], middleRight, false, 0, 0, 0);
        return;
    }

    // Shorter than both caps: each cap is cut so that the two meet in the middle.
    const int overlap = (leftWidth + rightWidth - length) / 2;
    // Caps of 8 and 8 on a length of 10 overlap by 3, so 5 of each is shown; on a length of 9 the
    // parts are 5 and 4. Before clamping they add up to the length.
    int leftPart = leftWidth - overlap;
    int rightPart = length + overlap - leftWidth;
    clampInt(leftPart, 0, 1000);
    clampInt(rightPart, 0, 1000);
    const int meet = x1 + leftPart;
    draw(cells[0], x1, true, x1, y, meet);
    // The right cap starts left of the meeting point by the amount hidden, so its outer end stays
    // visible.
    draw(cells[2], meet + rightPart - rightWidth, true, meet, y, meet + rightPart);
}

} // namespace PZUI
