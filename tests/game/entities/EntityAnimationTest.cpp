/*
 * Checks how an entity's speed, name and surroundings decide what its skeleton, jaws and plant
 * sway play, and how often it is posed. The fixture's creatures share one skeleton but each has
 * its own animation state and posed instance, and each is put below or above the water surface at
 * y = 0. A test sets the speed, runs a picker or an update, and then lets the fade finish, since a
 * picked kind becomes the current one only after that. Small subclasses record the calls that jaws
 * and sway receive.
 */
#include "game/effects/PlantSway.h"
#include "game/entities/Bone.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonAnimChannel.h"
#include "game/entities/SkeletonAnimState.h"
#include "game/entities/SkeletonInstance.h"
#include "game/entities/SwimBiteAnim.h"
#include "game/entities/TalkingAnim.h"
#include "game/world/TriggerCallback.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The values double as the index of a bone's track for that kind. An entity that plays nothing
// reports -1 instead.
constexpr int kIdle = 0;
constexpr int kWalk = 1;
constexpr int kSwim = 2;
constexpr int kFly = 3;

// One bone that turns in every kind of animation, so that each kind has something to play.
std::unique_ptr<Skeleton> makeWiggler()
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("wiggler");
    auto bone = std::make_unique<Bone>();
    bone->setName("body");
    bone->setLength(10.0f);
    // Two keys per track, a turn to 30 degrees at time 1, are the least that makes a pose depend
    // on the time.
    for (int kind = 0; kind < 4; ++kind) {
        BoneKey start;
        start.time = 0.0f;
        BoneKey end;
        end.time = 1.0f;
        end.angle = 30.0f;
        bone->getTrack(kind)->addKey(start);
        bone->getTrack(kind)->addKey(end);
    }
    skeleton->getRoot()->addChild(std::move(bone));
    return skeleton;
}

// Writes down what the entity asks of the jaws.
class RecordingJaws : public SwimBiteAnim {
public:
    // to_string() writes six decimals, which is why the expected calls read like "swim 2.000000".
    void playSwim(double speed) override { calls.push_back("swim " + std::to_string(speed)); }
    void playIdle(double speed) override { calls.push_back("idle " + std::to_string(speed)); }
    void openMouth(double share, bool talking) override
    {
        calls.push_back("open " + std::to_string(share) + (talking ? " talking" : ""));
    }
    void closeMouth() override { calls.push_back("close"); }

    std::vector<std::string> calls;
};

// Reports talking at every moment, so the talking branch of the mouth can be tested without any
// sound playing.
class Chatterbox : public TalkingAnim {
public:
    bool isTalking() const override { return true; }
};

// Counts the sways and the seconds each one was asked to cover.
class CountingSway : public PlantSway {
public:
    void update(double seconds) override { steps.push_back(seconds); }
    std::vector<double> steps;
};

class EntityAnimationTest : public worldtest::WorldFixture {
protected:
    // Puts the water surface at y = 0 with the water on the positive side, so creature() reaches
    // it at y = 100 and stays in the air at -100.
    EntityAnimationTest() { m_level.addWater(0.0); }

    // 50 wide, posed by its own copy of the wiggler, swimming (in the water) or in the air.
    std::shared_ptr<ElementEntity> creature(const std::string& name = "fish", bool inWater = true)
    {
        auto entity = makeCreature(name, 50.0);
        // Passing false leaves the ownership with the fixture, which lets many creatures borrow
        // the same skeleton.
        entity->setSkeleton(m_skeleton.get(), false);
        entity->initSkeleton();
        // Creatures are 200 apart and 50 wide, so those of earlier cases never touch the new one.
        entity->setPosition(Vector2(200.0 * m_placed++, inWater ? 100.0 : -100.0));
        m_level.add(entity);
        // Whether it is in the water depends on both position and level, so this comes after both
        // are set. The pickers rely on the result.
        entity->updateInWater();
        return entity;
    }

    // Moving at that many widths per second.
    static void move(ElementEntity& entity, double widthsPerSecond)
    {
        // Pickers judge speed relative to size; at a width of 50, one width per second is a
        // velocity of 50.
        entity.setVelocity(widthsPerSecond * entity.getWidth(), 0.0);
    }

    // Lets the 0.3 s fade of the pickers end.
    static void settle(ElementEntity& entity)
    {
        // 20 steps of 0.016 s are 0.32 s, just longer than the fade.
        for (int i = 0; i < 20; ++i)
            entity.advanceAnimState();
    }

