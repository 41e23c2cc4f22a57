/*
 * Simulates the surface of a body of water and steps the effects that live in it. The surface is a
 * row of springs covering a strip no wider than the view span; the points sit in a ring, so the
 * strip can follow a position without copying them. Wave drivers travel across the whole width and
 * push the points they pass through disturb, and stepWaves then turns those pushes into heights.
 * Foam, blood, bubble and drift engines are on loan from a pool: update does nothing until
 * acquireEngines has run. Motes and light rays are owned and are updated last.
 */
#include "game/effects/WaterArea.h"

#include "KEngine.h"
#include "KVertexList.h"
#include "game/app/player/Options.h"
#include "game/effects/AirBloodEngine.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/DriftParticleEngine.h"
#include "game/effects/FoamEngine.h"
#include "game/effects/LightRaySet.h"
#include "game/effects/MoteLayer.h"
#include "game/effects/WaterEffectBounds.h"
#include "game/effects/WavePoolEngines.h"
#include "game/world/ElementWater.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace {

constexpr double kStep = 0.01;
// These four factors apply once per update and are not multiplied by kStep, so a different step
// length would change how the waves look.
constexpr float kSpringStiffness = 0.025f;
constexpr float kSpringDamping = 0.05f;
constexpr float kSpread = 0.05f;
constexpr float kNeighbourShare = 0.9f;
// Both families of wave drivers together; one per 200 units covers a surface of 20 million units.
constexpr std::size_t kMaxWaveDrivers = 100000;

// The surface offset curve: slopes of consecutive segments of 7 units of u (the first segment
// below zero is 20 long).
struct Slope {
    // The value of u at which the segment stops, not its length; it starts where the previous one
    // stops.
    double end;
    double slope;
};
constexpr Slope kAbove[] = {{7, 1.3},  {14, 1.6}, {21, 1.3}, {28, 1.0}, {35, 0.8},
                            {42, 0.6}, {49, 0.4}, {56, 0.2}, {63, 0.1}};
constexpr Slope kBelow[] = {{-20, 1.0},      {-27, 0.8},      {-34, 0.64},     {-41, 0.512}, {-48, 0.4096},
                            {-55, 0.32768}, {-62, 0.262144}, {-69, 0.21}, {-76, 0.1}};

// Where on the curve a view centred on the surface line stands.
constexpr double kOffsetCurveAtLine = -20.0;

// Adds up slope times length over the segments between 0 and u. For u = 10 that is 7 * 1.3 + 3 *
// 1.6 = 13.9; for u = -25 it is -(20 * 1.0 + 5 * 0.8) = -24. Past the last segment the curve stays
// level, at 51.1 above and about -42.8 below.
double offsetCurve(double u)
{
    double result = 0.0;
    double start = 0.0;
    if (u >= 0.0) {
        for (const Slope& segment : kAbove) {
            if (u <= start)
                break;
            result += segment.slope * (std::min(u, segment.end) - start);
            start = segment.end;
        }
        return result;
    }
    for (const Slope& segment : kBelow) {
        if (u >= start)
            break;
        result -= segment.slope * (start - std::max(u, segment.end));
        start = segment.end;
    }
    return result;
}

Vector2 viewCentreInWorld(const Matrix2x3& viewTransform)
{
    const Options* options = Options::getInstance();
    const Vector2 centre(options->getViewWidth() / 2.0, options->getViewHeight() / 2.0);
    return viewTransform.inverse().transform(centre);
}

} // namespace

