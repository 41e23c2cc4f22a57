#include "game/entities/Bone.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonAnimChannel.h"
#include "game/entities/SkeletonAnimState.h"
#include "game/entities/SkeletonInstance.h"
#include "game/entities/SkeletonManager.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "pzui/ImageMaps.h"
#include "pzui/Timer.h"
#include "tests/game/entities/SkeletonFileWriter.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using imagemaptest::kBlack;
using imagemaptest::LogCapture;

constexpr int kSwim = 2;
constexpr int kAttack = 9;

BoneKey key(float time, float angle, float x = 0.0f, float y = 0.0f)
{
    BoneKey made;
    made.time = time;
    made.angle = angle;
    made.x = x;
    made.y = y;
    return made;
}

Bone* addBone(Bone& parent, const std::string& name, float angle, float length)
{
    auto bone = std::make_unique<Bone>();
    bone->setName(name);
    bone->setAngle(angle);
    bone->setLength(length);
    return parent.addChild(std::move(bone));
}

BoneImageDef* addPicture(Bone& bone, const std::string& cellName, float angle, float x, float y)
{
    auto picture = std::make_unique<BoneImageDef>();
    picture->setCellName(cellName);
    picture->setCell(ImageMaps::getInstance()->findCell(cellName));
    picture->setPlacement(angle, x, y);
    return bone.addImage(std::move(picture));
}

ColourKey colourKey(float time, float alpha, float scaleX, float scaleY)
{
    ColourKey made;
    made.time = time;
    made.tint = Colour(1.0f, 1.0f, 1.0f, alpha);
    made.scaleX = scaleX;
    made.scaleY = scaleY;
    return made;
}

// A body with the green cell at its joint and a tail, 20 further on, with the white square 30
// below and 20 beyond its joint. Swimming turns the body a quarter turn by mid-cycle and holds it.
std::unique_ptr<Skeleton> makeTwoBoneFish()
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("fish");
    Bone* body = addBone(*skeleton->getRoot(), "body", 0.0f, 20.0f);
    body->getTrack(kSwim)->addKey(key(0.0f, 0.0f));
    body->getTrack(kSwim)->addKey(key(0.5f, 90.0f));
    body->getTrack(kSwim)->addKey(key(1.0f, 90.0f));
    addPicture(*body, "fish_b", 0.0f, 0.0f, 0.0f);
    Bone* tail = addBone(*body, "tail", 0.0f, 10.0f);
    addPicture(*tail, "fish_c", 0.0f, 20.0f, 30.0f);
    return skeleton;
}

// A turned, cropped picture that stretches and fades out while attacking.
std::unique_ptr<Skeleton> makeStretcher()
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("stretcher");
    Bone* arm = addBone(*skeleton->getRoot(), "arm", 30.0f, 12.0f);
    arm->getTrack(kAttack)->addKey(key(0.2f, -50.0f));
    arm->getTrack(kAttack)->addKey(key(0.7f, 60.0f));
    BoneImageDef* picture = addPicture(*arm, "fish_a", 15.0f, 5.0f, -3.0f);
    ColourTrack* colours = picture->getColourTracks().getTrack(kAttack);
    colours->addKey(colourKey(0.0f, 1.0f, 1.0f, 1.0f));
    colours->addKey(colourKey(0.4f, 1.0f, 2.5f, 0.5f));
    colours->addKey(colourKey(0.8f, 0.0f, 4.0f, 4.0f));
    addPicture(*arm, "no_such_cell", 0.0f, 400.0f, 0.0f);
    return skeleton;
}

// A positioned bone that wanders far off its joint in the walk, carrying a bone with the square
// (the pictures of a positioned bone itself stay in its parent's frame).
std::unique_ptr<Skeleton> makeWanderer()
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("wanderer");
    auto drifter = std::make_unique<Bone>();
    drifter->setName("drifter");
    drifter->setPositioned(true);
    drifter->setOffsetX(-10.0f);
    drifter->setOffsetY(5.0f);
    drifter->getTrack(1)->addKey(key(0.1f, 0.0f, -60.0f, 10.0f));
    drifter->getTrack(1)->addKey(key(0.6f, 0.0f, 45.0f, -70.0f));
    Bone* placed = skeleton->getRoot()->addChild(std::move(drifter));
    addPicture(*addBone(*placed, "carrier", 10.0f, 0.0f), "fish_c", 45.0f, 0.0f, 0.0f);
    addPicture(*skeleton->getRoot(), "fish_b", -20.0f, 8.0f, 8.0f);
    return skeleton;
}

