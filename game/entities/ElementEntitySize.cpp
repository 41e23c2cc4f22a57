/*
 * Keeps an entity's width, height, scale and area in step, eases the shown area towards the real
 * one, and measures pictures to find their natural size. Area is width squared times aspect ratio
 * times coverage, the share of the box that is really drawn. computeNaturalSize gets the ratio and
 * coverage by drawing off screen, and the conversions between width and area rest on them.
 * computeBounds derives the natural diameter from the natural size, and onSizeChanged scales it to
 * the present width.
 */
#include "game/entities/ElementEntity.h"

#include "game/effects/PlantSway.h"
#include "game/entities/EntitySprite.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/LevelPlay.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Manager.h"
#include "pzui/Matrix2x3.h"
#include "pzui/MouseCursor.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include "KEngine.h"
#include "KGraphic.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Larger measurements come from a broken picture or skeleton; the measuring target is never made
// bigger than this.
constexpr int kLargestMeasuredSide = 4096;
// The starting corners are crossed, so the first real measurement replaces them. This holds for
// coordinates between the two values.
constexpr int kUnmeasuredLow = 10000;
constexpr int kUnmeasuredHigh = -10000;

// Collects measurements into one box around the entity's centre. Both corners are inclusive, so a
// single pixel is passed as equal corners.
struct PixelBox {
    int minX = kUnmeasuredLow;
    int minY = kUnmeasuredLow;
    int maxX = kUnmeasuredHigh;
    int maxY = kUnmeasuredHigh;

    void extend(int x1, int y1, int x2, int y2)
    {
        // A measurement without pixels reports its corners crossed; it adds nothing.
        if (x1 > x2 || y1 > y2)
            return;
        minX = std::min(minX, x1);
        minY = std::min(minY, y1);
        maxX = std::max(maxX, x2);
        maxY = std::max(maxY, y2);
    }

    bool isEmpty() const { return minX > maxX || minY > maxY; }
};

// Renders what draw() draws centred in an off-screen picture of width x height pixels and reads
// it back; false when the picture cannot be made. The mouse pointer is kept out of the picture.
template <class Draw>
bool renderAndRead(int width, int height, Draw draw, std::vector<uint32_t>& pixels)
{
    // The pointer is shown again only if it was visible before; hiding it must not turn into
    // showing it for a caller that had it hidden.
    MouseCursor* cursor = Manager::hasInstance() ? Manager::getInstance()->getMouseCursor() : nullptr;
    const bool cursorWasVisible = cursor && cursor->isVisible();
    if (cursor)
        cursor->hide();
    bool read = false;
    std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
    if (target && target->makeRenderTarget(width, height, true, true, false)) {
        target->beginRenderToTarget();
        draw();
        target->endRenderToTarget();
        uint32_t* copied = nullptr;
        target->readPixels(&copied);
        if (copied) {
            // The buffer is taken to hold width times height pixels. It is copied and then
            // released here, since readPixels hands over an array that this function must delete.
            pixels.assign(copied, copied + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            delete[] copied;
            read = true;
        }
    }
    target.reset();
    if (cursorWasVisible)
        cursor->show();
    return read;
}

// The box of the cell's pixels whose alpha is not 0, relative to the uncropped image's centre,
// in the pixels at which the cell draws. The image map's own measurement answers in the cell's
// drawing frame, whose origin is not the centre when the cell is cropped.
void extendByOpaqueCell(const ImageMapCellRef* cell, PixelBox& box)
{
    ImageMap* map = ImageMapCellRef::selectCell(cell);
    if (!map || !map->isLoaded())
        return;
    const int largest = std::max(map->getCellWidth(), map->getCellHeight());
    // Twice the longer side leaves room for a cropped cell that lies away from the centre. A 100
    // by 60 cell gives a side of 204, with the image's centre at 102.
    const int side = std::min(kLargestMeasuredSide, 2 * largest + 4);
    if (largest <= 0)
        return;
    const int half = side / 2;
    std::vector<uint32_t> pixels;
    const bool read = renderAndRead(side, side, [&] {
        map->resetColour();
        map->drawCellWithMatrix(Matrix2x3(1.0, 0.0, half, 0.0, 1.0, half));
    }, pixels);
    if (!read)
        return;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            // The top byte is alpha. Taking off half makes the place relative to the centre:
            // column 132 of the 204 becomes x = 30.
            if ((pixels[static_cast<std::size_t>(row) * side + column] >> 24) != 0)
                box.extend(column - half, row - half, column - half, row - half);
        }
    }
}

} // namespace