    static const SkeletonAnimChannel& channel(const ElementEntity& entity)
    {
        return entity.getSkeletonAnimState()->getMainChannel();
    }

    playtest::RunningGame m_game;
    worldtest::TestLevel m_level;
    std::unique_ptr<Skeleton> m_skeleton = makeWiggler();
    int m_placed = 0;
};

TEST_F(EntityAnimationTest, TheSkeletonBringsTheStateAndEachEntityPosesItsOwnCopy)
{
    ElementEntity bare;
    EXPECT_EQ(bare.getSkeletonAnimState(), nullptr);
    // Without a skeleton there is no state to play on, and the call must simply do nothing.
    bare.playAnim(kSwim, 1.0, true);
    EXPECT_EQ(bare.getAnimKind(), -1);
    EXPECT_EQ(bare.getShownAnimKind(), -1);
    EXPECT_FALSE(bare.isAnimDone());

    auto prototype = makeCreature("fish", 50.0);
    prototype->setSkeleton(m_skeleton.get(), false);
    // setSkeleton() brings the animation state at once, but the posed instance waits for
    // initSkeleton(). Calling that twice keeps the first instance, so pointers to it stay valid.
    ASSERT_NE(prototype->getSkeletonAnimState(), nullptr);
    EXPECT_EQ(prototype->getSkeletonInstance(), nullptr);
    prototype->initSkeleton();
    SkeletonInstance* first = prototype->getSkeletonInstance();
    ASSERT_NE(first, nullptr);
    prototype->initSkeleton();
    EXPECT_EQ(prototype->getSkeletonInstance(), first);

    auto copy = prototype->cloneShared();
    copy->initSkeleton();
    ASSERT_NE(copy->getSkeletonInstance(), nullptr);
    EXPECT_NE(copy->getSkeletonInstance(), first);
    EXPECT_NE(copy->getSkeletonAnimState(), prototype->getSkeletonAnimState());

    // The copy's state poses the copy's instance, never the prototype's.
    copy->setAnim(kSwim, 1.0, 0.5, true);
    copy->applyAnimState();
    prototype->applyAnimState();
    // The bone is 10 long, so the point (10, 0) is its tip. Unlike the joint it moves when the
    // bone turns, so its y tells the two poses apart.
    const BoneInstance* copied = copy->getSkeletonInstance()->findBone("body");
    const BoneInstance* original = first->findBone("body");
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(original, nullptr);
    EXPECT_NE(copied->getWorldTransform().transform(Vector2(10, 0)).y,
              original->getWorldTransform().transform(Vector2(10, 0)).y);
}

TEST_F(EntityAnimationTest, ThePickersChooseTheKindAndSpeedFromTheEntitysSpeed)
{
    struct Case {
        const char* picker;
        double widthsPerSecond;
        int kind;
        float speed;
    };
    // Speed = clamp(widths per second x 2, 0.25, 4); idle below 0.1 at the idle speed (1.5 here).
    const Case cases[] = {
        {"walk", 0.0, kIdle, 1.5f},  {"walk", 0.05, kIdle, 1.5f}, {"walk", 0.1, kWalk, 0.25f},
        {"walk", 1.0, kWalk, 2.0f},  {"walk", 3.0, kWalk, 4.0f},  {"fly", 0.5, kFly, 1.0f},
        {"swim", 1.25, kSwim, 2.5f}, {"swim", 9.0, kSwim, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picker) + " " + std::to_string(c.widthsPerSecond));
        auto entity = creature("fish", false);
        entity->setIdleAnimSpeed(1.5);
        move(*entity, c.widthsPerSecond);
        if (std::string(c.picker) == "walk")
            entity->pickMovementAnimation();
        else if (std::string(c.picker) == "fly")
            entity->pickFlyAnimation();
        else
            entity->pickSwimAnimation();
        // A fade first: nothing shown yet but the kind it fades to.
        EXPECT_EQ(entity->getAnimKind(), -1);
        EXPECT_EQ(entity->getShownAnimKind(), c.kind);
        settle(*entity);
        EXPECT_EQ(entity->getAnimKind(), c.kind);
        EXPECT_FLOAT_EQ(channel(*entity).getSpeed(), c.speed);
        EXPECT_TRUE(channel(*entity).isLooping());
    }

    // A walker that may swim swims at its own pace in the water, however fast it goes.
    auto swimmer = creature("crab", true);
    // Both flags make it a walker that may swim. At 3 widths per second the usual rule would give
    // a speed of 4, so the 1 expected below proves that the swim ignores the pace.
    swimmer->setSteerFlags(true, true);
    move(*swimmer, 3.0);
    swimmer->pickMovementAnimation();
    settle(*swimmer);
    EXPECT_EQ(swimmer->getAnimKind(), kSwim);
    EXPECT_FLOAT_EQ(channel(*swimmer).getSpeed(), 1.0f);

    // The update runs the picker its steering flags choose.
    auto flier = creature("gull", false);
    flier->setSteerFlagB(true);
    move(*flier, 1.0);
    flier->update();
    EXPECT_EQ(flier->getShownAnimKind(), kFly);
}

