#pragma once

#include "game/controllers/ControllerGreyGoo.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SizeConditions.h"
#include "game/world/ShapeDefCircle.h"
#include "tests/game/world/WorldFixture.h"

#include <memory>

namespace playtest {

// Makes a creature prototype the player's dolphin of the level tests: steered by the player, it
// eats the smaller "fish" through a mouth ahead of its middle and grows with every meal.
inline void makePlayerDolphin(ElementEntity& dolphin)
{
    dolphin.setNameAndType("dolphin", "dolphin");
    dolphin.setPlayer(true);
    dolphin.setGrowsByEating(true);
    dolphin.setControlParam(140.0);
    dolphin.setStomach(Vector2(0.0, 0.0));
    dolphin.setMouthEntry(0.5, 0.0);
    dolphin.setMouthShapes(worldtest::setOf(std::make_shared<ShapeDefCircle>(Vector2(0.45, 0.0), 0.2)));
    dolphin.addInteractionRule("fish", SizeCondition::kSmaller, InteractionRule::kEat, false, 0);
    dolphin.addInteractionRule("fish", SizeCondition::kSmaller, InteractionRule::kEat, false, 1);
    auto steering = std::make_shared<ControllerGreyGoo>();
    steering->addAffectAll(SizeCondition::kAll);
    steering->addDontAffect("dolphin");
    dolphin.addController(steering);
}

} // namespace playtest
