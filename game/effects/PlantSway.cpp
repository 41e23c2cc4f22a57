/*
 * Bends a plant picture by moving the vertices of an image grid with two sine waves, and measures
 * how far the bent picture reaches. A prototype gets its size and image first, then createGrid;
 * copies clone the grid and start at their own phase. Both update and the copy constructor go
 * through deform, which advances m_phase and rewrites every vertex, and draw shows whatever deform
 * left last. measureExtent borrows the same grid and phase: it deforms and renders the plant at a
 * series of phases and collects the covered pixels.
 */
#include "game/effects/PlantSway.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "pzui/ImageGrid.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Manager.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Matrix2x3f.h"
#include "pzui/MouseCursor.h"
#include "pzui/Utilities.h"
#include "pzui/Vector2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

const int kExtentTargetSize = 2048;
const int kExtentRenders = 20;

} // namespace

// The phase is the one value not taken from the other plant. The picture reference is shared,
// while the grid is cloned because each plant writes its own vertices into it.
PlantSway::PlantSway(const PlantSway& other)
    : m_columns(other.m_columns), m_rows(other.m_rows), m_image(other.m_image), m_phase(randomRange(0.0, 100.0)),
      m_xTimeRate(other.m_xTimeRate), m_xAmplitude(other.m_xAmplitude), m_xFrequency(other.m_xFrequency),
      m_yTimeRate(other.m_yTimeRate), m_yAmplitude(other.m_yAmplitude), m_yFrequency(other.m_yFrequency),
      m_anchor(other.m_anchor)
{
    if (!other.m_grid)
        return;
    m_grid = std::make_unique<ImageGrid>(*other.m_grid);
    // A fresh grid lies folded at the origin; sway it so the copy is drawable at once.
    deform(randomRange(0.0, 1.0));
}

PlantSway::PlantSway() = default;

PlantSway::~PlantSway() = default;

// Stores vertex counts, one more than the cells: 4 x 6 cells give 5 x 7 vertices. Call it before
// createGrid, since deform and gridReach loop by these counts over a grid that is not rebuilt when
// they change.
void PlantSway::setGridSize(int cellColumns, int cellRows)
{
    if (cellColumns < 1 || cellRows < 1)
        KEngine::logMessage("swaying plant: a grid of %d x %d cells cannot sway; it gets no grid", cellColumns,
                            cellRows);
    m_columns = cellColumns + 1;
    m_rows = cellRows + 1;
}

void PlantSway::setImage(const std::string& cellName)
{
    m_image = ImageMaps::getInstance()->findCell(cellName);
    if (!m_image)
        KEngine::logMessage("swaying plant: no image cell '%s'; it draws nothing", cellName.c_str());
}

void PlantSway::setParameters(double xTimeRate, double xAmplitude, double xFrequency, double yTimeRate,
                              double yAmplitude, double yFrequency)
{
    m_xTimeRate = xTimeRate;
    m_xAmplitude = xAmplitude;
    m_xFrequency = xFrequency;
    m_yTimeRate = yTimeRate;
    m_yAmplitude = yAmplitude;
    m_yFrequency = yFrequency;
}

void PlantSway::createGrid()
{
    // Both faults were logged when configured; the vertex fractions divide by columns - 1 and rows - 1.
    if (m_grid || !m_image || m_columns < 2 || m_rows < 2)
        return;
    auto grid = std::make_unique<ImageGrid>();
    grid->setPicture(m_image);
    grid->build(m_columns - 1, m_rows - 1);
    // A build that did not give the requested cells is dropped. m_grid stays null, so a later call
    // can try again.
    if (grid->getColumns() != m_columns - 1)
        return;
    m_grid = std::move(grid);
}

void PlantSway::releaseGrid() { m_grid.reset(); }

void PlantSway::update(double seconds) { deform(seconds); }

// Divides the cell's pixel size by its scale: a cell 128 pixels wide at scale 2 is 64 units wide.
// A scale of zero or less counts as 1.
bool PlantSway::pictureSize(double& width, double& height) const
{
    ImageMap* map = ImageMapCellRef::selectCell(m_image);
    if (!map)
        return false;
    const double scale = map->getCell(map->getCurrentCell()).scale;
    const double divisor = scale > 0.0 ? scale : 1.0;
    width = map->getCellWidthF() / divisor;
    height = map->getCellHeightF() / divisor;
    return true;
}

