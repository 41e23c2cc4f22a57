/*
 * Releases air bubbles from a point on an entity while it is in water and near a player's view.
 * Each update adds air to a store that two timers spend: one starts bursts that run until the
 * store is overdrawn, the other lets out single bubbles. Both go through emitOne(), which charges
 * the store, and then emitBubble(), which places the bubble in the engine of the water at that
 * point.
 */
#include "game/effects/AirBubbleEmitter.h"

#include "game/app/player/Options.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStep = 0.01;
// Bubbles further than this outside every player view would never be seen.
constexpr double kViewMargin = 300.0;

bool nearAnyView(const Vector2& point)
{
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    // With no level running there is no view, so no bubbles are made.
    if (!gameWindow)
        return false;
    const Options& options = *Options::getInstance();
    for (int i = 0; i < gameWindow->getNumViews(); ++i) {
        const Camera* camera = gameWindow->getCamera(i);
        if (!camera)
            continue;
        LayerView view;
        view.compute(*camera, 1.0, 1.0, 0, 0, options.getViewWidth(), options.getViewHeight(), false,
                     initDrawRecord());
        if (point.x > view.getWorldLeft() - kViewMargin && point.x < view.getWorldRight() + kViewMargin &&
            point.y > view.getWorldTop() - kViewMargin && point.y < view.getWorldBottom() + kViewMargin)
            return true;
    }
    return false;
}

} // namespace

AirBubbleEmitter::AirBubbleEmitter()
    : m_burstTimer(randomRange(0.3, 2.0))
    , m_trickleTimer(randomRange(0.49, 0.91))
{
}

AirBubbleEmitter::AirBubbleEmitter(const AirBubbleEmitter& other)
    : m_useOffset(other.m_useOffset)
    , m_boneName(other.m_boneName)
    , m_offset(other.m_offset)
    , m_sizeFactor(other.m_sizeFactor)
    , m_airRate(other.m_airRate)
    , m_burstDelay(other.m_burstDelay)
    , m_tricklePeriod(other.m_tricklePeriod)
    , m_bursting(other.m_bursting)
    , m_minLifetime(other.m_minLifetime)
    , m_maxLifetime(other.m_maxLifetime)
{
    // Timers are drawn afresh, partway through a cycle, so copies do not bubble in step. The store
    // gets the air of the time already passed: delay 2, timer 0.5 and rate 0.1 give 0.15, and a
    // timer beyond the delay gives 0.
    m_burstTimer = randomRange(0.3 * m_burstDelay, 2.0 * m_burstDelay) * randomRange(0.0, 1.0);
    m_trickleTimer = randomRange(0.7 * m_tricklePeriod, 1.3 * m_tricklePeriod) * randomRange(0.0, 1.0);
    m_pendingAir = std::max(0.0, m_burstDelay - m_burstTimer) * m_airRate;
}

void AirBubbleEmitter::update(ElementEntity& entity)
{
    m_pendingAir += m_airRate * kStep;
    m_burstTimer -= kStep;
    if (m_burstTimer < 0.0)
        m_bursting = true;
    // One bubble per step until the store drops below zero; only then is the next pause drawn.
    if (m_bursting) {
        emitOne(entity);
        if (m_pendingAir < 0.0) {
            m_bursting = false;
            m_burstTimer = randomRange(0.3 * m_burstDelay, 2.0 * m_burstDelay);
        }
    }
    // Runs during bursts too and draws on the same store, so it lets nothing out while that is
    // empty.
    m_trickleTimer -= kStep;
    if (m_trickleTimer < 0.0) {
        emitOne(entity);
        m_trickleTimer = randomRange(0.7 * m_tricklePeriod, 1.3 * m_tricklePeriod);
    }
}

void AirBubbleEmitter::emitOne(ElementEntity& entity)
{
    const double area = entity.getArea();
    // The cost is volume per area: an entity without area would pay an infinite or negative price.
    if (m_pendingAir <= 0.0 || !(area > 0.0))
        return;
    const double size = randomRange(0.5, 2.0);
    const double base = std::clamp(area * m_sizeFactor, 10.0, 60.0);
    // The price ignores the random size, and is paid even if emitBubble() then makes nothing, so
    // air does not pile up out of view. Area 1000 with factor 0.02 gives base 20, price 0.02 and a
    // volume of 10 to 40.
    m_pendingAir -= base / area;
    emitBubble(entity, base * size);
}

void AirBubbleEmitter::emitBubble(ElementEntity& entity, double volume)
{
    if (!nearAnyView(entity.getPosition()) || !entity.isInWater())
        return;
    Vector2 point;
    if (m_useOffset) {
        // The offset is in multiples of the entity's natural width, so it is scaled before the
        // transform.
        point = entity.getTransform().transform(m_offset * static_cast<double>(entity.getNaturalWidth()));
    } else {
        const SkeletonInstance* skeleton = entity.getSkeletonInstance();
        const BoneInstance* bone = skeleton ? skeleton->findBone(m_boneName) : nullptr;
        if (!bone)
            return;
        point = entity.getTransform().transform(bone->getWorldTransform().transform(Vector2()));
    }
    const Level* level = entity.getLevel();
    WaterAreas* water = level ? level->getWaterAreas() : nullptr;
    AirBubbleEngine* engine = water ? water->getAirBubbleEngineAt(point.x, point.y) : nullptr;
    AirBubbleParticle* bubble = engine ? engine->spawn() : nullptr;
    if (!bubble)
        return;
    // The volume is treated as the area of a circle: 78.5 gives a diameter of about 10.
    bubble->diameter = 2.0 * std::sqrt(volume / 3.14159);
    bubble->growScale = 1.0;
    const double offsetY = randomRange(-0.6, 0.6) * bubble->diameter;
    const double offsetX = randomRange(-0.6, 0.6) * bubble->diameter;
    bubble->position = point + Vector2(offsetX, offsetY);
    bubble->velocity = entity.getVelocity();
    bubble->acceleration = Vector2();
    bubble->image = AirBubbleEngine::kRisingImage;
    for (int channel = 0; channel < 3; ++channel)
        bubble->colour[channel] = randomRangeF(0.95f, 1.0f);
    bubble->colour[3] = randomRangeF(0.7f, 1.0f);
    bubble->spin = randomRange(-10.0, 10.0);
    bubble->lifetime = randomRangeF(m_minLifetime, m_maxLifetime);
    engine->add(bubble);
}
