#include "game/entities/Bone.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEyeball.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "game/play/TargetReticle.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Creatures 100 wide over pictures 100 wide, so that picture pixels are level units; at the
// origin, facing right, unless a case turns them.
class EntityEyeballTest : public worldtest::WorldFixture {
protected:
    std::shared_ptr<ElementEntity> creatureWithEyes(int kind)
    {
        auto creature = makeCreature("shark", 100.0);
        creature->createEyes(kind);
        return creature;
    }

    static void expectPupilAt(const EntityEyeball& eye, double x, double y)
    {
        EXPECT_NEAR(eye.getPupilOffset().x, x, 1e-6);
        EXPECT_NEAR(eye.getPupilOffset().y, y, 1e-6);
    }

    playtest::RunningGame m_game;
};

TEST_F(EntityEyeballTest, ThePupilSitsOnTheOutlinePulledInByItsRadius)
{
    struct Case {
        int kind;
        double degrees;
        Vector2 pupil;
    };
    const Case cases[] = {
        // Shark, radius 5: straight along the points at 0, 90 and 180 degrees.
        {EntityEyeball::kSharkEye, 0.0, {7.0, 0.0}},
        {EntityEyeball::kSharkEye, 90.0, {0.0, -2.7}},
        {EntityEyeball::kSharkEye, 180.0, {-10.2, 0.0}},
        // Between (12, 0) at 0 degrees and (8, -5.4) at 34.02: t = 0.49972.
        {EntityEyeball::kSharkEye, 17.0, {5.1737684, -1.3959641}},
        // Between the last point (7.5, 6.3) at 319.97 degrees and the first.
        {EntityEyeball::kSharkEye, 350.0, {5.9273925, 0.8577340}},
        // Dolphin, radius 4: (8, -8) is 11.3137 out.
        {EntityEyeball::kDolphinEye, 45.0, {7.3137085 / std::sqrt(2.0), -7.3137085 / std::sqrt(2.0)}},
        // Goldfish, radius 18.
        {EntityEyeball::kGoldfishEye, 0.0, {38.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.degrees);
        const std::unique_ptr<EntityEyeball> eye = EntityEyeball::createKind(c.kind);
        const Vector2 pupil = eye->pointOnOutline(c.degrees);
        EXPECT_NEAR(pupil.x, c.pupil.x, 1e-6);
        EXPECT_NEAR(pupil.y, c.pupil.y, 1e-6);
    }
    // A new eye looks straight ahead.
    expectPupilAt(*EntityEyeball::createKind(EntityEyeball::kSharkEye), 7.0, 0.0);

    // An outline of its own with no point at or before the direction wraps round from its last
    // point: from (10, 5) at 333.43 degrees to (0, -10) at 90, t = 36.565 / 116.565 for 10 degrees.
    EntityEyeball triangle;
    for (const Vector2& point : {Vector2(0, 10), Vector2(-10, -5), Vector2(10, -5)})
        triangle.addOutlinePoint(point.x, point.y);
    triangle.finishOutline();
    const Vector2 wrapped = triangle.pointOnOutline(10.0);
    EXPECT_NEAR(wrapped.x, 6.8631206, 1e-6);
    EXPECT_NEAR(wrapped.y, 0.2946808, 1e-6);
    // Two points in one direction make a segment of no turn: its first point.
    EntityEyeball doubled;
    for (const Vector2& point : {Vector2(10, 0), Vector2(0, 10), Vector2(20, 0)})
        doubled.addOutlinePoint(point.x, point.y);
    doubled.finishOutline();
    const Vector2 repeated = doubled.pointOnOutline(30.0);
    EXPECT_NEAR(repeated.x, 20.0, 1e-9);
    EXPECT_NEAR(repeated.y, 0.0, 1e-9);
}

TEST_F(EntityEyeballTest, ThePupilCrossesTheEyeInNoLessThanAThirdOfASecond)
{
    // The shark outline spans 27.2 x 16.8 pixels: at most 31.97 / 0.3 x 0.016 = 1.705 an update.
    auto shark = creatureWithEyes(EntityEyeball::kSharkEye);
    EntityEyeball& eye = *shark->getEyes();
    const double perUpdate = std::hypot(27.2, 16.8) / 0.3 * 0.016;
    EXPECT_NEAR(eye.getOutlineDiagonal(), std::hypot(27.2, 16.8), 1e-9);
    const Vector2 behind(-1000, 0);
    eye.lookAt(*shark, behind);
    expectPupilAt(eye, 7.0 - perUpdate, 0.0);
    for (int i = 1; i < 10; ++i)
        eye.lookAt(*shark, behind);
    expectPupilAt(eye, 7.0 - 10 * perUpdate, 0.0);
    eye.lookAt(*shark, behind);
    expectPupilAt(eye, -10.2, 0.0);
}

TEST_F(EntityEyeballTest, TheEyeLooksFromItsBoneInTheCreaturesTurnedFrame)
{
    // An eye bone 30 right and 20 up of the centre.
    Skeleton skeleton;
    auto bone = std::make_unique<Bone>();
    bone->setName("eyeball");
    bone->setPositioned(true);
    bone->setOffsetX(30.0f);
    bone->setOffsetY(-20.0f);
    skeleton.getRoot()->addChild(std::move(bone));

    struct Case {
        const char* name;
        bool withBone;
        double angle;
        bool flipped;
        Vector2 target;
        Vector2 pupil;
    };
    const Case cases[] = {
        {"ahead of the bone", true, 0.0, false, {60, -20}, {7.0, 0.0}},
        {"above the bone", true, 0.0, false, {30, -500}, {0.0, -2.7}},
        {"turned to face up", false, 90.0, false, {0, -500}, {7.0, 0.0}},
        {"facing left, mirrored", false, 180.0, true, {-500, 0}, {7.0, 0.0}},
        {"facing left, mirrored, looking up", false, 180.0, true, {0, -500}, {0.0, -2.7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shark = creatureWithEyes(EntityEyeball::kSharkEye);
        if (c.withBone) {
            shark->setSkeleton(&skeleton, false);
            shark->initSkeleton();
            shark->getSkeletonInstance()->poseRest();
        }
        shark->setAngle(c.angle);
        shark->setFlipY(c.flipped);
        for (int i = 0; i < 30; ++i)
            shark->getEyes()->lookAt(*shark, c.target);
        expectPupilAt(*shark->getEyes(), c.pupil.x, c.pupil.y);
    }
}

TEST_F(EntityEyeballTest, APlayerLooksAtItsReticleAndAnyOtherCreatureOnlyBlinks)
{
    auto player = creatureWithEyes(EntityEyeball::kSharkEye);
    player->setPlayer(true);
    m_game.window().addPlayerEntity(player);
    m_game.window().getPlayerReticle(player.get())->setPosition(Vector2(0, -300));
    auto other = creatureWithEyes(EntityEyeball::kSharkEye);
    other->setPosition(Vector2(300, 0));
    // Their eyes follow in every update of the level.
    worldtest::TestLevel level;
    level.add(player);
    level.add(other);
    level.step(30);
    expectPupilAt(*player->getEyes(), 0.0, -2.7);
    expectPupilAt(*other->getEyes(), 7.0, 0.0);

    // A level copy keeps where its eye looks but waits for its own next blink.
    const std::shared_ptr<ElementEntity> copy = player->cloneShared();
    expectPupilAt(*copy->getEyes(), 0.0, -2.7);
    EXPECT_NE(copy->getEyes()->getNextBlink(), player->getEyes()->getNextBlink());
}

TEST_F(EntityEyeballTest, TheEyelidShowsForFourUpdatesEveryOneToFourSeconds)
{
    // 0.05 s at 0.016 s an update: the blink starts in one update and ends in the fourth after.
    struct Case {
        const char* name;
        int kind;
    };
    const Case cases[] = {{"shark", EntityEyeball::kSharkEye}, {"unknown kind", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shark = creatureWithEyes(c.kind);
        EntityEyeball& eye = *shark->getEyes();
        const Vector2 start = eye.getPupilOffset();
        std::vector<int> blinkRuns;
        std::vector<int> openRuns;
        bool blinking = false;
        int run = 0;
        for (int i = 0; i < 1250; ++i) {
            eye.lookAt(*shark, Vector2(-200, 100));
            if (eye.isBlinking() != blinking) {
                (blinking ? blinkRuns : openRuns).push_back(run);
                blinking = eye.isBlinking();
                run = 0;
            }
            ++run;
        }
        ASSERT_GE(blinkRuns.size(), 5u);
        for (int length : blinkRuns)
            EXPECT_EQ(length, 4);
        // Open for ceil(wait / 0.016) - 1 updates between blinks, the first open run aside.
        for (std::size_t i = 1; i < openRuns.size(); ++i) {
            EXPECT_GE(openRuns[i], 62 - 1);
            EXPECT_LE(openRuns[i], 250 - 1);
        }
        if (c.kind == 7) {
            // No outline: the pupil never moves, and there is nothing to draw.
            EXPECT_EQ(eye.getOutlinePointCount(), 0);
            EXPECT_EQ(eye.getPupilOffset(), start);
            EXPECT_EQ(eye.getPupilPicture(), nullptr);
            eye.draw(*shark, Matrix2x3f(), 1.0f);
        }
    }
}

} // namespace
