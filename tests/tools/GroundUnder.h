#pragma once

#include "game/world/Element.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Vector2.h"

#include <box2d/box2d.h>

#include <memory>

namespace contenttest {

// The top of the terrain under a point: the first wall a ray from there straight down meets, as the
// physics sees the walls. False when it meets none down past the level's bottom edge.
inline bool groundUnder(const Level& level, const Vector2& point, double& ground)
{
    struct FirstWall : b2RayCastCallback {
        float fraction = 1.0f;
        bool found = false;
        float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float at) override
        {
            const std::shared_ptr<Element> element = PhysicsBridge::elementOf(fixture);
            if (!element || element->getElementType() != Element::kWall)
                return -1.0f;
            found = true;
            fraction = at;
            return at;
        }
    };
    const double x = point.x;
    const double from = point.y;
    const double to = level.getEdgeBottom() + 1000.0;
    FirstWall wall;
    level.getElementEngine()->getWorld()->RayCast(
        &wall, b2Vec2(static_cast<float>(x * physicsScale), static_cast<float>(from * physicsScale)),
        b2Vec2(static_cast<float>(x * physicsScale), static_cast<float>(to * physicsScale)));
    ground = from + (to - from) * wall.fraction;
    return wall.found;
}

} // namespace contenttest
