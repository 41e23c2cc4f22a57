/*
 * Draws the selected cell of an image map in several ways and measures its opaque pixels. The
 * centred and top-left methods end in drawCellAtPivotXY, the clipped ones use clippedPlacement,
 * and the plain matrix ones end in drawThroughMatrix. In these, positions refer to the uncropped
 * image, so the crop offset is worked in before the cropped rectangle is sent to the picture. The
 * two measuring methods render the cell into a separate target and read its pixels back.
 */
#include "pzui/ImageMap.h"

#include "pzui/Colour.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Matrix2x3f.h"
#include "pzui/Manager.h"
#include "pzui/MouseCursor.h"
#include "pzui/Utilities.h"
#include "pzui/Vector2.h"

#include "KEngine.h"
#include "KGraphic.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// Side of the square target in pixels, and the largest cell side that getCellOpaqueOutline
// accepts.
constexpr int kOpaqueTargetSize = 4096;

// The crop offset moved to the mirrored side of the uncropped image.
float mirrorOffset(bool flip, double halfImageSize, int cropOffset, int rectSize)
{
    // With image width 32, crop 3 and a rectangle 20 wide, the free space is 3 on the left and 9
    // on the right; mirrored, the rectangle must move by 32 - 6 - 20 = 6.
    return flip ? static_cast<float>(2.0 * halfImageSize - 2.0 * cropOffset - rectSize) : 0.0f;
}

} // namespace

// load leaves the index at -1, so a map with a picture still draws nothing until a cell is
// selected.
bool ImageMap::canDraw() const
{
    return !m_hidden && m_picture && m_currentCell >= 0 && m_currentCell < getCellCount();
}

// Places the point (pivotX, pivotY) of the uncropped image at (x, y). With pivotX 16, crop 3, a
// rectangle 20 wide and x 100, localX is 13 and the rectangle starts at 87; mirrored, with 6 from
// mirrorOffset, localX is 7 and it starts at 93. The last two arguments of the blit give the pivot
// from the rectangle's centre, here 13 - 10 = 3 unmirrored.
void ImageMap::drawCellAtPivotXY(float x, float y, float pivotX, float pivotY, float angle,
                                 float zoomX, float zoomY, float alpha, bool flipX, bool flipY)
{
    if (!canDraw())
        return;
    const ImageMapCell& cell = currentCell();
    const float localX = pivotX - static_cast<float>(cell.cropOffsetX) -
                         mirrorOffset(flipX, cell.halfImageWidth, cell.cropOffsetX, cell.rectWidth);
    const float localY = pivotY - static_cast<float>(cell.cropOffsetY) -
                         mirrorOffset(flipY, cell.halfImageHeight, cell.cropOffsetY, cell.rectHeight);
    m_picture->blitAlphaRectFxZoomXY(static_cast<float>(cell.x1), static_cast<float>(cell.y1),
                                     static_cast<float>(cell.x2), static_cast<float>(cell.y2),
                                     x - localX, y - localY, angle, zoomX, zoomY, alpha, flipX, flipY,
                                     localX - cell.rectWidth * 0.5f, localY - cell.rectHeight * 0.5f);
}

void ImageMap::drawCellCentred(float x, float y, float angle, float zoom, float alpha, bool flipX,
                               bool flipY)
{
    drawCellCentredXY(x, y, angle, zoom, zoom, alpha, flipX, flipY);
}

void ImageMap::drawCellCentredXY(float x, float y, float angle, float zoomX, float zoomY, float alpha,
                                 bool flipX, bool flipY)
{
    if (!canDraw())
        return;
    const ImageMapCell& cell = currentCell();
    // The halves are rounded down, so an image 33 wide has its pivot at 16 and whole positions
    // stay whole.
    drawCellAtPivotXY(x, y, static_cast<float>(cell.halfImageWidth),
                      static_cast<float>(cell.halfImageHeight), angle, zoomX, zoomY, alpha, flipX, flipY);
}

void ImageMap::drawCellAtPivot(float x, float y, float pivotX, float pivotY, float angle, float zoom,
                               float alpha, bool flipX, bool flipY)
{
    drawCellAtPivotXY(x, y, pivotX, pivotY, angle, zoom, zoom, alpha, flipX, flipY);
}

void ImageMap::drawCellTopLeft(float x, float y, float angle, float zoom, float alpha, bool flipX,
                               bool flipY)
{
    drawCellAtPivotXY(x, y, 0.0f, 0.0f, angle, zoom, zoom, alpha, flipX, flipY);
}

