#include "game/effects/LightRaySet.h"

#include "game/app/player/Options.h"
#include "game/effects/WaterTextures.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Manager.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"
#include "KEngine.h"
#include "KGraphic.h"
#include "KWindow.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

struct RaySlot {
    double spacing;
    double parallaxMin;
    double parallaxMax;
    double alphaFactor;
    double widthFactor;
    double surfaceOffset;
};

// Slots 1 and 2; slot 0 is never made.
const RaySlot kSlots[] = {
    {30.0, 0.5, 1.0, 0.025, 1.0, 5.0},
    {150.0, 1.0, 1.5, 0.035, 1.0, 5.0},
};

// Height above the area's top edge of the point the rays fan out from.
constexpr double kSourceHeight = 1000.0;

// Rays that together cover this many times the pixels of their bounding box are drawn through the
// light canvas, whose spreading costs about the pixels of that box. On SDL's software renderer a
// beam's pixel costs about four times a pixel the spreading copies, so the canvas pays sooner.
constexpr double kCanvasWorthFactor = 1.25;
constexpr double kSoftwareCanvasWorthFactor = 0.3;

double canvasWorthFactor()
{
    KWindow* window = Manager::hasInstance() ? Manager::getInstance()->getEngineWindow() : nullptr;
    return window && window->isSoftwareRenderer() ? kSoftwareCanvasWorthFactor : kCanvasWorthFactor;
}

// The part of a beam's length (0 at its top edge, 1 at its bottom edge) that can reach the canvas:
// every canvas corner projected onto the beam's axis. False when none of it does.
bool spanOverCanvas(const Vector2 (&corners)[4], double width, double height, double& from, double& to)
{
    const Vector2 axis = corners[3] - corners[0];
    const double lengthSquared = axis.x * axis.x + axis.y * axis.y;
    if (!(lengthSquared > 0.0))
        return false;
    const Vector2 canvasCorners[4] = {{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}};
    double low = 1.0e300;
    double high = -1.0e300;
    for (const Vector2& point : canvasCorners) {
        const Vector2 offset = point - corners[0];
        const double along = (offset.x * axis.x + offset.y * axis.y) / lengthSquared;
        low = std::min(low, along);
        high = std::max(high, along);
    }
    from = std::max(0.0, low);
    to = std::min(1.0, high);
    return from < to;
}

// The view pixels a beam covers and their bounding box; the beams' bounding boxes are joined as
// they come.
struct Coverage {
    double pixels = 0.0;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool any = false;
};

// Adds the part of the quadrilateral (in view pixels) that lies inside the view.
void addCoverage(const Vector2 (&corners)[4], double width, double height, Coverage& coverage)
{
    // The quadrilateral cut by the view's four edges in turn; each cut adds at most one corner.
    constexpr std::size_t kMostCorners = 8;
    Vector2 polygon[kMostCorners];
    Vector2 kept[kMostCorners];
    std::size_t count = 4;
    std::copy(std::begin(corners), std::end(corners), polygon);
    const double limits[4] = {0.0, width, 0.0, height};
    for (int edge = 0; edge < 4 && count >= 3; ++edge) {
        std::size_t keptCount = 0;
        const bool alongX = edge < 2;
        const bool keepAbove = edge % 2 == 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Vector2& from = polygon[i];
            const Vector2& to = polygon[(i + 1) % count];
            const double a = (alongX ? from.x : from.y) - limits[edge];
            const double b = (alongX ? to.x : to.y) - limits[edge];
            const bool fromInside = keepAbove ? a >= 0.0 : a <= 0.0;
            const bool toInside = keepAbove ? b >= 0.0 : b <= 0.0;
            if (fromInside && keptCount < kMostCorners)
                kept[keptCount++] = from;
            if (fromInside != toInside && keptCount < kMostCorners)
                kept[keptCount++] = from + (to - from) * (a / (a - b));
        }
        std::copy(kept, kept + keptCount, polygon);
        count = keptCount;
    }
    if (count < 3)
        return;
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2& p = polygon[i];
        const Vector2& q = polygon[(i + 1) % count];
        twiceArea += p.x * q.y - q.x * p.y;
        if (!coverage.any) {
            coverage.left = coverage.right = p.x;
            coverage.top = coverage.bottom = p.y;
            coverage.any = true;
        }
        coverage.left = std::min(coverage.left, p.x);
        coverage.right = std::max(coverage.right, p.x);
        coverage.top = std::min(coverage.top, p.y);
        coverage.bottom = std::max(coverage.bottom, p.y);
    }
    coverage.pixels += std::fabs(twiceArea) / 2.0;
}

} // namespace

