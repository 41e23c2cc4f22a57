/*
 * Turns the entity aside from whatever the look-ahead ray hits, and turns it right back when it
 * stays stuck there. think() casts the ray, times the lack of headway and may then drop the
 * obstacle again under the school rule. The bid follows from the obstacle and turning state left
 * behind, and steer() converts the same state into a point to head for. During a turn-back the
 * last obstacle is kept, because steer() does nothing without one.
 */
#include "game/controllers/ControllerAvoid.h"

#include "game/entities/ContactWatcher.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "pzui/Utilities.h"

#include <cmath>

namespace {

// Avoiding steers through a point this far off.
constexpr double kSteerReach = 1000.0;
// Within this many degrees a large obstacle counts as dead ahead.
constexpr double kHeadOnAngle = 2.0;

// Folds the difference into the range above -180 up to 180: 350 minus 10 gives -20, and 10 minus
// 350 gives 20. A positive result means that b lies clockwise of a.
double foldedDifference(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}

Vector2 polar(double length, double degrees)
{
    Vector2 v;
    v.setPolar(length, degrees);
    return v;
}

} // namespace

ControllerAvoid::ControllerAvoid()
{
    resetBaseParameters();
}

ControllerAvoid::ControllerAvoid(const ControllerAvoid& other)
    : EntityController(other)
{
}

ControllerAvoid::~ControllerAvoid() = default;

std::shared_ptr<EntityController> ControllerAvoid::clone() const
{
    return std::shared_ptr<EntityController>(new ControllerAvoid(*this));
}

void ControllerAvoid::resetMembers()
{
    m_stuckWatch = false;
    m_stuckStart = 0.0;
    m_turning = false;
    m_turnStart = 0.0;
    m_turnAngle = 0.0;
}

void ControllerAvoid::resetBaseParameters()
{
    m_priority = 0.8;
    m_firstPriority = 0.8;
    m_first = false;
    m_affectDist = 1.0;
    m_firstAffectDist = 1.0;
}

void ControllerAvoid::think(const EntityController* active)
{
    if (!active || !active->isReady() || !m_entity) {
        m_turning = false;
        m_obstacle.reset();
        return;
    }
    // No ray is cast during a turn-back, so the obstacle that caused it stays in place until a
    // think after the turn has ended.
    if (m_turning) {
        if (elapsedSince(m_turnStart) > kTurnSeconds)
            m_turning = false;
    } else {
        m_obstacle.reset();
        if (const ElementEngine* engine = m_level ? m_level->getElementEngine() : nullptr)
            engine->castFutureRay(*this, getCurrentAffectDist(active), 0.0, m_obstacle, m_hitPoint, m_hitNormal);
        watchHeadway();
    }
    applySchoolRule(*active);
}

void ControllerAvoid::watchHeadway()
{
    if (!m_obstacle) {
        m_stuckWatch = false;
        return;
    }
    const Vector2 position = m_entity->getPosition();
    // Distance is taken from a fixed mark, so slow progress adds up. At diameter 50 the mark moves
    // after more than 8 units; staying within them for over 2.5 seconds starts the turn.
    const bool moved = vectorDistance(m_stuckPosition, position) > kHeadwayShare * m_entity->getDiameter();
    if (!m_stuckWatch || moved) {
        m_stuckWatch = true;
        m_stuckPosition = position;
        m_stuckStart = getRunningTime();
    } else if (elapsedSince(m_stuckStart) > kStuckSeconds) {
        m_turning = true;
        m_turnStart = getRunningTime();
        // The heading is frozen here because a reverse course taken from the live angle would move
        // on as the entity turns.
        m_turnAngle = m_entity->getAngle();
    }
}

void ControllerAvoid::applySchoolRule(const EntityController& active)
{
    // This type check must come first: it is what makes the cast to ElementEntity below valid.
    if (!m_obstacle || m_obstacle->getElementType() != Element::kEntity)
        return;
    const std::shared_ptr<ElementEntity> target = active.getTarget();
    if (!target || !target->isInanimate())
        return;
    if (static_cast<const ElementEntity&>(*m_obstacle).getTypeId() != m_entity->getTypeId())
        return;
    m_turning = false;
    m_obstacle.reset();
}

// Unless a turn-back is running, m_obstacle must be set, which steer() ensures.
bool ControllerAvoid::chooseAvoidPoint(Vector2& point) const
{
    const ElementEntity& self = *m_entity;
    const Vector2 position = self.getPosition();
    const double heading = self.getAngle();
    if (m_turning) {
        point = position + polar(kSteerReach, m_turnAngle + 180.0);
        return true;
    }
    const auto bearingOffset = [&](const Vector2& at) {
        const Vector2 to = at - position;
        return foldedDifference(heading, atan2Degrees(-to.y, to.x));
    };
    double offset = 0.0;
    // An obstacle less than twice the entity's diameter is judged by its centre, a larger one by
    // the point the ray hit. For an entity of diameter 50, the change comes at 100.
    if (2.0 * self.getDiameter() > m_obstacle->getDiameter()) {
        offset = bearingOffset(m_obstacle->getPosition());
        // A centre exactly ahead favours neither side, so no steering is done this frame.
        if (offset == 0.0)
            return false;
    } else {
        offset = bearingOffset(m_hitPoint);
        // A large obstacle met almost squarely is left along its surface normal, since the sign of
        // so small an offset is a poor guide.
        if (std::fabs(offset) < kHeadOnAngle) {
            Vector2 away = m_hitNormal;
            away.normalize();
            point = position + away * kSteerReach;
            return true;
        }
    }
    // Turns to the side away from the obstacle: with heading 30 and the obstacle at 10 the offset
    // is 20, so the course becomes 120.
    point = position + polar(kSteerReach, offset > 0.0 ? heading + 90.0 : heading - 90.0);
    return true;
}

void ControllerAvoid::steer()
{
    if (!m_entity || !m_obstacle)
        return;
    Vector2 point;
    if (!chooseAvoidPoint(point))
        return;
    if (m_turning) {
        if (ContactWatcher* watcher = m_entity->getContactWatcher())
            watcher->setAvoiding(true);
    }
    m_entity->steerTowards(point, m_maxSpeed, m_accel, false);
}