// Trims the given pixels off the sides of the rectangle and leaves the remainder where it would
// lie in the whole cell. The trims are measured in the picture, before mirroring. In the example
// of drawCellAtPivotXY, trimming 4 left and 2 right leaves 14 pixels starting at 91; mirrored, the
// right trim comes first on screen and they start at 95.
void ImageMap::drawCellPart(float x, float y, float pivotX, float pivotY, float angle, float zoom,
                            float alpha, bool flipX, bool flipY, int left, int top, int right,
                            int bottom)
{
    if (!canDraw())
        return;
    const ImageMapCell& cell = currentCell();
    const int partWidth = cell.rectWidth - left - right;
    const int partHeight = cell.rectHeight - top - bottom;
    // Trims that meet or cross leave nothing to draw.
    if (partWidth <= 0 || partHeight <= 0)
        return;
    const float localX = pivotX - static_cast<float>(cell.cropOffsetX) -
                         static_cast<float>(flipX ? right : left) -
                         mirrorOffset(flipX, cell.halfImageWidth, cell.cropOffsetX, cell.rectWidth);
    const float localY = pivotY - static_cast<float>(cell.cropOffsetY) -
                         static_cast<float>(flipY ? bottom : top) -
                         mirrorOffset(flipY, cell.halfImageHeight, cell.cropOffsetY, cell.rectHeight);
    m_picture->blitAlphaRectFxZoomXY(static_cast<float>(cell.x1 + left), static_cast<float>(cell.y1 + top),
                                     static_cast<float>(cell.x2 - right),
                                     static_cast<float>(cell.y2 - bottom), x - localX, y - localY, angle,
                                     zoom, zoom, alpha, flipX, flipY, localX - partWidth * 0.5f,
                                     localY - partHeight * 0.5f);
}

// Works out the source rectangle and the whole-pixel destination after clipping; source, dx and dy
// are set only on true. An unflipped cell at 64 to 96 without crop, drawn at x 10 with clipLeft
// 20, loses 10 pixels: source from 74, destination 20.
bool ImageMap::clippedPlacement(int x, int y, bool flipX, bool flipY, float source[4], int& dx,
                                int& dy) const
{
    const ImageMapCell& cell = currentCell();
    int left = cell.x1;
    int top = cell.y1;
    int right = cell.x2;
    int bottom = cell.y2;
    // This mirror uses the full image size, not twice its integer half.
    int dx1 = x + (flipX ? cell.imageWidth + cell.x1 - cell.cropOffsetX - cell.x2 : cell.cropOffsetX);
    int dy1 = y + (flipY ? cell.imageHeight + cell.y1 - cell.cropOffsetY - cell.y2 : cell.cropOffsetY);
    int dx2 = dx1 + cell.rectWidth;
    int dy2 = dy1 + cell.rectHeight;
    if (m_clipEnabled) {
        // The source is cut on the same side as the destination, flipped or not.
        if (dx1 < m_clipLeft) {
            left += m_clipLeft - dx1;
            dx1 = m_clipLeft;
        }
        if (dx2 > m_clipRight) {
            right -= dx2 - m_clipRight;
            dx2 = m_clipRight;
        }
        if (dy1 < m_clipTop) {
            top += m_clipTop - dy1;
            dy1 = m_clipTop;
        }
        if (dy2 > m_clipBottom) {
            bottom -= dy2 - m_clipBottom;
            dy2 = m_clipBottom;
        }
    }
    // This catches a cell wholly outside the clip as well as one without area.
    if (left >= right || top >= bottom)
        return false;
    // The blits take 16-bit destinations: a corner far off the screen (a long scrolled list)
    // would wrap around onto it, so it is not drawn at all.
    if (dx1 < INT16_MIN || dx1 > INT16_MAX || dy1 < INT16_MIN || dy1 > INT16_MAX)
        return false;
    source[0] = static_cast<float>(left);
    source[1] = static_cast<float>(top);
    source[2] = static_cast<float>(right);
    source[3] = static_cast<float>(bottom);
    dx = dx1;
    dy = dy1;
    return true;
}

