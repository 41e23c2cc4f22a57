/*
 * Checks the whole catalogue by its totals and then the variants, entries made by copying another
 * entry and changing parts of it. A copy keeps the type and the edible kind of its source, while
 * rules, damage, damping and controllers may differ. The tests read all of this from the singleton
 * the fixture obtains, through entry() for single names and getDefinitions() for sums. Totals
 * depend on each entry, so adding, removing or retyping one means updating the numbers here.
 */
#include "CatalogueFixture.h"

#include "game/catalogue/EatenEntityDef.h"
#include "game/controllers/EntityController.h"
#include "game/entities/AffectEntity.h"
#include "game/entities/BuoyancyPoint.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Target ("any" for every type), size condition, code and deadly flag, in deciding order.
using RuleView = std::vector<std::tuple<std::string, int, int, bool>>;

// Lists hold rules in the order they are consulted, so comparing whole vectors checks the order as
// well as the contents. List 0 is the body and list 1 the mouth.
RuleView rulesOf(const ElementEntity& entity, int list)
{
    RuleView view;
    for (const auto& rule : entity.getInteractionRules()->getList(list))
        view.emplace_back(rule->any ? "any" : rule->targetName, rule->sizeCondition, rule->code, rule->deadlyFlag);
    return view;
}

class ElementEntityDefsVariantsTest : public CatalogueFixture {
protected:
    ElementEntityDefsVariantsTest() : m_catalogue(ElementEntityDefs::getInstance()) {}

    // An unknown name is recorded as a failure with that name, and a blank entity is returned so
    // that the remaining checks still run instead of reading through null. The blank is static
    // because the caller receives a reference that must outlive the call.
    const ElementEntity& entry(const std::string& name) const
    {
        const ElementEntity* entity = m_catalogue->getDefinitionPointer(name);
        EXPECT_NE(entity, nullptr) << name;
        static const ElementEntity missing;
        return entity ? *entity : missing;
    }

    ElementEntityDefs* m_catalogue;
};

TEST_F(ElementEntityDefsVariantsTest, TheWholeCatalogueHas499NamesAnd141Kinds)
{
    // The log is searched first, since a complaint about an entry explains a wrong total better
    // than the total does.
    EXPECT_FALSE(logMentions("catalogue entry"));
    // The sum is 499. It is written as the sizes of five groups, so a change to one group needs
    // just its own term altered.
    EXPECT_EQ(m_catalogue->getDefinitionCount(), 92 + 72 + 60 + 137 + 138);
    // One type for the players and one for each of the 161 new entries; copies add none.
    EXPECT_EQ(EntityAICategories::getInstance()->getCount(), 162);
    // There are far fewer kinds than names because variants share the kind of their source: 499
    // names less the 21 listed below leave 478 names for 141 kinds.
    EXPECT_EQ(EatenEntityDefs::getInstance()->getDefinitionCount(), 141);
    EXPECT_EQ(InteractionRule::getPlayerTypeId(), entry("goldfish").getTypeId());

    // No edible kind: the players, the kid and its variant, the projectiles and their variants,
    // and the damaging hoop.
    const std::set<std::string> withoutKind = {"shark",
                                               "dolphin",
                                               "goldfish",
                                               "kid_base",
                                               "kid_sink1",
                                               "missile_base",
                                               "bullet_base",
                                               "torpedo_base",
                                               "torpedo_kill",
                                               "jump_hoop_damager",
                                               "bullet_fighterjet1",
                                               "bullet_fighterjet2",
                                               "bullet_dolphin2a",
                                               "missile_fighterjet2",
                                               "missile_attackhelicopter1",
                                               "missile_sink1a",
                                               "torpedo_aircraftcarrier1",
                                               "torpedo_traffic1",
                                               "torpedo_sink1",
                                               "torpedo_dolphin2",
                                               "torpedo_torpedo1"};
    std::set<std::string> found;
    for (const auto& definition : m_catalogue->getDefinitions()) {
        // A negative index means no edible kind. Collecting the names, rather than counting them,
        // makes a failure show which entry gained or lost its kind.
        if (definition.second->getEatenDefIndex() < 0)
            found.insert(definition.first);
    }
    EXPECT_EQ(found, withoutKind);
}