std::unique_ptr<LightRaySet> LightRaySet::createSlot(int slot, const WaterEffectBounds& bounds)
{
    if (slot < 1 || slot > 2)
        return nullptr;
    const RaySlot& s = kSlots[slot - 1];
    return std::make_unique<LightRaySet>(bounds, s.spacing, s.parallaxMin, s.parallaxMax, s.alphaFactor,
                                         s.widthFactor, s.surfaceOffset);
}

LightRaySet::LightRaySet(const WaterEffectBounds& bounds, double spacing, double parallaxMin, double parallaxMax,
                         double alphaFactor, double widthFactor, double surfaceOffset)
    : m_bounds(bounds), m_parallaxMin(parallaxMin), m_parallaxMax(parallaxMax), m_alphaFactor(alphaFactor),
      m_widthFactor(widthFactor), m_surfaceOffset(surfaceOffset), m_regionWidth(bounds.stripWidth()),
      m_regionHeight(bounds.stripHeight())
{
    int count = 0;
    if (spacing > 0.0 && m_regionWidth > 0.0)
        count = static_cast<int>(std::floor(m_regionWidth / spacing));
    if (!Options::getInstance()->getLightRayDetail()) {
        count /= 4;
        m_alphaBoost = 2.0f;
    }
    m_active.reserve(static_cast<size_t>(count));
    m_free.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_free.push_back(new LightRay());
    m_cell = ImageMaps::getInstance()->findCell("lightray2");
    if (!m_cell)
        KEngine::logMessage("%s", "water light rays: no cell 'lightray2'; the rays are not drawn");
}

LightRaySet::~LightRaySet()
{
    for (LightRay* ray : m_active)
        delete ray;
    for (LightRay* ray : m_free)
        delete ray;
}

void LightRaySet::respawn(LightRay& ray, const WaterEffectBounds::Region& region, double rayLine, double centreX,
                          double centreY, bool init) const
{
    ray.reset();
    ray.baseAlpha = randomRangeF(0.7f, 1.0f);
    ray.lifetime = randomRangeF(1.1f, 2.2f);
    if (init)
        ray.age = randomRangeF(0.0f, ray.lifetime);
    ray.velocity.set(randomRange(-40.0, 40.0), 0.0);
    ray.position.set(randomRange(region.left, region.right), rayLine);
    ray.width = randomRangeF(120.0f, 140.0f);
    ray.length = randomRangeF(900.0f, 1500.0f);
    ray.parallaxX = randomRange(m_parallaxMin, m_parallaxMax);
    ray.parallaxY = 1.0;
    ray.centre.set(centreX, centreY);
}

void LightRaySet::update(double centreX, double centreY, double line, bool init)
{
    const WaterEffectBounds::Region region = m_bounds.regionAround(centreX, centreY);
    const double rayLine = line + m_surfaceOffset - centreY;

    while (!m_free.empty()) {
        LightRay* ray = m_free.back();
        m_free.pop_back();
        respawn(*ray, region, rayLine, centreX, centreY, init);
        m_active.push_back(ray);
    }

    const Vector2 source(0.0, m_bounds.topLeft.y - kSourceHeight - centreY);
    size_t kept = 0;
    for (LightRay* ray : m_active) {
        ray->update(centreX, centreY, source, region.left, region.right);
        if (ray->dead)
            m_free.push_back(ray);
        else
            m_active[kept++] = ray;
    }
    m_active.resize(kept);

    m_centre.set(centreX, centreY);
}

void LightRaySet::draw(const Matrix2x3& viewTransform, double alpha) const
{
    if (!drawThroughCanvas(viewTransform, alpha))
        drawEachRay(viewTransform, alpha);
}

void LightRaySet::drawEachRay(const Matrix2x3& viewTransform, double alpha) const
{
    if (!m_cell)
        return;
    Matrix2x3 transform = viewTransform;
    transform.translate(m_centre);
    const float setAlpha = static_cast<float>(alpha * m_alphaBoost * m_alphaFactor);
    for (const LightRay* ray : m_active)
        ray->draw(m_cell, transform, setAlpha, m_widthFactor);
}