WaterArea::WaterArea(const ElementWater& water, double viewSpanWidth, double viewSpanHeight)
    : m_owner(LevelPlay::getRunning())
    , m_topLeft(water.getCorner1Absolute())
    , m_bottomRight(water.getCorner2Absolute())
    , m_viewSpanWidth(viewSpanWidth)
    , m_viewSpanHeight(viewSpanHeight)
    , m_backdrop(water.getShowBackdrop())
    , m_backdropDelayed(water.getBackdropOption())
    , m_backdropOffset(water.getBackdropOffset())
    , m_backdropHeight(water.getBackdropHeight())
    , m_depthGradient(water.getShowGradient())
    , m_depthGradientHeight(water.getGradientDepth())
    , m_surface(water.getShowSurface())
    , m_surfacePerspective(water.getSurfaceTracking())
    , m_visibleEnds(water.getSurfaceOption())
    , m_waveStrength(water.getWaveSpeed())
    , m_moteSize(water.getParticleScale())
    , m_lightRays(water.getLightRaysA())
    , m_nearLightRays(water.getLightRaysB())
    , m_climate(water.getClimate())
{
    const double width = m_bottomRight.x - m_topLeft.x;
    const double height = m_bottomRight.y - m_topLeft.y;
    // The strip never exceeds the water, which followX relies on to keep both ends inside. Corners
    // in the wrong order give a width of 0, and the ring still gets one point.
    m_stripWidth = std::max(0.0, std::min(m_viewSpanWidth, width));
    m_stripHeight = std::max(0.0, std::min(m_viewSpanHeight, height));
    m_restSurfaceY = m_topLeft.y;

    const int count = ceilToInt(m_stripWidth / kSegment) + 1;
    m_points.resize(static_cast<std::size_t>(count));
    // A random start, so the water is already moving when it is first seen.
    for (WavePoint& point : m_points)
        point.height = randomRangeF(-20.0f, 20.0f);
    m_spreadLeft.assign(m_points.size(), 0.0f);
    m_spreadRight.assign(m_points.size(), 0.0f);

    m_ringStart = count / 2;
    // Needs the corners, the strip width and the ring to be set, and brings the strip inside the
    // water.
    followX(0.0);

    // Two families: slow drivers about 200 units apart, whose step argument of 0 is unused because
    // the spacing is random, and faster ones exactly 1000 apart with a narrower range of values.
    addDrivers(0.0, 300.0, 0.1, 0.25, 0.3, 0.7, true);
    addDrivers(1000.0, 522.0, 0.4, 0.5, 0.6, 0.7, false);
    if (m_drivers.size() >= kMaxWaveDrivers) {
        const std::string message =
            "water area '" + water.getName() + "': too wide for its wave drivers; some of its surface lies still";
        KEngine::logMessage("%s", message.c_str());
    }

    if (!hasKnownClimate()) {
        const std::string message = "water area '" + water.getName() + "': climate " + intToString(m_climate) +
                                    " is not 0 to 2; its surface is drawn without pictures";
        KEngine::logMessage("%s", message.c_str());
    }
    // The lowest layer that is switched on wins; an area has motes of one kind at most.
    for (int bit = 0; bit < ElementWater::kMoteLayerCount; ++bit) {
        if (water.getMoteLayer(bit)) {
            m_moteKind = bit;
            break;
        }
    }

    WaterEffectBounds bounds;
    bounds.topLeft = m_topLeft;
    bounds.bottomRight = m_bottomRight;
    bounds.viewSpanWidth = m_viewSpanWidth;
    bounds.viewSpanHeight = m_viewSpanHeight;
    // Each mote kind lives in the slot of its own number.
    if (m_moteKind >= 0 && m_moteKind < 3)
        m_moteLayers[m_moteKind] = MoteLayer::createKind(m_moteKind, bounds, m_moteSize);
    if (m_lightRays)
        m_lightRaySets[1] = LightRaySet::createSlot(1, bounds);
    if (m_nearLightRays)
        m_lightRaySets[2] = LightRaySet::createSlot(2, bounds);
}

// Slot 0 fades in below the line passed by the caller, the others below the resting surface. It
// does not touch the borrowed engines.
void WaterArea::updateEffects(const Matrix2x3& viewTransform, double surfaceLine, bool init)
{
    const Options* options = Options::getInstance();
    const Vector2 centre =
        viewTransform.inverse().transform(Vector2(options->getViewWidth() / 2.0, options->getViewHeight() / 2.0));
    for (int slot = 0; slot < 3; ++slot) {
        if (MoteLayer* motes = m_moteLayers[slot].get())
            motes->update(centre.x, centre.y, slot == 0 ? surfaceLine : m_restSurfaceY, init);
    }
    for (int slot = 0; slot < 3; ++slot) {
        if (LightRaySet* rays = m_lightRaySets[slot].get())
            rays->update(centre.x, centre.y, slot == 0 ? surfaceLine : m_restSurfaceY, init);
    }
}

WaterArea::~WaterArea()
{
    // Comes first, while the area is whole, so that no pooled engine keeps a pointer to it.
    releaseEngines();
    delete m_bandList;
    delete m_overlayList;
    delete m_closingList;
    delete m_overlayEndList;
    delete m_foamList;
    delete m_quadList;
}