TEST_F(ElementEntityDefsVariantsTest, VariantsKeepTheTypeOfWhatTheyCopyAndCountAsItsKind)
{
    struct Case {
        const char* variant;
        const char* typeOf;
        const char* kindOf;
    };
    // Type and kind are inherited separately. "woodencratesquare_normal" has the type of
    // "woodencratesquare_base" but counts as "woodencrate_base", so several types can fall under
    // one kind. For "torpedo_torpedo1" both indexes are negative, as neither entry has a kind.
    const Case cases[] = {
        {"biologist_lab1", "biologist_base", "biologist_base"},
        {"humanskull_physic_grownorm", "humanskull_physic", "humanskull_base"},
        {"woodencratesquare_normal", "woodencratesquare_base", "woodencrate_base"},
        {"treasurechest_close_static", "treasurechest_close_base", "treasurechest_open_base"},
        {"fish_grass2", "fish_base", "fish_base"},
        {"fish_slideeasy2a", "fish_slider", "fish_base"},
        {"bluewhale_static", "bluewhale_slider", "bluewhale_base"},
        {"narwhal_lab1", "narwhal_base", "narwhal_base"},
        {"torpedo_torpedo1", "torpedo_kill", "torpedo_kill"},
        {"anemone_normal", "anemone_base", "anemone_base"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        EXPECT_EQ(entry(c.variant).getTypeId(), entry(c.typeOf).getTypeId());
        EXPECT_EQ(entry(c.variant).getEatenDefIndex(), entry(c.kindOf).getEatenDefIndex());
    }
    // The two share a kind, as the table shows, but not a type, so a rule that names "fish_base"
    // does not cover this variant by type id.
    EXPECT_NE(entry("fish_slideeasy2a").getTypeId(), entry("fish_base").getTypeId());
}

TEST_F(ElementEntityDefsVariantsTest, AddedRulesJoinTheCopiedOnesInDecidingOrder)
{
    struct Case {
        const char* name;
        RuleView body;
        RuleView mouth;
    };
    // A rule added to a copy goes ahead of a copied any-type rule when it names a target, as with
    // "player" on the lifeguard tower. Adding does not replace what is there:
    // "lighthouse_nocollide" ends up with two equal any-type rules. Order decides the outcome, so
    // on "torpedo_torpedo1" a player meets code 5 before the general rule with code 4 is reached.
    // "bucket_pier1" has no rules in either list.
    const Case cases[] = {
        {"lifeguardtower_collide", {{"player", 2, 1, false}, {"any", 1, 0, false}}, {}},
        {"lighthouse_nocollide", {{"any", 1, 0, false}, {"any", 1, 0, false}}, {}},
        {"house2_sink1a", {{"missile_base", 1, 1, false}, {"any", 1, 0, false}}, {}},
        {"rubberducky_ducky1", {{"player", 2, 1, false}, {"any", 1, 0, false}}, {}},
        {"log_coconut2", {{"any", 1, 1, false}}, {{"coconut_base", 1, 2, false}, {"player", 2, 3, true}}},
        {"mine_pac1", {{"any", 1, 5, false}}, {}},
        {"log_static", {{"any", 1, 0, false}}, {}},
        {"bucket_pier1", {}, {}},
        {"goldfish_plankton1a",
         {{"player", 1, 1, false}, {"any", 5, 0, false}},
         {{"dolphin_base", 1, 0, false}, {"player", 1, 3, true}, {"any", 2, 2, false}}},
        {"greatwhiteshark_pac1", {{"mine_base", 1, 0, false}}, {{"mine_base", 1, 0, false}, {"player", 2, 2, false}}},
        {"yellow_mines1", {{"mine_base", 1, 4, false}}, {}},
        {"torpedo_torpedo1", {{"torpedo_kill", 1, 4, false}, {"player", 1, 5, false}, {"any", 1, 4, false}}, {}},
        {"anemone_normal", {{"any", 1, 0, false}}, {{"player", 2, 3, true}, {"any", 2, 2, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Expected values come from the table's body and mouth columns, which follow the list
        // numbers 0 and 1.
        EXPECT_EQ(rulesOf(entry(c.name), 0), c.body);
        EXPECT_EQ(rulesOf(entry(c.name), 1), c.mouth);
    }
}

TEST_F(ElementEntityDefsVariantsTest, OneRowOfEachGroupReadsBackInFull)
{
    const ElementEntity& bucket = entry("bucket_pier1");
    EXPECT_FALSE(bucket.isInanimate());
    // The base entry is read again to show that changing the flag on the copy left its source
    // alone.
    EXPECT_TRUE(entry("bucket_base").isInanimate());
    EXPECT_TRUE(bucket.getOptionB());
    // Reading point 0 is valid only if there is one, so the test stops here otherwise.
    ASSERT_EQ(bucket.getBuoyancyPointCount(), 1);
    EXPECT_EQ(bucket.getBuoyancyPoint(0).airForce, 3000.0);
    EXPECT_EQ(bucket.getBuoyancyPoint(0).waterLift, -300.0);

    const ElementEntity& log = entry("log_coconut2");
    EXPECT_TRUE(log.isInanimate());
    EXPECT_EQ(log.getDamage(), 329.2);
    EXPECT_EQ(entry("humanskull_physic_grownorm").getExtraValue(), 1.0);
    // The source still has 5.0 while its copy above has 1.0.
    EXPECT_EQ(entry("humanskull_physic").getExtraValue(), 5.0);
    EXPECT_EQ(entry("fisherman_pier2").getExtraValue(), 3.0);
    EXPECT_EQ(entry("oyster_clampdown3").getDamage(), 130.8);

    // Numbers exactly as printed.
    EXPECT_EQ(entry("walrus_lab1").getDamage(), 730.1680000000001);
    // The comparison is exact on purpose: 454.2 is a different double from 454.20000000000005, so
    // rounding the number in the catalogue would fail here.
    EXPECT_EQ(entry("sealion_lab1").getDamage(), 454.20000000000005);

    // low 0.2 at 15, high 0.04 at 1: the fraction of the victim taken by the attacker-to-victim
    // area ratio, held beyond the ends.
    const ElementEntity& frogEater = entry("fish_frog1a");
    EXPECT_EQ(frogEater.getExtraValue(), 2.5);
    // The argument is the victim's area. A fifteenth of the attacker's own area makes the ratio
    // 15, the upper end of the range, where the fraction is 0.2.
    EXPECT_DOUBLE_EQ(frogEater.getDamageTo(frogEater.getArea() / 15.0), 0.2);
    EXPECT_DOUBLE_EQ(frogEater.getDamageTo(frogEater.getArea()), 0.04);
    // A victim twice the attacker's size gives a ratio of 0.5, below the end at 1, so the result
    // stays at 0.04 and does not fall further.
    EXPECT_DOUBLE_EQ(frogEater.getDamageTo(frogEater.getArea() * 2.0), 0.04);

    EXPECT_EQ(entry("mine_mines1").getDeathEffect(), ElementEntity::kDeathEffectBurst);
    EXPECT_EQ(entry("turtle_traffic1").getDeathEffect(), ElementEntity::kDeathEffectSplash);
    EXPECT_FALSE(entry("crocodile_crocodile1").ignoresEdges());
    // The base goes on ignoring edges; the setting was switched off for the variant alone.
    EXPECT_TRUE(entry("crocodile_base").ignoresEdges());
    EXPECT_FLOAT_EQ(entry("bluewhale_slidehard2").getAirLinearDamping(), 0.25f);
    EXPECT_TRUE(entry("penguin_static").isInanimate());
    EXPECT_FLOAT_EQ(entry("killerwhale_flying3").getAirAngularDamping(), 0.0f);
    // Damping in air and in water are separate settings: this variant has none in air and keeps
    // the value of its base in water.
    EXPECT_FLOAT_EQ(entry("killerwhale_flying3").getWaterAngularDamping(),
                    entry("killerwhale_base").getWaterAngularDamping());

    const ElementEntity& torpedo = entry("torpedo_torpedo1");
    EXPECT_EQ(torpedo.getSteerSpeedLimit(), 1440.0);
    EXPECT_EQ(torpedo.getSteerForceLimit(), 4000.0);
    EXPECT_FALSE(torpedo.getSteerFlagA());
    EXPECT_EQ(entry("fighterjet_fighterjet2").getExtraValue(), 2.0);
    EXPECT_EQ(entry("bullet_fighterjet2").getDamage(), 1100.0);
}

TEST_F(ElementEntityDefsVariantsTest, ControllersAreAttachedByKindInTheirOrder)
{
    // Indexing a map with a missing key yields 0, so a kind of controller that no entry uses would
    // be reported as a wrong count.
    std::map<int, int> byKind;
    for (const auto& definition : m_catalogue->getDefinitions()) {
        for (int i = 0; i < definition.second->getControllerCount(); ++i)
            ++byKind[definition.second->getController(i)->getTypeId()];
    }
    // The players' steering, two fleeing people, then the second group's 114 evading, 59 avoiding
    // and 39 chasing controllers and the third group's 57, 25 and 25.
    EXPECT_EQ(byKind[EntityController::kPlayer], 3);
    // The terms add up to 173 evading, 84 avoiding and 64 attacking controllers; with the players'
    // 3 that makes 324. Since all entries are visited, one controller too many or too few on any
    // of them changes a total.
    EXPECT_EQ(byKind[EntityController::kEvade], 2 + 114 + 57);
    EXPECT_EQ(byKind[EntityController::kAvoid], 59 + 25);
    EXPECT_EQ(byKind[EntityController::kAttack], 39 + 25);

    // These variants must stay without any controller, something the totals above could not tie to
    // particular names.
    for (const char* name :
         {"fish_slideeasy2a", "bluewhale_fisherman1", "salmon_salmon2a", "beluga_flying3", "phytoplankton2_plankton1",
          "personalsubmarine_torpedo1", "jellyfish_jellyfish1", "octopus_octopus1"})
        EXPECT_EQ(entry(name).getControllerCount(), 0) << name;

    struct Expected {
        int kind;
        double maxSpeed;
        double accel;
        double affectDist;
        double priority;
        std::vector<std::tuple<bool, std::string, int, bool>> affects;
    };
    // Rows follow the order in which the controllers were attached, which is not sorted by
    // priority: the values run 0.61, 0.6, 0.7, 0.8. The first two are both attackers, one aimed at
    // players within 300 and one at all types within 2000.
    const Expected junk[] = {
        {EntityController::kAttack, 2.0, 6.0, 300.0, 0.61, {{false, "player", 2, true}}},
        {EntityController::kAttack, 2.0, 6.0, 2000.0, 0.6, {{true, "", 2, true}}},
        {EntityController::kEvade, 2.0, 6.0, 200.0, 0.7, {{false, "player", 4, true}}},
        {EntityController::kAvoid, 2.0, 6.0, 0.1, 0.8, {{true, "", 5, true}}},
    };
    const ElementEntity& shark = entry("greatwhiteshark_junk1");
    // The loop below indexes both the controllers and the table up to 3, so the count has to be
    // settled first.
    ASSERT_EQ(shark.getControllerCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const EntityController& controller = *shark.getController(i);
        EXPECT_EQ(controller.getTypeId(), junk[i].kind);
        EXPECT_EQ(controller.getMaxSpeed(), junk[i].maxSpeed);
        EXPECT_EQ(controller.getAccel(), junk[i].accel);
        EXPECT_EQ(controller.getAffectDist(), junk[i].affectDist);
        EXPECT_EQ(controller.getCurrentPriority(), junk[i].priority);
        std::vector<std::tuple<bool, std::string, int, bool>> affects;
        // For a record that covers all types the name is left blank on both sides, so whatever
        // name it carries does not affect the comparison.
        for (const auto& record : controller.getAffectList())
            affects.emplace_back(record->all, record->all ? "" : record->name, record->sizeCondition, record->affect);
        EXPECT_EQ(affects, junk[i].affects);
    }

    // A filter that excludes: any entity at least as large, but for the seaweeds.
    const EntityController& avoid = *entry("manatee_mermaid1").getController(1);
    // The order matters as well as the size: the two named exclusions stand ahead of the record
    // that takes in all types.
    ASSERT_EQ(avoid.getAffectList().size(), 3u);
    EXPECT_FALSE(avoid.getAffectList()[0]->affect);
    EXPECT_FALSE(avoid.getAffectList()[1]->affect);
    // This record has no single target, so its name is not checked; the first exclusion is used
    // below to compare a resolved id with the type id of the entry it names.
    EXPECT_TRUE(avoid.getAffectList()[2]->all);
    // Finalising resolved the filters' names.
    EXPECT_EQ(avoid.getAffectList()[0]->typeId, entry(avoid.getAffectList()[0]->name).getTypeId());
}

} // namespace
