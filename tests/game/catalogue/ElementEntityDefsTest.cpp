/*
 * Checks the catalogue's lookup, replacement and finalising, and the three player creatures in
 * detail: their shared type, interaction rules, steering controller and settings. Definitions are
 * built when the singleton is first requested, and rules and controller filters name their targets
 * as text. finalizeDefinitions() then turns those names into type ids, so an entity added later
 * needs another call before its rules can be matched by id. In the rule lists, 0 belongs to the
 * body and 1 to the mouth.
 */
#include "CatalogueFixture.h"

#include "game/catalogue/EatenEntityDef.h"
#include "game/controllers/EntityController.h"
#include "game/effects/BloodyMouth.h"
#include "game/entities/AffectEntity.h"
#include "game/entities/BuoyancyPoint.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEyeball.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "pzui/Colour.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tests below run the same checks over these three, which share one type and one set of rules.
const char* const kPlayers[] = {"shark", "dolphin", "goldfish"};

using RuleView = std::vector<std::pair<std::string, int>>;

// Each rule as its target ("any" for every type) and code, in the order the list consults them.
RuleView rulesOf(const ElementEntity& entity, int list)
{
    RuleView view;
    // A rule for any type has no target name to show, so the word "any" stands in and keeps it
    // apart from the named rules.
    for (const auto& rule : entity.getInteractionRules()->getList(list))
        view.emplace_back(rule->any ? "any" : rule->targetName, rule->code);
    return view;
}

using ElementEntityDefsTest = CatalogueFixture;

TEST_F(ElementEntityDefsTest, LooksUpByExactNameAndReplacesAnEntryOfTheSameName)
{
    ElementEntityDefs* catalogue = ElementEntityDefs::getInstance();
    EXPECT_EQ(catalogue->getDefinition(""), nullptr);
    // Lookup respects case: "shark" exists, while "Shark" and "SHARK" give null through either
    // lookup method.
    EXPECT_EQ(catalogue->getDefinition("Shark"), nullptr);
    EXPECT_EQ(catalogue->getDefinitionPointer("SHARK"), nullptr);
    ASSERT_NE(catalogue->getDefinition("shark"), nullptr);
    EXPECT_EQ(catalogue->getDefinitionPointer("shark"), catalogue->getDefinition("shark").get());

    const int count = catalogue->getDefinitionCount();
    auto first = std::make_shared<ElementEntity>();
    first->setName("probe", true);
    auto second = std::make_shared<ElementEntity>();
    second->setName("probe", true);
    catalogue->addDefinition(first);
    catalogue->addDefinition(second);
    // Two additions raise the count by one, because the second "probe" takes the place of the
    // first under the same key.
    EXPECT_EQ(catalogue->getDefinitionCount(), count + 1);
    EXPECT_EQ(catalogue->getDefinition("probe"), second);

    // From here on the local catalogue pointer dangles, so just the static functions are used.
    ElementEntityDefs::deleteInstance();
    EXPECT_FALSE(ElementEntityDefs::hasInstance());
    // Deleting when no instance is left must do nothing, since a fixture's cleanup may follow a
    // test that has already deleted it.
    ElementEntityDefs::deleteInstance();
}

TEST_F(ElementEntityDefsTest, PlayerCreaturesShareThePlayerTypeAndAreNoEdibleKind)
{
    ElementEntityDefs* catalogue = ElementEntityDefs::getInstance();
    // "player" is the first type named, by "shark".
    EXPECT_EQ(EntityAICategories::getInstance()->find("player"), 0);
    // Type ids are handed out from 0 in the order the names first appear, so defining another type
    // ahead of "shark" would shift this number.
    EXPECT_EQ(InteractionRule::getPlayerTypeId(), 0);

    // The names are gathered from the kinds' side as well, so the check does not rest on the index
    // stored in the entity alone.
    std::set<std::string> kindNames;
    EatenEntityDefs* kinds = EatenEntityDefs::getInstance();
    for (int i = 0; i < kinds->getDefinitionCount(); ++i)
        kindNames.insert(kinds->getDefinition(i)->getName());
    for (const char* name : kPlayers) {
        SCOPED_TRACE(name);
        const std::shared_ptr<ElementEntity> player = catalogue->getDefinition(name);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getTypeId(), 0);
        EXPECT_TRUE(player->isPlayer());
        // An index of -1 marks an entity that belongs to no edible kind.
        EXPECT_EQ(player->getEatenDefIndex(), -1);
        EXPECT_EQ(kindNames.count(name), 0u);
    }
}