// Only a picture that every colour key makes transparent.
std::unique_ptr<Skeleton> makeInvisible()
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("ghost");
    BoneImageDef* picture = addPicture(*skeleton->getRoot(), "fish_b", 0.0f, 0.0f, 0.0f);
    for (int kind = 0; kind < kAnimKindCount; ++kind)
        picture->getColourTracks().getTrack(kind)->addKey(colourKey(0.0f, 0.0f, 1.0f, 1.0f));
    return skeleton;
}

// An entity whose skeleton box comes from the reference measurement instead of the fast one.
// The skeletons here stay within a few hundred pixels of their origin, so the reference renders
// into a picture of kReferenceSide (the full side would cost the better part of a minute on the
// software renderer); a figure that reaches the picture's edge fails instead of being cut.
class ReferenceMeasured : public ElementEntity {
public:
    static constexpr int kReferenceSide = 512;
    int box[4] = {0, 0, 0, 0};

protected:
    bool measureSkeletonBounds(int& minX, int& minY, int& maxX, int& maxY) override
    {
        SkeletonInstance* instance = getSkeletonInstance();
        if (!instance || !instance->getSkeleton() ||
            !instance->getSkeleton()->measureBounds(*instance, minX, minY, maxX, maxY, kReferenceSide))
            return false;
        box[0] = minX;
        box[1] = minY;
        box[2] = maxX;
        box[3] = maxY;
        constexpr int kEdge = kReferenceSide / 2;
        EXPECT_TRUE(minX > -kEdge && minY > -kEdge && maxX < kEdge - 1 && maxY < kEdge - 1)
            << "the reference picture cuts the figure: " << minX << ", " << minY << " to " << maxX << ", " << maxY;
        return true;
    }
};

void attach(ElementEntity& entity, Skeleton& skeleton)
{
    entity.setSkeleton(&skeleton, false);
    entity.setSkeletonInstance(std::make_unique<SkeletonInstance>(&skeleton));
}

class SkeletonDrawTest : public imagemaptest::ImageMapDrawFixture {
protected:
    void SetUp() override
    {
        ImageMapDrawFixture::SetUp();
        ASSERT_NE(loadFish(), nullptr);
        Timer::setFrameStep(0.016);
    }
    void TearDown() override
    {
        Timer::setFrameStep(0.01);
        SkeletonManager::deleteInstance();
        ImageMapDrawFixture::TearDown();
    }

    // The whole window, one level unit a pixel, centred on (100, 80).
    LayerView screenView() const
    {
        Camera camera;
        camera.setPosition(Vector2(100, 80));
        LayerView view;
        view.compute(camera, 1.0, 1.0, 0, 0, 200, 160, false, LayerDrawState());
        return view;
    }

    static int channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }
};