void ImageMap::drawCellClipped(int x, int y, bool flipX, bool flipY)
{
    if (!canDraw())
        return;
    float source[4];
    int dx = 0;
    int dy = 0;
    if (!clippedPlacement(x, y, flipX, flipY, source, dx, dy))
        return;
    // The casts to short fit because clippedPlacement has checked the range.
    m_picture->blitRectAt(source[0], source[1], source[2], source[3], static_cast<short>(dx),
                          static_cast<short>(dy), flipX, flipY);
}

void ImageMap::drawCellClippedFx(int x, int y, float angle, float zoom, float alpha, bool flipX,
                                 bool flipY)
{
    if (!canDraw())
        return;
    float source[4];
    int dx = 0;
    int dy = 0;
    if (!clippedPlacement(x, y, flipX, flipY, source, dx, dy))
        return;
    // The cut is computed for angle 0 and zoom 1; other values go to the blit and are not counted
    // in the clip.
    m_picture->blitAlphaRectFx(source[0], source[1], source[2], source[3], static_cast<short>(dx),
                               static_cast<short>(dy), angle, zoom, alpha, flipX, flipY, 0.0f, 0.0f);
}

// Fills the given box with the cropped rectangle; crop offsets and clip play no part.
void ImageMap::drawCellStretched(float x1, float y1, float x2, float y2, float alpha, bool flipX,
                                 bool flipY)
{
    if (!canDraw())
        return;
    const ImageMapCell& cell = currentCell();
    m_picture->blitStretchRect(static_cast<float>(cell.x1), static_cast<float>(cell.y1),
                               static_cast<float>(cell.x2), static_cast<float>(cell.y2), x1, y1, x2, y2,
                               alpha, 0.0f, flipX, flipY);
}

// The corners go round the cell: top left, top right, bottom right, bottom left.
void ImageMap::drawCellQuad(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                            float dy4)
{
    if (!canDraw())
        return;
    const ImageMapCell& cell = currentCell();
    const float left = static_cast<float>(cell.x1);
    const float top = static_cast<float>(cell.y1);
    const float right = static_cast<float>(cell.x2);
    const float bottom = static_cast<float>(cell.y2);
    m_picture->blitArbitraryQuad(left, top, right, top, right, bottom, left, bottom, dx1, dy1, dx2, dy2,
                                 dx3, dy3, dx4, dy4);
}

namespace {

// The caller's matrix, then the cell's scale divided out and the uncropped image's centre moved to
// the origin. False for a cell of scale 0, which cannot be divided out.
bool cellMatrix(const ImageMapCell& cell, const Matrix2x3& matrix, Matrix2x3& out)
{
    if (cell.scale == 0.0)
        return false;
    out = matrix;
    out.scale(1.0 / cell.scale);
    // With crop 3 and image width 32 the shift is -13, which puts the rectangle's left edge 13
    // pixels left of the image's centre.
    out.translate(cell.cropOffsetX - cell.imageWidth * 0.5, cell.cropOffsetY - cell.imageHeight * 0.5);
    return true;
}

} // namespace

// Both drawCellWithMatrix versions end here, so they place the cell alike; the matrix is worked
// out in doubles and narrowed to float for the blit.
void ImageMap::drawThroughMatrix(const Matrix2x3& matrix)
{
    if (!canDraw())
        return;
    const ImageMapCell& cell = currentCell();
    Matrix2x3 m;
    if (!cellMatrix(cell, matrix, m))
        return;
    m_picture->blitMatrix(static_cast<float>(cell.x1), static_cast<float>(cell.y1),
                          static_cast<float>(cell.x2), static_cast<float>(cell.y2),
                          static_cast<float>(m.m00), static_cast<float>(m.m01), static_cast<float>(m.m02),
                          static_cast<float>(m.m10), static_cast<float>(m.m11), static_cast<float>(m.m12),
                          1.0f);
}

void ImageMap::drawCellWithMatrix(const Matrix2x3& matrix)
{
    drawThroughMatrix(matrix);
}

void ImageMap::drawCellWithMatrix(const Matrix2x3f& matrix)
{
    drawThroughMatrix(matrix.toMatrix2x3());
}