void PlantSway::deform(double seconds)
{
    // The speed wavers by a tenth either way, so one second adds 0.27 to 0.33. The phase moves on
    // even without a grid.
    m_phase += randomRange(0.9, 1.1) * seconds * 0.3;
    if (!m_grid)
        return;
    double width = 0.0;
    double height = 0.0;
    if (!pictureSize(width, height))
        return;

    for (int row = 0; row < m_rows; ++row) {
        const double v = static_cast<double>(row) / (m_rows - 1);
        // The strength falls evenly from the top row down and stops at zero: with an anchor of
        // 0.25 it is 0.75 at the top, 0.25 at half height and 0 from three quarters down.
        const double weight = std::max(0.0, 1.0 - v - m_anchor);
        for (int column = 0; column < m_columns; ++column) {
            const double u = static_cast<double>(column) / (m_columns - 1);
            // Offsets are measured from the picture's centre. The sideways wave depends on the row
            // only, so a row shifts as a whole; the vertical wave depends on the column, so a row
            // also ripples. With width 100, amplitude 0.5 and anchor 0 the top row swings up to 50
            // either way.
            const double x = u * width - width / 2 +
                             std::sin(v * m_xFrequency + m_phase * m_xTimeRate) * width * m_xAmplitude * weight;
            const double y = v * height - height / 2 +
                             std::sin(u * m_yFrequency + m_phase * m_yTimeRate) * height * m_yAmplitude * weight;
            m_grid->setVertexOffset(column, row, static_cast<float>(x), static_cast<float>(y));
        }
    }
    m_grid->updateVertices();
}

void PlantSway::draw(const Matrix2x3f& transform, float alpha)
{
    if (m_grid)
        m_grid->draw(transform.toMatrix2x3(), alpha);
}

// Takes the bounding box of all vertices and turns it into pixel bounds. The caller must have a
// grid.
void PlantSway::gridReach(int centre, int side, int& left, int& top, int& right, int& bottom) const
{
    float lowX = 0.0f;
    float lowY = 0.0f;
    float highX = 0.0f;
    float highY = 0.0f;
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            float x = 0.0f;
            float y = 0.0f;
            m_grid->getVertexOffset(column, row, x, y);
            // The first vertex sets the box; starting from zero would always pull the centre in,
            // even for a grid that lies wholly to one side.
            const bool first = row == 0 && column == 0;
            lowX = first ? x : std::min(lowX, x);
            lowY = first ? y : std::min(lowY, y);
            highX = first ? x : std::max(highX, x);
            highY = first ? y : std::max(highY, y);
        }
    }
    // A couple of pixels more for the rasteriser's rounding; a vertex far off the picture reaches
    // no further than its edge.
    const auto pixelAt = [centre, side](double offset, double margin) {
        // Clamping to -1 and side, one step outside the picture, keeps the cast in range and still
        // shows a miss: a grid wholly to the right of a 2048 picture gives left 2048 and right
        // 2047, which is empty.
        const double at = centre + offset + margin;
        return static_cast<int>(std::floor(std::max(-1.0, std::min(static_cast<double>(side), at))));
    };
    constexpr double kMargin = 2.0;
    left = std::max(0, pixelAt(lowX, -kMargin));
    top = std::max(0, pixelAt(lowY, -kMargin));
    right = std::min(side - 1, pixelAt(std::ceil(highX), kMargin));
    bottom = std::min(side - 1, pixelAt(std::ceil(highY), kMargin));
}

void PlantSway::countNeededImage(std::map<ImageMapCellRef*, int>& counts) const
{
    if (m_image)
        ++counts[m_image];
}