TEST_F(SkeletonDrawTest, ACreatureFromTheSkeletonsFileAnimatesAndDraws)
{
    const auto written = makeTwoBoneFish();
    skeletontest::SkeletonFileWriter writer;
    writer.writeSkeletons({written.get()});
    const std::string path = m_graphics.file("skeletons.bin");
    writer.save(path);
    ASSERT_TRUE(SkeletonManager::getInstance()->load(path));
    Skeleton* skeleton = SkeletonManager::getInstance()->find("fish");
    ASSERT_NE(skeleton, nullptr);

    ElementEntity creature;
    attach(creature, *skeleton);
    creature.setPosition(Vector2(100, 80));
    creature.setColour(Colour(1.0f, 0.5f, 1.0f, 1.0f));
    SkeletonAnimState state;
    state.setTarget(creature.getSkeletonInstance());
    state.play(kSwim, 1.0f, true);
    state.apply();

    LayerView view = screenView();
    creature.drawBodyParts(view);
    // The green body at the centre and the white square 40 right and 30 below, both tinted.
    const uint32_t body = pixel(100, 80);
    EXPECT_EQ(channel(body, 16), 0);
    EXPECT_NEAR(channel(body, 8), 0x80, 2);
    const uint32_t square = pixel(140, 110);
    EXPECT_EQ(channel(square, 16), 0xFF);
    EXPECT_NEAR(channel(square, 8), 0x80, 2);
    EXPECT_EQ(channel(square, 0), 0xFF);
    EXPECT_EQ(pixel(140, 50), kBlack);

    // Mirrored, the square is above.
    m_screen.clear(0, 0, 0);
    creature.setFlipY(true);
    creature.drawBodyParts(view);
    EXPECT_EQ(channel(pixel(140, 50), 16), 0xFF);
    EXPECT_EQ(pixel(140, 110), kBlack);

    // Half a cycle on, the body has turned a quarter turn: the square's offset (40, 30) from the
    // joint has become (-30, 40).
    creature.setFlipY(false);
    for (int step = 0; step < 32; ++step)
        state.update();
    state.apply();
    m_screen.clear(0, 0, 0);
    creature.drawBodyParts(view);
    EXPECT_NEAR(state.getMainChannel().getTime(), 0.512f, 1e-4);
    EXPECT_EQ(channel(pixel(70, 120), 0), 0xFF);
    EXPECT_EQ(pixel(140, 110), kBlack);
}

// One skeleton per case: the reference renders 55 pictures, so the cases run side by side.
struct MeasuredSkeleton {
    const char* name;
    std::unique_ptr<Skeleton> (*make)();
};

void PrintTo(const MeasuredSkeleton& skeleton, std::ostream* out)
{
    *out << skeleton.name;
}

class MeasurementAgreementTest : public SkeletonDrawTest, public ::testing::WithParamInterface<MeasuredSkeleton> {};

TEST_P(MeasurementAgreementTest, TheFastMeasurementAgreesWithRenderingEveryPose)
{
    const std::unique_ptr<Skeleton> skeleton = GetParam().make();
    ElementEntity fast;
    ReferenceMeasured reference;
    attach(fast, *skeleton);
    attach(reference, *skeleton);
    fast.computeNaturalSize();
    reference.computeNaturalSize();
    EXPECT_NE(reference.getNaturalWidth(), 50);
    EXPECT_NEAR(fast.getNaturalWidth(), reference.getNaturalWidth(), 1);
    EXPECT_NEAR(fast.getNaturalHeight(), reference.getNaturalHeight(), 1);
    EXPECT_NEAR(fast.getCoverage(), reference.getCoverage(), 0.01);
    // The box itself, not only its larger half-sides.
    int box[4];
    SkeletonInstance instance(skeleton.get());
    ASSERT_TRUE(skeleton->measureDrawnBounds(instance, box[0], box[1], box[2], box[3]));
    for (int side = 0; side < 4; ++side)
        EXPECT_NEAR(box[side], reference.box[side], 1) << side;

    // The outline a camera frames the skeleton by holds every pixel of every pose, and reaches no
    // further past them than the texture filter's reach: two of a picture's own pixels, stretched
    // with it.
    std::vector<Vector2> outline;
    ASSERT_TRUE(skeleton->measureDrawnOutline(outline));
    double reach[4] = {1e9, 1e9, -1e9, -1e9};
    for (const Vector2& point : outline) {
        reach[0] = std::min(reach[0], point.x);
        reach[1] = std::min(reach[1], point.y);
        reach[2] = std::max(reach[2], point.x);
        reach[3] = std::max(reach[3], point.y);
    }
    for (int side = 0; side < 2; ++side) {
        EXPECT_LE(reach[side], reference.box[side] + 0.5) << side;
        EXPECT_GE(reach[side], reference.box[side] - 6.0) << side;
        EXPECT_GE(reach[side + 2], reference.box[side + 2] + 0.5) << side + 2;
        EXPECT_LE(reach[side + 2], reference.box[side + 2] + 7.0) << side + 2;
    }
}

