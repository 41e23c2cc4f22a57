/*
 * Puts a creature with a one-bone jaw through its swim-bite animation and reads back what its
 * skeleton channels play. Opening the mouth goes to the override channel, swimming and idling to
 * the main one. The first two tests call the animation directly, while the last feeds meal areas
 * to the entity and advances its animation state update by update. That last path has memory:
 * weight and mode build on the updates before, so its rows must run in order.
 */
#include "game/entities/Bone.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonAnimChannel.h"
#include "game/entities/SkeletonAnimState.h"
#include "game/entities/SwimBiteAnim.h"
#include "game/entities/TalkingAnim.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kIdle = 0;
constexpr int kSwim = 2;
constexpr int kSuperWide = 4;
constexpr int kWide = 5;
constexpr int kMedWide = 6;
constexpr int kNormal = 7;
constexpr int kSmall = 8;

// A lower jaw that moves in every kind of animation.
std::unique_ptr<Skeleton> makeJaw()
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("jaw");
    auto bone = std::make_unique<Bone>();
    bone->setName("jaw_bottom");
    bone->setLength(10.0f);
    // Each kind below 11 gets its own track with a default key and one at 1 s, so whichever kind a
    // test asks for has keys to play.
    for (int kind = 0; kind < 11; ++kind) {
        BoneKey start;
        BoneKey end;
        end.time = 1.0f;
        end.angle = 20.0f;
        bone->getTrack(kind)->addKey(start);
        bone->getTrack(kind)->addKey(end);
    }
    // The tracks must be filled before this move, which leaves the local pointer empty.
    skeleton->getRoot()->addChild(std::move(bone));
    return skeleton;
}

// The kind a channel plays, or fades to.
int playedKind(const SkeletonAnimChannel& channel)
{
    // A negative target means that no fade is running. Zero has to count as a target because it is
    // the idle kind: a channel going from 2 to 0 reads as 0.
    return channel.getBlendTargetKind() >= 0 ? channel.getBlendTargetKind() : channel.getKind();
}

class SwimBiteAnimTest : public worldtest::WorldFixture {
protected:
    // Area 400, posed by the jaw, with its swim-bite jaws.
    std::shared_ptr<ElementEntity> shark(bool canTalk)
    {
        auto entity = makeCreature("shark", 50.0);
        entity->setArea(400.0);
        // The entity is handed a plain pointer; the fixture keeps ownership of the skeleton, and
        // each shark of a test shares it.
        entity->setSkeleton(m_skeleton.get(), false);
        entity->initSkeleton();
        entity->createSwimBiteAnim();
        if (canTalk)
            entity->createTalkingAnim();
        return entity;
    }

    playtest::RunningGame m_game;
    std::unique_ptr<Skeleton> m_skeleton = makeJaw();
};

TEST_F(SwimBiteAnimTest, TheMouthKindFollowsTheShareTalkingAndWhetherTheCreatureCanTalk)
{
    struct Case {
        bool canTalk;
        double amount;
        bool talking;
        int kind;
    };
    // The same share can give different kinds: 0.5 while talking is medium wide for a creature
    // that can talk but wide for one that cannot. At -1 the first stays small, talking or not.
    const Case cases[] = {
        {true, 0.75, true, kSuperWide}, {true, 0.75, false, kWide},    {true, 0.5, true, kMedWide},
        {true, 0.0, false, kNormal},    {true, -1.0, true, kSmall},    {true, -1.0, false, kSmall},
        {false, 0.75, false, kWide},    {false, 0.5, true, kWide},     {false, 0.5, false, kNormal},
        {false, -1.0, true, kWide},     {false, -1.0, false, kNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canTalk << " " << c.amount << " " << c.talking);
        // A new shark for each row keeps the kind of one row from being faded into the next.
        auto entity = shark(c.canTalk);
        entity->getSwimBiteAnim()->openMouth(c.amount, c.talking);
        const SkeletonAnimChannel* jaws = entity->getSkeletonAnimState()->getOverrideChannel();
        ASSERT_NE(jaws, nullptr);
        EXPECT_EQ(playedKind(*jaws), c.kind);
        EXPECT_TRUE(entity->getSwimBiteAnim()->isMouthOpen());
    }
}

TEST_F(SwimBiteAnimTest, SwimmingAndIdlingPlayOnTheMainChannel)
{
    auto entity = shark(false);
    SwimBiteAnim* jaws = entity->getSwimBiteAnim();
    jaws->playSwim(1.5);
    EXPECT_EQ(playedKind(entity->getSkeletonAnimState()->getMainChannel()), kSwim);
    // Idling follows swimming on the same channel, so the kind may still be a fade target here.
    jaws->playIdle(1.0);
    EXPECT_EQ(playedKind(entity->getSkeletonAnimState()->getMainChannel()), kIdle);
}

TEST_F(SwimBiteAnimTest, TheJawsFadeInAndOutOverTheirBlendAndCloseOnlyOnceFullyOut)
{
    // A meal of a quarter of the shark's area at the mouth, then nothing. The first opening
    // enables the jaw channel; the fade of 0.15 s starts with the next and goes 0.016 s an update.
    struct Frame {
        int frame;
        double mealArea;
        int mode;
        double weight;
        bool mouthOpen;
    };
    // Update 11 is the tenth step of the fade: 10 * 0.016 = 0.16 passes 0.15, so the weight stops
    // at 1. Fading out mirrors this from update 12 to 21, and the mouth counts as shut one update
    // later.
    const Frame frames[] = {
        {1, 100.0, SkeletonAnimState::kOverrideOff, 0.0, true},
        {2, 100.0, SkeletonAnimState::kOverrideFadingIn, 0.016 / 0.15, true},
        {6, 100.0, SkeletonAnimState::kOverrideFadingIn, 0.08 / 0.15, true},
        {10, 100.0, SkeletonAnimState::kOverrideFadingIn, 0.144 / 0.15, true},
        {11, 100.0, SkeletonAnimState::kOverrideFull, 1.0, true},
        {12, 0.0, SkeletonAnimState::kOverrideFadingOut, 1.0 - 0.016 / 0.15, true},
        {16, 0.0, SkeletonAnimState::kOverrideFadingOut, 1.0 - 0.08 / 0.15, true},
        {21, 0.0, SkeletonAnimState::kOverrideOff, 0.0, true},
        {22, 0.0, SkeletonAnimState::kOverrideOff, 0.0, false},
    };
    auto entity = shark(false);
    const SkeletonAnimState& state = *entity->getSkeletonAnimState();
    int frame = 0;
    for (const Frame& f : frames) {
        // Updates between two rows use the meal area of the later row, so the meal can change only
        // right after a listed update, as it does from 11 to 12.
        while (frame < f.frame) {
            entity->updateMouthOpening(f.mealArea);
            entity->advanceAnimState();
            ++frame;
        }
        SCOPED_TRACE(f.frame);
        EXPECT_EQ(state.getOverrideMode(), f.mode);
        // The fade keeps its length in single precision.
        EXPECT_NEAR(state.getOverrideWeight(), f.weight, 1e-6);
        EXPECT_EQ(entity->getSwimBiteAnim()->isMouthOpen(), f.mouthOpen);
        EXPECT_EQ(playedKind(*state.getOverrideChannel()), kNormal);
    }
}

} // namespace
