/*
 * Checks how a creature is moved along a spline path, either driven directly by its body or
 * steered toward a point ahead. The fixture builds a path and a creature, then starts the level so
 * that the follower finds its place on the path. steer() advances that place and sets the motion,
 * which a level step carries out; some tests call steer() alone to look at the bookkeeping. Places
 * on the path are fractions of its length, so a path of zero length needs special care.
 */
#include "game/controllers/ContVarPathFollow.h"
#include "game/controllers/ControllerPathFollow.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementPath.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Path.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Follow = ControllerPathFollow;

class ControllerPathFollowTest : public worldtest::WorldFixture {
protected:
    // A path through the points, with handles a third of the way to the neighbours.
    static std::shared_ptr<ElementPath> pathThrough(const std::vector<Vector2>& points, const std::string& name = "route")
    {
        auto path = std::make_shared<ElementPath>();
        path->setName(name);
        // An end point has no neighbour on one side and uses itself, which makes that handle zero.
        // Between (0, 0) and (300, 0) the handles are (100, 0) and (-100, 0).
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector2 before = i > 0 ? points[i - 1] : points[i];
            const Vector2 after = i + 1 < points.size() ? points[i + 1] : points[i];
            path->getPath()->addPoint(
                PZUI::SplinePoint{points[i], (before - points[i]) * (1.0 / 3.0), (after - points[i]) * (1.0 / 3.0)});
        }
        // The path is segmented once all points are in, before anyone asks for its length or
        // positions.
        path->getPath()->segmentPath();
        return path;
    }

    // A creature of that width at the point, following the path with one controller.
    std::shared_ptr<Follow> follower(const std::shared_ptr<ElementPath>& path, int type, const Vector2& at,
                                     double width = 20.0, bool loop = false)
    {
        auto creature = makeCreature("swimmer", width);
        creature->setPosition(at);
        m_creature = m_level.add(creature);
        auto follow = std::make_shared<Follow>();
        follow->setPath(path);
        follow->setType(type);
        follow->setLoop(loop);
        m_creature->addController(follow);
        // This comes last, after the path, type and loop flag are set: the starting place on the
        // path and the side offset can already be read when follower() returns. Each call replaces
        // m_creature, while the earlier creature stays in the level.
        m_creature->onLevelStarted();
        return follow;
    }

    worldtest::TestLevel m_level;
    std::shared_ptr<ElementEntity> m_creature;
};

TEST_F(ControllerPathFollowTest, DrivenAlongACurveTheBodyIsWhereTheArcLengthSays)
{
    // A quarter circle of radius 300 from (300, 0) to (0, 300), through 7 points.
    std::vector<Vector2> arc;
    for (int i = 0; i <= 6; ++i) {
        const double a = i * 15.0 * degreesToRadians;
        arc.emplace_back(300.0 * std::cos(a), 300.0 * std::sin(a));
    }
    auto path = pathThrough(arc);
    const PZUI::Path& spline = *path->getPath();
    auto follow = follower(path, Follow::kDriveBody, arc.front());
    // Width 20 times top speed 2 is 40 units a second, or 0.64 a frame. The 300 frames cover 192
    // of the roughly 471 units of the arc, so the follower cannot be finished by the end.
    const double speed = 20.0 * 2.0;
    for (int frames = 1; frames <= 300; ++frames) {
        m_level.step();
        if (frames % 60 != 0)
            continue;
        const double travelled = frames * speed * 0.016;
        EXPECT_NEAR(follow->getPathPosition(), travelled / spline.getLength(), 1e-9) << frames;
        const Vector2 expected = spline.getPositionAt(travelled / spline.getLength());
        // The place on the path is exact, but the body trails it through the physics, hence the
        // tolerance of 2 units.
        EXPECT_LT(vectorDistance(m_creature->getPosition(), expected), 2.0) << frames;
    }
    EXPECT_FALSE(follow->isFinished());
    EXPECT_NEAR(std::fabs(angleDifference(m_creature->getAngle(), spline.getAngleAt(follow->getPathPosition()))), 0.0,
                5.0)
        << "it faces along the path";
}

TEST_F(ControllerPathFollowTest, ALoopWrapsAndAnOpenPathFinishesFortyUnitsFromItsEnd)
{
    auto loop = pathThrough({Vector2(0, 0), Vector2(200, 0), Vector2(400, 0)});
    const double length = loop->getPath()->getLength();
    auto circling = follower(loop, Follow::kDriveBody, Vector2(398, 0), 20.0, true);
    // A priority above zero is set so that the last check can tell that a loop, unlike a finished
    // open path, leaves it alone.
    circling->setPriority(0.5);
    const double before = circling->getPathPosition();
    const double perFrame = 40.0 / length * 0.016;
    EXPECT_NEAR(perFrame, 0.0016, 2e-5);
    // Starting at 398 of 400, about 0.995, some 3 frames of 0.0016 reach the end and 2 more make
    // sure of the wrap. The follower then stands just past 0, less than two frames along.
    const int frames = static_cast<int>((1.0 - before) / perFrame) + 2;
    for (int i = 0; i < frames; ++i)
        circling->steer();
    EXPECT_NEAR(circling->getPathPosition(), before + frames * perFrame - 1.0, 1e-9) << "wrapped past 1";
    EXPECT_LT(circling->getPathPosition(), 2 * perFrame);
    EXPECT_GT(circling->getPriority(), 0.0);

    auto open = pathThrough({Vector2(0, 500), Vector2(1000, 500)});
    const double openLength = open->getPath()->getLength();
    // Width 50 gives 100 units a second, 1.6 a frame, so the last 40 of 1000 units are reached
    // after about 600 steers, well inside the bound of 1000.
    auto once = follower(open, Follow::kDriveBody, Vector2(0, 500), 50.0);
    double last = once->getPathPosition();
    for (int steps = 0; !once->isFinished(); ++steps) {
        ASSERT_LT(steps, 1000) << "the follower did not finish its open path in 1000 steps";
        last = once->getPathPosition();
        once->steer();
        ASSERT_LT(once->getPathPosition(), 1.0);
    }
    // Together these two checks pin the finish to the very steer that came within 40 units: the
    // place before it was still at least 40 from the end.
    EXPECT_GE(openLength * (1.0 - last), 40.0);
    EXPECT_LT(openLength * (1.0 - once->getPathPosition()), 40.0);
    EXPECT_NEAR(once->getPathPosition(), 0.96, 0.002);
    EXPECT_EQ(once->getPriority(), 0.0) << "a finished follower abstains";
}

