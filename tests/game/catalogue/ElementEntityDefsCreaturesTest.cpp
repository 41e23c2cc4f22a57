/*
 * Checks the catalogue's creatures, vehicles and projectiles: their type ids up to 89, the first
 * 79 edible kinds, who owns a skeleton, and one or more full rows from each group. The fixture
 * registers a few named skeletons and then asks for the catalogue, an order the skeleton checks
 * depend on. After that the tests look entries up by name and compare them with literals, with
 * expectPoints handling the buoyancy lists.
 */
#include "CatalogueFixture.h"

#include "game/catalogue/EatenEntityDef.h"
#include "game/entities/BuoyancyPoint.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/Skeleton.h"
#include "pzui/Colour.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// An expected buoyancy point, laid out for brace lists; x and y are ignored when atCentre is set.
struct Point {
    bool atCentre;
    double x;
    double y;
    double airForce;
    double waterLift;
};

// Compares the points in order. The count is asserted first because the loop indexes the entity's
// points by the expected size. A failed ASSERT leaves this helper and not the calling test, which
// carries on with its next check.
void expectPoints(const ElementEntity& entity, const std::vector<Point>& points)
{
    ASSERT_EQ(entity.getBuoyancyPointCount(), static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const BuoyancyPoint& point = entity.getBuoyancyPoint(static_cast<int>(i));
        EXPECT_EQ(point.atCentre, points[i].atCentre);
        if (!points[i].atCentre) {
            EXPECT_DOUBLE_EQ(point.offset.x, points[i].x);
            EXPECT_DOUBLE_EQ(point.offset.y, points[i].y);
        }
        EXPECT_DOUBLE_EQ(point.airForce, points[i].airForce);
        EXPECT_DOUBLE_EQ(point.waterLift, points[i].waterLift);
    }
}

class ElementEntityDefsCreaturesTest : public CatalogueFixture {
protected:
    ElementEntityDefsCreaturesTest()
    {
        // A few shared skeletons, so that the entries that draw with them can be told apart from
        // those that own a copy.
        for (const char* name :
             {"shark", "fish", "goldfish", "dolphin", "spermwhale", "bluewhale", "beluga", "penguin", "biologist"}) {
            auto skeleton = std::make_unique<Skeleton>();
            skeleton->setName(name);
            // The manager takes ownership, so the local pointer is empty afterwards and the
            // skeleton lives until the base fixture deletes the manager.
            SkeletonManager::getInstance()->add(std::move(skeleton));
        }
        // Fetched here and not in an initialiser list, because the skeletons must be registered
        // first. Entries whose skeleton the manager does not hold end up with none, as
        // clownfish_base does below.
        m_catalogue = ElementEntityDefs::getInstance();
    }

    const ElementEntity& entry(const std::string& name) const
    {
        const ElementEntity* entity = m_catalogue->getDefinitionPointer(name);
        EXPECT_NE(entity, nullptr) << name;
        // Lets the test run on after an unknown name has been reported; being static, it outlives
        // the call that returns a reference to it.
        static const ElementEntity missing;
        return entity ? *entity : missing;
    }

    ElementEntityDefs* m_catalogue = nullptr;
};

TEST_F(ElementEntityDefsCreaturesTest, EveryEntryIsReadAndRegisteredWithATypeOfItsOwnInOrder)
{
    EXPECT_FALSE(logMentions("catalogue entry"));
    // "player" is row 0; the 89 entries after the player creatures take rows 1 to 89.
    EXPECT_EQ(entry("biologist_base").getTypeId(), 1);
    EXPECT_EQ(entry("kid_base").getTypeId(), 2);
    // The last two rows are checked by number because a row lost or added anywhere before them
    // would shift both.
    EXPECT_EQ(entry("torpedo_kill").getTypeId(), 88);
    EXPECT_EQ(entry("jumbojet_base").getTypeId(), 89);
    // A set drops duplicates, so eight names leave eight ids only if no two of them share a type.
    std::set<int> types;
    for (const char* name : {"biologist_base", "fish_base", "fish_slider", "torpedo_base", "torpedo_kill",
                             "aircraftcarrier_base", "pier_post2_base", "seagull_base"})
        types.insert(entry(name).getTypeId());
    EXPECT_EQ(types.size(), 8u);
    EXPECT_EQ(EntityAICategories::getInstance()->find("torpedo_kill"), 88);
}

