/*
 * Checks skeletal animation from the bottom up: tracks evaluated at a time, bones and pictures
 * posed from those tracks, channels that advance time, and a state that lays an override over a
 * main channel. Small skeletons are built in code with one or two keys per track, so the expected
 * angles and positions can be worked out by hand. Times run from 0 to 1 within a pass, and updates
 * advance by the global frame step that the fixture sets. Updating moves time only; the pose
 * changes when a channel or state is applied to an instance, so tests apply before they read
 * angles.
 */
#include "game/entities/Bone.h"
#include "game/entities/BoneImage.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/ColourTrack.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonAnimChannel.h"
#include "game/entities/SkeletonAnimState.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/TriggerCallback.h"
#include "pzui/Timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Kinds are plain indexes into a bone's tracks; -1 stands for no kind in the checks below.
constexpr int kIdle = 0;
constexpr int kWalk = 1;
constexpr int kSwim = 2;
constexpr int kMouthWide = 5;

// Offsets default to 0 so that tests of angles alone can leave them out.
BoneKey key(float time, float angle, float x = 0.0f, float y = 0.0f)
{
    BoneKey made;
    made.time = time;
    made.angle = angle;
    made.x = x;
    made.y = y;
    return made;
}

BoneTrack trackOf(std::initializer_list<BoneKey> keys)
{
    BoneTrack track;
    for (const BoneKey& k : keys)
        track.addKey(k);
    return track;
}

Bone* addBone(Bone& parent, const std::string& name, float angle, float length)
{
    auto bone = std::make_unique<Bone>();
    bone->setName(name);
    bone->setAngle(angle);
    bone->setLength(length);
    // The parent takes ownership, and the returned pointer is just a way to reach the bone for
    // adding keys or children.
    return parent.addChild(std::move(bone));
}

// The bone's angle in skeleton space, from its image frame.
float worldAngle(const BoneInstance& bone)
{
    return bone.getImageTransform().getRotation();
}

// The translation of a bone's world transform is its far end, not its joint: a bone of length 10
// turned by 90 degrees from the origin gives (0, 10).
Vector2 endOf(const BoneInstance& bone)
{
    float x = 0.0f;
    float y = 0.0f;
    bone.getWorldTransform().getTranslation(x, y);
    return Vector2(x, y);
}

class CountingCallback : public TriggerCallback {
public:
    SoundSample* fire() override
    {
        ++fired;
        // No sample is handed back; the tests need just the count, which they reset themselves
        // between checks.
        return nullptr;
    }
    int fired = 0;
};

// The frame step is global to the program, so the destructor puts back 0.01 for whatever test runs
// next. That also undoes a step changed inside a test body.
class SkeletonPoseTest : public ::testing::Test {
protected:
    SkeletonPoseTest() { Timer::setFrameStep(0.016); }
    ~SkeletonPoseTest() override { Timer::setFrameStep(0.01); }
};