INSTANTIATE_TEST_SUITE_P(Skeletons, MeasurementAgreementTest,
                         ::testing::Values(MeasuredSkeleton{"TwoBones", &makeTwoBoneFish},
                                           MeasuredSkeleton{"Stretcher", &makeStretcher},
                                           MeasuredSkeleton{"Wanderer", &makeWanderer}),
                         [](const ::testing::TestParamInfo<MeasuredSkeleton>& info) { return info.param.name; });

TEST_F(SkeletonDrawTest, TheMeasurementIsKeptUntilTheSkeletonChanges)
{
    auto skeleton = makeWanderer();
    SkeletonInstance first(skeleton.get());
    SkeletonInstance second(skeleton.get());
    int before[4];
    int again[4];
    ASSERT_TRUE(skeleton->measureDrawnBounds(first, before[0], before[1], before[2], before[3]));
    ASSERT_TRUE(skeleton->measureDrawnBounds(second, again[0], again[1], again[2], again[3]));
    EXPECT_TRUE(std::equal(before, before + 4, again));

    // The drifter wanders 30 further right.
    Bone* drifter = skeleton->getRoot()->getChildren()[0].get();
    drifter->setOffsetX(drifter->getOffsetX() + 30.0f);
    int after[4];
    ASSERT_TRUE(skeleton->measureDrawnBounds(first, after[0], after[1], after[2], after[3]));
    EXPECT_NEAR(after[2], before[2] + 30, 1);
    std::vector<Vector2> outline;
    ASSERT_TRUE(skeleton->measureDrawnOutline(outline));
    double right = -1e9;
    for (const Vector2& point : outline)
        right = std::max(right, point.x);
    EXPECT_NEAR(right, after[2] + 1.0, 4.0) << "the outline follows the skeleton too";

    // A copy carries the answer and checks it the same way.
    Skeleton copy(*skeleton);
    SkeletonInstance copied(&copy);
    int fromCopy[4];
    ASSERT_TRUE(copy.measureDrawnBounds(copied, fromCopy[0], fromCopy[1], fromCopy[2], fromCopy[3]));
    EXPECT_TRUE(std::equal(after, after + 4, fromCopy));
}

TEST_F(SkeletonDrawTest, KindsDrawingOnlyOneSkeletonShareItsCoverageWhenTintedAlike)
{
    auto skeleton = makeTwoBoneFish();
    ElementEntity first;
    attach(first, *skeleton);
    first.computeNaturalSize();
    const int width = first.getNaturalWidth();
    const int height = first.getNaturalHeight();
    const double measured = first.getCoverage();
    double kept = 0.0;
    ASSERT_TRUE(skeleton->findRestCoverage(width, height, 1.0f, 20u, kept));
    EXPECT_EQ(kept, measured);

    // Alike: the same share. Nearly transparent, nothing passes the threshold and the default stays.
    ElementEntity alike;
    attach(alike, *skeleton);
    alike.computeNaturalSize();
    EXPECT_EQ(alike.getCoverage(), measured);
    ElementEntity faded;
    attach(faded, *skeleton);
    faded.setColour(Colour(1.0f, 1.0f, 1.0f, 0.05f));
    faded.computeNaturalSize();
    EXPECT_EQ(faded.getCoverage(), 0.6);
    EXPECT_FALSE(skeleton->findRestCoverage(width, height, 0.05f, 20u, kept));

    // A skeleton that changes forgets the share.
    addPicture(*skeleton->getRoot(), "fish_b", 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(skeleton->findRestCoverage(width, height, 1.0f, 20u, kept));
}

TEST_F(SkeletonDrawTest, ASkeletonThatDrawsNothingKeepsTheDefaultSize)
{
    auto ghost = makeInvisible();
    ElementEntity creature;
    attach(creature, *ghost);
    LogCapture log;
    creature.computeNaturalSize();
    EXPECT_EQ(creature.getNaturalWidth(), 50);
    EXPECT_EQ(creature.getNaturalHeight(), 50);
    EXPECT_EQ(creature.getCoverage(), 0.6);
    EXPECT_EQ(log.count("no opaque pixel"), 1);
}

} // namespace