TEST_F(EntityAnimationTest, TheJawsIdleOutOfWaterAndOpenForWhatIsAtTheMouth)
{
    struct Case {
        const char* name;
        bool sideScroll;
        bool inWater;
        bool controlFlag;
        double widthsPerSecond;
        const char* expected;
    };
    // Out of the water counts only in a side-scrolling level: seen from above, the same creature
    // in the air still swims. The control flag forces idling even in the water.
    const Case cases[] = {
        {"swimming", true, true, false, 1.0, "swim 2.000000"},
        {"still", true, true, false, 0.0, "idle 1.000000"},
        {"out of the water", true, false, false, 1.0, "idle 1.000000"},
        {"held idle in water", true, true, true, 1.0, "idle 1.000000"},
        {"top-down, in the air", false, false, false, 1.0, "swim 2.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_level.level().setSideScroll(c.sideScroll);
        auto shark = creature("shark", c.inWater);
        auto jaws = std::make_unique<RecordingJaws>();
        // The shark takes ownership of the jaws, so this raw pointer is kept to read the calls; it
        // is valid as long as the shark keeps them.
        RecordingJaws* recorded = jaws.get();
        shark->setSwimBiteAnim(std::move(jaws));
        shark->setControlFlag(c.controlFlag);
        move(*shark, c.widthsPerSecond);
        shark->updateSwimBiteAnimation();
        // Each update makes two calls in this order: first the body's motion, then the mouth,
        // which closes because nothing is near it.
        ASSERT_EQ(recorded->calls.size(), 2u);
        EXPECT_EQ(recorded->calls[0], c.expected);
        EXPECT_EQ(recorded->calls[1], "close");
    }
    m_level.level().setSideScroll(true);

    auto shark = creature("shark");
    shark->setArea(400.0);
    auto jaws = std::make_unique<RecordingJaws>();
    RecordingJaws* recorded = jaws.get();
    shark->setSwimBiteAnim(std::move(jaws));
    shark->updateMouthOpening(100.0);
    shark->setTalkingAnim(std::make_unique<Chatterbox>());
    shark->updateMouthOpening(0.0);
    shark->updateMouthOpening(200.0);
    // The mouth opens by the target's area over the shark's own: 100 / 400 = 0.25 and 200 / 400 =
    // 0.5. While it talks with nothing at the mouth, it passes -1 in place of a share.
    const std::vector<std::string> expected = {"open 0.250000", "open -1.000000 talking", "open 0.500000 talking"};
    EXPECT_EQ(recorded->calls, expected);
}

TEST_F(EntityAnimationTest, PosingWaitsForTheUpdatePeriodWhileTheClockRunsOn)
{
    // Off screen the period is 0.2 s: 13 updates of 0.016 s (12 leave 0.008 s); with fast updating
    // 0.1 s: 7 updates (6 leave 0.004 s).
    struct Case {
        bool fast;
        int updatesBetween;
        double step;
    };
    const Case cases[] = {{false, 13, 0.2}, {true, 7, 0.1}};
    Options::getInstance()->setHighDetail(false);
    // The waiting periods below hold only with entity detail off, so this stops the test early if
    // the option did not reach it.
    ASSERT_FALSE(Options::getInstance()->getEntityDetail());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fast ? "fast" : "normal");
        auto fern = makeCreature("fern", 50.0);
        fern->setFastUpdate(c.fast);
        auto sway = std::make_unique<CountingSway>();
        CountingSway* counted = sway.get();
        fern->setPlantSway(std::move(sway));
        int updates = 0;
        // The countdown may start at any phase, so the counting begins at the first sway. The
        // limit of 100 keeps a sway that never comes from hanging the test.
        while (counted->steps.empty() && updates < 100) {
            fern->updateAnimation(false);
            ++updates;
        }
        ASSERT_EQ(counted->steps.size(), 1u);
        for (int i = 0; i < c.updatesBetween - 1; ++i)
            fern->updateAnimation(false);
        EXPECT_EQ(counted->steps.size(), 1u);
        fern->updateAnimation(false);
        ASSERT_EQ(counted->steps.size(), 2u);
        // The sway is told to cover the whole period, 0.2 s or 0.1 s, and not the single frame in
        // which it runs.
        EXPECT_NEAR(counted->steps[1], c.step, 1e-6);

        // Forced, it poses at once and sways by one frame step.
        fern->updateAnimation(true);
        ASSERT_EQ(counted->steps.size(), 3u);
        EXPECT_NEAR(counted->steps[2], 0.016, 1e-9);
    }

    // The animation clock moves every update, posed or not.
    auto fish = creature();
    fish->playAnim(kSwim, 1.0, true);
    for (int i = 0; i < 5; ++i)
        fish->updateAnimation(false);
    // Five updates of 0.016 s make 0.08 s, less than one waiting period, yet the time has moved by
    // all of them.
    EXPECT_NEAR(channel(*fish).getTime(), 0.08, 1e-5);

    // An entity with neither skeleton nor sway never poses.
    auto rock = makeCreature("rock", 50.0);
    for (int i = 0; i < 30; ++i)
        rock->updateAnimation(false);
    // With nothing to pose, the countdown is not started again once it runs out, so after 30
    // updates (0.48 s) it is still at or below 0.
    EXPECT_LE(rock->getAnimCountdown(), 0.0f);
}