// Places drivers from the left edge up to, but not including, the right one. Without randomStep
// the step must be positive for x to advance.
void WaterArea::addDrivers(double step, double speedX, double upperLow, double upperHigh, double lowerLow,
                           double lowerHigh, bool randomStep)
{
    for (double x = m_topLeft.x; x < m_bottomRight.x;) {
        // A level file may give any width; past this many the surface is busy enough and the
        // loader must not hang or exhaust memory.
        if (m_drivers.size() >= kMaxWaveDrivers)
            return;
        WaveDriver driver;
        driver.x = x;
        // Both bounds are negative for a positive wave strength: at strength 2 the first family
        // gets an upper bound of -0.2 to -0.5 and a lower one of -0.6 to -1.4. Heights are added
        // to y, which grows downward, so the pushes lift the surface.
        driver.upperBound = -randomRange(upperLow, upperHigh) * m_waveStrength;
        driver.lowerBound = -randomRange(lowerLow, lowerHigh) * m_waveStrength;
        driver.value = randomRange(driver.lowerBound, driver.upperBound);
        driver.speedX = speedX;
        driver.maxValueSpeed = randomRange(1.0, 1.5);
        driver.rising = randomBool();
        m_drivers.push_back(driver);
        x += randomStep ? randomRange(200.0, 210.0) : step;
    }
}

// Turns k, counted in segments from the strip's left edge, into a place in the ring. With 10
// points and a start of 7, k = 5 gives slot 2. The remainder of a negative number is negative in
// C++, so k = -8 gives -1 first and then 9.
int WaterArea::slotOf(int k) const
{
    const int n = getPointCount();
    if (n <= 0)
        return 0;
    const int slot = (m_ringStart + k) % n;
    return slot < 0 ? slot + n : slot;
}

const WavePoint& WaterArea::getPoint(int k) const
{
    assert(!m_points.empty());
    return m_points[static_cast<std::size_t>(slotOf(k))];
}

WavePoint& WaterArea::getPoint(int k)
{
    assert(!m_points.empty());
    return m_points[static_cast<std::size_t>(slotOf(k))];
}

bool WaterArea::contains(double x, double y) const
{
    // There is no upper limit: a point above the water, between its sides, counts as contained.
    // containsNearSurface adds that limit.
    return m_topLeft.x < x && x < m_bottomRight.x && y < m_bottomRight.y;
}

bool WaterArea::containsNearSurface(double x, double y) const
{
    return contains(x, y) && y > m_restSurfaceY - kNearSurface;
}

// Positive below the surface. Uses the point at the left of x's segment without blending; in the
// first segment and outside the strip the water counts as flat.
double WaterArea::waveDepthAt(double x, double y) const
{
    const int c = floorToInt((x - m_stripLeftX) / kSegment);
    if (c < 1 || c >= getPointCount())
        return y - m_restSurfaceY;
    return y - (m_restSurfaceY + getPoint(c).height);
}

double WaterArea::surfaceHeightAt(double x) const
{
    const int c = floorToInt((x - m_stripLeftX) / kSegment);
    if (c < 1 || c >= getPointCount())
        return m_restSurfaceY;
    // How far x lies into its segment, 0 to 1: a quarter of the way from a height of 4 to one of 8
    // gives 5.
    const double f = (x - (c * kSegment + m_stripLeftX)) / kSegment;
    return m_restSurfaceY + getPoint(c).height * (1.0 - f) + getPoint(c + 1).height * f;
}

// Changes speeds only; the heights follow in stepWaves. An impulse of 1 gives 1 to the point
// itself, 0.9 to its neighbours and 0.81 to the next ones. Positions outside the strip are
// ignored, so drivers there travel on without effect.
void WaterArea::disturb(double x, float impulse)
{
    const int n = getPointCount();
    const int b = floorToInt((x - m_stripLeftX) / kSegment);
    if (b < 1 || b >= n)
        return;
    const float near = impulse * kNeighbourShare;
    getPoint(b - 1).velocity += near;
    if (b + 1 < n)
        getPoint(b + 1).velocity += near;
    if (b >= 2)
        getPoint(b - 2).velocity += near * kNeighbourShare;
    if (b + 2 < n)
        getPoint(b + 2).velocity += near * kNeighbourShare;
    getPoint(b).velocity += impulse;
}

