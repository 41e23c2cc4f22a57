/*
 * Checks steering by touch and the spray a fast swimmer throws. A touch becomes either a point
 * goal, state 0, or a chase after the creature under it, state 1; steerByTouch keeps, ages and
 * drops that goal and applies the force, and steer() reaches the same path when the touch control
 * method is set. Most tests read the force straight off the body, so it must be cleared between
 * measurements. The second fixture adds water and borrows a drift engine, whose particles show
 * what emitSurfaceFoam did.
 */
#include "game/app/player/Options.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/effects/DriftParticleEngine.h"
#include "game/effects/WavePoolEngines.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SizeConditions.h"
#include "game/world/Camera.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Input.h"
#include "pzui/StringTable.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Goo = ControllerGreyGoo;

// A player creature of area 400 at the origin, seen by one camera centred on it at zoom 1 over an
// 800 x 600 view: the screen centre (400, 300) is the origin of the level.
class ControllerGreyGooTouchTest : public worldtest::WorldFixture {
protected:
    // The controller needs both the level and a game window with one view, since touches arrive in
    // screen pixels and have to be turned into level places.
    ControllerGreyGooTouchTest()
    {
        m_game.window().setNumViews(1);
        auto creature = makeCreature("player", 20.0);
        creature->setPlayer(true);
        creature->setArea(400.0);
        m_goo = std::make_shared<Goo>();
        m_goo->addAffectAll(SizeCondition::kAll);
        creature->addController(m_goo);
        m_player = m_level.add(creature);
        m_player->updateInWater();
        m_game.window().addPlayerEntity(m_player);
    }

    ~ControllerGreyGooTouchTest() override
    {
        StringTable::deleteInstance();
        PZUI::Input::deleteInstance();
    }

    // The velocity change the force applied this frame makes in the next physics step.
    Vector2 push() const
    {
        const b2Body* body = m_player->getBody();
        return PhysicsBridge::getAccumulatedForce(body) * (0.016 / (body->GetMass() * physicsScale));
    }

    // Forces pile up on the body until a physics step uses them, so a test that measures twice
    // without stepping must clear them in between.
    void clearPush() { PhysicsBridge::clearForces(m_player->getBody()); }

    void setVelocity(ElementEntity& entity, const Vector2& velocity)
    {
        // The velocity is written straight to the body, converted from level units to metres.
        entity.getBody()->SetLinearVelocity(b2Vec2(static_cast<float>(velocity.x * physicsScale),
                                                   static_cast<float>(velocity.y * physicsScale)));
    }

    std::shared_ptr<ElementEntity> fishAt(const Vector2& at, double area)
    {
        auto fish = makeCreature("fish", 10.0);
        fish->setArea(area);
        fish->setPosition(at);
        return m_level.add(fish);
    }

    // Members are destroyed in reverse order, so the handles to the player and its controller go
    // first, then the game, and the level last.
    worldtest::TestLevel m_level;
    playtest::RunningGame m_game;
    std::shared_ptr<Goo> m_goo;
    std::shared_ptr<ElementEntity> m_player;
};

TEST_F(ControllerGreyGooTouchTest, APointGoalSpeedsTheCreatureByDistanceAndSlowsItNearTheEnd)
{
    // The factor is 1 at 100 units and rises evenly to 2 at 350, where it stays: 225 gives 1 + 125
    // / 250 = 1.5. Close to the goal it falls below 1, to about 0.4 at 30 units.
    struct Case {
        double distance;
        double factor;
    };
    // At rest the push of one frame is factor x the acceleration 10000 x 0.016.
    for (const Case& c : {Case{100, 1.0}, Case{350, 2.0}, Case{600, 2.0}, Case{225, 1.5}, Case{30, 0.4006}}) {
        SCOPED_TRACE(c.distance);
        clearPush();
        // With the origin at the screen centre and zoom 1, a goal so many units to the right is
        // that many pixels right of 400.
        m_goo->steerByTouch(true, 400 + static_cast<int>(c.distance), 300);
        EXPECT_TRUE(m_goo->isTouchPointActive());
        EXPECT_EQ(m_goo->getTouchState(), 0);
        EXPECT_NEAR(push().x, c.factor * 160.0, 0.01);
        EXPECT_NEAR(push().y, 0.0, 1e-9);
    }

    // The creature's own place is reached at once.
    m_goo->steerByTouch(true, 400, 300);
    EXPECT_FALSE(m_goo->isTouchPointActive());
}