void ImageMap::drawCellWithMatrixColours(const Matrix2x3& matrix, float alpha, const Colour& topLeft,
                                         const Colour& topRight, const Colour& bottomLeft,
                                         const Colour& bottomRight)
{
    if (!canDraw())
        return;
    const ImageMapCell& cell = currentCell();
    Matrix2x3 m;
    if (!cellMatrix(cell, matrix, m))
        return;
    // The corner colours go in rows, the two top ones before the bottom ones, unlike the round
    // order of drawCellQuad.
    m_picture->blitMatrixColors(
        static_cast<float>(cell.x1), static_cast<float>(cell.y1), static_cast<float>(cell.x2),
        static_cast<float>(cell.y2), static_cast<float>(m.m00), static_cast<float>(m.m01),
        static_cast<float>(m.m02), static_cast<float>(m.m10), static_cast<float>(m.m11),
        static_cast<float>(m.m12), alpha, topLeft.r, topLeft.g, topLeft.b, topLeft.a * alpha, topRight.r,
        topRight.g, topRight.b, topRight.a * alpha, bottomLeft.r, bottomLeft.g, bottomLeft.b,
        bottomLeft.a * alpha, bottomRight.r, bottomRight.g, bottomRight.b, bottomRight.a * alpha);
}

// The source rectangle comes from the caller, not from the selected cell, yet canDraw still
// requires a selection. The ignored arguments are passed on too.
void ImageMap::drawCellMatrixF(double sx1, double sy1, double sx2, double sy2, double b0, double b1,
                               double b2, double b3, double b4, double b5, double dx1, double dy1,
                               double dx2, double dy2, double dx3, double dy3, double dx4, double dy4,
                               double ignoredA, double ignoredB, double ignoredC, double alpha)
{
    if (!canDraw())
        return;
    auto f = [](double value) { return static_cast<float>(value); };
    m_picture->blitMatrixQuad(f(sx1), f(sy1), f(sx2), f(sy2), f(b0), f(b1), f(b2), f(b3), f(b4), f(b5),
                              f(dx1), f(dy1), f(dx2), f(dy2), f(dx3), f(dy3), f(dx4), f(dy4), f(ignoredA),
                              f(ignoredB), f(ignoredC), f(alpha));
}

// Finds the smallest box round the cell's opaque pixels by drawing it centred in a large target
// and scanning that. The box comes back relative to the rectangle's top left corner, and the
// maximum is the last opaque pixel, not one past it. Nothing is kept between calls, so a repeat
// costs another scan of 4096 by 4096 pixels.
void ImageMap::getCellOpaqueBounds(int& minX, int& minY, int& maxX, int& maxY)
{
    // Any real pixel replaces these. If none is opaque they go through the inverse, so for a cell
    // of positive scale the minimum ends up above the maximum.
    double boxMinX = 1000000.0;
    double boxMinY = 1000000.0;
    double boxMaxX = -1000000.0;
    double boxMaxY = -1000000.0;

    // getCell is used because the selection is not checked yet; a bad index gives the empty cell.
    const ImageMapCell& cell = getCell(m_currentCell);
    const double half = kOpaqueTargetSize / 2;
    Matrix2x3 drawing;
    bool drawable = cellMatrix(cell, Matrix2x3(1.0, 0.0, half, 0.0, 1.0, half), drawing);

    if (drawable && canDraw()) {
        // The pointer must not land in the measured picture.
        MouseCursor* cursor = Manager::hasInstance() ? Manager::getInstance()->getMouseCursor() : nullptr;
        const bool cursorWasVisible = cursor && cursor->isVisible();
        if (cursor)
            cursor->hide();
        std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
        if (target && target->makeRenderTarget(kOpaqueTargetSize, kOpaqueTargetSize)) {
            target->beginRenderToTarget();
            m_picture->blitMatrix(static_cast<float>(cell.x1), static_cast<float>(cell.y1),
                                  static_cast<float>(cell.x2), static_cast<float>(cell.y2),
                                  static_cast<float>(drawing.m00), static_cast<float>(drawing.m01),
                                  static_cast<float>(drawing.m02), static_cast<float>(drawing.m10),
                                  static_cast<float>(drawing.m11), static_cast<float>(drawing.m12), 1.0f);
            target->endRenderToTarget();

            uint32_t* pixels = nullptr;
            target->copyPixels(&pixels);
            // The array from copyPixels is owned here and released with delete[]; null means there
            // is nothing to scan.
            if (pixels) {
                for (int row = 0; row < kOpaqueTargetSize; ++row) {
                    const uint32_t* line = pixels + static_cast<size_t>(row) * kOpaqueTargetSize;
                    for (int column = 0; column < kOpaqueTargetSize; ++column) {
                        // The top byte is the alpha; even the faintest non-zero value counts as
                        // opaque.
                        if ((line[column] >> 24) == 0)
                            continue;
                        boxMinX = std::min(boxMinX, static_cast<double>(column));
                        boxMaxX = std::max(boxMaxX, static_cast<double>(column));
                        boxMinY = std::min(boxMinY, static_cast<double>(row));
                        boxMaxY = std::max(boxMaxY, static_cast<double>(row));
                    }
                }
                delete[] pixels;
            }
        }
        target.reset();
        // Shown again only if it was visible before, so a cursor that was already hidden stays
        // hidden.
        if (cursor && cursorWasVisible)
            cursor->show();
    }

    if (!drawable)
        drawing = Matrix2x3();
    // Undoes the drawing matrix. With scale 1, crop 3 and image width 32 the shift is 2048 - 13 =
    // 2035, so an opaque pixel in column 2040 is 5 from the rectangle's left.
    const Matrix2x3 inverse = drawing.inverse();
    const Vector2 low = inverse.transform(Vector2(boxMinX, boxMinY));
    const Vector2 high = inverse.transform(Vector2(boxMaxX, boxMaxY));
    minX = roundToInt(low.x);
    minY = roundToInt(low.y);
    maxX = roundToInt(high.x);
    maxY = roundToInt(high.y);
}

