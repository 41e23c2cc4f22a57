/*
 * Measures how a creature pinned between a pursuer and something else gains mass, and how it loses
 * the extra once freed. Each scene sets the prey's mass, creates the booster, places overlapping
 * neighbours and steps the physics once to make the contacts. After that only the booster is
 * updated, so the contacts stay as they are and the results depend on the number of updates and on
 * who is chasing.
 */
#include "game/controllers/EntityController.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/MassBooster.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

// A controller whose only business is the one creature it chases.
class Chasing : public EntityController {
public:
    explicit Chasing(const ElementEntity* prey)
        : m_prey(prey)
    {
        setFirst(true);
    }
    // Compares addresses only and does not follow the pointer. After giveUp() it is null and
    // nothing is a target.
    bool isTarget(const ElementEntity& entity) const override { return m_prey && &entity == m_prey; }
    void giveUp() { m_prey = nullptr; }
    int getTypeId() const override { return kAttack; }
    std::shared_ptr<EntityController> clone() const override { return std::make_shared<Chasing>(m_prey); }

private:
    const ElementEntity* m_prey;
};

class MassBoosterTest : public worldtest::WorldFixture {
protected:
    // Prey of width 30 at the origin with the given body mass; creatures touch it at (25, 0),
    // (-25, 0) and (0, 25), chasing it or not.
    struct Scene {
        // Declared first and so destroyed last, after the scene has let go of the prey and the
        // others.
        std::unique_ptr<worldtest::TestLevel> level = std::make_unique<worldtest::TestLevel>();
        std::shared_ptr<ElementEntity> prey;
        std::vector<std::shared_ptr<ElementEntity>> others;
    };

    // One neighbour is made for each entry of chasers, at most three, as there are only three
    // places.
    static Scene pinned(double mass, const std::vector<bool>& chasers)
    {
        Scene scene;
        scene.prey = scene.level->add(makeCreature("prey", 30.0));
        // The mass is set before the booster is created, because the booster takes the body's mass
        // at that time as its base.
        setMass(*scene.prey, mass);
        scene.prey->createMassBooster();
        const Vector2 places[] = {Vector2(25, 0), Vector2(-25, 0), Vector2(0, 25)};
        for (std::size_t i = 0; i < chasers.size(); ++i) {
            auto other = makeCreature("other", 30.0);
            other->setPosition(places[i]);
            scene.level->add(other);
            if (chasers[i])
                other->addController(std::make_shared<Chasing>(scene.prey.get()));
            scene.others.push_back(other);
        }
        // Centres 25 apart with widths of 30 overlap by 5, so this one step is enough to create
        // the contacts.
        scene.level->engine().getWorld()->Step(0.016f, 8, 3);
        return scene;
    }

    static void setMass(ElementEntity& entity, double mass)
    {
        b2MassData data;
        // Reads the current data first so that the centre and the inertia are passed back as they
        // were.
        entity.getBody()->GetMassData(&data);
        data.mass = static_cast<float>(mass);
        entity.getBody()->SetMassData(&data);
    }

    // Updates add up over successive calls on the same prey, which the tests use to look at single
    // updates after a longer run.
    static double massAfter(ElementEntity& prey, int updates)
    {
        for (int i = 0; i < updates; ++i)
            prey.getMassBooster()->update(prey);
        return prey.getBody()->GetMass();
    }
};

TEST_F(MassBoosterTest, APinnedCreatureGrowsTowardMassSixtyButNoFurtherThanTenTimesItsOwn)
{
    struct Case {
        double mass;
        double boosted;
    };
    for (const Case& c : {Case{100.0, 100.0}, Case{2.0, 20.0}, Case{10.0, 60.0}}) {
        SCOPED_TRACE(c.mass);
        Scene scene = pinned(c.mass, {true, false});
        EXPECT_DOUBLE_EQ(scene.prey->getMassBooster()->getBaseMass(), c.mass);
        // The factor grows by 0.02 an update, so reaching ten takes 9 / 0.02 = 450 updates after
        // the delay, well within 600. A mass of 100 is already above 60 and stays.
        EXPECT_NEAR(massAfter(*scene.prey, 600), c.boosted, 1e-3);
    }
}

TEST_F(MassBoosterTest, ItTakesAPursuerAndSomethingElseToPinACreature)
{
    struct Case {
        const char* what;
        std::vector<bool> chasers;
        bool pinned;
    };
    const Case cases[] = {
        {"a pursuer against another creature", {true, false}, true},
        {"two pursuers: the second blocks", {true, true}, true},
        {"a pursuer alone", {true}, false},
        {"creatures that chase nothing", {false, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene = pinned(10.0, c.chasers);
        // More than 0.2 s of pinning first in the 13th update (0.208 s): the mass grows from then.
        EXPECT_DOUBLE_EQ(massAfter(*scene.prey, 12), 10.0);
        EXPECT_NEAR(massAfter(*scene.prey, 1), c.pinned ? 10.2 : 10.0, 1e-5);
    }
}

TEST_F(MassBoosterTest, AFreedCreatureShedsTheExtraMassAtFourPercentAnUpdate)
{
    Scene scene = pinned(10.0, {true, false});
    ASSERT_NEAR(massAfter(*scene.prey, 40), 10.0 * 1.56, 1e-4) << "28 updates of growth";
    // The pursuer gives up: once the update that still remembers its push is over, nothing pins.
    static_cast<Chasing&>(*scene.others[0]->getActiveController()).giveUp();
    // This update still counts as pinned and adds 0.02; the next one is the first to take off
    // 0.04.
    EXPECT_NEAR(massAfter(*scene.prey, 1), 10.0 * 1.58, 1e-4);
    EXPECT_NEAR(massAfter(*scene.prey, 1), 10.0 * 1.54, 1e-4);
    EXPECT_GT(massAfter(*scene.prey, 13), 10.0);
    // Thirteen more updates leave 1.54 - 0.52 = 1.02. Another full 0.04 would give 0.98, so the
    // factor has to stop at 1.
    EXPECT_DOUBLE_EQ(massAfter(*scene.prey, 1), 10.0);
    EXPECT_DOUBLE_EQ(scene.prey->getMassBooster()->getFactor(), 1.0);
}

} // namespace
