/*
 * Checks how the element engine searches the level for a creature's controller: the nearest
 * creature it reacts to, the best target, prey within a range, and what its look-ahead rays meet.
 * The fixture puts one seeker with a controller at the origin; each test adds fish or walls around
 * it and compares the engine's answer with the element it should have picked. Distances and areas
 * are chosen so that one rule at a time decides. Elements get their place before they are added,
 * as adding them creates their body.
 */
#include "game/controllers/ControllerMoveDirection.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEmitter.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SizeConditions.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementWall.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::shared_ptr<ElementWall> box(const Vector2& centre, double width, double height)
{
    auto wall = std::make_shared<ElementWall>();
    wall->setPosition(centre);
    wall->setWidth(width);
    wall->setHeight(height);
    auto slab = std::make_shared<ShapeDefConPoly>();
    // Corners count in box widths, so a box of 10 x 4 has a half height of 0.2.
    const double half = 0.5 * height / width;
    for (const Vector2& corner : {Vector2(-0.5, -half), Vector2(0.5, -half), Vector2(0.5, half), Vector2(-0.5, half)})
        slab->addPoint(corner, true);
    wall->getShapes()->addShape(slab);
    return wall;
}

// A seeker of width 30 at the origin, facing right, with a controller that reacts to everything.
class SpatialQueryTest : public worldtest::WorldFixture {
protected:
    SpatialQueryTest()
    {
        m_seeker = m_level.add(makeCreature("seeker", 30.0));
        // This replaces the area that makeCreature worked out from the width, and the displayed
        // size is not computed anew: the tests go on counting with a width of 30. The area of 1000
        // is what the size rules compare.
        m_seeker->setArea(1000.0);
        m_controller = std::make_shared<ControllerMoveDirection>();
        m_controller->addAffectAll(SizeCondition::kAll);
        m_seeker->addController(m_controller);
    }

    std::shared_ptr<ElementEntity> fish(const Vector2& at, double area, double width = 20.0)
    {
        auto entity = makeCreature("fish", width);
        // The type name is what the rule for "fish" in the edible ray test refers to.
        entity->setNameAndType("fish", "fish");
        entity->setPosition(at);
        entity->setArea(area);
        return m_level.add(entity);
    }

    ElementEngine& engine() { return m_level.engine(); }

    worldtest::TestLevel m_level;
    std::shared_ptr<ElementEntity> m_seeker;
    std::shared_ptr<ControllerMoveDirection> m_controller;
};

TEST_F(SpatialQueryTest, TheNearestAffectedLiesWithinTheMarginAndIsNoneOfTheSkippedKinds)
{
    // Radii about 21.2 and 14.1: 45 apart is 9.6 edge to edge, 70 apart 34.6.
    auto eaten = fish(Vector2(45, 0), 10.0);
    eaten->markDead();
    auto emitter = fish(Vector2(0, 45), 10.0);
    emitter->setEmitter(std::make_shared<EntityEmitter>());
    auto passing = fish(Vector2(-45, 0), 10.0);
    passing->setTemporary(true);
    auto far = fish(Vector2(0, -70), 10.0);
    EXPECT_EQ(engine().findNearestAffected(*m_controller, 0.0, false), nullptr) << "a margin of 0 finds nothing";
    // Three fish are equally near, but the dead one and the emitter are passed over, which leaves
    // the temporary one. With the flag set that one goes too and the fish at 70 is next; its gap
    // of 34.6 is beyond the last margin of 30.
    EXPECT_EQ(engine().findNearestAffected(*m_controller, 100.0, false), passing);
    EXPECT_EQ(engine().findNearestAffected(*m_controller, 100.0, true), far);
    EXPECT_EQ(engine().findNearestAffected(*m_controller, 30.0, true), nullptr);
}

TEST_F(SpatialQueryTest, TheBestTargetIsNearAndLargeInsideTheLevelAndBelowTheAreaLimit)
{
    m_level.level().setEdges(-200, -200, 200, 200);
    auto small = fish(Vector2(60, 0), 10.0);
    auto large = fish(Vector2(-120, 0), 500.0);
    // Its area equals the limit of 800, which must already rule it out. With a ratio of the
    // seeker's area to the fish's and the lower score winning, it would have 60 + 125 = 185
    // against 120 + 200 = 320 for the large one.
    auto limit = fish(Vector2(0, 60), 800.0);
    auto outside = fish(Vector2(205, 0), 700.0);
    // Scores: distance + 100 x area ratio. The large one wins though it is farther.
    EXPECT_EQ(engine().findBestTarget(*m_controller, 300.0, m_level.level(), 800.0), large);
    // A limit of 400 rules out the large fish with its 500 too, so the small one wins despite its
    // poor ratio.
    EXPECT_EQ(engine().findBestTarget(*m_controller, 300.0, m_level.level(), 400.0), small);
    EXPECT_EQ(engine().findBestTarget(*m_controller, 50.0, m_level.level(), 400.0), small) << "50 > 35";
    EXPECT_EQ(engine().findBestTarget(*m_controller, 20.0, m_level.level(), 400.0), nullptr);
    (void)limit;
    (void)outside;
}