// The faint beams overlap many times over most of the view, and a renderer without a graphics card
// pays for every pixel of every beam. Drawn small into the light canvas and spread over the view,
// they light it as they would directly: the beams are soft across many canvas pixels, and white
// light blended onto the canvas only raises its opacity, which the spreading then blends onto the
// view as each beam in turn would have.
bool LightRaySet::drawThroughCanvas(const Matrix2x3& viewTransform, double alpha) const
{
    if (!m_cell)
        return false;
    Matrix2x3 transform = viewTransform;
    transform.translate(m_centre);
    const float setAlpha = static_cast<float>(alpha * m_alphaBoost * m_alphaFactor);
    const Options* options = Options::getInstance();
    const double viewWidth = options->getViewWidth();
    const double viewHeight = options->getViewHeight();
    Coverage coverage;
    Vector2 corners[4];
    for (const LightRay* ray : m_active) {
        ray->getCorners(transform, m_widthFactor, corners);
        for (Vector2& corner : corners)
            corner = transform.transform(corner);
        addCoverage(corners, viewWidth, viewHeight, coverage);
    }
    // Spreading the canvas costs the pixels of the beams' bounding box.
    const double spreadPixels = (coverage.right - coverage.left) * (coverage.bottom - coverage.top);
    if (!coverage.any || coverage.pixels < canvasWorthFactor() * spreadPixels)
        return false;
    ImageMap* map = ImageMapCellRef::selectCell(m_cell);
    KGraphic* picture = map ? map->getPicture() : nullptr;
    const int index = map ? map->getCurrentCell() : -1;
    if (!picture || index < 0 || index >= map->getCellCount())
        return false;
    KGraphic* canvas =
        WaterTextures::getInstance()->getClearedLightCanvas(options->getViewWidth(), options->getViewHeight());
    if (!canvas)
        return false;

    const ImageMapCell& cell = map->getCell(index);
    const float x1 = static_cast<float>(cell.x1);
    const float y1 = static_cast<float>(cell.y1);
    const float x2 = static_cast<float>(cell.x2);
    const float y2 = static_cast<float>(cell.y2);
    const int divisor = WaterTextures::kLightCanvasDivisor;
    const double shrink = 1.0 / divisor;
    const double canvasWidth = canvas->getWidth();
    const double canvasHeight = canvas->getHeight();
    canvas->beginRenderToTarget();
    for (const LightRay* ray : m_active) {
        const float rayAlpha = setAlpha * ray->alpha;
        if (!(rayAlpha > 0.0f))
            continue;
        ray->getCorners(transform, m_widthFactor, corners);
        for (Vector2& corner : corners)
            corner = transform.transform(corner) * shrink;
        // Only the length of the beam that crosses the canvas: the software renderer pays for the
        // whole of a triangle's bounds, in the canvas or not.
        double from = 0.0;
        double to = 1.0;
        if (!spanOverCanvas(corners, canvasWidth, canvasHeight, from, to))
            continue;
        const Vector2 topLeft = corners[0] + (corners[3] - corners[0]) * from;
        const Vector2 topRight = corners[1] + (corners[2] - corners[1]) * from;
        const Vector2 bottomRight = corners[1] + (corners[2] - corners[1]) * to;
        const Vector2 bottomLeft = corners[0] + (corners[3] - corners[0]) * to;
        const float v1 = y1 + (y2 - y1) * static_cast<float>(from);
        const float v2 = y1 + (y2 - y1) * static_cast<float>(to);
        auto f = [](double value) { return static_cast<float>(value); };
        picture->setBlitColor(1.0f, 1.0f, 1.0f, rayAlpha);
        picture->blitArbitraryQuad(x1, v1, x2, v1, x2, v2, x1, v2, f(topLeft.x), f(topLeft.y), f(topRight.x),
                                   f(topRight.y), f(bottomRight.x), f(bottomRight.y), f(bottomLeft.x), f(bottomLeft.y));
    }
    picture->resetBlitColor();
    canvas->endRenderToTarget();
    // Only the canvas pixels under the beams (with one around them for the smoothing) are spread.
    const float left = static_cast<float>(std::max(0.0, std::floor(coverage.left * shrink) - 1.0));
    const float top = static_cast<float>(std::max(0.0, std::floor(coverage.top * shrink) - 1.0));
    const float right = std::min(canvas->getWidth(), static_cast<float>(std::ceil(coverage.right * shrink) + 1.0));
    const float bottom = std::min(canvas->getHeight(), static_cast<float>(std::ceil(coverage.bottom * shrink) + 1.0));
    if (right <= left || bottom <= top)
        return true;
    const float spread = static_cast<float>(divisor);
    canvas->blitMatrix(left, top, right, bottom, spread, 0.0f, spread * left, 0.0f, spread, spread * top, 1.0f);
    return true;
}
