#pragma once

#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace contenttest {

// The largest a player creature that starts at that area grows to in a sub-level: no meal takes it
// past 1.25 times the goal, nor by more than all the sub-level has to eat.
inline double largestGrowth(const Level& level, double startArea, double triggerArea)
{
    constexpr double kGoalOvergrowth = 1.25;
    std::vector<std::shared_ptr<ElementEntity>> entities;
    level.getElementEngine()->collectEntities(entities);
    double food = 0.0;
    for (const auto& entity : entities) {
        if (entity->getEatenDefIndex() != -1)
            food += entity->getArea() * entity->getExtraValue();
    }
    return std::min(kGoalOvergrowth * triggerArea, startArea + level.getGrowthRate() * food);
}

} // namespace contenttest
