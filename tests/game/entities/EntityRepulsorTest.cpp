/*
 * Checks the force that keeps creatures of one type apart. scan() collects the neighbours and
 * repel() turns their current positions into a force on the creature's Box2D body, which the tests
 * read back before a physics step uses it up. The last test leaves both calls to the level's own
 * updates and the scan timer.
 */
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityRepulsor.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

class EntityRepulsorTest : public worldtest::WorldFixture {
protected:
    std::shared_ptr<ElementEntity> fish(const Vector2& at, const std::string& type = "sardine")
    {
        auto sardine = makeCreature(type, 30.0);
        sardine->setNameAndType(type, type);
        sardine->setPosition(at);
        sardine->createRepulsor();
        return m_level.add(sardine);
    }

    // The push applied since the last physics step, in level units per second squared.
    static Vector2 pushOn(const ElementEntity& entity)
    {
        const b2Body* body = entity.getBody();
        // Force divided by mass is an acceleration in Box2D units; dividing by physicsScale as
        // well turns it into level units.
        return PhysicsBridge::getAccumulatedForce(body) * (1.0 / (body->GetMass() * physicsScale));
    }

    static void scanAndRepel(ElementEntity& entity)
    {
        // The scan has to come first, since repel() works from the list it leaves.
        entity.getRepulsor()->scan(entity);
        entity.getRepulsor()->repel(entity);
    }

    worldtest::TestLevel m_level;
};

TEST_F(EntityRepulsorTest, ThePushIsFullUpCloseAndFadesToNothingAtAQuarterBeyondTheRadius)
{
    struct Case {
        double apartInRadii;
        double push;
    };
    // Between the inner radius 0.9375 and the outer 1.25 the push falls in a straight line from
    // 300 to 0. At 1.1 radii it is 300 x (1.25 - 1.1) / 0.3125 = 144.
    const Case cases[] = {{0.5, 300.0}, {0.9, 300.0}, {1.0, 240.0}, {1.1, 144.0}, {1.25, 0.0}, {1.5, 0.0}};
    auto left = fish(Vector2());
    const double radius = left->getRadius();
    ASSERT_DOUBLE_EQ(left->getRepulsor()->outerRadius(*left), 1.25 * radius);
    ASSERT_DOUBLE_EQ(left->getRepulsor()->innerRadius(*left), 0.9375 * radius);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apartInRadii);
        worldtest::TestLevel level;
        auto a = level.add(fish(Vector2(0, 0)));
        auto b = level.add(fish(Vector2(c.apartInRadii * radius, 0)));
        scanAndRepel(*a);
        // repel() pushes just the creature it is given, so both have to call it.
        scanAndRepel(*b);
        EXPECT_NEAR(pushOn(*a).x, -c.push, 1e-3);
        EXPECT_NEAR(pushOn(*b).x, c.push, 1e-3);
        EXPECT_NEAR(pushOn(*a).y, 0.0, 1e-9);
    }
}

TEST_F(EntityRepulsorTest, OnlyLivingNeighboursOfTheSameTypeAtADistancePush)
{
    auto self = fish(Vector2());
    auto stranger = fish(Vector2(0, 10), "anchovy");
    auto twin = fish(Vector2());
    auto neighbour = fish(Vector2(10, 0));
    EntityRepulsor& repulsor = *self->getRepulsor();
    repulsor.scan(*self);
    EXPECT_EQ(repulsor.getNeighbours().size(), 2u) << "the twin and the neighbour; never itself or the stranger";
    repulsor.repel(*self);
    EXPECT_NEAR(pushOn(*self).x, -300.0, 1e-3) << "the twin on the same spot gives no direction";
    EXPECT_NEAR(pushOn(*self).y, 0.0, 1e-3);

    // Eaten between scans, the neighbour drops out at once; a twin that swam off pushes no more.
    neighbour->setRemoved(true);
    m_level.step();
    // The repulsor's list does not keep a neighbour alive: the test holds the last reference, and
    // reset() destroys the creature.
    ASSERT_EQ(neighbour.use_count(), 1) << "swept out of the level";
    neighbour.reset();
    twin->setPosition(Vector2(0, 200));
    // Forces add up on the body, so earlier pushes are cleared before measuring this one. The list
    // is not scanned again; the twin is still in it but now too far away.
    PhysicsBridge::clearForces(self->getBody());
    repulsor.repel(*self);
    EXPECT_EQ(pushOn(*self).length(), 0.0);
}

TEST_F(EntityRepulsorTest, AShoalSpreadsOutAndLooksForNeighboursAboutOnceASecond)
{
    auto a = fish(Vector2(-5, 0));
    auto b = fish(Vector2(5, 0));
    const double scanIn = a->getRepulsor()->getScanTimer();
    EXPECT_GE(scanIn, 0.8);
    EXPECT_LE(scanIn, 1.2);
    auto copy = std::make_shared<ElementEntity>(*a);
    EXPECT_EQ(copy->getRepulsor()->getScanTimer(), scanIn);
    EXPECT_TRUE(copy->getRepulsor()->getNeighbours().empty());

    // Stops just short of the scan: a timer of 1.0 gives 62 - 1 = 61 updates, or 0.976 s.
    m_level.step(static_cast<int>(scanIn / 0.016) - 1);
    EXPECT_TRUE(a->getRepulsor()->getNeighbours().empty()) << "not scanned yet";
    m_level.step(100);
    EXPECT_GT((b->getPosition() - a->getPosition()).length(), 0.9375 * a->getRadius());
}

} // namespace