TEST_F(ControllerGreyGooTouchTest, UnderTheTouchMethodTheMouseTouchesWhileAButtonIsHeld)
{
    // Method 2 sends steer() down the touch path, and method 0, set further on, sends it back to
    // the devices.
    Options::getInstance()->setControlMethodType(2);
    PZUI::Input* input = PZUI::Input::getInstance();
    input->setRightButtonDown();
    m_goo->steer();
    // The view centre (400, 300) is the level's origin at zoom 1.
    const Vector2 touched(input->getMouseX() - 400.0, input->getMouseY() - 300.0);
    EXPECT_EQ(m_goo->getTouchPoint(), touched);
    EXPECT_EQ(m_goo->getTouchTime(), 0.0);

    input->setRightButtonUp();
    m_goo->steer();
    EXPECT_DOUBLE_EQ(m_goo->getTouchTime(), 0.016) << "released: the goal only ages";

    // The time stays at 0.016: neither a new touch nor ageing happens while the devices steer.
    Options::getInstance()->setControlMethodType(0);
    m_goo->steer();
    EXPECT_DOUBLE_EQ(m_goo->getTouchTime(), 0.016) << "device steering leaves the touch alone";
}

TEST_F(ControllerGreyGooTouchTest, AfterReleaseAPointGoalLastsUntilPassedOrForOnePointTwoSeconds)
{
    m_goo->steerByTouch(true, 500, 300);
    for (int i = 0; i < 74; ++i)
        m_goo->steerByTouch(false, 0, 0);
    EXPECT_TRUE(m_goo->isTouchPointActive()) << "1.184 s after the touch";
    // The first of these two calls is the 75th, at 75 x 0.016 = 1.2 s, right on the limit where
    // rounding decides. The second, at 1.216 s, is surely past it.
    m_goo->steerByTouch(false, 0, 0);
    m_goo->steerByTouch(false, 0, 0);
    EXPECT_FALSE(m_goo->isTouchPointActive());

    m_goo->steerByTouch(true, 500, 300);
    // The goal is at (100, 0) and the creature is put at (120, 5). It is past the goal along the
    // line from the origin, though it never touched it, and that is enough to end the goal.
    m_player->getBody()->SetTransform(b2Vec2(120.0f * 0.03f, 5.0f * 0.03f), 0.0f);
    m_level.step();
    m_goo->steerByTouch(false, 0, 0);
    EXPECT_FALSE(m_goo->isTouchPointActive()) << "beyond the point along the line from where it started";
}

TEST_F(ControllerGreyGooTouchTest, ATouchedCreatureIsChasedUntilItLeavesTheViewOrForOnePointFiveSeconds)
{
    auto fish = fishAt(Vector2(150, 40), 100.0);
    // An area of 10 is a fortieth of the player's 400, while the other fish, at 100, is a quarter
    // of it.
    auto tooSmall = fishAt(Vector2(-150, 0), 10.0);
    // Screen (560, 345) is level (160, 45), about 11 units from the fish's centre, so the touch
    // need not hit it exactly.
    m_goo->steerByTouch(true, 560, 345);
    ASSERT_EQ(m_goo->getTouchState(), 1);
    EXPECT_EQ(m_goo->getTouchTarget(), fish);
    clearPush();
    m_goo->steerByTouch(false, 0, 0);
    EXPECT_GT(push().x, 0.0);
    EXPECT_GT(push().y, 0.0);
    // With the call above these make 93 frames after the release, 1.488 s. The next one makes
    // 1.504 s and ends the chase.
    for (int i = 0; i < 92; ++i)
        m_goo->steerByTouch(false, 0, 0);
    EXPECT_EQ(m_goo->getTouchTarget(), fish) << "1.5 s after the release";
    m_goo->steerByTouch(false, 0, 0);
    EXPECT_EQ(m_goo->getTouchTarget(), nullptr);

    // Twenty times smaller is not worth chasing: the touch becomes a point goal.
    m_goo->steerByTouch(true, 250, 300);
    EXPECT_EQ(m_goo->getTouchState(), 0);
    (void)tooSmall;

    m_goo->steerByTouch(true, 560, 345);
    ASSERT_EQ(m_goo->getTouchTarget(), fish);
    // The view reaches 400 units to either side of its centre at zoom 1, so 600 is outside it.
    fish->getBody()->SetTransform(b2Vec2(600.0f * 0.03f, 0.0f), 0.0f);
    m_level.step();
    m_goo->steerByTouch(false, 0, 0);
    EXPECT_EQ(m_goo->getTouchTarget(), nullptr) << "off the screen";
}

TEST_F(ControllerGreyGooTouchTest, WithoutAGoalTheCreatureCoastsAndBrakes)
{
    setVelocity(*m_player, Vector2(100, 0));
    // The false says there is no goal, so the point passed is ignored.
    m_goo->steerToPoint(Vector2(), false);
    // In water it loses 6 x its speed per second: 9.6 of 100 in one frame.
    EXPECT_NEAR(push().x, -9.6, 1e-3);

    clearPush();
    m_game.window().setAllowAirControl(true);
    m_goo->steerToPoint(Vector2(), false);
    // With air control also 15 x its speed per second of what is left.
    EXPECT_NEAR(push().x, -(100.0 - 90.4 * (1.0 - 0.24)), 1e-3);
}

