/*
 * Finds the elements behind two fixtures and picks the test by their kinds: the combination table
 * for two entities, the wall's own rule for an entity and a wall.
 */
#include "game/world/ElementContactFilter.h"

#include "game/entities/CombineEffect.h"
#include "game/entities/CombineEffects.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementWall.h"
#include "game/world/PhysicsBridge.h"

bool ElementContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const std::shared_ptr<Element> a = PhysicsBridge::elementOf(fixtureA);
    const std::shared_ptr<Element> b = PhysicsBridge::elementOf(fixtureB);
    if (!a || !b)
        return false;
    const int kindA = a->getElementType();
    const int kindB = b->getElementType();
    if (kindA == Element::kEntity && kindB == Element::kEntity) {
        const auto& entityA = static_cast<const ElementEntity&>(*a);
        const auto& entityB = static_cast<const ElementEntity&>(*b);
        const CombineEffects* table = CombineEffects::getInstance();
        // One rule list with an effect is enough, so list 1 is consulted only when list 0 gives
        // none. Box2D also asks here about sensor fixtures, and a refusal would keep their contact
        // from ever beginning.
        if (!table->get(entityA.getInteractionCode(entityB, 0), entityB.getInteractionCode(entityA, 0)).isNone())
            return true;
        return !table->get(entityA.getInteractionCode(entityB, 1), entityB.getInteractionCode(entityA, 1)).isNone();
    }
    if (kindA == Element::kEntity && kindB == Element::kWall)
        return static_cast<const ElementWall&>(*b).collidesWith(static_cast<const ElementEntity&>(*a));
    // Same test with the roles swapped, as the wall may be either fixture.
    if (kindA == Element::kWall && kindB == Element::kEntity)
        return static_cast<const ElementWall&>(*a).collidesWith(static_cast<const ElementEntity&>(*b));
    return true;
}
