/*
 * Checks what updates do to an entity's timers, body, flags and forces, with numbers that assume a
 * frame step of 0.016 s. Many tests add creatures to the fixture's level and call update() on them
 * directly, placing, turning or spinning the body between calls; the aircraft and stopped-clock
 * tests step a whole level instead. Y grows downward, so a smaller y is higher up, and angles are
 * in degrees except where a Box2D body is set directly.
 */
#include "game/controllers/ControllerGreyGoo.h"
#include "game/controllers/ControllerMoveDirection.h"
#include "game/entities/SizeConditions.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEmitter.h"
#include "game/entities/EntityOnGround.h"
#include "game/entities/EntityRepulsor.h"
#include "game/entities/MealTracker.h"
#include "game/entities/PositionHistory.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Goo = ControllerGreyGoo;

class EntityUpdateTest : public worldtest::WorldFixture {
protected:
    // The width of 30 is what the expected values count with: half of it is the radius of 15, and
    // five of it make the drag of 150. The position is set before add(), so the creature joins the
    // level already in place.
    std::shared_ptr<ElementEntity> creature(const Vector2& at = Vector2())
    {
        auto fish = makeCreature("fish", 30.0);
        fish->setPosition(at);
        return m_level.add(fish);
    }

    // Box2D takes radians and turns the opposite way to entity angles, hence the minus sign: 344
    // degrees becomes about -6.004 radians. The body keeps its position.
    static void setBodyAngle(ElementEntity& entity, double degrees)
    {
        b2Body* body = entity.getBody();
        body->SetTransform(body->GetPosition(), static_cast<float>(-degrees * degreesToRadians));
    }

    // GoogleTest builds a new fixture object for each test, so edges or water added here by one
    // test do not reach the next.
    worldtest::TestLevel m_level;
};

TEST_F(EntityUpdateTest, AnEmitterOnlyRunsItsEmitter)
{
    auto emitter = makeCreature("shoal", 30.0);
    // The emitter has to be set before add(), because joining the level is the point at which an
    // entity with an emitter goes without a body.
    emitter->setEmitter(std::make_shared<EntityEmitter>());
    auto mover = std::make_shared<ControllerMoveDirection>();
    emitter->addController(mover);
    m_level.add(emitter);
    EXPECT_EQ(emitter->getBody(), nullptr) << "an emitter gets no body";
    const double age = emitter->getAge();
    emitter->update();
    // Compared exactly, since even one step of 0.016 added to the age would mean that the ordinary
    // update had run.
    EXPECT_EQ(emitter->getAge(), age);
    EXPECT_EQ(emitter->getActiveController(), nullptr);
    EXPECT_EQ(emitter->getHitTimer(), 1000.0);
}

TEST_F(EntityUpdateTest, TheBodyComponentsRunOnlyWhileTheCreatureHasABody)
{
    auto fish = creature();
    fish->createPositionHistory();
    fish->createOnGround();
    fish->createMealTracker();
    fish->createRepulsor();
    // The starting value of the scan timer is read rather than assumed; the checks only need the
    // difference of one step.
    const double scanIn = fish->getRepulsor()->getScanTimer();
    fish->update();
    EXPECT_EQ(fish->getPositionHistory()->getCount(), 1);
    // Both timers start at 1000, so one update brings them to 1000.016, while the repulsor's timer
    // counts down.
    EXPECT_NEAR(fish->getOnGround()->getTimeSinceGround(), 1000.016, 1e-9);
    EXPECT_NEAR(fish->getMealTracker()->getSinceYumYum(), 1000.016, 1e-9);
    EXPECT_NEAR(fish->getRepulsor()->getScanTimer(), scanIn - 0.016, 1e-9);

    // Without a body the second update must leave all three timers at their values from the first,
    // not one step further.
    fish->destroyBody();
    fish->update();
    EXPECT_NEAR(fish->getOnGround()->getTimeSinceGround(), 1000.016, 1e-9);
    EXPECT_NEAR(fish->getMealTracker()->getSinceYumYum(), 1000.016, 1e-9);
    EXPECT_NEAR(fish->getRepulsor()->getScanTimer(), scanIn - 0.016, 1e-9);
}

