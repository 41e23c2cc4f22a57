/*
 * Reads entries back from the finished catalogue and compares them with numbers written out here:
 * type ids, edible kind indices, rules, buoyancy points, damping and colours. The fixture takes
 * the catalogue once per test, and the tests then look entries up by name or walk the whole
 * definition map. Nothing is changed along the way, so the checks inside a test do not depend on
 * one another.
 */
#include "CatalogueFixture.h"

#include "game/catalogue/EatenEntityDef.h"
#include "game/entities/BuoyancyPoint.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "pzui/Colour.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using RuleView = std::vector<std::pair<std::string, int>>;

// Keeps just the target and the code of each rule; size condition and deadly flag take no part in
// the comparisons here.
RuleView rulesOf(const ElementEntity& entity, int list)
{
    RuleView view;
    for (const auto& rule : entity.getInteractionRules()->getList(list))
        view.emplace_back(rule->any ? "any" : rule->targetName, rule->code);
    return view;
}

class ElementEntityDefsBasesTest : public CatalogueFixture {
protected:
    ElementEntityDefsBasesTest() : m_catalogue(ElementEntityDefs::getInstance()) {}

    // An unknown name is recorded as a failure, and the caller goes on with a default entity
    // instead of a null pointer. ASSERT_NE cannot be used because the function returns a value,
    // and the fallback is static because a reference to it leaves the function.
    const ElementEntity& entry(const std::string& name) const
    {
        const ElementEntity* entity = m_catalogue->getDefinitionPointer(name);
        EXPECT_NE(entity, nullptr) << name;
        static const ElementEntity missing;
        return entity ? *entity : missing;
    }

    ElementEntityDefs* m_catalogue;
};

TEST_F(ElementEntityDefsBasesTest, SeventyTwoNewEntriesFollowWithTypesOfTheirOwn)
{
    // No message that speaks of a catalogue entry may have been logged while the catalogue was
    // built.
    EXPECT_FALSE(logMentions("catalogue entry"));
    EXPECT_EQ(entry("crab_base").getTypeId(), 90);
    // 161 - 90 + 1 = 72 types, which the 49 objects and 23 bodies counted below must add up to.
    EXPECT_EQ(entry("coconut_base").getTypeId(), 161);

    // Types 90 to 161 are this builder's new entries: 49 objects and 23 bodies, 64 of them named
    // "_base".
    int objects = 0;
    int bodies = 0;
    int baseNames = 0;
    for (const auto& definition : m_catalogue->getDefinitions()) {
        const ElementEntity& entity = *definition.second;
        if (entity.getTypeId() < 90 || entity.getTypeId() > 161 || entity.getName() != definition.first)
            continue;
        // A copy carries the type id of its base, so the range check alone would count it as well.
        // Its own name is not registered as a category, so the lookup gives -1 and the copy is
        // skipped.
        if (EntityAICategories::getInstance()->find(entity.getName()) != entity.getTypeId())
            continue;
        entity.isInanimate() ? ++objects : ++bodies;
        const std::string& name = definition.first;
        // The length check comes first because size() - 5 would wrap round for a shorter name. For
        // "crab_base", nine characters long, the comparison starts at position 4. The result is a
        // bool and adds 0 or 1.
        baseNames += name.size() > 5 && name.compare(name.size() - 5, 5, "_base") == 0;
    }
    EXPECT_EQ(objects, 49);
    EXPECT_EQ(bodies, 23);
    EXPECT_EQ(baseNames, 64);
}

// The geometry file gives geometry of their own to the kinds registered before it is read: those made
// new, and the copies that wear a picture of their own. A copy that wears its base's carries its
// base's, and the content generator measures for the file exactly what the catalogue answers here.
TEST_F(ElementEntityDefsBasesTest, WhatWearsAPictureOfItsOwnHasGeometryOfItsOwn)
{
    // A player creature, a creature and a thing made new, a copy drawn from a skeleton of its own;
    // copies drawn as their bases, the last a level's copy made after the file is read; no kind.
    const std::pair<const char*, bool> kinds[] = {
        {"shark", true},
        {"barracuda_base", true},
        {"bucket_base", true},
        {"biologist_lifeguard1", true},
        {"biologist_lab1", false},
        {"bucket_pier1", false},
        {"barracuda_anemone2", false},
        {"nobody", false},
    };
    // A copy drawn as its base and a name that does not exist both answer false, so the answer
    // cannot be used to tell whether a kind exists.
    for (const auto& [name, own] : kinds)
        EXPECT_EQ(m_catalogue->hasGeometryOfItsOwn(name), own) << name;
}