TEST_F(EntityAnimationTest, TheDefaultAnimationComesFromTheFirstMatchingPartOfTheName)
{
    struct Case {
        const char* name;
        int kind;
        float speed;
    };
    // The name crabisland contains two known parts, and walking wins because crab is tried before
    // island. A name without a match, such as tuna, swims. Only idling uses the entity's idle
    // speed of 0.5; the other kinds run at 1.
    const Case cases[] = {
        {"hermitcrab", kWalk, 1.0f}, {"crabisland", kWalk, 1.0f}, {"bigpelican", kFly, 1.0f},
        {"giantclam", kIdle, 0.5f},  {"island", kIdle, 0.5f},     {"tuna", kSwim, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto entity = creature(c.name);
        entity->setIdleAnimSpeed(0.5);
        entity->playDefaultAnimation();
        // Needs no settle(): the default animation starts at once, without a fade.
        EXPECT_EQ(entity->getAnimKind(), c.kind);
        EXPECT_FLOAT_EQ(channel(*entity).getSpeed(), c.speed);
        EXPECT_TRUE(channel(*entity).isLooping());
    }
}

TEST_F(EntityAnimationTest, ATriggerCallbackReachesThePosedSkeleton)
{
    auto fish = creature();
    fish->addTriggerCallback("ignored", "splash", 0.7);
    const std::shared_ptr<TriggerCallback>& callback = fish->getTriggerCallback();
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->getSoundName(), "splash");
    EXPECT_DOUBLE_EQ(callback->getVolume(), 0.7);
    // The entity and its instance hold the same callback object, so whatever the skeleton fires is
    // what the entity was given.
    EXPECT_EQ(fish->getSkeletonInstance()->getTriggerCallback(), callback);
    // No sound system knows the name: firing is silent.
    EXPECT_EQ(callback->fire(), nullptr);

    // Without a posed skeleton the callback is kept and handed to nobody.
    ElementEntity bare;
    bare.addTriggerCallback("", "splash", 1.0);
    EXPECT_NE(bare.getTriggerCallback(), nullptr);
}

TEST_F(EntityAnimationTest, LevelStartPutsCreaturesOfOneKindOutOfStep)
{
    std::vector<float> times;
    for (int i = 0; i < 5; ++i) {
        auto fish = creature();
        fish->playAnim(kSwim, 1.0, true);
        fish->onLevelStarted();
        // The level start picks afresh: the fish is at rest, so idling replaces the swim at once,
        // without a fade.
        EXPECT_EQ(fish->getAnimKind(), kIdle);
        times.push_back(channel(*fish).getTime());
    }
    // Asks only that the five start times are not all alike, so it makes no assumption about how
    // they are spread.
    std::sort(times.begin(), times.end());
    EXPECT_LT(times.front(), times.back());
}

} // namespace
