#pragma once

#include "game/app/player/MidLevelProgress.h"
#include "game/controllers/ControllerAttack.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/play/GameWindow.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Utilities.h"
#include "tests/tools/ListedSubLevels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How the content tests bring a player into a sub-level, and what there can hurt it.
namespace contenttest {

// The draws every arrival starts with, so that a sub-level comes out the same on every run.
constexpr std::uint32_t kArrivalSeed = 20260101;

inline bool isHarmfulCode(int code)
{
    return code == InteractionRule::kEat || code == InteractionRule::kDamage || code == InteractionRule::kDamageAndDie;
}

// Whether a rule of the kind can hurt a player of some size.
inline bool hasHarmfulRule(const ElementEntity& kind)
{
    const InteractionRuleLists* rules = kind.getInteractionRules();
    if (!rules)
        return false;
    for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
        for (const std::unique_ptr<InteractionRule>& rule : rules->getList(list)) {
            if ((rule->any || rule->typeId == InteractionRule::getPlayerTypeId()) && isHarmfulCode(rule->code))
                return true;
        }
    }
    return false;
}

// How the creature, at its size, can hurt the player at the player's: by contact, or by the shots of
// an attack that goes for it. Empty when it cannot.
inline std::string harmTo(const ElementEntity& creature, const ElementEntity& player)
{
    for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
        if (isHarmfulCode(InteractionRuleLists::getCode(creature, player, list)))
            return "bites or stings on contact";
    }
    for (int i = 0; i < creature.getControllerCount(); ++i) {
        const auto* attack = dynamic_cast<const ControllerAttack*>(creature.getController(i).get());
        if (!attack || !attack->affects(player) || attack->getProjectileName().empty())
            continue;
        const ElementEntity* shot = ElementEntityDefs::getInstance()->getDefinitionPointer(attack->getProjectileName());
        if (shot && hasHarmfulRule(*shot))
            return "fires " + attack->getProjectileName() + " at it";
    }
    return {};
}

// The level's sub-levels in order, read from the multi-level file the game starts it from: starting
// the whole level only to list them cost as much as the arrival that follows.
inline std::vector<std::string> subLevelNamesOf(const std::string& level)
{
    std::vector<std::string> names;
    for (const SubLevelEntry& entry : subLevelsOf(MultiLevelDef::getFilePath(level)))
        names.push_back(entry.name);
    return names;
}

// The level started afresh, with the same draws each time, and played on into the sub-level.
inline void comeInto(GameWindow& window, const std::string& level, const std::string& subLevel)
{
    MidLevelProgress::getInstance()->removeEntry(level, window.getDifficulty(), 1, false);
    seedRandomDraw(kArrivalSeed);
    ASSERT_TRUE(window.startLevel(level, 1, false)) << level;
    window.startSubLevel(subLevel);
    ASSERT_EQ(window.getLevel()->getName(), subLevel);
}

// What a player sees of the level on a 1366 x 768 screen, as its camera frames it now.
inline LayerView screenOf(GameWindow& window)
{
    LayerView view;
    view.compute(*window.getCamera(0), 1.0, 1.0, 0, 0, 1366, 768, false, initDrawRecord());
    return view;
}

inline bool isInView(const LayerView& view, const Vector2& at)
{
    return at.x >= view.getWorldLeft() && at.x <= view.getWorldRight() && at.y >= view.getWorldTop() &&
           at.y <= view.getWorldBottom();
}

} // namespace contenttest