void ElementEntity::scale(double factor)
{
    setWidth(m_width * factor);
}

// Recomputes what depends on the width. With natural width 200, width 50 and ratio 0.5, the height
// is 25 and the scale 0.25.
void ElementEntity::onSizeChanged()
{
    m_height = m_width * m_aspectRatio;
    m_scale = m_naturalWidth != 0 ? m_width / m_naturalWidth : 1.0;
    m_boundingDiameter = m_scale * m_naturalDiameter;
    // The body is rebuilt after the new height and scale are in place, and only if there is one.
    if (m_body)
        rebuildBody();
    // Until a sprite has been chosen, the first whose kind is not 0 is taken. Kind 0 is passed
    // over here, being the kind that updateExtraSprite plays through to its end.
    if (m_currentExtraSprite < 0) {
        for (std::size_t i = 0; i < m_extraSprites.size(); ++i) {
            if (m_extraSprites[i]->getKind() != 0) {
                m_currentExtraSprite = static_cast<int32_t>(i);
                break;
            }
        }
    }
}

void ElementEntity::setCoverage(double coverage)
{
    if (!m_coverageLocked)
        m_coverage = coverage;
}

// The lock is set after the value, since setCoverage ignores calls once it is on. For the same
// reason a second override changes nothing.
void ElementEntity::overrideCoverage(double coverage)
{
    setCoverage(coverage);
    m_coverageLocked = true;
}

// A width of 100 with ratio 0.5 and coverage 0.8 has an area of 4000; widthFromArea turns 4000
// back into 100.
double ElementEntity::areaFromWidth(double width) const
{
    return width * width * m_aspectRatio * m_coverage;
}

double ElementEntity::widthFromArea(double area) const
{
    const double proportion = m_coverage * m_aspectRatio;
    // Written as negated comparisons so that a NaN also ends in 0 and does not reach the division
    // or the root.
    if (!(proportion > 0.0) || !(area > 0.0))
        return 0.0;
    return std::sqrt(area / m_coverage / m_aspectRatio);
}

float ElementEntity::getSizeFraction() const
{
    // A root of 20 or less gives 0 and one of 150 or more gives 1. An area of 7225 has the root 85
    // and gives 0.5.
    double fraction = (std::sqrt(std::max(m_area, 0.0)) - 20.0) / 130.0;
    clampDouble(fraction, 0.0, 1.0);
    return static_cast<float>(fraction);
}

void ElementEntity::setArea(double area)
{
    if (area > kLargestArea)
        area = kLargestArea;
    m_area = area;
    // A negative start area means that none has been recorded yet, so the first area set becomes
    // the start and later ones do not move it.
    if (m_startArea < 0.0) {
        m_startArea = area;
        if (m_isPlayer) {
            if (LevelPlay* gameWindow = LevelPlay::getRunning())
                gameWindow->setEatenValue(m_startArea);
        }
    }
}

void ElementEntity::setDisplayedArea(double area)
{
    // Changes of 0.01 or less are ignored to spare the resizing, and with it a body rebuild. The
    // negated test also turns away a NaN.
    if (!(std::fabs(m_displayedArea - area) > 0.01))
        return;
    m_displayedArea = area;
    setWidth(widthFromArea(area));
    onSizeChanged();
}

// Goes from width to area, the reverse of setDisplayedArea. The ratio and coverage must be right
// before the call.
void ElementEntity::updateAreaFromWidth()
{
    onSizeChanged();
    const double area = areaFromWidth(m_width);
    setDisplayedArea(area);
    setArea(area);
}

void ElementEntity::resetToNaturalWidth()
{
    setWidth(m_naturalWidth);
}

void ElementEntity::resetGrowth()
{
    m_pendingArea = m_area;
    // Any value past the 1.15 tested in updateGrowth would do; it marks the last meal as long
    // over.
    m_timeSinceMeal = 1000.0;
}