// Gives the convex hull of the opaque pixels of the cell at index, in pixels from its rectangle's
// top left corner. The selection and m_hidden are not consulted, so a hidden map can be measured.
// The hull is kept until the picture is freed or the number of cells changes. Failures are not
// kept, so a later call tries again.
bool ImageMap::getCellOpaqueOutline(int index, std::vector<Vector2>& outline)
{
    if (!m_picture || index < 0 || index >= getCellCount())
        return false;
    if (m_opaqueOutlineRead.size() != m_cells.size()) {
        m_opaqueOutlines.assign(m_cells.size(), std::vector<Vector2>());
        m_opaqueOutlineRead.assign(m_cells.size(), false);
    }
    const std::size_t slot = static_cast<std::size_t>(index);
    if (m_opaqueOutlineRead[slot]) {
        outline = m_opaqueOutlines[slot];
        return true;
    }

    const ImageMapCell& cell = m_cells[slot];
    const int width = cell.x2 - cell.x1;
    const int height = cell.y2 - cell.y1;
    std::vector<Vector2> edges;
    // A rectangle without area skips the reading, passes no points to the hull and still counts as
    // success.
    if (width > 0 && height > 0) {
        if (width > kOpaqueTargetSize || height > kOpaqueTargetSize)
            return false;
        // The pointer must not land in the measured picture.
        MouseCursor* cursor = Manager::hasInstance() ? Manager::getInstance()->getMouseCursor() : nullptr;
        const bool cursorWasVisible = cursor && cursor->isVisible();
        if (cursor)
            cursor->hide();
        uint32_t* pixels = nullptr;
        std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
        if (target && target->makeRenderTarget(width, height)) {
            // One target pixel per picture pixel, each sampled at its centre.
            target->beginRenderToTarget();
            m_picture->blitMatrix(static_cast<float>(cell.x1), static_cast<float>(cell.y1),
                                  static_cast<float>(cell.x2), static_cast<float>(cell.y2), 1.0f, 0.0f, 0.0f,
                                  0.0f, 1.0f, 0.0f, 1.0f);
            target->endRenderToTarget();
            target->copyPixels(&pixels);
        }
        target.reset();
        if (cursor && cursorWasVisible)
            cursor->show();
        if (!pixels)
            return false;
        // The first and last opaque pixel of each row hold the hull.
        for (int row = 0; row < height; ++row) {
            const uint32_t* line = pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
            int first = -1;
            int last = -1;
            for (int column = 0; column < width; ++column) {
                if ((line[column] >> 24) == 0)
                    continue;
                if (first < 0)
                    first = column;
                last = column;
            }
            // A row opaque from column 3 to 7 adds the centres 3.5 and 7.5; a single pixel adds
            // one point. Pixels between lie on the same line, so they cannot change the hull.
            if (first >= 0) {
                edges.emplace_back(first + 0.5, row + 0.5);
                if (last != first)
                    edges.emplace_back(last + 0.5, row + 0.5);
            }
        }
        delete[] pixels;
    }
    m_opaqueOutlines[slot] = convexHull(std::move(edges));
    m_opaqueOutlineRead[slot] = true;
    outline = m_opaqueOutlines[slot];
    return true;
}