void WaterArea::followX(double x)
{
    const int n = getPointCount();
    // Adding the remainder makes the move start from where the points really are, as the left edge
    // lags behind the centre by that much.
    double move = x - m_stripCentreX + m_stripRemainder;
    if (m_topLeft.x > m_stripLeftX + move)
        move = m_topLeft.x - m_stripLeftX;
    if (m_stripLeftX + move + m_stripWidth > m_bottomRight.x)
        move = m_bottomRight.x - m_stripLeftX - m_stripWidth;
    const double newCentre = m_stripCentreX + move - m_stripRemainder;
    const double travelled = newCentre - m_stripCentreX + m_stripRemainder;
    // The strip shifts by whole segments only, so the points keep their places in the world and
    // the waves do not slide along with the view. A move of 2.6 segments shifts the left edge and
    // the ring by 2 and leaves 0.6 as remainder for the next call; trunc does the same to the
    // left.
    const double wholeSegments = std::trunc(travelled / kSegment);
    m_stripRemainder = travelled - kSegment * wholeSegments;
    m_stripCentreX = newCentre;
    m_stripLeftX = newCentre - m_stripWidth / 2.0 - m_stripRemainder;
    if (n <= 0)
        return;
    // A jump wider than the strip moves by more than n segments; the ring start must still land
    // inside the ring.
    const long long shifted = static_cast<long long>(wholeSegments) + m_ringStart;
    // The second remainder brings a negative result back into range: 10 points, a start of 3 and a
    // shift of -25 give -22, then -2, then 8.
    m_ringStart = static_cast<int>(((shifted % n) + n) % n);
}

double WaterArea::surfaceOffsetCurve(const Matrix2x3& viewTransform, double lineY, bool& outFlag) const
{
    if (!m_surfacePerspective)
        return kFlatOffset;
    const Vector2 centre = viewCentreInWorld(viewTransform);
    // A view centred on the line gives u = -20 and an offset of -20. Centred 300 units below it, u
    // is 10 and the offset 13.9; the flag turns true from 200 units below. Without perspective the
    // flag is left as the caller set it.
    const double u = (centre.y - lineY) * 0.1 + kOffsetCurveAtLine;
    outFlag = u >= 0.0;
    return offsetCurve(u);
}

double WaterArea::getSwimmersHorizonY() const
{
    return offsetToSurfaceY(m_surfacePerspective ? offsetCurve(kOffsetCurveAtLine) : kFlatOffset);
}

// Outside a transition this is the plain curve. During one, the offsets seen by both cameras are
// blended, so the surface does not jump when the sub-level changes.
double WaterArea::computeSurfaceOffset(const Matrix2x3& viewTransform, const LayerDrawState& transition,
                                       bool& outFlag) const
{
    const Camera* other = transition.isCurrentSubLevel ? transition.previousCamera : transition.currentCamera;
    if (!transition.inTransition || !other)
        return surfaceOffsetCurve(viewTransform, m_restSurfaceY, outFlag);

    const Options* options = Options::getInstance();
    LayerView otherView;
    otherView.compute(*other, 1.0, 1.0, 0, 0, options->getScreenWidth(), options->getScreenHeight(), false,
                      initDrawRecord());
    const Matrix2x3& otherTransform = otherView.getTransform();
    // Finds the height in the other sub-level that appears at the same place on screen as this
    // area's resting line.
    const Vector2 q = otherTransform.inverse().transform(viewTransform.transform(Vector2(0.0, m_restSurfaceY)));
    bool ignored = false;
    double theirs = surfaceOffsetCurve(otherTransform, q.y, ignored);
    const double ratio = transition.scaleRatio;
    // Brings the other offset into this sub-level's units before blending. A ratio of 0 leaves it
    // as it is, to avoid the division.
    if (transition.isCurrentSubLevel)
        theirs *= ratio;
    else if (ratio != 0.0)
        theirs /= ratio;
    const double ours = surfaceOffsetCurve(viewTransform, m_restSurfaceY, ignored);
    const double h = transition.progress;
    // For progress from 0 to 1 the weight starts fast and eases out: 0.5 gives 0.75. The current
    // sub-level then takes a quarter of the other offset and three quarters of its own, while the
    // previous one moves the opposite way.
    const double w = h < 0.0 ? h * h : 1.0 - (1.0 - h) * (1.0 - h);
    const double result = transition.isCurrentSubLevel ? (1.0 - w) * theirs + w * ours : (1.0 - w) * ours + w * theirs;
    outFlag = result >= 0.0;
    return result;
}

void WaterArea::acquireEngines()
{
    // A second call keeps the engines already on loan; taking others would lose the only pointers
    // through which the first ones are given back.
    if (m_enginesAcquired)
        return;
    WavePoolEngines* pool = WavePoolEngines::getInstance();
    m_foamEngine = pool->acquireFoamEngine(this);
    m_bloodEngine = pool->acquireAirBloodEngine(this);
    m_bubbleEngine = pool->acquireAirBubbleEngine(this);
    m_driftEngine = pool->acquireDriftEngine(this);
    m_enginesAcquired = true;
}

