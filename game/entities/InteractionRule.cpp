/*
 * Supplies the copying and the target comparison that InteractionRuleLists uses to build a level's
 * lists and to order their rules.
 */
#include "game/entities/InteractionRule.h"

#include "game/world/LevelPlay.h"

int InteractionRule::s_playerTypeId = -1;

std::unique_ptr<InteractionRule> InteractionRule::copyForLevel(const InteractionRule& rule)
{
    auto copy = std::make_unique<InteractionRule>(rule);
    // Only the copy's code changes, so the source rule keeps its damage code for later copies.
    if (copy->code == kDamage && copy->deadlyFlag) {
        const LevelPlay* gameWindow = LevelPlay::getRunning();
        if (gameWindow && gameWindow->isEffectDeadly())
            copy->code = kEat;
    }
    return copy;
}

bool InteractionRule::sameTarget(const InteractionRule& other) const
{
    return (any && other.any) || targetName == other.targetName;
}