TEST_F(SpatialQueryTest, NearbyPreyIsSmallerButNotTwentyTimesSmaller)
{
    // A twentieth of the seeker's 1000 is 50, so 40 is too small to bother with, and 1000 is not
    // smaller than the seeker. The fish of 60 added later lies between the two bounds.
    auto tiny = fish(Vector2(20, 0), 40.0);
    auto equal = fish(Vector2(-20, 0), 1000.0);
    EXPECT_EQ(engine().findNearestInRange(*m_controller, Vector2(), 100.0), nullptr);
    auto right = fish(Vector2(0, 40), 60.0);
    EXPECT_EQ(engine().findNearestInRange(*m_controller, Vector2(), 100.0), right);
    EXPECT_EQ(engine().findNearestInRange(*m_controller, Vector2(0, -200), 50.0), nullptr);
    (void)tiny;
    (void)equal;

    std::vector<ElementEntity*> found;
    engine().collectInRange(Vector2(), 50.0, 5000.0, found);
    EXPECT_NE(std::find(found.begin(), found.end(), m_seeker.get()), found.end()) << "the asker is not left out";
    found.clear();
    // The limit is strict, so the seeker and the equal fish, both at 1000, drop out.
    engine().collectInRange(Vector2(), 50.0, 1000.0, found);
    EXPECT_EQ(found.size(), 2u) << "smaller than 1000: the two small ones";
}

TEST_F(SpatialQueryTest, LookAheadRaysFindTheNearestObstacleOnAnyOfTheirThreeLines)
{
    // At rest with top speed 2 widths per second: the rays reach 15 + 10 x 30 = 315 ahead, from
    // the centre and from 15 units either side.
    std::shared_ptr<Element> hit;
    Vector2 point;
    Vector2 normal;
    engine().castFutureRay(*m_controller, 10.0, 0.0, hit, point, normal);
    EXPECT_EQ(hit, nullptr);

    // The box covers y from 12 to 16, so the ray at y = 15 meets it and the one through the centre
    // passes by. Its near face is at 250 - 5 = 245, and the normal points back at the seeker.
    auto side = m_level.add(box(Vector2(250, 14), 10, 4));
    engine().castFutureRay(*m_controller, 10.0, 0.0, hit, point, normal);
    EXPECT_EQ(hit, side) << "only the lower side ray reaches it";
    EXPECT_NEAR(point.x, 245.0, 0.01);
    EXPECT_NEAR(normal.x, -1.0, 1e-4);

    // This one lies across the centre ray with its face at 195, so the hits of different rays must
    // be compared too.
    auto centre = m_level.add(box(Vector2(200, 0), 10, 4));
    engine().castFutureRay(*m_controller, 10.0, 0.0, hit, point, normal);
    EXPECT_EQ(hit, centre) << "the nearer of the two";
    // On one ray too the nearest counts, in whatever order the physics world reports them.
    for (double x : {280.0, 260.0, 240.0, 220.0})
        m_level.add(box(Vector2(x, 0), 6, 4));
    // Added last although it is the nearest, with its face at 117, so the order of adding cannot
    // give the right answer by chance.
    auto nearest = m_level.add(box(Vector2(120, 0), 6, 4));
    engine().castFutureRay(*m_controller, 10.0, 0.0, hit, point, normal);
    EXPECT_EQ(hit, nearest);
    auto beyond = m_level.add(box(Vector2(0, -330), 60, 10));
    (void)beyond;

    // Slow and following its motion, it looks along its facing: up, where the last wall stands.
    m_seeker->setAngle(90.0);
    // With a top speed of 0 the look-ahead time adds no reach, so the 400 passed below has to
    // cover the 325 to the wall. The slight velocity to the right would lead to the other walls if
    // the rays followed it.
    m_controller->setMaxSpeed(0.0);
    m_seeker->setVelocity(0.1, 0.0);
    engine().castFutureRay(*m_controller, 10.0, 400.0, hit, point, normal);
    EXPECT_EQ(hit, beyond);
}

// Far out single precision gives the short rays of a creature at rest one point for both ends,
// and the physics library aborts on a ray of no length: none is cast there.
TEST_F(SpatialQueryTest, RaysThatSinglePrecisionCannotTellFromAPointAreNotCast)
{
    const Vector2 far(999999949.0, 300.0);
    m_seeker->setPosition(far);
    // Sets the body itself to the same far place, as no engine update runs in between. There x is
    // about 3e7 in physics units, where neighbouring floats are 2 apart, while the ray of 15 units
    // is 0.45 long.
    m_seeker->getBody()->SetTransform(
        b2Vec2(static_cast<float>(far.x * physicsScale), static_cast<float>(far.y * physicsScale)), 0.0f);
    m_controller->setMaxSpeed(0.0);
    std::shared_ptr<Element> hit;
    Vector2 point;
    Vector2 normal;
    engine().castFutureRay(*m_controller, 0.0, 0.0, hit, point, normal);
    EXPECT_EQ(hit, nullptr);
    std::shared_ptr<ElementEntity> edible;
    engine().castLargestEdibleRay(*m_controller, 0.0, 0.0, edible);
    EXPECT_EQ(edible, nullptr);
}

TEST_F(SpatialQueryTest, TheEdibleRayKeepsTheLargestMealItsMouthWouldTake)
{
    auto small = fish(Vector2(100, 0), 50.0);
    auto larger = fish(Vector2(200, 10), 300.0);
    auto tooLarge = fish(Vector2(150, -10), 2000.0);
    m_seeker->addInteractionRule("fish", SizeCondition::kSmaller, InteractionRule::kEat, false, 1);
    // The rule has to be resolved after it is added and before the query asks about it.
    m_seeker->resolveInteractionRules();
    std::shared_ptr<ElementEntity> edible;
    engine().castLargestEdibleRay(*m_controller, 10.0, 0.0, edible);
    // The small fish is nearer, yet the larger meal wins. The fish of 2000 is bigger than the
    // seeker, so the rule for smaller ones does not cover it.
    EXPECT_EQ(edible, larger);
    (void)small;
    (void)tooLarge;
    m_seeker->destroyBody();
    engine().castLargestEdibleRay(*m_controller, 10.0, 0.0, edible);
    EXPECT_EQ(edible, nullptr) << "no body, no rays";
}

} // namespace