TEST_F(ControllerPathFollowTest, TheDrivenBodyIsHeldToOneAndAHalfTimesItsSpeedAndFourHundredDegreesASecond)
{
    auto path = pathThrough({Vector2(0, 0), Vector2(500, 0)});
    // Width 50 and top speed 2: 100 units per second; the path lies 10 units away.
    auto follow = follower(path, Follow::kDriveBody, Vector2(0, 10), 50.0);
    m_creature->setAngle(10.0);
    // The body's angle has the opposite sign to the creature's, so 10 degrees is written as -10.
    m_creature->getBody()->SetTransform(m_creature->getBody()->GetPosition(),
                                        static_cast<float>(-10.0 * degreesToRadians));
    follow->steer();
    // Closing 10 units within one 0.016 s step would take 625 a second, and is held to 1.5 x 100 =
    // 150. Turning back 10 degrees would take 625 degrees a second as well, and is held to 400.
    EXPECT_NEAR(m_creature->getVelocity().length(), 150.0, 1e-3);
    EXPECT_NEAR(m_creature->getAngularVelocity(), -400.0, 1e-3);
}

TEST_F(ControllerPathFollowTest, TheOffsetFollowerKeepsTheSideItStartedOn)
{
    auto path = pathThrough({Vector2(0, 0), Vector2(600, 0), Vector2(1200, 0), Vector2(1800, 0)});
    // Thirty units above a path that runs to the right: on its left.
    auto follow = follower(path, Follow::kSteerWithOffset, Vector2(0, -30));
    // The offset is signed: negative is left of the path's direction, which is up for a path
    // running right.
    EXPECT_NEAR(follow->getLateralOffset(), -30.0, 1e-6);
    m_level.step(400);
    EXPECT_GT(m_creature->getPosition().x, 150.0) << "it moved along";
    EXPECT_NEAR(m_creature->getPosition().y, -30.0, 6.0);

    // The other steering type starts from the same spot but keeps no offset, so it is free to
    // close in on the path.
    auto plain = follower(path, Follow::kSteerAhead, Vector2(0, -30));
    EXPECT_EQ(plain->getLateralOffset(), 0.0);
}

TEST_F(ControllerPathFollowTest, NearTheEndAnOpenPathIsAimedAtItsEndAndALoopAtItsStart)
{
    // Twenty widths ahead of a creature 50 units before the end lies far beyond the path.
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "open");
        auto path = pathThrough({Vector2(0, 0), Vector2(300, 0), Vector2(600, 0)});
        auto follow = follower(path, Follow::kSteerAhead, Vector2(550, 0), 20.0, loop);
        // The aim lies 20 x 20 = 400 units ahead, at 950 on a path of 600. An open path holds it
        // at 600, to the creature's right; a loop carries it over the join, to the creature's
        // left.
        follow->setAimAhead(20.0);
        m_level.step(10);
        const double moved = m_creature->getPosition().x - 550.0;
        EXPECT_TRUE(std::isfinite(m_creature->getPosition().y));
        EXPECT_NEAR(m_creature->getPosition().y, 0.0, 1.0);
        if (loop)
            EXPECT_LT(moved, -1.0) << "the aim wrapped round to the start";
        else
            EXPECT_GT(moved, 1.0) << "the aim stopped at the end";
    }
}

TEST_F(ControllerPathFollowTest, APathWithoutLengthGetsNoFollower)
{
    worldtest::LogCapture log;
    // A single point makes a path of length zero.
    m_level.level().addPath(pathThrough({Vector2(50, 50)}, "dot"));
    m_level.level().addPath(pathThrough({Vector2(0, 0), Vector2(300, 0)}, "line"));
    for (const char* name : {"dot", "line"}) {
        SCOPED_TRACE(name);
        auto creature = m_level.add(makeCreature("swimmer", 20.0));
        auto vars = std::make_shared<ContVarPathFollow>();
        vars->setPathName(name);
        // The path is given by name alone; onLevelLoaded looks it up and adds the controller, or
        // logs a message and adds none.
        creature->setPathFollowVars(vars);
        creature->onLevelLoaded(false);
        const bool followed = std::string(name) == "line";
        EXPECT_EQ(creature->findController(EntityController::kPathFollow) != nullptr, followed);
    }
    EXPECT_EQ(log.count("'dot' has no length"), 1);

    // Made without the level's check, it still steers nothing rather than divide by the length.
    auto follow = follower(pathThrough({Vector2(50, 50)}), Follow::kSteerAhead, Vector2(0, 0));
    follow->steer();
    EXPECT_EQ(m_creature->getVelocity().length(), 0.0);
}

} // namespace