TEST_F(ElementEntityDefsCreaturesTest, SeventyNineKindsOfTheirOwnFiveAliasesAndFiveWithout)
{
    EatenEntityDefs* kinds = EatenEntityDefs::getInstance();
    // A lower bound and not an exact count, since other entries add kinds of their own behind
    // these, which occupy indices 0 to 78.
    ASSERT_GE(kinds->getDefinitionCount(), 79);
    EXPECT_EQ(kinds->getDefinition(0)->getName(), "biologist_base");
    // Kind indices and type ids drift apart: kid_base has type 2 but no kind, so fisherman_base
    // gets kind 1. Over the 89 entries five aliases and five without a kind make no new index,
    // leaving 79, which is why jumbojet_base has type 89 but kind 78.
    EXPECT_EQ(kinds->getDefinition(1)->getName(), "fisherman_base");
    EXPECT_EQ(kinds->getDefinition(78)->getName(), "jumbojet_base");
    EXPECT_EQ(entry("biologist_base").getEatenDefIndex(), 0);
    EXPECT_EQ(entry("jumbojet_base").getEatenDefIndex(), 78);
    EXPECT_EQ(kinds->getDefinition(78)->getEntity()->getEatenDefIndex(), 78);

    const char* const sliders[][2] = {{"fish_slider", "fish_base"},
                                      {"spermwhale_slider", "spermwhale_base"},
                                      {"bluewhale_slider", "bluewhale_base"},
                                      {"beluga_slider", "beluga_base"},
                                      {"penguin_slider", "penguin_base"}};
    for (const auto& slider : sliders) {
        SCOPED_TRACE(slider[0]);
        EXPECT_GE(entry(slider[1]).getEatenDefIndex(), 0);
        EXPECT_EQ(entry(slider[0]).getEatenDefIndex(), entry(slider[1]).getEatenDefIndex());
    }
    // The entries without a kind must read -1, which also keeps them distinct from biologist_base,
    // whose index is 0.
    for (const char* name : {"kid_base", "missile_base", "bullet_base", "torpedo_base", "torpedo_kill"})
        EXPECT_EQ(entry(name).getEatenDefIndex(), -1) << name;
}

TEST_F(ElementEntityDefsCreaturesTest, SevenEntriesOwnACopyOfTheirSkeleton)
{
    // For fish, sperm whale, blue whale, beluga and penguin the base draws with the shared
    // skeleton and the slider owns the copy. For goldfish and dolphin it is the "_base" entry that
    // owns one, while the plain "goldfish" and "dolphin" entries share.
    const std::set<std::string> owners = {"fish_slider",      "goldfish_base", "dolphin_base",  "spermwhale_slider",
                                          "bluewhale_slider", "beluga_slider", "penguin_slider"};
    SkeletonManager* skeletons = SkeletonManager::getInstance();
    std::set<std::string> owning;
    for (const char* name : {"shark", "dolphin", "goldfish", "biologist_base", "fish_base", "fish_slider",
                             "goldfish_base", "dolphin_base", "spermwhale_base", "spermwhale_slider", "bluewhale_base",
                             "bluewhale_slider", "beluga_base", "beluga_slider", "penguin_base", "penguin_slider"}) {
        const Skeleton* skeleton = entry(name).getSkeleton();
        // Ends the test on null, because the next line asks the skeleton for its name.
        ASSERT_NE(skeleton, nullptr) << name;
        // A copy keeps the name of its original, so ownership shows in the address and not in the
        // name. The skeleton of fish_slider is still called "fish", yet looking "fish" up in the
        // manager returns a different object.
        if (skeleton != skeletons->find(skeleton->getName()))
            owning.insert(name);
    }
    EXPECT_EQ(owning, owners);
    EXPECT_EQ(entry("fish_slider").getSkeleton()->getName(), "fish");
    // Pictures instead of skeletons, and skeletons the manager does not hold.
    EXPECT_EQ(entry("aircraftcarrier_base").getSkeleton(), nullptr);
    EXPECT_EQ(entry("clownfish_base").getSkeleton(), nullptr);
}

