/*
 * Checks how an avoidance controller finds what lies in a fish's way and steers clear of it.
 * think() sets the obstacle and the priority and starts or ends a turn back, and steer() turns
 * that state into a force on the body. One test lets a whole school swim and judges where it gets
 * to; the others call the two methods by hand. Physics and the running game's clock advance
 * separately, so a test can let time pass while the fish stays put.
 */
#include "game/controllers/ControllerAttack.h"
#include "game/controllers/ControllerAvoid.h"
#include "game/controllers/ControllerMoveDirection.h"
#include "game/entities/ContactWatcher.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SizeConditions.h"
#include "game/world/ElementWall.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using worldtest::wallBox;

// An active controller that is not ready, as a resting attack controller is.
class Waiting : public EntityController {
public:
    bool isReady() const override { return false; }
    int getTypeId() const override { return kAttack; }
    std::shared_ptr<EntityController> clone() const override { return std::make_shared<Waiting>(); }
};

// The running game keeps the level's clock, which the stuck checks read.
class ControllerAvoidTest : public worldtest::WorldFixture {
protected:
    std::shared_ptr<ControllerAvoid> fish(const Vector2& at, double angle = 0.0)
    {
        auto creature = makeCreature("fish", 20.0);
        creature->setNameAndType("fish", "fish");
        creature->setPosition(at);
        creature->setAngle(angle);
        // Each call replaces m_fish, so a test with several fish must keep the pointer before it
        // calls again.
        m_fish = m_level.add(creature);
        auto avoid = std::make_shared<ControllerAvoid>();
        // Selects by size instead of by name. The other fish in these tests are 20 wide like this
        // one, so it is the equal part of the condition that lets them count.
        avoid->addAffectAll(SizeCondition::kLargerEqual);
        avoid->resolveAffectTypes();
        m_fish->addController(avoid);
        return avoid;
    }

    void setVelocity(ElementEntity& entity, const Vector2& velocity)
    {
        // Box2D works in scaled units and floats, hence the factor and the casts. The entity must
        // already have a body, so it has to join a level first.
        entity.getBody()->SetLinearVelocity(b2Vec2(static_cast<float>(velocity.x * physicsScale),
                                                   static_cast<float>(velocity.y * physicsScale)));
    }

    Vector2 pushOf(const ElementEntity& entity) const
    {
        // Box2D clears the forces at the end of a step, so the push of a steer() has to be read
        // before the level steps again.
        return PhysicsBridge::getAccumulatedForce(entity.getBody());
    }

    void tick(int updates = 1)
    {
        for (int i = 0; i < updates; ++i) {
            // Both must advance together: with the clock alone a swimming fish would seem pinned,
            // and with the step alone no stuck check could run out.
            m_level.step();
            m_game.window().advanceRunningTime(0.016);
        }
    }

    worldtest::TestLevel m_level;
    playtest::RunningGame m_game;
    std::shared_ptr<ElementEntity> m_fish;
};

