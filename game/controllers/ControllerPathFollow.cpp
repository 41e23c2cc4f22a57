#include "game/controllers/ControllerPathFollow.h"

#include "game/app/input/Cheats.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementPath.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Path.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

// The body never races ahead of the path by more than this share of its speed.
constexpr double kCatchUpShare = 1.5;
constexpr double kMaxTurnRate = 400.0;

double wrap(double fraction)
{
    if (fraction >= 1.0)
        fraction -= std::floor(fraction);
    return clampDouble(fraction, 0.0, 1.0);
}

} // namespace

ControllerPathFollow::ControllerPathFollow()
{
    resetBaseParameters();
}

std::shared_ptr<EntityController> ControllerPathFollow::clone() const
{
    return std::shared_ptr<EntityController>(new ControllerPathFollow(*this));
}

double ControllerPathFollow::getPriority() const
{
    return !m_finished && m_position < 1.0 ? getCurrentPriority() : 0.0;
}

void ControllerPathFollow::resetMembers()
{
    m_position = 0.0;
    m_lateralOffset = 0.0;
    m_finished = false;
    m_aimAhead = 1.0;
    m_loop = false;
    m_type = kDriveBody;
}

void ControllerPathFollow::resetBaseParameters()
{
    m_priority = 0.0;
    m_firstPriority = 0.55;
    m_first = false;
    m_affectDist = 1.0;
    m_firstAffectDist = 1.0;
}

double ControllerPathFollow::pathLength() const
{
    const PZUI::Path* spline = m_path ? m_path->getPath() : nullptr;
    return spline ? spline->getLength() : 0.0;
}

double ControllerPathFollow::positionOnPath(double hint) const
{
    const PZUI::Path* spline = m_path ? m_path->getPath() : nullptr;
    if (!spline || !m_entity)
        return hint;
    const Vector2 body = m_entity->getBodyPosition();
    return spline->findNearestFraction(body.x, body.y, m_loop, hint);
}

void ControllerPathFollow::start()
{
    const PZUI::Path* spline = m_path ? m_path->getPath() : nullptr;
    if (!spline || !m_entity)
        return;
    m_position = positionOnPath(m_position);
    if (m_type != kSteerWithOffset)
        return;
    Vector2 offset = m_entity->getBodyPosition() - spline->getPositionAt(m_position);
    offset.rotate(90.0 - spline->getAngleAt(m_position));
    m_lateralOffset = offset.x;
}

void ControllerPathFollow::settlePosition(double length)
{
    if (m_loop)
        m_position = wrap(m_position);
    else if (length * (1.0 - m_position) < kFinishDistance)
        m_finished = true;
}

void ControllerPathFollow::steer()
{
    const double length = pathLength();
    // A path of no length gives no direction and no fraction to move by.
    if (!m_entity || !(length > 0.0))
        return;
    if (m_type == kDriveBody)
        driveBody(length);
    else
        steerAhead(length);
}

void ControllerPathFollow::driveBody(double length)
{
    const PZUI::Path& spline = *m_path->getPath();
    const double step = Timer::getFrameStep();
    const double speed = m_entity->getWidth() * m_maxSpeed;
    m_position += speed / length * step;
    settlePosition(length);

    b2Body* body = m_entity->getBody();
    if (!body || body->GetType() == b2_staticBody)
        return;
    // Velocities that close the gap to the path in one update.
    const double perUpdate = Timer::getInverseFrameStep();
    Vector2 velocity = (spline.getPositionAt(m_position) - m_entity->getBodyOrigin()) * perUpdate;
    if (velocity.lengthSquared() > speed * speed * kCatchUpShare * kCatchUpShare)
        velocity.setLength(kCatchUpShare * speed);
    double angle = -(static_cast<double>(body->GetAngle()) * radiansToDegrees);
    angle -= std::floor(angle / 360.0) * 360.0;
    double turnRate = angleDifference(spline.getAngleAt(m_position), angle) * perUpdate;
    clampDouble(turnRate, -kMaxTurnRate, kMaxTurnRate);

    const auto spin = static_cast<float>(-turnRate * degreesToRadians);
    const b2Vec2 linear(static_cast<float>(velocity.x * physicsScale), static_cast<float>(velocity.y * physicsScale));
    if (spin != 0.0f || linear.x != 0.0f || linear.y != 0.0f)
        body->SetAwake(true);
    body->SetAngularVelocity(spin);
    body->SetLinearVelocity(linear);
}

void ControllerPathFollow::steerAhead(double length)
{
    const PZUI::Path& spline = *m_path->getPath();
    m_position = positionOnPath(m_position);
    settlePosition(length);
    double ahead = m_position + m_entity->getWidth() * m_aimAhead / length;
    // Beyond the end of an open path there is nothing to aim at but the end.
    ahead = m_loop ? wrap(ahead) : clampDouble(ahead, 0.0, 1.0);
    Vector2 target = spline.getPositionAt(ahead);
    if (m_type == kSteerWithOffset) {
        Vector2 offset(m_lateralOffset, 0.0);
        offset.rotate(spline.getAngleAt(ahead) - 90.0);
        target += offset;
    }
    m_entity->steerTowards(target, m_maxSpeed, m_accel, true);
    if (Cheats::hasInstance() && Cheats::getInstance()->showPathDebug) {
        const Vector2 from = m_entity->getBodyPosition();
        Shapes::getInstance()->drawLineDelayed(true, from.x, from.y, target.x, target.y, 0.0, 0.5, 0.0, 1.0);
    }
}