TEST_F(ElementEntityDefsBasesTest, SecondFormsCountAsTheirBasesAndTheChestsAsOneKind)
{
    // Each pair holds an entry and the entry whose edible kind it shares.
    const char* const counted[][2] = {{"humanskull_physic", "humanskull_base"},
                                      {"humanskull_physic_push", "humanskull_base"},
                                      {"goldbar_physic", "goldbar_base"},
                                      {"woodenbarrel_shadow", "woodenbarrel_base"},
                                      {"woodencratesquare_base", "woodencrate_base"},
                                      {"popcan_garbage1", "popcan_base"},
                                      {"beerbottle_garbage1", "beerbottle_base"},
                                      {"bottlecap_garbage1", "bottlecap_base"},
                                      {"treasurechest_close_base", "treasurechest_open_base"}};
    for (const auto& pair : counted) {
        SCOPED_TRACE(pair[0]);
        // Needed beside the equality below: two entries without a kind would both hold -1 and
        // compare equal.
        EXPECT_GE(entry(pair[1]).getEatenDefIndex(), 0);
        EXPECT_EQ(entry(pair[0]).getEatenDefIndex(), entry(pair[1]).getEatenDefIndex());
    }
    // Both chests point at a kind registered under a third name, "treasurechest". That name exists
    // in the registry of kinds alone, so looking it up in the catalogue gives null.
    const int chest = entry("treasurechest_open_base").getEatenDefIndex();
    EXPECT_EQ(EatenEntityDefs::getInstance()->getDefinition(chest)->getName(), "treasurechest");
    EXPECT_EQ(m_catalogue->getDefinition("treasurechest"), nullptr);
    EXPECT_EQ(entry("jump_hoop_damager").getEatenDefIndex(), -1);
    // The first kind of this builder follows the first builder's 79.
    EXPECT_EQ(entry("crab_base").getEatenDefIndex(), 79);
}

TEST_F(ElementEntityDefsBasesTest, TheDamagingHoopBitesPlayersAndPassesAllButTheBeachBall)
{
    const ElementEntity& hoop = entry("jump_hoop_damager");
    // The order is part of the expectation: the catch-all stands last, so that the two named
    // targets are decided before it.
    EXPECT_EQ(rulesOf(hoop, 0), (RuleView{{"beachball_base", 1}, {"player", 3}, {"any", 0}}));
    EXPECT_TRUE(rulesOf(hoop, 1).empty());
    EXPECT_EQ(hoop.getDamage(), 160.0);
    EXPECT_TRUE(hoop.isInanimate());
}

