/*
 * Drives CatalogueRecipe, which turns rows of text into entities. Settings and rules are first
 * applied to bare entities; whole rows then go through build, and the result is fetched back from
 * the catalogue by name. A row can name an earlier one as its base, so the order of the build
 * calls within a test matters. Results are read through the entity's getters, through flattened
 * rule lists and through the registries of types and edible kinds.
 */
#include "CatalogueFixture.h"

#include "game/catalogue/CatalogueRecipe.h"
#include "game/catalogue/EatenEntityDef.h"
#include "game/entities/BuoyancyPoint.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "pzui/Colour.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Target ("any" for every type), size condition, code and deadly flag, in deciding order.
using RuleView = std::vector<std::tuple<std::string, int, int, bool>>;

// Flattens one list, 1 for the mouth and 0 for the body as the cases below call them, into plain
// values, so that a single expectation compares all the rules and their order. For a catch-all
// rule the stored target name is ignored and "any" shown.
RuleView rulesOf(const ElementEntity& entity, int list)
{
    RuleView view;
    for (const auto& rule : entity.getInteractionRules()->getList(list))
        view.emplace_back(rule->any ? "any" : rule->targetName, rule->sizeCondition, rule->code, rule->deadlyFlag);
    return view;
}

class CatalogueRecipeTest : public CatalogueFixture {
protected:
    CatalogueRecipeTest() : m_catalogue(ElementEntityDefs::getInstance()) {}

    // Adds the row to the catalogue and returns the definition stored under its name. The shared
    // pointer lets a test look at a base again after later rows have copied it.
    std::shared_ptr<ElementEntity> build(const CatalogueRecipe::Row& row)
    {
        EXPECT_TRUE(CatalogueRecipe::build(*m_catalogue, row));
        return m_catalogue->getDefinition(row.name);
    }

    ElementEntityDefs* m_catalogue;
};