void WaterArea::releaseEngines()
{
    if (!m_enginesAcquired)
        return;
    // Without the pool its engines went with it at shutdown.
    if (WavePoolEngines::hasInstance()) {
        // A free engine must not reach back into an area that may be gone by its next loan.
        m_foamEngine->setOwner(nullptr);
        m_bloodEngine->setOwner(nullptr);
        m_bubbleEngine->setOwner(nullptr);
        m_driftEngine->setOwner(nullptr);
        WavePoolEngines* pool = WavePoolEngines::getInstance();
        pool->releaseFoamEngine(m_foamEngine);
        pool->releaseAirBloodEngine(m_bloodEngine);
        pool->releaseAirBubbleEngine(m_bubbleEngine);
        pool->releaseDriftEngine(m_driftEngine);
    }
    m_foamEngine = nullptr;
    m_bloodEngine = nullptr;
    m_bubbleEngine = nullptr;
    m_driftEngine = nullptr;
    m_enginesAcquired = false;
}

void WaterArea::update(const Matrix2x3& viewTransform)
{
    if (!m_enginesAcquired)
        return;
    bool below = false;
    // Worked out for the motes and rays in slot 0; the flag is not needed here.
    const double surfaceLine = offsetToSurfaceY(computeSurfaceOffset(viewTransform, LayerDrawState(), below));
    for (WaveDriver& driver : m_drivers) {
        driver.x += driver.speedX * kStep;
        // The value swings between the bounds: below the lower one it is accelerated upward, above
        // the upper one downward. Here rising means a falling value, which lifts the surface. The
        // test precedes the move, so the value can overshoot a bound a little before it turns.
        if (driver.value < driver.lowerBound)
            driver.rising = false;
        else if (driver.value > driver.upperBound)
            driver.rising = true;
        driver.acceleration = randomRange(10.0, 12.0);
        if (driver.rising)
            driver.acceleration = -driver.acceleration;
        driver.valueVelocity += driver.acceleration * kStep;
        clampDouble(driver.valueVelocity, -driver.maxValueSpeed, driver.maxValueSpeed);
        driver.value += driver.valueVelocity * kStep;
        disturb(driver.x, static_cast<float>(driver.value));
        if (driver.x > m_bottomRight.x)
            driver.x -= m_bottomRight.x - m_topLeft.x;
    }
    // At a wave strength of 1 the two scroll positions advance by 2 and 0.4 per update.
    m_scrollA += static_cast<float>(m_waveStrength) * 200.0f * static_cast<float>(kStep);
    m_scrollB += static_cast<float>(m_waveStrength) * 40.0f * static_cast<float>(kStep);
    // Runs after all drivers have pushed, so their impulses move the heights in this same update.
    stepWaves();

    m_foamEngine->update();
    m_bloodEngine->update();
    const Level* level = m_owner ? m_owner->getLevel() : nullptr;
    m_bubbleEngine->update(level ? level->getScale() : 1.0);
    m_driftEngine->update();
    updateEffects(viewTransform, surfaceLine, false);
}

void WaterArea::stepWaves()
{
    const int n = getPointCount();
    // Each point is a damped spring pulling back to height 0, stepped from the old height and
    // speed. From height 10 at rest the speed becomes -0.25; the next step gives height 9.75 and
    // speed -0.4875.
    for (WavePoint& point : m_points) {
        const float h = point.height;
        const float v = point.velocity;
        point.height = h + v;
        point.velocity = v - kSpringStiffness * h - kSpringDamping * v;
    }
    // One pass in storage order, as the look of the waves was tuned with it; the ring seam gets no
    // height share across it.
    for (int e = 0; e < n; ++e) {
        WavePoint& here = m_points[static_cast<std::size_t>(e)];
        WavePoint& before = m_points[static_cast<std::size_t>((e + n - 1) % n)];
        WavePoint& after = m_points[static_cast<std::size_t>((e + 1) % n)];
        // A point 10 higher than its neighbour adds 0.5 to the neighbour's speed here and 0.5 to
        // its height in the last loop. Heights stay untouched during this loop so that every
        // difference is taken from the same state; the shares wait in the two spread arrays.
        const float left = (here.height - before.height) * kSpread;
        before.velocity += left;
        const float right = (here.height - after.height) * kSpread;
        after.velocity += right;
        m_spreadLeft[static_cast<std::size_t>(e)] = left;
        m_spreadRight[static_cast<std::size_t>(e)] = right;
    }
    // The first and last slots skip the share that would cross the ends of the array, although the
    // speeds above did cross them.
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            m_points[static_cast<std::size_t>(i - 1)].height += m_spreadLeft[static_cast<std::size_t>(i)];
        if (i < n - 1)
            m_points[static_cast<std::size_t>(i + 1)].height += m_spreadRight[static_cast<std::size_t>(i)];
    }
}