// The spray goes into the water area's drift engine at the creature, which is borrowed from the pool.
class ControllerGreyGooSprayTest : public ControllerGreyGooTouchTest {
protected:
    // Engines have to be acquired before the foam engine can be looked up; the pointer kept here
    // is borrowed and not owned by the fixture.
    ControllerGreyGooSprayTest()
    {
        m_level.addWater(0.0);
        m_level.level().getWaterAreas()->acquireEngines();
        m_engine = m_level.level().getWaterAreas()->getFoamEngineAt(Vector2(0.0, 0.0));
    }

    ~ControllerGreyGooSprayTest() override
    {
        // The engines go back first and the pool is deleted after that, while the level is still
        // alive.
        m_level.level().getWaterAreas()->releaseEngines();
        WavePoolEngines::deleteInstance();
    }

    // A player creature of that definition name and bounding radius at the surface, moving right.
    std::shared_ptr<Goo> swimmer(const std::string& name, double radius, double speed)
    {
        // The bounding radius is half the diagonal of a square body, so the width is radius /
        // sqrt(0.5): a radius of 160 needs a width of about 226.
        auto creature = makeCreature(name, radius / std::sqrt(0.5));
        creature->setPlayer(true);
        auto goo = std::make_shared<Goo>();
        creature->addController(goo);
        auto added = m_level.add(creature);
        setVelocity(*added, Vector2(speed, 0));
        return goo;
    }

    DriftParticleEngine* m_engine = nullptr;
};

TEST_F(ControllerGreyGooSprayTest, AFastCreatureThrowsTwoSprayParticlesSizedByItsKind)
{
    ASSERT_NE(m_engine, nullptr);
    struct Case {
        const char* name;
        double radius;
        double speed;
        double size;    // 0: no spray
        double opacity;
    };
    // Speed decides the opacity: none at 480, 0.1 at 750, and 0.2 from 1000 on. Size runs from 8
    // to 15 with the radius, on a scale that depends on the name: the middle value 11.5 comes at
    // radius 80 for the goldfish but at 105 for the dolphin, and the minnow has the full 15 at
    // 100.
    const Case cases[] = {
        {"shark", 160, 480, 0, 0},       {"shark", 160, 750, 15, 0.1},    {"shark", 160, 1000, 15, 0.2},
        {"shark", 160, 1500, 15, 0.2},   {"goldfish", 160, 1000, 15, 0.2}, {"goldfish", 80, 1000, 11.5, 0.2},
        {"shark", 40, 1000, 8, 0.2},     {"dolphin", 105, 1000, 11.5, 0.2}, {"minnow", 100, 1000, 15, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " r " << c.radius << " at " << c.speed);
        auto goo = swimmer(c.name, c.radius, c.speed);
        // Earlier particles are cleared so that the count of 2 belongs to this case alone.
        m_engine->recycleAll();
        goo->emitSurfaceFoam();
        if (c.size == 0) {
            EXPECT_EQ(m_engine->getActiveCount(), 0);
            continue;
        }
        ASSERT_EQ(m_engine->getActiveCount(), 2);
        for (const DriftParticle* particle : m_engine->getActive()) {
            // Size and opacity are spread by up to 10 percent, so a size of 15 may come out
            // between 13.5 and 16.5. The extra 1e-4 allows for float rounding.
            EXPECT_GE(particle->size, 0.9 * c.size - 1e-4);
            EXPECT_LE(particle->size, 1.1 * c.size + 1e-4);
            EXPECT_GE(particle->baseOpacity, 0.9 * c.opacity - 1e-4);
            EXPECT_LE(particle->baseOpacity, 1.1 * c.opacity + 1e-4);
            EXPECT_GE(particle->lifetime, 0.3f - 1e-6f);
            EXPECT_LE(particle->lifetime, 0.5f + 1e-6f);
            EXPECT_DOUBLE_EQ(particle->velocity.x, -100.0) << "backwards from its facing";
            EXPECT_LE(std::fabs(particle->velocity.y), 50.0);
            EXPECT_EQ(particle->image, 0);
        }
    }
}

TEST_F(ControllerGreyGooSprayTest, NoWaterAreaNoSpray)
{
    // The destructor releases the engines once more after this test, so a second release has to do
    // no harm.
    m_level.level().getWaterAreas()->releaseEngines();
    auto goo = swimmer("shark", 160, 1500);
    goo->emitSurfaceFoam();
    EXPECT_EQ(m_engine->getActiveCount(), 0);
}

} // namespace
