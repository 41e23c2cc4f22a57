/*
 * Turns one point of an entity into a vertical push on its body. apply places the point in the
 * level, measures its depth, weighs air force against water lift and applies the result there;
 * isInWater uses the same position and depth. Y grows downward, so a positive depth is under the
 * surface and a positive force pushes down.
 */
#include "game/entities/BuoyancyPoint.h"

#include "game/app/input/Cheats.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Level.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

Vector2 BuoyancyPoint::getWorldPosition(const ElementEntity& entity) const
{
    const Vector2 origin = entity.getBodyOrigin();
    if (atCentre)
        return origin;
    Vector2 point = offset;
    // Mirrored before the rotation, while the offset is still in the entity's own axes; afterwards
    // the flip would be about the level's axes.
    if (entity.getFlipY())
        point.y = -point.y;
    point.rotate(entity.getAngle());
    return origin + point * entity.getWidth();
}

double BuoyancyPoint::depthAt(const ElementEntity& entity, const Vector2& point)
{
    const Level* level = entity.getLevel();
    const WaterAreas* water = level ? level->getWaterAreas() : nullptr;
    // Without water areas the surface counts as a flat line at y = 1000, so y = 1005 is 5 deep.
    if (!water)
        return point.y - 1000.0;
    return entity.getOptionB() ? water->depthBelowWave(point.x, point.y) : water->depthBelowSurface(point.x, point.y);
}

bool BuoyancyPoint::isInWater(const ElementEntity& entity) const
{
    return depthAt(entity, getWorldPosition(entity)) > 0.0;
}

void BuoyancyPoint::apply(ElementEntity& entity, double airRamp) const
{
    const Vector2 point = getWorldPosition(entity);
    if (Cheats::hasInstance() && Cheats::getInstance()->showPhysicsDebug)
        Shapes::getInstance()->fillCircleDelayed(true, point.x, point.y, 3.0, 1.0, 1.0, 1.0, 1.0);
    const double depth = depthAt(entity, point);
    double airWeight = 0.0;
    if (depth > 0.0) {
        double below = depth / kBlendDepth;
        airWeight = 1.0 - clampDouble(below, 0.0, 1.0);
    } else {
        double above = -depth / kBlendDepth;
        airWeight = clampDouble(above, 0.0, 1.0) * airRamp;
    }
    b2Body* body = entity.getBody();
    if (!body || body->GetType() != b2_dynamicBody)
        return;
    // The factor of body mass makes the acceleration independent of mass. With an air weight of
    // 0.25, air force 2000 and water lift 400, the sum is 500 - 300 = 200, downward.
    const auto force = static_cast<float>((airWeight * airForce - (1.0 - airWeight) * waterLift) * physicsScale *
                                          body->GetMass());
    // Off the centre of mass the push also turns the body.
    PhysicsBridge::applyForceAt(body, Vector2(0.0, force), point * physicsScale);
}