TEST_F(SkeletonPoseTest, TracksEvaluateBetweenTheirKeysWrappingOrHoldingAtTheEnds)
{
    // With keys at 0.25 and 0.75 the gap over the wrap is 0.5 long. Time 0.9 is 0.15 into it, or
    // 30 percent, so 20 falls back toward 10 as far as 17; time 0.1 is 70 percent in and gives 13.
    // A last key at 0.998 or 1.0 turns wrapping off, and the ends then hold their key's angle.
    const struct {
        const char* what;
        // Two keys at one time leave no span to divide by, and the later one wins. An ordinary
        // wrap from 40 back to 10 over a whole pass would give 34 at time 0.7, not 40.
        BoneTrack track;
        float time;
        // Angles take the short way round: 170 to -170 is a turn of 20 degrees, so its middle is
        // 180, where a plain average would give 0.
        float angle;
    } cases[] = {
        {"between two keys", trackOf({key(0.25f, 10), key(0.75f, 20)}), 0.5f, 15.0f},
        {"after the last key, wrapping", trackOf({key(0.25f, 10), key(0.75f, 20)}), 0.9f, 17.0f},
        {"before the first key, wrapping", trackOf({key(0.25f, 10), key(0.75f, 20)}), 0.1f, 13.0f},
        {"on a key", trackOf({key(0.25f, 10), key(0.75f, 20)}), 0.75f, 20.0f},
        {"before the first key, holding", trackOf({key(0.5f, 30), key(1.0f, 60)}), 0.2f, 30.0f},
        {"between keys, holding", trackOf({key(0.5f, 30), key(1.0f, 60)}), 0.75f, 45.0f},
        {"ends at 0.998 hold", trackOf({key(0.5f, 30), key(0.998f, 60)}), 0.999f, 60.0f},
        {"through 180, not through 0", trackOf({key(0.25f, 170), key(0.75f, -170)}), 0.5f, 180.0f},
        {"one key is constant", trackOf({key(0.4f, 25)}), 0.9f, 25.0f},
        {"no keys", BoneTrack(), 0.3f, 0.0f},
        {"two keys at one time, between", trackOf({key(0.5f, 10), key(0.5f, 40)}), 0.7f, 40.0f},
        {"two keys at one time, on them", trackOf({key(0.5f, 10), key(0.5f, 40)}), 0.5f, 40.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.track.angleAt(c.time), c.angle, 1e-4) << c.what;

    // Offsets wrap as angles do: at 0.9 the track is 30 percent of the way from (6, 0) back to (2,
    // 4), which is (4.8, 1.2).
    const BoneTrack moving = trackOf({key(0.25f, 0, 2, 4), key(0.75f, 0, 6, 0)});
    EXPECT_NEAR(moving.offsetAt(0.5f).x, 4.0f, 1e-5);
    EXPECT_NEAR(moving.offsetAt(0.5f).y, 2.0f, 1e-5);
    EXPECT_NEAR(moving.offsetAt(0.9f).x, 4.8f, 1e-5);
    EXPECT_NEAR(moving.offsetAt(0.9f).y, 1.2f, 1e-5);
    EXPECT_EQ(BoneTrack().offsetAt(0.5f).x, 0.0f);
}

TEST_F(SkeletonPoseTest, BonesHangFromTheirParentsEnds)
{
    Skeleton skeleton;
    Bone* arm = addBone(*skeleton.getRoot(), "arm", 90.0f, 10.0f);
    // A track's angle is added to the bone's own, so -90 on top of 90 lays the arm flat along x.
    arm->getTrack(kSwim)->addKey(key(0.0f, -90.0f));
    Bone* hand = addBone(*arm, "hand", 0.0f, 5.0f);
    auto fin = std::make_unique<Bone>();
    fin->setName("fin");
    fin->setPositioned(true);
    fin->setOffsetX(3.0f);
    fin->setOffsetY(-1.0f);
    // The 45 degrees are there to be ignored: a positioned bone takes just the offset from its
    // key.
    fin->getTrack(kSwim)->addKey(key(0.0f, 45.0f, 2.0f, 2.0f));
    hand->addChild(std::move(fin));

    SkeletonInstance instance(&skeleton);
    const BoneInstance& armPose = *instance.findBone("arm");
    const BoneInstance& handPose = *instance.findBone("hand");
    const BoneInstance& finPose = *instance.findBone("fin");

    instance.poseRest();
    // A quarter turn takes a bone's x axis onto y, which grows downwards.
    EXPECT_NEAR(endOf(armPose).x, 0.0, 1e-4);
    EXPECT_NEAR(endOf(armPose).y, 10.0, 1e-4);
    EXPECT_NEAR(endOf(handPose).y, 15.0, 1e-4);
    // The fin's offset (3, -1) is turned with the hand by 90 degrees into (1, 3), then added to
    // the hand's end at (0, 15).
    EXPECT_NEAR(endOf(finPose).x, 1.0, 1e-4);
    EXPECT_NEAR(endOf(finPose).y, 18.0, 1e-4);

    instance.poseAnimated(kSwim, 0.5f, 0.5f, false);
    EXPECT_NEAR(worldAngle(armPose), 0.0, 1e-4);
    EXPECT_NEAR(endOf(handPose).x, 15.0, 1e-4);
    // A positioned bone keeps its parent's angle and moves by its track's offset.
    EXPECT_NEAR(worldAngle(finPose), 0.0, 1e-4);
    // The offsets add up to (3, -1) + (2, 2) = (5, 1), now unturned, and start from the hand's end
    // at (15, 0).
    EXPECT_NEAR(endOf(finPose).x, 20.0, 1e-4);
    EXPECT_NEAR(endOf(finPose).y, 1.0, 1e-4);
}

TEST_F(SkeletonPoseTest, KeyEventsFireOncePerPassIncludingAcrossTheWrap)
{
    Skeleton skeleton;
    Bone* tail = addBone(*skeleton.getRoot(), "tail", 0.0f, 4.0f);
    tail->setFiresEvents(true);
    for (float time : {0.05f, 0.5f, 0.95f})
        tail->getTrack(kSwim)->addKey(key(time, 0.0f));
    // This key lies inside the window from 0.05 to 0.5, so that count would be 2 if a bone without
    // the flag could fire.
    Bone* silent = addBone(*skeleton.getRoot(), "fin", 0.0f, 4.0f);
    silent->getTrack(kSwim)->addKey(key(0.3f, 0.0f));

    SkeletonInstance instance(&skeleton);
    auto callback = std::make_shared<CountingCallback>();
    instance.setTriggerCallback(callback);
    // A window includes its start and excludes its end, so adjoining windows fire a key once. From
    // 0.05 to 0.5 just the first key counts, and from 0.0 to 0.05 none does. When now is below
    // previous the window runs over the wrap, so 0.9 to 0.1 meets 0.95 and 0.05.
    const struct {
        float previous;
        float now;
        int fired;
    } windows[] = {{0.9f, 0.1f, 2}, {0.5f, 0.5f, 0}, {0.05f, 0.5f, 1}, {0.0f, 0.05f, 0}, {0.96f, 0.04f, 0}};
    for (const auto& w : windows) {
        callback->fired = 0;
        instance.poseAnimated(kSwim, w.now, w.previous, true);
        EXPECT_EQ(callback->fired, w.fired) << w.previous << " to " << w.now;
    }
    callback->fired = 0;
    // The same window fired twice above; the last argument alone silences it.
    instance.poseAnimated(kSwim, 0.1f, 0.9f, false);
    EXPECT_EQ(callback->fired, 0);

    // 200 steps of 0.016 are 3.2 passes: 0.05 passes 4 times, 0.5 and 0.95 three times each.
    SkeletonAnimChannel channel;
    channel.play(kSwim, 1.0f, true);
    // Apply follows each update because an update moves the window on, and events fire when the
    // pose is applied.
    for (int step = 0; step < 200; ++step) {
        channel.update();
        channel.apply(instance);
    }
    EXPECT_EQ(callback->fired, 10);
    // A copy poses the same but fires nobody.
    SkeletonInstance copy(instance);
    EXPECT_EQ(copy.getTriggerCallback(), nullptr);
}

TEST_F(SkeletonPoseTest, AChannelAdvancesWrapsAndHolds)
{
    SkeletonAnimChannel once;
    once.play(kWalk, 1.0f, false);
    // 62 steps reach 0.992 and the 63rd would reach 1.008, so the time is clamped to 1 and a
    // further update leaves it there.
    for (int step = 0; step < 62; ++step)
        once.update();
    EXPECT_LT(once.getTime(), 1.0f);
    EXPECT_FALSE(once.isDone());
    once.update();
    EXPECT_EQ(once.getTime(), 1.0f);
    EXPECT_TRUE(once.isDone());
    once.update();
    EXPECT_EQ(once.getTime(), 1.0f);

    SkeletonAnimChannel looping;
    looping.setAnim(kWalk, 1.0f, 0.99f, true);
    looping.update();
    // 0.99 + 0.016 is 1.006, which wraps to 0.006 while the previous time stays at 0.99. That
    // pair, with now below previous, is what marks a wrap for key events.
    EXPECT_NEAR(looping.getTime(), 0.006f, 1e-5);
    EXPECT_NEAR(looping.getPreviousTime(), 0.99f, 1e-6);
    EXPECT_FALSE(looping.isDone());
    // The same kind keeps its time, another restarts at 0.
    looping.play(kWalk, 2.0f, true);
    EXPECT_NEAR(looping.getTime(), 0.006f, 1e-5);
    looping.play(kSwim, 2.0f, true);
    EXPECT_EQ(looping.getTime(), 0.0f);
    // A looping channel does not finish by itself, but stopping it makes it count as done.
    looping.stop();
    EXPECT_TRUE(looping.isDone());
}

// Gives each test a body with a jaw hanging from it, whose angles differ by kind: idle is 0 and 0,
// swim is 90 and 20, and the wide mouth sets just the jaw, to 40. A mixed pose can therefore be
// read back as a weight.
class CrossFadeTest : public SkeletonPoseTest {
protected:
    CrossFadeTest()
    {
        m_body = addBone(*m_skeleton.getRoot(), "body", 0.0f, 10.0f);
        m_body->getTrack(kIdle)->addKey(key(0.0f, 0.0f));
        m_body->getTrack(kSwim)->addKey(key(0.0f, 90.0f));
        auto jaw = std::make_unique<Bone>();
        jaw->setName("jaw_bottom");
        jaw->getTrack(kIdle)->addKey(key(0.0f, 0.0f));
        jaw->getTrack(kSwim)->addKey(key(0.0f, 20.0f));
        jaw->getTrack(kMouthWide)->addKey(key(0.0f, 40.0f));
        m_body->addChild(std::move(jaw));
        // The instance is built once the bone tree is complete. It is also declared after the
        // skeleton it was built from, so it is destroyed first.
        m_instance = std::make_unique<SkeletonInstance>(&m_skeleton);
    }

    float bodyAngle() const { return worldAngle(*m_instance->findBone("body")); }
    float jawAngle() const
    {
        // The jaw's frame includes the body's turn, so that is subtracted to leave the jaw's own
        // angle.
        return worldAngle(*m_instance->findBone("jaw_bottom")) - bodyAngle();
    }

    Skeleton m_skeleton;
    Bone* m_body = nullptr;
    std::unique_ptr<SkeletonInstance> m_instance;
};

TEST_F(CrossFadeTest, AFadeMovesFromTheSnapshotToTheNewKindAtItsStart)
{
    SkeletonAnimChannel channel;
    channel.play(kIdle, 1.0f, true);
    // The fade starts from a snapshot of the instance's pose, so the idle pose must be applied
    // before playBlend takes it.
    channel.apply(*m_instance);
    channel.playBlend(kSwim, 1.0f, true, 0.2f, *m_instance);
    // During a fade no single kind is shown, and the channel still reports the old kind as its own
    // until the fade ends.
    EXPECT_EQ(channel.getShownKind(), -1);
    EXPECT_EQ(channel.getBlendTargetKind(), kSwim);
    EXPECT_EQ(channel.getKind(), kIdle);

    channel.apply(*m_instance);
    EXPECT_NEAR(bodyAngle(), 0.0f, 1e-4);
    for (int step = 0; step < 6; ++step)
        channel.update();
    channel.apply(*m_instance);
    // Six steps are 0.096 s of a 0.2 s fade, a weight of 0.48, so the body stands at 43.2 degrees.
    EXPECT_NEAR(bodyAngle(), 90.0f * 6 * 0.016f / 0.2f, 1e-3);
    // Asking for the kind being faded to neither restarts the fade nor takes a new snapshot.
    channel.playBlend(kSwim, 1.0f, true, 0.2f, *m_instance);
    channel.apply(*m_instance);
    EXPECT_NEAR(bodyAngle(), 90.0f * 6 * 0.016f / 0.2f, 1e-3);

    // Twelve steps make 0.192 s, still inside the fade; the thirteenth makes 0.208 s and ends it.
    for (int step = 0; step < 6; ++step)
        channel.update();
    EXPECT_TRUE(channel.isTransitioning());
    channel.update();
    EXPECT_FALSE(channel.isTransitioning());
    EXPECT_EQ(channel.getShownKind(), kSwim);
    // The 0.008 s left over from the fade is not carried into the new kind, which starts at
    // exactly 0.
    EXPECT_EQ(channel.getTime(), 0.0f);
    channel.apply(*m_instance);
    EXPECT_NEAR(bodyAngle(), 90.0f, 1e-4);

    // A fade of no length shows its target straight away instead of dividing by zero.
    channel.playBlend(kIdle, 1.0f, true, 0.0f, *m_instance);
    channel.apply(*m_instance);
    EXPECT_NEAR(bodyAngle(), 0.0f, 1e-4);
}

TEST_F(CrossFadeTest, TheOverrideMovesOnlyTheMouthBones)
{
    SkeletonAnimState state;
    state.setTarget(m_instance.get());
    state.play(kSwim, 1.0f, true);
    // Two separate fades are involved: this one, of no length, is between kinds inside the
    // override channel, while startOverrideBlendIn raises the weight of that channel over the main
    // one. The override has to exist before its weight can fade.
    state.playOverrideBlend(kMouthWide, 1.0f, true, 0.0f, *m_instance);
    EXPECT_TRUE(m_skeleton.getRoot()->getChildren()[0]->getChildren()[0]->blendsWithOverride());
    EXPECT_FALSE(m_body->blendsWithOverride());

    state.startOverrideBlendIn(0.2);
    EXPECT_EQ(state.getOverrideMode(), SkeletonAnimState::kOverrideFadingIn);
    // At weight 0 the override is present but invisible, so the jaw still has its swim angle.
    state.apply();
    EXPECT_NEAR(bodyAngle(), 90.0f, 1e-4);
    EXPECT_NEAR(jawAngle(), 20.0f, 1e-3);

    for (int step = 0; step < 6; ++step)
        state.update();
    state.apply();
    const float weight = 6 * 0.016f / 0.2f;
    EXPECT_NEAR(bodyAngle(), 90.0f, 1e-4);
    // A weight of 0.48 puts the jaw at 29.6, between 20 from the main kind and 40 from the
    // override.
    EXPECT_NEAR(jawAngle(), 20.0f + 20.0f * weight, 1e-3);
    EXPECT_FALSE(state.isAnimDone());

    // Seven more make thirteen steps, 0.208 s, which is past the end of the fade.
    for (int step = 0; step < 7; ++step)
        state.update();
    EXPECT_EQ(state.getOverrideMode(), SkeletonAnimState::kOverrideFull);
    state.apply();
    EXPECT_NEAR(bodyAngle(), 90.0f, 1e-4);
    EXPECT_NEAR(jawAngle(), 40.0f, 1e-3);

    state.startOverrideBlendOut(0.2);
    for (int step = 0; step < 13; ++step) {
        // The mode is tested first because the state may report done once the fade is over, but
        // not while it is still running.
        if (state.getOverrideMode() == SkeletonAnimState::kOverrideFadingOut) {
            EXPECT_FALSE(state.isAnimDone()) << step;
        }
        state.update();
    }
    EXPECT_EQ(state.getOverrideMode(), SkeletonAnimState::kOverrideOff);
    state.apply();
    EXPECT_NEAR(jawAngle(), 20.0f, 1e-3);
}

TEST_F(CrossFadeTest, TurningAnOverrideFadeAroundKeepsItsWeight)
{
    SkeletonAnimState state;
    state.setTarget(m_instance.get());
    // Before the override exists a fade changes only its timing.
    state.startOverrideBlendOut(0.3);
    EXPECT_EQ(state.getOverrideMode(), SkeletonAnimState::kOverrideOff);
    state.enableOverride();
    state.startOverrideBlendIn(0.15);
    // A coarse step makes the numbers simple: one update covers a third of the 0.15 s fade.
    Timer::setFrameStep(0.05);
    state.update();
    state.startOverrideBlendOut(0.15);
    EXPECT_EQ(state.getOverrideMode(), SkeletonAnimState::kOverrideFadingOut);
    // Fading out, the weight is the share of time left. Keeping 1/3 therefore needs 0.1 s of 0.15
    // s already elapsed, instead of the 0.05 s the fade in had reached.
    EXPECT_NEAR(state.getOverrideElapsed(), 0.1, 1e-9);
    EXPECT_NEAR(state.getOverrideWeight(), 1.0 / 3.0, 1e-9);
    state.startOverrideBlendIn(0.3);
    EXPECT_EQ(state.getOverrideMode(), SkeletonAnimState::kOverrideFadingIn);
    EXPECT_NEAR(state.getOverrideWeight(), 1.0 / 3.0, 1e-9);
    // A fade of no length is fully in, never 0 / 0.
    state.startOverrideBlendIn(0.0);
    EXPECT_EQ(state.getOverrideWeight(), 1.0);
}

TEST_F(CrossFadeTest, ACopiedStateTakesTheOtherChannelsAndPoses)
{
    SkeletonAnimState source;
    source.setTarget(m_instance.get());
    source.setAnim(kSwim, 0.5f, 0.25f, true);
    source.playOverrideBlend(kMouthWide, 1.0f, true, 0.0f, *m_instance);
    source.startOverrideBlendIn(0.2);
    source.update();
    source.apply();

    SkeletonInstance other(&m_skeleton);
    SkeletonAnimState copy;
    copy.setTarget(&other);
    // The copy's target is set beforehand and no apply follows, so the angle compared at the end
    // shows that copying also poses the target.
    copy.copyFrom(source);
    EXPECT_TRUE(copy.isOverrideEnabled());
    EXPECT_EQ(copy.getCurrentKind(), kSwim);
    EXPECT_EQ(copy.getMainChannel().getTime(), source.getMainChannel().getTime());
    EXPECT_EQ(copy.getOverrideMode(), source.getOverrideMode());
    EXPECT_EQ(copy.getOverrideElapsed(), source.getOverrideElapsed());
    EXPECT_NEAR(worldAngle(*other.findBone("jaw_bottom")), worldAngle(*m_instance->findBone("jaw_bottom")), 1e-4);
}

// Builds two bones named "eye": a grandchild of length 2 under the first child, and a later direct
// child of length 3. Searching depth first finds the grandchild, while going level by level would
// find the other.
TEST_F(SkeletonPoseTest, LookupsFindTheFirstBoneInTreeOrder)
{
    Skeleton skeleton;
    Bone* left = addBone(*skeleton.getRoot(), "left", 0.0f, 1.0f);
    addBone(*left, "eye", 0.0f, 2.0f);
    addBone(*skeleton.getRoot(), "eye", 0.0f, 3.0f);
    SkeletonInstance instance(&skeleton);
    ASSERT_NE(instance.findBone("eye"), nullptr);
    EXPECT_EQ(instance.findBone("eye")->getBone().getLength(), 2.0f);
    EXPECT_EQ(instance.findBone("root"), instance.getRoot());
    // Names are compared with regard to case.
    EXPECT_EQ(instance.findBone("Eye"), nullptr);

    // An instance without a skeleton has no root; posing it does nothing and lookups return null.
    SkeletonInstance empty(nullptr);
    empty.poseRest();
    empty.poseAnimated(kSwim, 0.5f, 0.1f, true);
    EXPECT_EQ(empty.getRoot(), nullptr);
    EXPECT_EQ(empty.findBone("root"), nullptr);
}

// One colour goes into all the corners, so a test can check them in a loop. The scales keep their
// default of 1.
ColourKey colourKey(float time, const Colour& corners, const Colour& tint = Colour())
{
    ColourKey made;
    made.time = time;
    made.tint = tint;
    for (Colour& corner : made.corners)
        corner = corners;
    return made;
}

TEST_F(SkeletonPoseTest, ColourTracksAreCyclicAndTinted)
{
    const Colour red(1, 0, 0, 1);
    const Colour blue(0, 0, 1, 1);
    ColourTrack track;
    track.addKey(colourKey(0.2f, red));
    track.addKey(colourKey(0.6f, blue));
    // From 0.6 the wrap back to 0.2 is 0.6 long. Time 0.8 is a third of the way, leaving 1/3 red
    // and 2/3 blue; time 0.1 is 5/6 of the way.
    const struct {
        float time;
        float red;
        float blue;
    } cases[] = {{0.4f, 0.5f, 0.5f}, {0.8f, 1.0f / 3, 2.0f / 3}, {0.1f, 5.0f / 6, 1.0f / 6}, {0.2f, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        Colour corners[ColourKey::kCornerCount];
        track.coloursAt(c.time, corners);
        for (const Colour& corner : corners) {
            EXPECT_NEAR(corner.r, c.red, 1e-5) << c.time;
            EXPECT_NEAR(corner.b, c.blue, 1e-5) << c.time;
            EXPECT_EQ(corner.a, 1.0f);
        }
    }

    ColourTrack single;
    // The tint multiplies the corner colours, so an alpha of 1 with a tint alpha of 0.5 comes out
    // as 0.5. A single key applies at any time, here 0.1 although it sits at 0.7.
    ColourKey halved = colourKey(0.7f, Colour(1, 1, 1, 1), Colour(1, 1, 1, 0.5f));
    halved.scaleX = 3.0f;
    single.addKey(halved);
    Colour corners[ColourKey::kCornerCount];
    single.coloursAt(0.1f, corners);
    EXPECT_EQ(corners[ColourKey::kBottomRight].a, 0.5f);
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    single.scalesAt(0.1f, scaleX, scaleY);
    EXPECT_EQ(scaleX, 3.0f);
    EXPECT_EQ(scaleY, 1.0f);

    ColourTrack none;
    // The buffers still hold the halved colours and the scale of 3, so these checks show that an
    // empty track writes defaults instead of leaving its outputs alone.
    none.coloursAt(0.5f, corners);
    none.scalesAt(0.5f, scaleX, scaleY);
    EXPECT_EQ(corners[ColourKey::kTopLeft], Colour());
    EXPECT_EQ(scaleX, 1.0f);

    ColourTrack twins;
    twins.addKey(colourKey(0.5f, red));
    twins.addKey(colourKey(0.5f, blue));
    twins.coloursAt(0.7f, corners);
    EXPECT_EQ(corners[ColourKey::kTopLeft], blue);
}

TEST_F(SkeletonPoseTest, APosedPictureScalesMovesAndTurnsInItsBonesFrame)
{
    BoneImageDef definition;
    // The arguments are the angle and then the offset, so the picture sits 10 along the bone's x
    // axis and is turned by a quarter.
    definition.setPlacement(90.0f, 10.0f, 0.0f);
    ColourKey wide = colourKey(0.0f, Colour(1, 0, 0, 1));
    wide.scaleX = 2.0f;
    definition.getColourTracks().getTrack(kSwim)->addKey(wide);

    BoneImage image(&definition, nullptr);
    image.update(kSwim, 0.3f);
    const Matrix2x3f& local = image.getLocalTransform();
    EXPECT_NEAR(local.transform(Vector2(0, 0)).x, 20.0, 1e-5);
    EXPECT_NEAR(local.transform(Vector2(0, 0)).y, 0.0, 1e-5);
    // Scaling comes last, along the bone's axes, and stretches the offset from 10 to 20. The point
    // (1, 0) first turns into (0, 1), which a scale in x leaves alone; scaling before turning
    // would have given a y of 2.
    EXPECT_NEAR(local.transform(Vector2(1, 0)).x, 20.0, 1e-5);
    EXPECT_NEAR(local.transform(Vector2(1, 0)).y, 1.0, 1e-5);
    EXPECT_EQ(image.getCorner(ColourKey::kTopLeft), Colour(1, 0, 0, 1));

    BoneImage plain(&definition, nullptr);
    plain.update(-1, 0.0f);
    BoneImage mixed(&definition, nullptr);
    // The ends of a blend must match their source exactly, hence the equality checks: weight 0 is
    // the first picture and weight 1 the second.
    for (float w : {0.0f, 1.0f}) {
        mixed.blend(plain, image, w);
        const BoneImage& expected = w == 0.0f ? plain : image;
        EXPECT_EQ(mixed.getCorner(ColourKey::kTopRight), expected.getCorner(ColourKey::kTopRight)) << w;
        EXPECT_EQ(mixed.getScaleX(), expected.getScaleX()) << w;
    }
    // Kind -1 has no track, so colours and scale go back to their defaults. This comes after the
    // blend checks because they still read the coloured picture.
    image.update(-1, 0.3f);
    EXPECT_EQ(image.getCorner(ColourKey::kTopLeft), Colour());
    EXPECT_EQ(image.getScaleX(), 1.0f);
}

} // namespace