TEST_F(EntityUpdateTest, OutsideTheLevelACreatureLeavesAfterFiveSecondsButAPlayerStays)
{
    m_level.level().setEdges(-100, -100, 100, 100);
    auto stray = creature(Vector2(500, 0));
    auto player = creature(Vector2(-500, 0));
    player->setPlayer(true);
    int leftAt = 0;
    // The loop ends at the first removal or after 400 updates (6.4 s), so a creature that never
    // leaves fails the check below instead of hanging the test.
    for (int update = 1; update <= 400 && !leftAt; ++update) {
        stray->update();
        player->update();
        if (stray->isRemoved())
            leftAt = update;
    }
    // 5.0 / 0.016 = 312.5: the outside time first exceeds 5 s in the 313th update.
    EXPECT_EQ(leftAt, 313);
    EXPECT_TRUE(stray->isDead());
    EXPECT_EQ(stray->getBody(), nullptr);
    EXPECT_FALSE(player->isRemoved());
    // The player has had the same 313 updates, 5.008 s outside, so it has passed the limit that
    // removed the stray.
    EXPECT_GT(player->getOutsideTime(), 5.0);
    // A square touching the edge is inside: radius 15 x sqrt 2 reaches the level from 120.
    stray = creature(Vector2(120, 0));
    // 120 - 21.2 = 98.8, which is short of the edge at 100, although the centre is outside.
    EXPECT_TRUE(stray->isInsideLevel());
}

TEST_F(EntityUpdateTest, OnlyFastSpinsOneWayAreCut)
{
    auto fish = creature();
    fish->getBody()->SetAngularVelocity(20.0f);
    fish->update();
    EXPECT_FLOAT_EQ(fish->getBody()->GetAngularVelocity(), 15.725153f);
    // The same speed with the other sign must come through unchanged, so the cut depends on the
    // direction of the spin and not on its size alone.
    fish->getBody()->SetAngularVelocity(-20.0f);
    fish->update();
    EXPECT_FLOAT_EQ(fish->getBody()->GetAngularVelocity(), -20.0f);
}

TEST_F(EntityUpdateTest, AnUprightTurnAroundNeverShowsTheCreatureUpsideDown)
{
    auto crab = creature();
    crab->setUpright(true);
    crab->setUprightTurn(true, 20.0);
    crab->update();
    crab->turnTowardsUpright(170.0, 1000.0, 360.0);
    ASSERT_TRUE(crab->getTurnFlip().active);
    for (int update = 1; update <= 20; ++update) {
        crab->update();
        // Facing left means being less than 90 degrees away from 180: at 170 the difference is 10,
        // at 0 it is 180. The flip is compared in every update, so one that lags the angle by a
        // single frame is caught.
        const bool facesLeft = std::fabs(angleDifference(crab->getAngle(), 180.0)) < 90.0;
        EXPECT_EQ(crab->getFlipY(), facesLeft) << "update " << update << ", angle " << crab->getAngle();
    }
    EXPECT_FALSE(crab->getTurnFlip().active);
    EXPECT_TRUE(crab->getFlipY());
    EXPECT_NEAR(crab->getAngle(), 170.0, 1e-3);
}

TEST_F(EntityUpdateTest, EnteringTheWaterHalvesTheSpeedAndAgeCountsFromTheChange)
{
    // Not side-scrolling: always in water, and the age keeps growing from its start.
    auto diver = creature();
    diver->update();
    EXPECT_TRUE(diver->isInWater());
    // The age starts at 100, so one update without a change of medium gives 100.016.
    EXPECT_NEAR(diver->getAge(), 100.016, 1e-9);

    m_level.addWater(0.0);
    auto jumper = creature(Vector2(0, -40));
    jumper->update();
    EXPECT_FALSE(jumper->isInWater());
    // The water test of an update sees where the previous update left the body.
    jumper->getBody()->SetTransform(b2Vec2(0.0f, static_cast<float>(5 * physicsScale)), 0.0f);
    jumper->update();
    EXPECT_FALSE(jumper->isInWater());
    // The speed is set just before the update that notices the water, so exactly one halving
    // separates (100, 200) from (50, 100).
    jumper->setVelocity(100, 200);
    jumper->update();
    EXPECT_TRUE(jumper->isInWater());
    // The age went back to zero on entry and then counted this one step.
    EXPECT_NEAR(jumper->getAge(), 0.016, 1e-9);
    EXPECT_NEAR(jumper->getVelocity().x, 50.0, 1e-3);
    EXPECT_NEAR(jumper->getVelocity().y, 100.0, 1e-3);
    EXPECT_FLOAT_EQ(jumper->getBody()->GetLinearDamping(), jumper->getWaterLinearDamping());
    jumper->update();
    EXPECT_NEAR(jumper->getVelocity().y, 100.0, 1e-3) << "only the entry slows it";
}