TEST_F(ElementEntityDefsTest, PlayerCreaturesTakeTheSharedRulesInTheirDecidingOrder)
{
    // Named targets stand ahead of the any-type rule, the latest named first; the mouth answers
    // them passively, the body bumps them, and a killing torpedo kills.
    const RuleView mouth = {{"jump_hoop_damager", 0}, {"torpedo_kill", 0}, {"torpedo_base", 0}, {"missile_base", 0},
                            {"bullet_base", 0},       {"player", 0},       {"any", 2}};
    // The same targets in the same order as the mouth's list; the codes differ. "torpedo_kill"
    // gets 4 where the other named targets get 1, and the closing any-type rule has 0 where the
    // mouth has 2.
    const RuleView body = {{"jump_hoop_damager", 1}, {"torpedo_kill", 4}, {"torpedo_base", 1}, {"missile_base", 1},
                           {"bullet_base", 1},       {"player", 1},       {"any", 0}};
    ElementEntityDefs* catalogue = ElementEntityDefs::getInstance();
    for (const char* name : kPlayers) {
        SCOPED_TRACE(name);
        const ElementEntity& player = *catalogue->getDefinition(name);
        EXPECT_EQ(rulesOf(player, 1), mouth);
        EXPECT_EQ(rulesOf(player, 0), body);
        // The lists run from the most recently named target to the any-type rule, so front() is
        // "jump_hoop_damager" and back() is the rule for all types. The two ends use different
        // size conditions, 1 and 2.
        for (int list = 0; list < 2; ++list) {
            const auto& rules = player.getInteractionRules()->getList(list);
            EXPECT_EQ(rules.back()->sizeCondition, 2);
            EXPECT_EQ(rules.front()->sizeCondition, 1);
            EXPECT_FALSE(rules.front()->deadlyFlag);
        }
    }
}

TEST_F(ElementEntityDefsTest, PlayerCreaturesSteerWithOneControllerThatIgnoresSixTypes)
{
    const std::set<std::string> ignored = {"player",       "bullet_base",  "missile_base",
                                           "torpedo_base", "torpedo_kill", "jump_hoop_damager"};
    ElementEntityDefs* catalogue = ElementEntityDefs::getInstance();
    for (const char* name : kPlayers) {
        SCOPED_TRACE(name);
        const ElementEntity& player = *catalogue->getDefinition(name);
        // The assertion ends the test before getController(0) could be asked for a controller that
        // is not there.
        ASSERT_EQ(player.getControllerCount(), 1);
        const EntityController& steering = *player.getController(0);
        EXPECT_EQ(steering.getTypeId(), EntityController::kPlayer);

        std::set<std::string> excluded;
        int everything = 0;
        // A record with affect set to false takes a type out of the controller's reach, while the
        // one with all set brings in everything else.
        for (const auto& record : steering.getAffectList()) {
            if (record->all && record->affect && record->sizeCondition == 1)
                ++everything;
            else if (!record->affect)
                excluded.insert(record->name);
        }
        EXPECT_EQ(everything, 1);
        EXPECT_EQ(excluded, ignored);
        // Six exclusions and one record for all types make 7. The set above would hide a name
        // listed twice, and this count would not.
        EXPECT_EQ(steering.getAffectList().size(), 7u);
    }
}