TEST_F(ControllerAvoidTest, ASchoolInAWalledPoolNeverEndsUpInsideAWall)
{
    struct Block {
        Vector2 centre;
        double width;
        double height;
    };
    // The four outer walls leave a pool from -500 to 500 across and from -400 to 400 down. The
    // other two blocks stand inside it, one in the middle and one at the lower left.
    const Block blocks[] = {
        {Vector2(0, -450), 1200, 100}, {Vector2(0, 450), 1200, 100}, {Vector2(-550, 0), 100, 1000},
        {Vector2(550, 0), 100, 1000},  {Vector2(0, 0), 160, 160},    {Vector2(-250, 200), 80, 200},
    };
    for (const Block& block : blocks)
        m_level.add(wallBox(block.centre, block.width, block.height));

    std::vector<std::shared_ptr<ElementEntity>> school;
    std::vector<std::shared_ptr<ControllerAvoid>> avoiders;
    // Leaves 30 units around each block against a fish's half width of 10, so no fish starts out
    // in a wall or touching one.
    const auto clearOfWalls = [&](const Vector2& at) {
        for (const Block& block : blocks) {
            if (std::fabs(at.x - block.centre.x) < block.width / 2 + 30 &&
                std::fabs(at.y - block.centre.y) < block.height / 2 + 30)
                return false;
        }
        return true;
    };
    while (school.size() < 24) {
        const Vector2 at(randomRange(-470.0, 470.0), randomRange(-370.0, 370.0));
        if (!clearOfWalls(at))
            continue;
        auto avoid = fish(at);
        avoid->setMaxSpeed(3.0);
        auto heading = std::make_shared<ControllerMoveDirection>();
        heading->setDirection(randomRange(0.0, 360.0));
        heading->setDirectionVariation(40.0);
        heading->setChangeDirectionMinPeriod(1.0);
        heading->setChangeDirectionMaxPeriod(3.0);
        heading->setMaxSpeed(3.0);
        m_fish->addController(heading);
        m_fish->onLevelStarted();
        school.push_back(m_fish);
        // Shares its index with the fish in school, which the count of active avoiders below
        // relies on.
        avoiders.push_back(avoid);
    }

    int avoiding = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        tick();
        for (std::size_t f = 0; f < school.size(); ++f) {
            const Vector2 at = school[f]->getPosition();
            for (const Block& block : blocks) {
                // Judged by the centre of the fish, so brushing against a wall is allowed.
                const bool inside = std::fabs(at.x - block.centre.x) < block.width / 2 &&
                                    std::fabs(at.y - block.centre.y) < block.height / 2;
                ASSERT_FALSE(inside) << "fish " << f << " at frame " << frame << " is in a wall at (" << at.x << ", "
                                     << at.y << ")";
            }
            avoiding += school[f]->getActiveController() == avoiders[f] ? 1 : 0;
        }
    }
    // Of 24 x 2000 = 48000 fish updates, a little over 2 percent must have had the avoider in
    // charge.
    EXPECT_GT(avoiding, 1000) << "the walls were avoided, not just bumped into";
}

