/*
 * Keeps a level's water areas in the order they were added and passes point queries, updates and
 * draw passes on to them. A question about a point goes through findAreaIndex, whose -1 becomes a
 * null area in getArea; callers then fall back to null, to doing nothing or to the fixed height
 * kNoWaterSurface. An update steps the areas, hands stray blood drops between them and then shifts
 * the wave strips. acquireEngines reaches only the areas added before it. planAvoidWater ignores
 * the point lookup and casts two rays from an entity against the resting surface of every area.
 */
#include "game/effects/WaterAreas.h"

#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/controllers/EntityController.h"
#include "game/effects/AirBloodEngine.h"
#include "game/effects/WaterArea.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementWater.h"
#include "game/world/LayerDrawState.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "game/world/ShapeDefs.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {

// Without an area the water is taken to start at this height.
constexpr double kNoWaterSurface = 1000.0;
// Margin around the screen that the waves and effects cover, in pixels.
constexpr double kViewMargin = 600.0;

// Upper limit handed to clampDouble, so large that in practice only the lower limits shape the
// look-ahead.
constexpr double kLongestLook = 1000000.0;
// Below this mean speed a creature that follows its motion looks along its facing instead.
constexpr double kSlowLook = 0.2;

// Takes the vector by value, so the caller's own vector is not rotated.
Vector2 turned(Vector2 v, double degrees)
{
    v.rotate(degrees);
    return v;
}