TEST_F(ElementEntityDefsCreaturesTest, OneRowOfEachGroupReadsBackInFull)
{
    const ElementEntity& fisherman = entry("fisherman_base");
    EXPECT_EQ(fisherman.getBaseColour(), Colour("f2d862"));
    EXPECT_EQ(fisherman.getSecondColour(), Colour("acb06c"));
    EXPECT_TRUE(fisherman.isUpright());
    EXPECT_TRUE(fisherman.getSteerFlag());
    EXPECT_TRUE(fisherman.getBodyOption());
    EXPECT_TRUE(fisherman.getOptionB());
    EXPECT_EQ(fisherman.getSteerSpeedLimit(), 300.0);
    EXPECT_EQ(fisherman.getSteerForceLimit(), 1200.0);
    expectPoints(fisherman, {{false, 0, -0.215, 0, 5000}, {true, 0, 0, 3500, -3500}});

    // "instead of" and "without" change the swimmers' common settings.
    const ElementEntity& phytoplankton = entry("phytoplankton2_base");
    EXPECT_FALSE(phytoplankton.isUpright());
    EXPECT_FALSE(phytoplankton.getSteerFlag());
    EXPECT_EQ(phytoplankton.getSecondColour(), Colour("e3eeac"));
    expectPoints(phytoplankton, {{true, 0, 0, 3500, 0}});
    // jellyfish_base loses the steering flag as well, while plankton2_base keeps the upright
    // setting, so a change made for one row must not spread to its neighbours.
    EXPECT_FALSE(entry("jellyfish_base").getSteerFlag());
    EXPECT_TRUE(entry("plankton2_base").isUpright());

    EXPECT_NE(entry("swimmermale_base").getRepulsor(), nullptr);
    EXPECT_EQ(entry("snorkle_base").getRepulsor(), nullptr);

    const ElementEntity& orca = entry("killerwhale_base");
    EXPECT_EQ(orca.getBaseColour(), Colour("2a2e31"));
    EXPECT_EQ(orca.getSecondColour(), Colour("f8f8f9"));
    expectPoints(orca, {{true, 0, 0, 3500, 0}});

    const ElementEntity& submarine = entry("nuclearsubmarine_base");
    EXPECT_EQ(submarine.getBaseColour(), Colour("898988"));
    EXPECT_EQ(submarine.getSkeleton(), nullptr);
    EXPECT_EQ(submarine.getSteerSpeedLimit(), 300.0);

    const ElementEntity& iceberg = entry("iceburg_base");
    EXPECT_FALSE(iceberg.hasSecondColour());
    EXPECT_TRUE(iceberg.isUpright());
    EXPECT_TRUE(iceberg.getSteerFlagC());
    EXPECT_TRUE(iceberg.getOptionB());
    EXPECT_FLOAT_EQ(iceberg.getWaterAngularDamping(), 10.0f);
    // The three offset points have no air force and add up to a water lift of -2000 + 4000 + 4000
    // = 6000; the centre point supplies the air force of 3500 and no lift.
    expectPoints(iceberg, {{false, 0, 0.2, 0, -2000},
                           {false, -0.35, -0.3, 0, 4000},
                           {false, 0.35, -0.3, 0, 4000},
                           {true, 0, 0, 3500, 0}});

    const ElementEntity& post = entry("pier_post2_base");
    EXPECT_TRUE(post.getOptionB());
    // The two ends differ only in the sign of x and in their lift, 200 against 100, so swapped
    // points would be noticed.
    expectPoints(post, {{false, -0.5, 0, 1000, 200}, {false, 0.5, 0, 1000, 100}});

    const ElementEntity& swimmer = entry("swimmerfemale_base");
    EXPECT_TRUE(swimmer.getSteerFlagC());
    EXPECT_EQ(swimmer.getBaseColour(), Colour("c093d0"));
    // The lifts add up to -2000 + 3300 + 3300 - 3500 = 1100.
    expectPoints(
        swimmer,
        {{false, 0, 0.1, 0, -2000}, {false, -0.5, 0, 0, 3300}, {false, 0.5, 0, 0, 3300}, {true, 0, 0, 3500, -3500}});

    const ElementEntity& helicopter = entry("attackhelicopter_base");
    EXPECT_FLOAT_EQ(helicopter.getAirLinearDamping(), 0.3f);
    EXPECT_DOUBLE_EQ(helicopter.getDamageTo(100.0), 0.025);
    // Asked with 100 and with 1, the answer is 0.025 both times, so it is a fixed amount and not a
    // share of the argument.
    EXPECT_DOUBLE_EQ(helicopter.getDamageTo(1.0), 0.025);

    for (const char* name : {"torpedo_base", "torpedo_kill", "bullet_base"}) {
        SCOPED_TRACE(name);
        const ElementEntity& projectile = entry(name);
        EXPECT_TRUE(projectile.diesOnWall());
        // Water and air damping are checked together: the sum is zero when both are, given that
        // neither is negative.
        EXPECT_FLOAT_EQ(projectile.getWaterLinearDamping() + projectile.getAirLinearDamping(), 0.0f);
        EXPECT_FLOAT_EQ(projectile.getWaterAngularDamping() + projectile.getAirAngularDamping(), 0.0f);
        expectPoints(projectile, {{true, 0, 0, 3500, 0}});
    }
    EXPECT_EQ(entry("torpedo_kill").getSecondColour(), entry("torpedo_base").getSecondColour());
    // The two torpedoes look alike in their second colour but must remain separate types, so that
    // rules can name either one.
    EXPECT_NE(entry("torpedo_kill").getTypeId(), entry("torpedo_base").getTypeId());
}

} // namespace