TEST_F(EntityUpdateTest, RockingSwingsBetweenTurningPointsAroundTheLean)
{
    struct Case {
        Vector2 velocity;
        double high;
        double low;
    };
    // Right: leaning to -20, turning at 345 and 335; left: 25 and 15; straight down: 5 and 355.
    for (const Case& c : {Case{{1, 0}, 345.0, 335.0}, Case{{-1, 0}, 25.0, 15.0}, Case{{0, 1}, 5.0, 355.0}}) {
        SCOPED_TRACE(c.high);
        auto boat = creature();
        boat->setRocking(true);
        // Each case walks the angle over both turning points. For the first: 344 is short of 345,
        // so it still swings up; 346 is past it and turns the swing back; 336 has not reached 335,
        // so nothing changes; 334 is past it and ends the swing back. In the last case the range
        // from 355 to 5 crosses zero, so comparing plain angle values would not do.
        setBodyAngle(*boat, c.high - 1.0);
        boat->setVelocity(c.velocity.x, c.velocity.y);
        boat->update();
        EXPECT_FALSE(boat->isRockingBack());
        EXPECT_NEAR(boat->getAngularVelocity(), 60.0 * 0.016, 1e-4) << "pushed toward the turning point";
        setBodyAngle(*boat, c.high + 1.0);
        boat->update();
        EXPECT_TRUE(boat->isRockingBack());
        setBodyAngle(*boat, c.low + 1.0);
        boat->update();
        EXPECT_TRUE(boat->isRockingBack());
        setBodyAngle(*boat, c.low - 1.0);
        boat->update();
        EXPECT_FALSE(boat->isRockingBack());
    }
}

TEST_F(EntityUpdateTest, FinSwimmersLoseTheirSidewaysSpeedButNeverMoreThanTheyHave)
{
    auto fish = creature();
    fish->setSteerFlag(true);
    struct Case {
        double sideways;
        double drag;
    };
    // Drag of 5 widths (150) per second squared, at most what stops the sideways speed in one step.
    for (const Case& c : {Case{100.0, 150.0}, Case{1.0, 62.5}, Case{-100.0, -150.0}}) {
        // The one fish serves all cases and forces add up on its body, so what the previous case
        // applied has to go first.
        PhysicsBridge::clearForces(fish->getBody());
        fish->setVelocity(0, c.sideways);
        fish->applyLateralDrag();
        const Vector2 force = PhysicsBridge::getAccumulatedForce(fish->getBody());
        // Dividing by mass and scale turns the force back into an acceleration in level units.
        // Stopping 100 in one step would take 100 / 0.016 = 6250, so the drag stays at 150;
        // stopping 1 takes only 62.5, which is the smaller and therefore wins.
        EXPECT_NEAR(force.y / (fish->getBody()->GetMass() * physicsScale), -c.drag, 1e-3) << c.sideways;
        EXPECT_NEAR(force.x, 0.0, 1e-9);
    }
}

TEST_F(EntityUpdateTest, AnAircraftLevelsOutOfADiveAboveTheBandUnderTheHorizonButWhatFloatsComesDown)
{
    // A view centred on the surface draws the band up to 100 units over it.
    constexpr double kBandTop = -100.0;
    constexpr double kHalfHeight = 15.0;
    struct Case {
        bool keepsAloft;
        bool surfaceDrawn;
        bool held;
    };
    // Only the first case has both conditions, and only it is held; dropping either one lets the
    // plane come down.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.keepsAloft) + " " + std::to_string(c.surfaceDrawn));
        worldtest::TestLevel level;
        level.addWater(0.0, c.surfaceDrawn);
        auto plane = makeCreature("plane", 2 * kHalfHeight);
        plane->setPosition(Vector2(0, -300));
        plane->setKeepsAloft(c.keepsAloft);
        level.add(plane);
        plane->setVelocity(120, 400);
        double lowest = -1e9;
        for (int i = 0; i < 120; ++i) {
            level.step();
            // The largest y of the lower edge is the deepest point reached. It starts at -1e9 so
            // that the first step replaces it.
            lowest = std::max(lowest, plane->getPosition().y + kHalfHeight);
        }
        if (!c.held) {
            // At least 50 units into the band, so a plane that merely grazed its top would not
            // count as coming down.
            EXPECT_GT(lowest, kBandTop + 50.0);
            continue;
        }
        EXPECT_LE(lowest, kBandTop);
        EXPECT_NEAR(plane->getPosition().y + kHalfHeight, kBandTop, 2.0) << "it levels out just over the band";
        // 120 steps last 1.92 s, in which the starting speed of 120 would cover about 230 units;
        // levelling out may cost some of that, but not most of it.
        EXPECT_GT(plane->getPosition().x, 150.0) << "it flies on";
    }
}