TEST_F(CatalogueRecipeTest, SettingsReachTheEntityWithTheirNumbersAsWritten)
{
    struct Case {
        const char* settings;
        std::function<double(const ElementEntity&)> read;
        double expected;
    };
    // Numbers are compared exactly, so the text has to parse to the same double as the literal
    // beside it. Flags are mapped to 1.0 and 0.0 to share the one reader type. Where one setting
    // feeds two fields the reader adds them: "spin damping 0.25" gives 0.25 in water and 0.25 in
    // air, 0.5 in all. Several settings are also accepted in the form of a setter call.
    const Case cases[] = {
        {"damage 730.1680000000001", [](const ElementEntity& e) { return e.getDamage(); }, 730.1680000000001},
        {"setDamage(454.20000000000005)", [](const ElementEntity& e) { return e.getDamage(); }, 454.20000000000005},
        {"growth x3", [](const ElementEntity& e) { return e.getExtraValue(); }, 3.0},
        {"extra 2", [](const ElementEntity& e) { return e.getExtraValue(); }, 2.0},
        {"edges block", [](const ElementEntity& e) { return e.ignoresEdges() ? 1.0 : 0.0; }, 0.0},
        {"inanimate", [](const ElementEntity& e) { return e.isInanimate() ? 1.0 : 0.0; }, 1.0},
        {"inanimate, animate", [](const ElementEntity& e) { return e.isInanimate() ? 1.0 : 0.0; }, 0.0},
        {"air damping 1.5", [](const ElementEntity& e) { return e.getAirLinearDamping(); }, 1.5},
        {"spin damping 0.25",
         [](const ElementEntity& e) { return e.getWaterAngularDamping() + e.getAirAngularDamping(); }, 0.5},
        {"speedlimit 1440, forcelimit 4000",
         [](const ElementEntity& e) { return e.getSteerSpeedLimit() + e.getSteerForceLimit(); }, 5440.0},
        {"steerA off", [](const ElementEntity& e) { return e.getSteerFlagA() ? 1.0 : 0.0; }, 0.0},
        // A later setting overrides what a group of settings set before it.
        {"applyWalkerPreset; setSteerSpeedLimit(450)", [](const ElementEntity& e) { return e.getSteerSpeedLimit(); },
         450.0},
        {"setControlParam(140.0)", [](const ElementEntity& e) { return e.getControlParam(); }, 140.0},
        {"ElementEntity::setLinearDamping(0)",
         [](const ElementEntity& e) { return e.getWaterLinearDamping() + e.getAirLinearDamping(); }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        ElementEntity entity;
        CatalogueRecipe::applySettings(entity, c.settings);
        EXPECT_EQ(c.read(entity), c.expected);
    }
}

TEST_F(CatalogueRecipeTest, BuoyancyPointsAndColoursKeepTheirOrderAndValues)
{
    ElementEntity entity;
    // The two spellings carry their forces differently: in the call form the second number becomes
    // offset.y and the fourth waterLift, while the centre form takes just airForce and waterLift.
    // The points must come out in the order written.
    CatalogueRecipe::applySettings(entity, "addBuoyancyPointAt(0, -0.35, 0, 5000); buoyancy centre (3000, -300); "
                                           "colours \"4c629d\" / \"8ba5d0\"");
    ASSERT_EQ(entity.getBuoyancyPointCount(), 2);
    EXPECT_FALSE(entity.getBuoyancyPoint(0).atCentre);
    EXPECT_DOUBLE_EQ(entity.getBuoyancyPoint(0).offset.y, -0.35);
    EXPECT_DOUBLE_EQ(entity.getBuoyancyPoint(0).waterLift, 5000.0);
    EXPECT_TRUE(entity.getBuoyancyPoint(1).atCentre);
    EXPECT_DOUBLE_EQ(entity.getBuoyancyPoint(1).airForce, 3000.0);
    EXPECT_DOUBLE_EQ(entity.getBuoyancyPoint(1).waterLift, -300.0);
    EXPECT_EQ(entity.getBaseColour(), Colour("4c629d"));
    EXPECT_TRUE(entity.hasSecondColour());
    EXPECT_EQ(entity.getSecondColour(), Colour("8ba5d0"));
}

TEST_F(CatalogueRecipeTest, RulesTakeTheirPlaceByTheListOrderOfTheEntity)
{
    struct Case {
        const char* rules;
        RuleView mouth;
        RuleView body;
    };
    // A rule reads list:target:condition:code, with an optional d for deadly; "all", "smaller" and
    // "largerequal" are stored as 1, 2 and 5. A named target goes in front of the rules already in
    // its list, and "any" stays at the end. So in the second case player, yellow_base,
    // clownfish_base and dory_base come out in reverse, and in the first dolphin_base overtakes
    // both player and "any".
    const Case cases[] = {
        {"0:player:all:1; 1:player:all:3:d; 1:any:smaller:2; 0:any:largerequal:0; 1:dolphin_base:all:0",
         {{"dolphin_base", 1, 0, false}, {"player", 1, 3, true}, {"any", 2, 2, false}},
         {{"player", 1, 1, false}, {"any", 5, 0, false}}},
        {"1:player:smaller:3:d; 0:player:smaller:1; 1:yellow_base:smaller:2; 1:clownfish_base:smaller:2; "
         "1:dory_base:smaller:2; 0:any:all:0",
         {{"dory_base", 2, 2, false},
          {"clownfish_base", 2, 2, false},
          {"yellow_base", 2, 2, false},
          {"player", 2, 3, true}},
         {{"player", 2, 1, false}, {"any", 1, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        ElementEntity entity;
        CatalogueRecipe::applyRules(entity, c.rules);
        EXPECT_EQ(rulesOf(entity, 1), c.mouth);
        EXPECT_EQ(rulesOf(entity, 0), c.body);
    }
}

TEST_F(CatalogueRecipeTest, ShortRuleFormsAndEmptyingWorkOnACopy)
{
    // The base gets mouth rules from two columns: the long form among the settings and the short
    // form in the rules column. The copies below drop them in two ways, "(emptied)" in the rules
    // column and "cleared" among the settings; what follows either word is then added to empty
    // lists.
    build({"ruled_base", "", "", "pass; \"player\" cond 2 code 3 flag list 1", "1:any:smaller:2", "", ""});
    std::shared_ptr<ElementEntity> emptied =
        build({"ruled_mines", "ruled_base", "", "", "(emptied); 0:mine_base:all:4", "", ""});
    std::shared_ptr<ElementEntity> kept =
        build({"ruled_static", "ruled_base", "", "inanimate, cleared, pass", "", "", ""});

    EXPECT_EQ(rulesOf(*emptied, 0), (RuleView{{"mine_base", 1, 4, false}}));
    EXPECT_TRUE(rulesOf(*emptied, 1).empty());
    EXPECT_EQ(rulesOf(*kept, 0), (RuleView{{"any", 1, 0, false}}));
    EXPECT_TRUE(rulesOf(*kept, 1).empty());
    // The base must still have both mouth rules, which shows that emptying a copy does not reach
    // into the lists of the entity it was copied from.
    EXPECT_EQ(rulesOf(*m_catalogue->getDefinition("ruled_base"), 1),
              (RuleView{{"player", 2, 3, true}, {"any", 2, 2, false}}));
}

TEST_F(CatalogueRecipeTest, NewEntriesTakeTypesOfTheirOwnAndCopiesKeepTheirBases)
{
    std::shared_ptr<ElementEntity> first = build({"first_base", "", "", "damage 12", "", "", ""});
    std::shared_ptr<ElementEntity> second = build({"second_base", "", "", "", "", "", ""});
    std::shared_ptr<ElementEntity> copy = build({"first_level1", "first_base", "", "growth x2", "", "", ""});

    EXPECT_NE(first->getTypeId(), second->getTypeId());
    EXPECT_EQ(EntityAICategories::getInstance()->find("first_base"), first->getTypeId());
    // A copy shares the type id of its base, and its own name is not registered as a category,
    // hence the -1 at the end. Its settings are applied on top of the copied ones: damage stays
    // 12, while "growth x2" changes the copy's value and leaves the base at 1.
    EXPECT_EQ(copy->getTypeId(), first->getTypeId());
    EXPECT_EQ(copy->getName(), "first_level1");
    EXPECT_EQ(copy->getDamage(), 12.0);
    EXPECT_EQ(copy->getExtraValue(), 2.0);
    EXPECT_EQ(first->getExtraValue(), 1.0);
    EXPECT_EQ(EntityAICategories::getInstance()->find("first_level1"), -1);
}

TEST_F(CatalogueRecipeTest, EdibleKindsAreQueuedAsTheRowSays)
{
    // A registry of kinds of their own, numbered as the completed catalogue numbers its own.
    EatenEntityDefs::deleteInstance();
    // The last column decides the edible kind. "own" queues a new kind, under the row's name or
    // under the one given after "as"; "as" alone borrows the index of a kind with that name; "no
    // alias" leaves the entity at -1. These five rows therefore make two kinds.
    std::shared_ptr<ElementEntity> own = build({"chest_open_base", "", "", "", "", "", "own, as \"chest\""});
    std::shared_ptr<ElementEntity> alias = build({"chest_close_base", "", "", "", "", "", "as \"chest\""});
    std::shared_ptr<ElementEntity> plain = build({"barrel_base", "", "", "", "", "", "own"});
    std::shared_ptr<ElementEntity> copy = build({"barrel_normal", "barrel_base", "", "", "", "", "as barrel_base"});
    std::shared_ptr<ElementEntity> none = build({"barrel_bullet", "barrel_base", "", "", "", "", "no alias"});
    EatenEntityDefs* kinds = EatenEntityDefs::getInstance();
    // Has to come after the rows, because the indices are given out here from what they have
    // queued.
    kinds->buildDefinitions();

    ASSERT_EQ(kinds->getDefinitionCount(), 2);
    EXPECT_EQ(kinds->getDefinition(0)->getName(), "chest");
    EXPECT_EQ(kinds->getDefinition(1)->getName(), "barrel_base");
    EXPECT_EQ(own->getEatenDefIndex(), 0);
    EXPECT_EQ(alias->getEatenDefIndex(), 0);
    EXPECT_EQ(plain->getEatenDefIndex(), 1);
    EXPECT_EQ(copy->getEatenDefIndex(), 1);
    EXPECT_EQ(none->getEatenDefIndex(), -1);
}

} // namespace