TEST_F(ControllerAvoidTest, ItTurnsAwayFromWhatLiesAheadAndAlongTheNormalOfAWallHeadOn)
{
    struct Case {
        const char* name;
        Vector2 obstacle;
        bool wall;
        Vector2 push; // the way it is pushed
    };
    // y grows downwards, so an obstacle at y = 6 lies below and a push of (0, -1) points up. A
    // zero push stands for no force at all. The wall is 40 wide, which puts its near face at x =
    // 50.
    const Case cases[] = {
        {"wall dead ahead: back along its normal", Vector2(70, 0), true, Vector2(-1, 0)},
        {"small fish a little below the heading: up", Vector2(45, 6), false, Vector2(0, -1)},
        {"small fish a little above the heading: down", Vector2(45, -6), false, Vector2(0, 1)},
        {"small fish exactly ahead: it bids but does not steer", Vector2(45, 0), false, Vector2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        worldtest::TestLevel level;
        auto creature = makeCreature("fish", 20.0);
        creature->setNameAndType("fish", "fish");
        level.add(creature);
        auto avoid = std::make_shared<ControllerAvoid>();
        avoid->addAffectAll(SizeCondition::kLargerEqual);
        avoid->resolveAffectTypes();
        creature->addController(avoid);
        if (c.wall) {
            level.add(wallBox(c.obstacle, 40, 400));
        } else {
            auto other = makeCreature("fish", 20.0);
            other->setNameAndType("fish", "fish");
            other->setPosition(c.obstacle);
            level.add(other);
        }
        setVelocity(*creature, Vector2(60, 0));
        avoid->think(avoid.get());
        ASSERT_NE(avoid->getObstacle(), nullptr);
        EXPECT_GT(avoid->getPriority(), 0.0);
        avoid->steer();
        Vector2 push = pushOf(*creature);
        // This case has to leave early, as a vector of no length has no direction to normalize.
        if (c.push.lengthSquared() == 0.0) {
            EXPECT_EQ(push.lengthSquared(), 0.0);
            continue;
        }
        // Mostly that way: the top speed also trims the motion it has.
        push.normalize();
        // With both vectors of length 1, a dot product above 0.9 allows about 26 degrees off the
        // expected direction.
        EXPECT_GT(dot(push, c.push), 0.9) << push.x << ", " << push.y;
    }
}

TEST_F(ControllerAvoidTest, AFishPinnedForTwoAndAHalfSecondsTurnsBackForTwo)
{
    auto avoid = fish(Vector2(30, 0));
    m_fish->createContactWatcher();
    m_level.add(wallBox(Vector2(70, 0), 40, 400));
    // Thinking only: the fish does not move.
    avoid->think(avoid.get());
    ASSERT_NE(avoid->getObstacle(), nullptr);
    // 150 x 0.016 = 2.4 s stays short of 2.5 s. Ten more updates make 2.56 s, with the limit
    // passed at the 157th, after 2.512 s.
    for (int i = 0; i < 150; ++i) {
        m_game.window().advanceRunningTime(0.016);
        avoid->think(avoid.get());
    }
    EXPECT_FALSE(avoid->isTurning()) << "2.4 s";
    for (int i = 0; i < 10; ++i) {
        m_game.window().advanceRunningTime(0.016);
        avoid->think(avoid.get());
    }
    ASSERT_TRUE(avoid->isTurning());

    ContactWatcher& watcher = *m_fish->getContactWatcher();
    // Establishes that the watcher is inactive beforehand, so the activity seen after steer()
    // comes from the turn.
    watcher.update(*m_fish);
    ASSERT_FALSE(watcher.isActive());
    avoid->steer();
    EXPECT_LT(pushOf(*m_fish).x, 0.0) << "back the way it came";
    EXPECT_TRUE(watcher.isActive()) << "turning directly";

    // The turn began at about 2.512 s and the clock stands at 2.56 s. Adding 1.9 s makes the turn
    // 1.948 s old, and 0.2 s more makes it 2.148 s, past its 2 s.
    m_game.window().advanceRunningTime(1.9);
    avoid->think(avoid.get());
    EXPECT_TRUE(avoid->isTurning());
    m_game.window().advanceRunningTime(0.2);
    avoid->think(avoid.get());
    EXPECT_FALSE(avoid->isTurning());
}

TEST_F(ControllerAvoidTest, ASchoolChasingOneObjectAndAWaitingLeaderIgnoreWhatIsAhead)
{
    auto avoid = fish(Vector2(0, 0));
    auto neighbour = makeCreature("fish", 20.0);
    neighbour->setNameAndType("fish", "fish");
    neighbour->setPosition(Vector2(35, 0));
    m_level.add(neighbour);
    auto food = makeCreature("food", 10.0);
    food->setNameAndType("food", "food");
    food->setPosition(Vector2(300, 0));
    m_level.add(food);

    auto attack = std::make_shared<ControllerAttack>();
    attack->addAffect("food");
    attack->resolveAffectTypes();
    m_fish->addController(attack);
    attack->think(attack.get());
    ASSERT_EQ(attack->getTarget(), food);

    // The argument is the active controller, here the attack, and the chased target is reached
    // through it.
    avoid->think(attack.get());
    EXPECT_NE(avoid->getObstacle(), nullptr) << "chasing something alive, the neighbour is in the way";
    food->setInanimate(true);
    // Needs no new attack->think(), as the state of the target is read afresh. The neighbour has
    // the fish's name and type and is ignored without having an attack controller of its own.
    avoid->think(attack.get());
    EXPECT_EQ(avoid->getObstacle(), nullptr) << "both are after the same object";
    EXPECT_EQ(avoid->getPriority(), 0.0);

    // Restores the state in which the neighbour counted, so the empty result below is due to the
    // waiting controller alone.
    food->setInanimate(false);
    Waiting waiting;
    avoid->think(&waiting);
    EXPECT_EQ(avoid->getObstacle(), nullptr);
    EXPECT_EQ(avoid->getPriority(), 0.0);
    // No active controller is a valid input and gives no bid, though the neighbour is still 35
    // units ahead.
    avoid->think(nullptr);
    EXPECT_EQ(avoid->getPriority(), 0.0);
}

} // namespace