// Moves the shown area one step towards its target. For a short while after a meal the target is
// the pending area, and afterwards it is the real one.
void ElementEntity::updateGrowth()
{
    const double step = Timer::getFrameStep();
    m_timeSinceMeal += step;
    double target = m_area;
    if (m_timeSinceMeal < 1.15) {
        target = m_pendingArea;
    } else {
        m_pendingArea = m_area;
    }

    if (m_displayedArea < target) {
        const double shown = m_displayedArea;
        // Growth speeds up with both the size and the distance left. From 1000 towards 1500 with a
        // step of 0.01 it adds (1000 + 1000) * 0.01, giving 1020.
        double grown = shown + (shown + 2.0 * (target - shown)) * step;
        // Passing the target ends the meal's time at once. If the pending area was above the real
        // one, the shown size now falls back to the real one over the next frames.
        if (grown > target) {
            m_timeSinceMeal = 1000.0;
            m_pendingArea = m_area;
        }
        clampDouble(grown, 0.0, target);
        setDisplayedArea(grown);
    }
    if (m_displayedArea > target) {
        const double shown = m_displayedArea;
        // Shrinking follows the same rule in reverse: from 1500 towards 1000 with a step of 0.01
        // it takes off 25, giving 1475. The max below stops it from passing the target.
        const double shrunk = shown - (shown + 2.0 * (shown - target)) * step;
        setDisplayedArea(std::max(shrunk, target));
    }
}

// Measures entities drawn from skeletons, plants or cells; those with sprites are left alone. If
// nothing can be measured, the earlier values stay.
void ElementEntity::computeNaturalSize()
{
    if (m_displaySprite || !m_extraSprites.empty())
        return;

    PixelBox box;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    if (measureSkeletonBounds(x1, y1, x2, y2))
        box.extend(x1, y1, x2, y2);
    if (m_plantSway && m_plantSway->measureExtent(x1, y1, x2, y2))
        box.extend(x1, y1, x2, y2);
    extendByOpaqueCell(m_displayImageMap, box);
    // The box is made symmetric about the centre by doubling the farther side, because the entity
    // turns and scales around that point. An extent from -30 to 50 gives a width of 100, not 80.
    const int naturalWidth = box.isEmpty() ? 0 : 2 * std::max(std::abs(box.minX), std::abs(box.maxX));
    const int naturalHeight = box.isEmpty() ? 0 : 2 * std::max(std::abs(box.minY), std::abs(box.maxY));
    if (naturalWidth <= 0 || naturalHeight <= 0) {
        KEngine::logMessage("%s", ("entity '" + m_name + "': no opaque pixel to measure; natural size " +
                                   std::to_string(m_naturalWidth) + " x " + std::to_string(m_naturalHeight) +
                                   " kept")
                                      .c_str());
        return;
    }
    m_naturalWidth = naturalWidth;
    m_naturalHeight = naturalHeight;
    m_aspectRatio = static_cast<double>(naturalHeight) / naturalWidth;
    // The size and ratio are already stored at this point; only the coverage is left as it was.
    if (naturalWidth > kLargestMeasuredSide || naturalHeight > kLargestMeasuredSide) {
        KEngine::logMessage("%s", ("entity '" + m_name + "': " + std::to_string(naturalWidth) + " x " +
                                   std::to_string(naturalHeight) + " is too large to measure; coverage kept")
                                      .c_str());
        return;
    }

    // The coverage is that of the skeleton's rest pose.
    if (m_skeletonInstance)
        m_skeletonInstance->poseRest();
    // Pixels must have an alpha above this to count, so kinds marked m_faintCoverage count much
    // fainter ones.
    const uint32_t threshold = m_faintCoverage ? 2u : 20u;
    // Kinds that draw nothing but one skeleton, tinted alike, cover alike: the skeleton remembers
    // the share. Anything else drawn (eyes, blood, a plant, a cell) is the kind's own.
    Skeleton* sharedSkeleton = m_skeletonInstance ? m_skeletonInstance->getSkeleton() : nullptr;
    if (m_plantSway || m_displayImageMap || m_eyes || m_bloodyMouth || !m_swallowed.empty())
        sharedSkeleton = nullptr;
    double sharedCoverage = 0.0;
    // The share is looked up by size, tint alpha and threshold, since each of them can change
    // which pixels count. A hit saves the drawing below.
    if (sharedSkeleton &&
        sharedSkeleton->findRestCoverage(naturalWidth, naturalHeight, m_colour.a, threshold, sharedCoverage)) {
        m_coverage = sharedCoverage;
        return;
    }

    // The entity is drawn at natural size with scale 1, so its own measurements are borrowed for
    // the drawing. They must be restored before any return below.
    const double savedWidth = m_width;
    const double savedHeight = m_height;
    const double savedScale = m_scale;
    const Vector2 savedPosition = m_position;
    m_width = naturalWidth;
    m_height = naturalHeight;
    m_scale = 1.0;

    int drawnPixels = 0;
    Camera camera;
    // With the camera at the entity's position, it is drawn in the middle of a view exactly as
    // large as the target.
    camera.setPosition(m_position);
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, naturalWidth, naturalHeight, false, LayerDrawState());
    std::vector<uint32_t> pixels;
    if (renderAndRead(naturalWidth, naturalHeight, [&] { drawBodyParts(view); }, pixels)) {
        for (uint32_t pixel : pixels) {
            if ((pixel >> 24) > threshold)
                ++drawnPixels;
        }
    }
    m_width = savedWidth;
    m_height = savedHeight;
    m_scale = savedScale;
    m_position = savedPosition;

    // Also reached when the target could not be made or read. A coverage of 0 would make
    // widthFromArea give 0, so the old value is kept.
    if (drawnPixels == 0) {
        KEngine::logMessage("%s", ("entity '" + m_name + "': nothing drawn to measure; coverage " +
                                   std::to_string(m_coverage) + " kept")
                                      .c_str());
        return;
    }
    // With 6000 drawn pixels in 100 by 80 the coverage is 0.75, and areaFromWidth(100) then gives
    // 6000 again.
    m_coverage = static_cast<double>(drawnPixels) / (static_cast<double>(naturalWidth) * naturalHeight);
    if (sharedSkeleton)
        sharedSkeleton->keepRestCoverage(naturalWidth, naturalHeight, m_colour.a, threshold, m_coverage);
}