// Where the segment from a to b crosses the horizontal line y between left and right.
bool crossesLine(const Vector2& a, const Vector2& b, double y, double left, double right, Vector2& crossing)
{
    // A horizontal segment never crosses, even when it lies exactly on the line; this also keeps
    // the division below from dividing by zero.
    const double dy = b.y - a.y;
    if (dy == 0.0)
        return false;
    // t is the fraction of the way from a to b, and both ends count. From (0, 90) to (40, 110)
    // with y = 100, t is 10 / 20 = 0.5 and the crossing is at x = 20. The direction of travel does
    // not matter.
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

WaterAreas::WaterAreas() = default;

// Defaulted here rather than in the header because destroying the unique_ptrs needs the full
// WaterArea type, which the header only declares.
WaterAreas::~WaterAreas() = default;

void WaterAreas::clear()
{
    // Destroys the areas, so no pointer obtained from getArea may be used after this.
    m_areas.clear();
}

void WaterAreas::acquireEngines()
{
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->acquireEngines();
}

void WaterAreas::releaseEngines()
{
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->releaseEngines();
}

void WaterAreas::addWaterArea(const std::shared_ptr<ElementWater>& water, const Level* level)
{
    if (!water)
        return;
    const Options* options = Options::getInstance();
    const LevelPlay* game = LevelPlay::getRunning();
    // The widest view the level may ever show. The cameras are made only after the level is read,
    // so their zoom cannot tell.
    const double maxZoom = game ? game->getMaxZoom() : 1.0;
    // The margin is scaled along with the screen: 1024 pixels at a maximum zoom of 1.5 give (1024
    // + 600) * 1.5 = 2436 units.
    double spanWidth = (options->getScreenWidth() + kViewMargin) * maxZoom;
    const double spanHeight = (options->getScreenHeight() + kViewMargin) * maxZoom;
    // Several views can look at places far apart, so one strip has to reach across the whole
    // level. Only the width grows; the height stays that of one view.
    if (game && game->getNumViews() > 1 && level)
        spanWidth = std::max(spanWidth, level->getEdgeRight() - level->getEdgeLeft() + 300.0);
    m_areas.push_back(std::make_unique<WaterArea>(*water, spanWidth, spanHeight));
}

WaterArea* WaterAreas::getArea(int index) const
{
    if (index < 0 || index >= getAreaCount())
        return nullptr;
    return m_areas[static_cast<std::size_t>(index)].get();
}

int WaterAreas::findAreaIndex(double x, double y) const
{
    int found = -1;
    double highest = 0.0;
    for (int i = 0; i < getAreaCount(); ++i) {
        const WaterArea& area = *m_areas[static_cast<std::size_t>(i)];
        if (!area.contains(x, y))
            continue;
        // Y grows downward, so the smallest difference belongs to the highest surface. For a point
        // at y = 500, surfaces at 300 and 450 give -200 and -50, and the one at 300 wins. The
        // strict comparison keeps the earlier area on a tie.
        const double height = area.getRestSurfaceY() - y;
        if (found < 0 || height < highest) {
            found = i;
            highest = height;
        }
    }
    return found;
}

const WaterArea* WaterAreas::areaAt(double x, double y) const
{
    return getArea(findAreaIndex(x, y));
}

bool WaterAreas::isUnderwater(double x, double y) const
{
    return depthBelowSurface(x, y) > 0.0;
}

double WaterAreas::depthBelowSurface(double x, double y) const
{
    const WaterArea* area = areaAt(x, y);
    return area ? y - area->getRestSurfaceY() : y - kNoWaterSurface;
}

double WaterAreas::depthBelowWave(double x, double y) const
{
    const WaterArea* area = areaAt(x, y);
    return area ? area->waveDepthAt(x, y) : y - kNoWaterSurface;
}

bool WaterAreas::findSwimmersHorizonY(double x, double y, double& horizonY) const
{
    const WaterArea* area = areaAt(x, y);
    if (!area || !area->hasSurface())
        return false;
    // horizonY is written only on success; on false the caller's value is left as it was.
    horizonY = area->getSwimmersHorizonY();
    return true;
}

AirBubbleEngine* WaterAreas::getAirBubbleEngineAt(double x, double y) const
{
    const WaterArea* area = areaAt(x, y);
    return area ? area->getAirBubbleEngine() : nullptr;
}

AirBloodEngine* WaterAreas::getAirBloodEngineAt(double x, double y) const
{
    const WaterArea* area = areaAt(x, y);
    return area ? area->getAirBloodEngine() : nullptr;
}

DriftParticleEngine* WaterAreas::getDriftEngineAt(double x, double y) const
{
    const WaterArea* area = areaAt(x, y);
    return area ? area->getDriftEngine() : nullptr;
}

void WaterAreas::createSplash(double x, double y, double strength, double vx, double vy, ElementEntity& entity)
{
    // Here y only selects the area; the area itself is given x but no y.
    if (WaterArea* area = getArea(findAreaIndex(x, y)))
        area->createSplash(x, static_cast<float>(strength), vx, vy, entity);
}

void WaterAreas::emitWake(ElementEntity& entity)
{
    const Vector2 position = entity.getPosition();
    if (WaterArea* area = getArea(findAreaIndex(position.x, position.y)))
        area->emitWake(entity);
}

void WaterAreas::update(const Matrix2x3& viewTransform, double x)
{
    // All areas finish their update before any drop changes hands, so a drop passed to a later
    // area is not advanced a second time in the same update.
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->update(viewTransform);
    handOverLeftBlood();
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->followX(x);
}

void WaterAreas::handOverLeftBlood()
{
    for (const std::unique_ptr<WaterArea>& area : m_areas) {
        AirBloodEngine* from = area->getAirBloodEngine();
        if (!from)
            continue;
        while (AirBloodParticle* drop = from->takeLeftParticle()) {
            // The new area is looked up at the drop's present position. If no area is there, or
            // its engine is absent or has no particle to give, the drop simply disappears.
            AirBloodEngine* to = getAirBloodEngineAt(drop->position.x, drop->position.y);
            if (AirBloodParticle* copy = to ? to->spawn() : nullptr) {
                copy->copyFrom(*drop);
                // Reset after copyFrom, so that whatever flags came over, the drop starts alive
                // and not marked as having left its new area.
                copy->dead = false;
                copy->left = false;
                to->add(copy);
            }
            // Runs whether or not a copy was made, because the taken drop still belongs to the
            // engine it came from.
            from->releaseParticle(drop);
        }
    }
}

void WaterAreas::updateSurfaceView(const Matrix2x3& viewTransform)
{
    const Options* options = Options::getInstance();
    // The middle of the view taken back through the inverse transform into world coordinates; only
    // its x is used, to centre the strips.
    const Vector2 centre =
        viewTransform.inverse().transform(Vector2(options->getViewWidth() / 2.0, options->getViewHeight() / 2.0));
    double surfaceLine = 0.0;
    // The first area with a perspective surface sets one line that is shared by every area's
    // effects; without such an area it stays 0.
    for (const std::unique_ptr<WaterArea>& area : m_areas) {
        if (!area->hasSurfacePerspective())
            continue;
        bool below = false;
        surfaceLine = area->offsetToSurfaceY(area->computeSurfaceOffset(viewTransform, LayerDrawState(), below));
        break;
    }
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->initEffects(viewTransform, surfaceLine);
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->followX(centre.x);
}

void WaterAreas::warmUp(const Matrix2x3& viewTransform, double x)
{
    // Must come first, since it initialises the effects that the updates then advance. Those
    // updates move the strips from the view's centre to x.
    updateSurfaceView(viewTransform);
    for (int i = 0; i < WaterArea::kWarmUpUpdates; ++i)
        update(viewTransform, x);
}

double WaterAreas::getSurfaceViewY(const Matrix2x3& viewTransform, const LayerDrawState& drawState) const
{
    // Picks the same area as updateSurfaceView does, but measures with the caller's draw state
    // instead of a default one.
    for (const std::unique_ptr<WaterArea>& area : m_areas) {
        if (!area->hasSurfacePerspective())
            continue;
        bool below = false;
        return area->offsetToSurfaceY(area->computeSurfaceOffset(viewTransform, drawState, below));
    }
    return 0.0;
}

void WaterAreas::drawBackdrop(LayerView& view, double alpha, const LayerDrawState& drawState)
{
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->drawBackdrop(view, alpha, drawState);
}

void WaterAreas::drawWaterBody(LayerView& view, double alpha, const LayerDrawState& drawState)
{
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->drawWaterBody(view, alpha, drawState);
}

void WaterAreas::drawSurfaceBack(LayerView& view, double alpha, const LayerDrawState& drawState)
{
    // The uprights are whatever setUprights stored last, so they have to be set for each view
    // before its surface passes.
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->drawSurfaceBack(view, alpha, drawState, m_uprights);
}

void WaterAreas::drawParticles(LayerView& view, double alpha)
{
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->drawParticles(view, alpha);
}

void WaterAreas::drawSurfaceFront(LayerView& view, double alpha, const LayerDrawState& drawState)
{
    for (const std::unique_ptr<WaterArea>& area : m_areas)
        area->drawSurfaceFront(view, alpha, drawState, m_uprights);
}

// Casts a ray from each side of the entity along its heading and keeps the crossing that lies
// least far ahead. Both output vectors are written only when a surface is found. Only resting
// surfaces count, not waves, nor the sides or bottoms of areas.
bool WaterAreas::planAvoidWater(const EntityController& controller, double factor, double minimum,
                                Vector2& escapePoint, Vector2& escapeDirection) const
{
    const ElementEntity* entity = controller.getEntity();
    if (!entity || !entity->getBody())
        return false;
    const Vector2 velocity = entity->getVelocity();
    const double width = entity->getWidth();
    // The top speed is multiplied by the width to match the velocity's units. A speed of 2, a top
    // speed of 0.05 and a width of 100 give (2 + 5) / 2 = 3.5.
    const double meanSpeed = (velocity.length() + controller.getMaxSpeed() * width) / 2.0;
    const double angle = entity->getAngle();
    double heading = angle;
    // Y is negated because it grows downward while angles count upward: a velocity of (3, -3)
    // gives 45 degrees.
    if (!entity->getSteerFlag() && meanSpeed > kSlowLook)
        heading = atan2Degrees(-velocity.y, velocity.x);
    double look = factor * meanSpeed;
    clampDouble(look, minimum, kLongestLook);
    // The second clamp keeps the ray at least 1 unit long beyond the front even if the caller
    // passes a minimum of 0.
    clampDouble(look, 1.0, kLongestLook);

    // Without collision shapes these stay zero, and both rays start at the entity's position.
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
        // The extents are in units of the entity's width and in its own frame, hence the scaling
        // and the turn by its angle, not by the heading.
        const Vector2 offset = turned(side * width, angle);
        const Vector2 start = position + offset;
        const Vector2 local = turned(offset, -heading);
        // local.x is how far the start already lies along the heading; subtracting it makes both
        // rays end level. With width 100, forward 0.5, look 70 and local.x 10, the ray is 110 long
        // and ends 120 ahead of the position.
        const Vector2 end = start + turned(Vector2(width * forward - local.x + look, 0.0), heading);
        if (debug)
            Shapes::getInstance()->drawLineDelayed(true, start.x, start.y, end.x, end.y, 1.0, 1.0, 1.0, 1.0);
        for (const std::unique_ptr<WaterArea>& area : m_areas) {
            Vector2 crossing;
            if (!crossesLine(start, end, area->getRestSurfaceY(), area->getTopLeft().x, area->getBottomRight().x,
                             crossing))
                continue;
            // Measured from the entity's position, not from the ray's start, so that crossings of
            // the two rays compare fairly.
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