TEST_F(ElementEntityDefsBasesTest, ObjectRulesArePassingOrNone)
{
    // Having no rules and having one "any" rule of code 0 are different states, so these entries
    // must have empty lists, while the next group must have exactly that one rule in list 0. The
    // last group has the catch-all too, but with code 1.
    for (const char* name : {"doubloon_base", "humanskull_base", "anchor_base", "mantle1_base", "clam_base",
                             "treasurechest_close_base", "mine_base", "beachball_base"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(rulesOf(entry(name), 0).empty());
        EXPECT_TRUE(rulesOf(entry(name), 1).empty());
    }
    for (const char* name : {"bucket_base", "seaweed_base", "house3_base", "helmet_base"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rulesOf(entry(name), 0), (RuleView{{"any", 0}}));
        EXPECT_TRUE(rulesOf(entry(name), 1).empty());
    }
    for (const char* name : {"woodenbarrel_base", "log_base", "coconut_base"})
        EXPECT_EQ(rulesOf(entry(name), 0), (RuleView{{"any", 1}})) << name;
}

TEST_F(ElementEntityDefsBasesTest, TheBeachBallFloatsOnARingOfTenPoints)
{
    const ElementEntity& ball = entry("beachball_base");
    // Stops the test on a wrong count, since the loop and the lines after it index the points
    // directly.
    ASSERT_EQ(ball.getBuoyancyPointCount(), 10);
    for (int i = 0; i < 10; ++i) {
        const BuoyancyPoint& point = ball.getBuoyancyPoint(i);
        EXPECT_FALSE(point.atCentre);
        EXPECT_NEAR(point.offset.length(), 0.5, 1e-12);
        EXPECT_EQ(point.airForce, 500.0);
        EXPECT_EQ(point.waterLift, 1200.0);
    }
    EXPECT_NEAR(ball.getBuoyancyPoint(0).offset.x, 0.5, 1e-12);
    EXPECT_NEAR(ball.getBuoyancyPoint(0).offset.y, 0.0, 1e-12);
    // Ten points on a circle lie 36 degrees apart, so point 2 is at 72 degrees: x = 0.5 * 0.309 =
    // 0.155 and y = -0.5 * 0.951 = -0.476. The minus sign fixes the direction in which the ring is
    // numbered; the radius check in the loop would accept either.
    const double radians = 72.0 * M_PI / 180.0;
    EXPECT_NEAR(ball.getBuoyancyPoint(2).offset.x, 0.5 * std::cos(radians), 1e-12);
    EXPECT_NEAR(ball.getBuoyancyPoint(2).offset.y, -0.5 * std::sin(radians), 1e-12);
    EXPECT_FLOAT_EQ(ball.getWaterLinearDamping(), 3.0f);
    EXPECT_FLOAT_EQ(ball.getAirLinearDamping(), 1.0f);
    EXPECT_FLOAT_EQ(ball.getWaterAngularDamping(), 1.0f);
    EXPECT_FLOAT_EQ(ball.getAirAngularDamping(), 1.0f);
    EXPECT_TRUE(ball.getOptionB());
    EXPECT_TRUE(ball.isUpright());
    EXPECT_FALSE(ball.getSteerFlag());
    EXPECT_EQ(ball.getSteerSpeedLimit(), 300.0);
    EXPECT_EQ(ball.getSecondColour(), Colour("f7d63c"));
}

TEST_F(ElementEntityDefsBasesTest, OneRowOfEachTableReadsBackInFull)
{
    // The earth's layers are tinted by their instance colour alone.
    const ElementEntity& core = entry("outercore1_base");
    EXPECT_EQ(core.getColour(), Colour(1.0f, 0.7f, 0.0f, 1.0f));
    // The base colour stays at its default, so a tint that ended up in the wrong one of the two
    // fields would show.
    EXPECT_EQ(core.getBaseColour(), Colour());
    EXPECT_FALSE(core.hasSecondColour());
    EXPECT_TRUE(core.isInanimate());

    const ElementEntity& barnacle = entry("barnacle4_base");
    EXPECT_EQ(barnacle.getBaseColour(), Colour("c3b79d"));
    EXPECT_EQ(barnacle.getSecondColour(), Colour("5f5362"));
    EXPECT_DOUBLE_EQ(barnacle.getDamageTo(50.0), 0.025);
    EXPECT_TRUE(barnacle.isInanimate());

    const ElementEntity& buoy = entry("buoy_base");
    // The first and the last of the four points are sampled, so a missing or reordered point is
    // likely to show without listing them all.
    ASSERT_EQ(buoy.getBuoyancyPointCount(), 4);
    EXPECT_DOUBLE_EQ(buoy.getBuoyancyPoint(0).offset.y, 1.0);
    EXPECT_DOUBLE_EQ(buoy.getBuoyancyPoint(0).airForce, 4000.0);
    EXPECT_DOUBLE_EQ(buoy.getBuoyancyPoint(0).waterLift, -4000.0);
    EXPECT_DOUBLE_EQ(buoy.getBuoyancyPoint(3).offset.x, 0.6);
    EXPECT_FLOAT_EQ(buoy.getWaterLinearDamping(), 3.0f);
    // 0.3 has no exact binary form, so the dampings are compared as floats with a small tolerance,
    // while whole numbers such as the speed limit are compared exactly.
    EXPECT_FLOAT_EQ(buoy.getAirLinearDamping(), 0.3f);
    EXPECT_FLOAT_EQ(buoy.getWaterAngularDamping(), 3.0f);
    EXPECT_FLOAT_EQ(buoy.getAirAngularDamping(), 0.3f);
    EXPECT_FALSE(buoy.isInanimate());

    const ElementEntity& skull = entry("humanskull_physic_push");
    // An entry whose row sets no growth reads 1, so the 5 must come from this row's own settings.
    EXPECT_EQ(skull.getExtraValue(), 5.0);
    ASSERT_EQ(skull.getBuoyancyPointCount(), 1);
    EXPECT_EQ(skull.getBuoyancyPoint(0).waterLift, -500.0);
    EXPECT_FLOAT_EQ(skull.getWaterLinearDamping(), 4.0f);

    const ElementEntity& ring = entry("lifering_base");
    ASSERT_EQ(ring.getBuoyancyPointCount(), 4);
    EXPECT_DOUBLE_EQ(ring.getBuoyancyPoint(0).offset.x, 0.0);
    EXPECT_DOUBLE_EQ(ring.getBuoyancyPoint(0).offset.y, 0.0);

    const ElementEntity& crab = entry("crab_base");
    EXPECT_TRUE(crab.passesWalls());
    EXPECT_TRUE(crab.getSteerFlag());
    EXPECT_TRUE(crab.isUpright());
    EXPECT_FALSE(crab.isInanimate());
    EXPECT_EQ(crab.getBaseColour(), Colour("98714b"));

    const ElementEntity& mackerel = entry("mackerel_base");
    EXPECT_FLOAT_EQ(mackerel.getWaterLinearDamping(), 8.0f);
    EXPECT_FLOAT_EQ(mackerel.getAirAngularDamping(), 0.1f);
    // The swimmer is sampled by one water damping, one air damping and a flag, values that differ
    // enough to reveal swapped fields.
    EXPECT_TRUE(mackerel.getOptionB());
}

} // namespace