TEST_F(ElementEntityDefsTest, PlayerCreaturesTakeTheirOwnAndTheSharedSettings)
{
    struct Expected {
        const char* name;
        const char* colour;
        const char* upperJaw;
        int eyeOutlinePoints;
    };
    // The goldfish is the odd one out, with 15 outline points to its eyes where the other two have
    // 8.
    const Expected players[] = {
        {"shark", "becada", "jaw_top", 8}, {"dolphin", "52add9", "jaw_top", 8}, {"goldfish", "f38515", "", 15}};
    ElementEntityDefs* catalogue = ElementEntityDefs::getInstance();
    for (const Expected& expected : players) {
        SCOPED_TRACE(expected.name);
        const ElementEntity& player = *catalogue->getDefinition(expected.name);
        EXPECT_EQ(player.getName(), expected.name);
        EXPECT_EQ(player.getBaseColour(), Colour(expected.colour));
        // Null here would make the next line crash, so the test stops instead; the eyes and the
        // buoyancy point are guarded in the same way.
        ASSERT_NE(player.getBloodyMouth(), nullptr);
        EXPECT_EQ(player.getBloodyMouth()->getUpperJaw(), expected.upperJaw);
        ASSERT_NE(player.getEyes(), nullptr);
        EXPECT_EQ(player.getEyes()->getOutlinePointCount(), expected.eyeOutlinePoints);
        EXPECT_FALSE(player.ignoresEdges());
        EXPECT_TRUE(player.isUpright());
        EXPECT_FALSE(player.getSteerFlag());
        EXPECT_DOUBLE_EQ(player.getControlParam(), 140.0);
        EXPECT_FLOAT_EQ(player.getWaterLinearDamping(), 1.5f);
        EXPECT_NE(player.getPositionHistory(), nullptr);
        EXPECT_NE(player.getMassBooster(), nullptr);
        EXPECT_NE(player.getMealTracker(), nullptr);
        EXPECT_EQ(player.getRepulsor(), nullptr);
        ASSERT_EQ(player.getBuoyancyPointCount(), 1);
        EXPECT_TRUE(player.getBuoyancyPoint(0).atCentre);
        // The single point at the centre acts in air with 3500 and adds no lift in water.
        EXPECT_DOUBLE_EQ(player.getBuoyancyPoint(0).airForce, 3500.0);
        EXPECT_DOUBLE_EQ(player.getBuoyancyPoint(0).waterLift, 0.0);
    }
}

TEST_F(ElementEntityDefsTest, FinalisingResolvesRuleTargetsAndLeavesUnknownNamesUnresolved)
{
    ElementEntityDefs* catalogue = ElementEntityDefs::getInstance();
    auto probe = std::make_shared<ElementEntity>();
    probe->setName("probe", true);
    probe->addInteractionRule("player", 1, 2, false, 1);
    probe->addInteractionRule("nobody_is_called_this", 1, 2, false, 1);
    catalogue->addDefinition(probe);
    // The probe joined after the catalogue was built, so its target names still have to be turned
    // into type ids.
    catalogue->finalizeDefinitions();

    const auto& rules = probe->getInteractionRules()->getList(1);
    ASSERT_EQ(rules.size(), 2u);
    // The rule added last stands first, because a newly named target goes ahead of the earlier
    // ones.
    EXPECT_EQ(rules[0]->targetName, "nobody_is_called_this");
    // An unknown target keeps its rule but gets the id -1, so a misspelt name shows up here and
    // not as a missing rule.
    EXPECT_EQ(rules[0]->typeId, -1);
    EXPECT_EQ(rules[1]->typeId, EntityAICategories::getInstance()->find("player"));
    // The player's own controller filter names resolve too.
    for (const auto& record : catalogue->getDefinition("shark")->getController(0)->getAffectList()) {
        if (record->name == "player") {
            EXPECT_EQ(record->typeId, 0);
        }
    }
}

} // namespace