// Finds the diameter of a circle around the centre that holds the picture at natural size, and its
// shadow where there is one. m_boundingDiameter takes it up at the next onSizeChanged.
void ElementEntity::computeBounds()
{
    double shadowDiameter = 0.0;
    if (m_shadowType != 0) {
        const bool selfShadow = m_shadowType == 2;
        const double halfWidth = 0.5 * m_naturalWidth * (selfShadow ? 1.0 : m_shadowWidth);
        const double halfHeight = 0.5 * m_naturalHeight * (selfShadow ? 1.0 : m_shadowHeight);
        const Vector2 corners[4] = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight},
                                    {-halfWidth, halfHeight}};
        double minX = 0.0;
        double maxX = 0.0;
        double minY = 0.0;
        double maxY = 0.0;
        bool first = true;
        // The shadow's box is tried at all whole degrees, since an offset shadow reaches farther
        // at some angles than at others. For type 2 the displacement stays fixed; otherwise its
        // source part turns with the entity.
        for (int degrees = 0; degrees < 360; ++degrees) {
            Vector2 displacement;
            if (selfShadow) {
                displacement = m_shadowOffset * m_naturalWidth;
            } else {
                Vector2 source = m_shadowSourceOffset;
                source.rotate(degrees);
                displacement = (source + m_shadowOffset) * m_naturalWidth;
            }
            for (Vector2 corner : corners) {
                corner.rotate(degrees);
                corner += displacement;
                // The first corner sets all four limits, so the zeros they were declared with do
                // not count as a measured point.
                if (first) {
                    minX = maxX = corner.x;
                    minY = maxY = corner.y;
                    first = false;
                }
                minX = std::min(minX, corner.x);
                maxX = std::max(maxX, corner.x);
                minY = std::min(minY, corner.y);
                maxY = std::max(maxY, corner.y);
            }
        }
        // The farthest reach on either axis is doubled because the circle is centred on the
        // entity, not on the shadow.
        shadowDiameter = 2.0 * std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
    }
    const double diagonal = std::sqrt(static_cast<double>(m_naturalWidth) * m_naturalWidth +
                                      static_cast<double>(m_naturalHeight) * m_naturalHeight);
    // A 300 by 400 picture without a shadow gives its diagonal, 500. A shadow can enlarge this but
    // never reduce it.
    m_naturalDiameter = std::max(diagonal, shadowDiameter);
}
