/*
 * Steers an entity up and away from water, using an escape point that marks the water and an
 * escape direction that leads out. think() fills both, either from the entity's own depth or from
 * the water ahead, and then times its headway. steer() passes them through choosePoint(), which
 * veers, climbs or backs off. Reversing starts only while escaping, and both flags then stay set
 * until the reverse time is over.
 */
#include "game/controllers/ControllerAvoidWater.h"

#include "game/effects/WaterAreas.h"
#include "game/entities/ContactWatcher.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Level.h"
#include "pzui/Utilities.h"

#include <cmath>

namespace {

// Escaping steers through a point this far off.
constexpr double kSteerReach = 1000.0;
// Within this many degrees the water counts as dead ahead, and the creature climbs.
constexpr double kHeadOnAngle = 2.0;
// Degrees by which the course turns when the water lies off to one side.
constexpr double kVeerAngle = 45.0;

// The result lies above -180 and up to 180, so its sign tells which way round is shorter.
double foldedDifference(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}

} // namespace

ControllerAvoidWater::ControllerAvoidWater()
{
    resetBaseParameters();
}

ControllerAvoidWater::ControllerAvoidWater(const ControllerAvoidWater& other)
    : EntityController(other)
    , m_depthFactor(other.m_depthFactor)
{
}

ControllerAvoidWater::~ControllerAvoidWater() = default;

std::shared_ptr<EntityController> ControllerAvoidWater::clone() const
{
    return std::shared_ptr<EntityController>(new ControllerAvoidWater(*this));
}

void ControllerAvoidWater::resetMembers()
{
    m_escaping = false;
    m_depthFactor = -1.0;
    m_escapePoint = Vector2();
    m_escapeDirection = Vector2();
    m_stuckWatch = false;
    m_stuckPosition = Vector2();
    m_stuckStart = 0.0;
    m_reversing = false;
    m_reversingStart = 0.0;
}

void ControllerAvoidWater::resetBaseParameters()
{
    m_priority = 0.81;
    m_firstPriority = 0.81;
    m_first = false;
    m_affectDist = 1.0;
    m_firstAffectDist = 1.0;
}

void ControllerAvoidWater::think(const EntityController* active)
{
    if (!active || !active->isReady() || !m_entity) {
        m_escaping = false;
        m_reversing = false;
        return;
    }
    // The escape point and m_escaping are left as they were: choosePoint() backs away from that
    // point, and steer() requires the flag.
    if (m_reversing) {
        if (elapsedSince(m_reversingStart) > kReverseSeconds)
            m_reversing = false;
        return;
    }
    m_escaping = false;
    const double width = m_entity->getWidth();
    const Vector2 position = m_entity->getPosition();
    const WaterAreas* water = m_level ? m_level->getWaterAreas() : nullptr;
    // Without water areas the surface is taken to lie at y 1000. Depth is positive below the
    // surface and negative above it.
    const double depth = water ? water->depthBelowSurface(position.x, position.y) : position.y - 1000.0;
    // With the starting factor of -1 the entity reacts before it gets wet: at width 40, a depth of
    // -30 exceeds -40 and counts as too low, while -50 leaves the decision to the look-ahead.
    if (depth > width * m_depthFactor) {
        m_escaping = true;
        // Ahead and below: what it must steer away from, whichever way it dives.
        const double ahead = m_entity->getVelocity().x > 0.0 ? width : -width;
        m_escapePoint = position + Vector2(ahead, width);
        // Negative y is up.
        m_escapeDirection.set(0.0, -1.0);
    } else {
        m_escaping = water &&
                     water->planAvoidWater(*this, getCurrentAffectDist(active), 0.0, m_escapePoint, m_escapeDirection);
        if (!m_escaping) {
            // Clears the mark so that time spent near earlier water does not count towards the
            // next stuck period.
            m_stuckWatch = false;
            return;
        }
    }
    watchHeadway();
}

void ControllerAvoidWater::watchHeadway()
{
    const Vector2 position = m_entity->getPosition();
    // The clock restarts only after a move of more than 30 units from the mark, so jittering on
    // the spot still leads to reversing after 5 seconds.
    if (!m_stuckWatch || vectorDistance(m_stuckPosition, position) > kHeadwayDistance) {
        m_stuckWatch = true;
        m_stuckPosition = position;
        m_stuckStart = getRunningTime();
    } else if (elapsedSince(m_stuckStart) > kStuckSeconds) {
        m_reversing = true;
        m_reversingStart = getRunningTime();
    }
}

Vector2 ControllerAvoidWater::choosePoint() const
{
    const Vector2 position = m_entity->getPosition();
    if (m_reversing) {
        // Measured afresh from the current position each time, so the entity keeps backing
        // straight away from the fixed escape point.
        Vector2 toWater = m_escapePoint - position;
        toWater.setLength(kSteerReach);
        return position - toWater;
    }
    const double heading = m_entity->getAngle();
    const Vector2 toWater = m_escapePoint - position;
    const double offset = foldedDifference(heading, atan2Degrees(-toWater.y, toWater.x));
    // Water almost dead ahead gives no clear side, so the escape direction decides.
    if (std::fabs(offset) < kHeadOnAngle) {
        Vector2 way = m_escapeDirection;
        way.normalize();
        return position + way * kSteerReach;
    }
    Vector2 veer;
    // Moving right at heading 0 and width 40, an escape point at (+40, +40) has a bearing of -45.
    // The offset is then 45 and the course becomes 45, up and away from the water.
    veer.setPolar(kSteerReach, offset > 0.0 ? heading + kVeerAngle : heading - kVeerAngle);
    return position + veer;
}

void ControllerAvoidWater::steer()
{
    if (!m_entity || !m_escaping)
        return;
    if (m_reversing) {
        if (ContactWatcher* watcher = m_entity->getContactWatcher())
            watcher->setAvoiding(true);
    }
    m_entity->steerTowards(choosePoint(), m_maxSpeed, m_accel, false);
}
