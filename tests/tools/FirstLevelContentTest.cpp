#include "tests/tools/ContentGame.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/controllers/ControllerPathFollow.h"
#include "game/controllers/ControllerRandomArea.h"
#include "game/controllers/EntityController.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// The first level a player meets, played as the level select starts it, sub-level after sub-level
// with what the game carries along. A new player eats its way along it and has not yet learnt to
// flee: in its first minutes it crosses, at every depth, the stretch of each sub-level between the
// place it enters and the meals that lead it on. Nothing that can hurt it, and that it cannot
// outgrow there, waits or wanders within reach of that stretch.
namespace {

// How close the player may come before the creature goes for it: the reach of its attack on the
// player, edge to edge; 0 for one that hurts only what touches it, -1 for one that never hurts it.
double noticeOfPlayer(const ElementEntity& creature, const ElementEntity& player)
{
    double notice = -1.0;
    if (const InteractionRuleLists* rules = creature.getInteractionRules()) {
        for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
            for (const std::unique_ptr<InteractionRule>& rule : rules->getList(list)) {
                const bool harmful = rule->code == InteractionRule::kEat || rule->code == InteractionRule::kDamage ||
                                     rule->code == InteractionRule::kDamageAndDie;
                if (harmful && (rule->any || rule->typeId == InteractionRule::getPlayerTypeId()))
                    notice = 0.0;
            }
        }
    }
    for (int i = 0; i < creature.getControllerCount(); ++i) {
        const EntityController& controller = *creature.getController(i);
        if (controller.getTypeId() == EntityController::kAttack && controller.affects(player))
            notice = std::max({notice, controller.getAffectDist(), controller.getFirstAffectDist()});
    }
    return notice;
}

// Every place the creature's middle goes when left alone: where it is, the area it wanders in and
// the way it follows.
std::vector<Vector2> placesOf(const ElementEntity& creature)
{
    std::vector<Vector2> places{creature.getPosition()};
    for (int i = 0; i < creature.getControllerCount(); ++i) {
        const EntityController* controller = creature.getController(i).get();
        if (const auto* wanderer = dynamic_cast<const ControllerRandomArea*>(controller)) {
            const ElementDefinedArea& area = *wanderer->getArea();
            places.emplace_back(area.getLeft(), area.getTop());
            places.emplace_back(area.getRight(), area.getBottom());
        }
        if (const auto* follower = dynamic_cast<const ControllerPathFollow*>(controller)) {
            const PZUI::Path& way = *follower->getPath()->getPath();
            for (int step = 0; step <= 40; ++step)
                places.push_back(way.getPositionAt(step / 40.0));
        }
    }
    return places;
}

TEST(FirstLevelContentTest, NothingThatHurtsANewPlayerWaitsAlongTheStretchItsFoodLeadsThrough)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    const std::string name = contentgen::listedLevels().front();
    ASSERT_TRUE(game.window().startLevel(name, 1, false));
    const MultiLevelDef* multiLevel = game.window().getMultiLevel();
    int hunters = 0;
    for (int index = 0; index < multiLevel->getSubLevelCount(); ++index) {
        const std::string subLevel = multiLevel->getSubLevel(index)->getName();
        SCOPED_TRACE(name + " " + subLevel);
        game.window().startSubLevel(subLevel);
        const Level* level = game.window().getLevel();
        ASSERT_EQ(level->getName(), subLevel);
        const std::shared_ptr<ElementEntity> player = game.window().getPlayer(0);
        ASSERT_NE(player, nullptr);
        const double goal = level->getTriggerArea();
        // As large as it grows here, the player's body reaches this far round its middle.
        const double playerReach = player->getRadius() * std::sqrt(std::max(1.0, goal / player->getArea()));

        std::vector<std::shared_ptr<ElementEntity>> entities;
        level->getElementEngine()->collectEntities(entities);
        double from = player->getPosition().x;
        double to = from;
        for (const auto& meal : entities) {
            if (meal->isPlayer() || meal->getEatenDefIndex() == -1 || meal->getArea() >= goal)
                continue;
            from = std::min(from, meal->getPosition().x);
            to = std::max(to, meal->getPosition().x);
        }
        for (const auto& creature : entities) {
            if (creature->isPlayer() || creature->getArea() <= goal)
                continue;
            const double notice = noticeOfPlayer(*creature, *player);
            if (notice < 0.0)
                continue;
            ++hunters;
            const double keepAway = notice + creature->getRadius() + playerReach;
            for (const Vector2& place : placesOf(*creature)) {
                const double apart = std::max({0.0, place.x - to, from - place.x});
                EXPECT_GE(apart, keepAway)
                    << creature->getName() << " comes to (" << place.x << ", " << place.y << "), " << apart
                    << " from the stretch from " << from << " to " << to << " that the food leads through";
            }
        }
    }
    EXPECT_GT(hunters, 0) << "the first level has nothing to keep clear of";
}

} // namespace