TEST_F(EntityUpdateTest, AnAircraftLaunchedFromADeckClimbsOutThroughTheBandAndStaysAboveItFromThenOn)
{
    constexpr double kBandTop = -100.0;
    constexpr double kHalfHeight = 15.0;
    worldtest::TestLevel level;
    level.addWater(0.0, true);
    auto plane = makeCreature("plane", 2 * kHalfHeight);
    // The lower edge starts at -5, deep inside the band that begins at -100, so holding the plane
    // above the band cannot simply mean moving it there at once.
    plane->setPosition(Vector2(0, -20));
    plane->setKeepsAloft(true);
    level.add(plane);
    plane->setVelocity(50, 0);
    double before = plane->getPosition().y;
    for (int i = 0; i < 10; ++i) {
        level.step();
        const double climbed = before - plane->getPosition().y;
        EXPECT_GT(climbed, 0.0) << "it takes off";
        EXPECT_LT(climbed, 3.0) << "no leap out of the band";
        before = plane->getPosition().y;
    }
    // Climbs until the lower edge is 10 units clear of the band. The 200 steps only bound the
    // wait.
    for (int i = 0; i < 200 && plane->getPosition().y + kHalfHeight > kBandTop - 10.0; ++i)
        level.step();
    // Now that the plane is out, a dive that could cover 384 units in 60 steps must not bring it
    // back in.
    plane->setVelocity(0, 400);
    for (int i = 0; i < 60; ++i) {
        level.step();
        EXPECT_LE(plane->getPosition().y + kHalfHeight, kBandTop);
    }
}

TEST_F(EntityUpdateTest, QuietRemovalSparesWhatIsBeingSwallowed)
{
    auto shark = creature(Vector2(0, 0));
    auto fish = creature(Vector2(50, 0));
    shark->eat(fish, shark);
    // The fish already belongs to the shark's meal; removing it now would take it out of the
    // swallowing that is under way.
    fish->removeQuietly();
    EXPECT_TRUE(fish->isBeingSwallowed());
    EXPECT_EQ(shark->getSwallowedCount(), 1);

    auto other = creature(Vector2(-50, 0));
    other->removeQuietly();
    EXPECT_TRUE(other->isRemoved());
    EXPECT_TRUE(other->isDead());
    EXPECT_EQ(other->getBody(), nullptr);
}

TEST_F(EntityUpdateTest, AStoppedClockMovesNothingAndDividesByNothing)
{
    // A script may stop game time; every law that divides by the step then leaves its work undone.
    auto fish = creature();
    fish->setSteerFlag(true);
    fish->setSteerFlagA(false);
    auto mover = std::make_shared<ControllerMoveDirection>();
    mover->setDirection(90.0);
    fish->addController(mover);
    auto player = creature(Vector2(100, 0));
    player->setPlayer(true);
    auto steering = std::make_shared<ControllerGreyGoo>();
    steering->addAffectAll(SizeCondition::kAll);
    player->addController(steering);
    fish->setVelocity(0, 30);
    player->setVelocity(40, 0);
    Timer::setFrameStep(0.0);
    for (int i = 0; i < 3; ++i) {
        m_level.step();
        for (const auto& entity : {fish, player}) {
            // A division by the zero step would show up here as an infinity or a NaN.
            EXPECT_TRUE(std::isfinite(entity->getAngularVelocity()));
            EXPECT_TRUE(std::isfinite(entity->getVelocity().x) && std::isfinite(entity->getVelocity().y));
            EXPECT_EQ(PhysicsBridge::getAccumulatedForce(entity->getBody()), Vector2());
        }
    }
    Goo::DeviceVectors keys;
    keys.arrows.set(1, 0);
    steering->pushToward(steering->chooseSteeringInput(keys), 10000.0, 500.0);
    EXPECT_EQ(PhysicsBridge::getAccumulatedForce(player->getBody()), Vector2());
    // The frame step is static and not part of the level, so it goes back to the value the other
    // tests count with.
    Timer::setFrameStep(0.016);
}

} // namespace
