#include "game/effects/WaterAreas.h"

#include "game/app/input/Cheats.h"
#include "game/controllers/EntityController.h"
#include "game/effects/DriftParticleEngine.h"
#include "game/effects/WavePoolEngines.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementWater.h"
#include "game/world/ShapeDefs.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"

#include <cmath>

namespace {

constexpr double kLongestLook = 1000000.0;
// Below this mean speed a creature that follows its motion looks along its facing instead.
constexpr double kSlowLook = 0.2;

Vector2 turned(Vector2 v, double degrees)
{
    v.rotate(degrees);
    return v;
}

// Where the segment from a to b crosses the horizontal line y between left and right.
bool crossesLine(const Vector2& a, const Vector2& b, double y, double left, double right, Vector2& crossing)
{
    const double dy = b.y - a.y;
    if (dy == 0.0)
        return false;
    const double t = (y - a.y) / dy;
    if (t < 0.0 || t > 1.0)
        return false;
    const double x = a.x + t * (b.x - a.x);
    if (x < left || x > right)
        return false;
    crossing.set(x, y);
    return true;
}

} // namespace

WaterAreas::~WaterAreas()
{
    releaseEngines();
}

void WaterAreas::clear()
{
    releaseEngines();
    m_areas.clear();
}

void WaterAreas::acquireEngines()
{
    for (Area& area : m_areas) {
        if (!area.driftEngine)
            area.driftEngine = WavePoolEngines::getInstance()->acquireDriftEngine();
    }
}

void WaterAreas::releaseEngines()
{
    for (Area& area : m_areas) {
        // Without the pool its engines went with it at shutdown.
        if (area.driftEngine && WavePoolEngines::hasInstance())
            WavePoolEngines::getInstance()->releaseDriftEngine(area.driftEngine);
        area.driftEngine = nullptr;
    }
}

DriftParticleEngine* WaterAreas::getFoamEngineAt(const Vector2& point) const
{
    const Area* area = areaAt(point.x);
    return area ? area->driftEngine : nullptr;
}

bool WaterAreas::planAvoidWater(const EntityController& controller, double factor, double minimum,
                                Vector2& escapePoint, Vector2& escapeDirection) const
{
    const ElementEntity* entity = controller.getEntity();
    if (!entity || !entity->getBody())
        return false;
    const Vector2 velocity = entity->getVelocity();
    const double width = entity->getWidth();
    const double meanSpeed = (velocity.length() + controller.getMaxSpeed() * width) / 2.0;
    const double angle = entity->getAngle();
    double heading = angle;
    if (!entity->getSteerFlag() && meanSpeed > kSlowLook)
        heading = atan2Degrees(-velocity.y, velocity.x);
    double look = factor * meanSpeed;
    clampDouble(look, minimum, kLongestLook);
    clampDouble(look, 1.0, kLongestLook);

    Vector2 sides[2];
    double forward = 0.0;
    const std::shared_ptr<ShapeDefs>& shapes = entity->getCollisionShapes();
    if (shapes && !shapes->getShapes().empty())
        shapes->getExtentsAlong(heading - angle, entity->getFlipY(), sides[0], sides[1], forward);

    const Vector2 position = entity->getPosition();
    const bool debug = Cheats::hasInstance() && Cheats::getInstance()->showWaterDebug;
    bool found = false;
    double nearestAhead = 0.0;
    for (const Vector2& side : sides) {
        const Vector2 offset = turned(side * width, angle);
        const Vector2 start = position + offset;
        const Vector2 local = turned(offset, -heading);
        const Vector2 end = start + turned(Vector2(width * forward - local.x + look, 0.0), heading);
        if (debug)
            Shapes::getInstance()->drawLineDelayed(true, start.x, start.y, end.x, end.y, 1.0, 1.0, 1.0, 1.0);
        for (const Area& area : m_areas) {
            Vector2 crossing;
            if (!crossesLine(start, end, area.topLeft.y, area.topLeft.x, area.bottomRight.x, crossing))
                continue;
            const double ahead = turned(crossing - position, -heading).x;
            if (!found || ahead < nearestAhead) {
                found = true;
                nearestAhead = ahead;
                escapePoint = crossing;
            }
        }
    }
    if (!found)
        return false;
    escapeDirection.set(0.0, -1.0);
    if (debug) {
        Shapes* draw = Shapes::getInstance();
        draw->drawCircleDelayed(true, roundToInt(escapePoint.x), roundToInt(escapePoint.y), 2, 1.0, 0.0, 0.0, 1.0);
        draw->drawLineDelayed(true, escapePoint.x, escapePoint.y, escapePoint.x, escapePoint.y - 20.0, 1.0, 1.0, 1.0,
                              1.0);
    }
    return true;
}

void WaterAreas::addWaterArea(const std::shared_ptr<ElementWater>& water)
{
    if (!water)
        return;
    Area area;
    area.topLeft = water->getCorner1Absolute();
    area.bottomRight = water->getCorner2Absolute();
    area.showBackdrop = water->getShowBackdrop();
    area.backdropOption = water->getBackdropOption();
    area.backdropOffset = water->getBackdropOffset();
    area.backdropHeight = water->getBackdropHeight();
    area.showGradient = water->getShowGradient();
    area.gradientDepth = water->getGradientDepth();
    area.showSurface = water->getShowSurface();
    area.surfaceTracking = water->getSurfaceTracking();
    area.surfaceOption = water->getSurfaceOption();
    area.waveSpeed = water->getWaveSpeed();
    area.particleScale = water->getParticleScale();
    area.lightRaysA = water->getLightRaysA();
    area.lightRaysB = water->getLightRaysB();
    area.climate = water->getClimate();
    for (int i = 0; i < 3; ++i)
        area.moteLayers[i] = water->getMoteLayer(i);
    m_areas.push_back(area);
}

void WaterAreas::drawBackdrop(LayerView&, double, const LayerDrawState&) {}

void WaterAreas::drawWaterBody(LayerView&, double, const LayerDrawState&) {}

void WaterAreas::drawSurfaceBack(LayerView&, double, const LayerDrawState&) {}

void WaterAreas::drawParticles(LayerView&, double) {}

void WaterAreas::drawSurfaceFront(LayerView&, double) {}

void WaterAreas::createSplash(double, double, double, double, double, ElementEntity&) {}

void WaterAreas::emitWake(ElementEntity&) {}

AirBubbleEngine* WaterAreas::getAirBubbleEngineAt(double, double) const
{
    return nullptr;
}

AirBloodEngine* WaterAreas::getAirBloodEngineAt(double, double) const
{
    return nullptr;
}

double WaterAreas::getSurfaceViewY(const Matrix2x3&, const LayerDrawState&) const
{
    return 0.0;
}

const WaterAreas::Area* WaterAreas::areaAt(double x) const
{
    for (const Area& area : m_areas) {
        if (x >= area.topLeft.x && x <= area.bottomRight.x)
            return &area;
    }
    return nullptr;
}

bool WaterAreas::isUnderwater(double x, double y) const
{
    const Area* area = areaAt(x);
    return area && y > area->topLeft.y;
}

double WaterAreas::depthBelowSurface(double x, double y) const
{
    const Area* area = areaAt(x);
    return area ? y - area->topLeft.y : y - 1000.0;
}