bool PlantSway::measureExtent(int& minX, int& minY, int& maxX, int& maxY)
{
    if (!m_grid)
        return false;
    double boxMinX = 1000000.0;
    double boxMinY = 1000000.0;
    double boxMaxX = -1000000.0;
    double boxMaxY = -1000000.0;
    Matrix2x3 centred;
    centred.setTranslation(kExtentTargetSize / 2, kExtentTargetSize / 2);

    for (int render = 0; render < kExtentRenders; ++render) {
        const double keptPhase = m_phase;
        // The phases run from 0 to 0.95 in steps of 0.05. At the default x rate of 10 that is 9.5
        // radians, more than one full turn of the sine.
        m_phase = render * (1.0 / kExtentRenders);
        deform(0.01);
        // Of the measuring picture only the pixels the grid's triangles can reach are rendered and
        // read back: the same answer as the whole picture gives, without clearing and scanning
        // four million pixels twenty times.
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;
        gridReach(kExtentTargetSize / 2, kExtentTargetSize, left, top, right, bottom);
        if (left > right || top > bottom) {
            // deform and the line above change the phase, so each way out of this pass puts the
            // kept one back.
            m_phase = keptPhase;
            continue;
        }
        const int width = right - left + 1;
        const int height = bottom - top + 1;
        std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
        if (!target || !target->makeRenderTarget(width, height)) {
            m_phase = keptPhase;
            break;
        }
        target->beginRenderToTarget();
        // The pointer must not land in the measured picture.
        MouseCursor* cursor = Manager::hasInstance() ? Manager::getInstance()->getMouseCursor() : nullptr;
        const bool cursorWasVisible = cursor && cursor->isVisible();
        if (cursor)
            cursor->hide();
        Matrix2x3 shifted;
        // Moves the pixel (left, top) of the full picture to (0, 0) of the small target; the scan
        // below adds left and top again. With left 991 the grid's origin is drawn at x 33 instead
        // of 1024.
        shifted.setTranslation(kExtentTargetSize / 2 - left, kExtentTargetSize / 2 - top);
        m_grid->draw(shifted, 1.0f);
        target->endRenderToTarget();

        uint32_t* pixels = nullptr;
        target->copyPixels(&pixels);
        if (pixels) {
            for (int row = 0; row < height; ++row) {
                const uint32_t* line = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
                for (int column = 0; column < width; ++column) {
                    // The top byte is the alpha: a pixel counts as soon as it is not fully
                    // transparent.
                    if ((line[column] >> 24) == 0)
                        continue;
                    boxMinX = std::min(boxMinX, static_cast<double>(left + column));
                    boxMaxX = std::max(boxMaxX, static_cast<double>(left + column));
                    boxMinY = std::min(boxMinY, static_cast<double>(top + row));
                    boxMaxY = std::max(boxMaxY, static_cast<double>(top + row));
                }
            }
            // The copied pixels belong to this method once copyPixels has handed them over.
            delete[] pixels;
        }
        target.reset();
        if (cursor && cursorWasVisible)
            cursor->show();
        m_phase = keptPhase;
    }

    // Takes the centre shift out again, so the box is relative to the picture's centre, then
    // rounds to the nearest pixel.
    const Matrix2x3 inverse = centred.inverse();
    const Vector2 low = inverse.transform(Vector2(boxMinX, boxMinY));
    const Vector2 high = inverse.transform(Vector2(boxMaxX, boxMaxY));
    minX = static_cast<int>(std::floor(low.x + 0.5));
    minY = static_cast<int>(std::floor(low.y + 0.5));
    maxX = static_cast<int>(std::floor(high.x + 0.5));
    maxY = static_cast<int>(std::floor(high.y + 0.5));
    // Holds only if some pixel was covered, because the box starts inside out, with its minimum at
    // 1000000 and its maximum at -1000000.
    if (boxMaxX >= boxMinX)
        return true;
    // Nothing opaque was drawn: the start values would read as a box far off the picture, so the
    // still picture's own rectangle stands in, when its size is known.
    double width = 0.0;
    double height = 0.0;
    if (!pictureSize(width, height))
        return false;
    minX = static_cast<int>(std::floor(-width / 2 + 0.5));
    minY = static_cast<int>(std::floor(-height / 2 + 0.5));
    maxX = static_cast<int>(std::floor(width / 2 + 0.5));
    maxY = static_cast<int>(std::floor(height / 2 + 0.5));
    return true;
}
