#include "game/app/player/Options.h"
#include "game/entities/Bone.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEmitter.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonAnimChannel.h"
#include "game/entities/SkeletonAnimState.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/Camera.h"
#include "game/world/ElementDecoration.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "pzui/ImageMaps.h"
#include "pzui/Timer.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using imagemaptest::kBlack;

constexpr int kSwim = 2;

Bone* addBone(Bone& parent, const std::string& name, float length)
{
    auto bone = std::make_unique<Bone>();
    bone->setName(name);
    bone->setLength(length);
    return parent.addChild(std::move(bone));
}

void addPicture(Bone& bone, const std::string& cellName, float x, float y)
{
    auto picture = std::make_unique<BoneImageDef>();
    picture->setCellName(cellName);
    picture->setCell(ImageMaps::getInstance()->findCell(cellName));
    picture->setPlacement(0.0f, x, y);
    bone.addImage(std::move(picture));
}

// The green body at the joint and, on a tail 20 further on, the white square 30 below and 20
// beyond its joint; swimming turns the body a quarter turn by mid-cycle.
std::unique_ptr<Skeleton> makeTwoBoneFish()
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->setName("fish");
    Bone* body = addBone(*skeleton->getRoot(), "body", 20.0f);
    BoneKey start;
    BoneKey turned;
    turned.time = 0.5f;
    turned.angle = 90.0f;
    BoneKey end = turned;
    end.time = 1.0f;
    for (const BoneKey& key : {start, turned, end})
        body->getTrack(kSwim)->addKey(key);
    addPicture(*body, "fish_b", 0.0f, 0.0f);
    addPicture(*addBone(*body, "tail", 10.0f), "fish_c", 20.0f, 30.0f);
    return skeleton;
}

class EntityDrawTest : public imagemaptest::ImageMapDrawFixture {
protected:
    void SetUp() override
    {
        ImageMapDrawFixture::SetUp();
        ASSERT_NE(loadFish(), nullptr);
        Timer::setFrameStep(0.016);
        Options::getInstance()->setHighDetail(false);
    }
    void TearDown() override
    {
        Timer::setFrameStep(0.01);
        Options::deleteInstance();
        ImageMapDrawFixture::TearDown();
    }

    // The whole window, one level unit a pixel, centred on (100, 80).
    static LayerView screenView()
    {
        Camera camera;
        camera.setPosition(Vector2(100, 80));
        LayerView view;
        view.compute(camera, 1.0, 1.0, 0, 0, 200, 160, false, LayerDrawState());
        return view;
    }

    static int red(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
    static int green(uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
    static int blue(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }
};

TEST_F(EntityDrawTest, AnAnimatedCreatureDrawsTintedOverTheShadowOfItsShapePicture)
{
    const auto skeleton = makeTwoBoneFish();
    ElementEntity fish;
    fish.setSkeleton(skeleton.get(), false);
    fish.initSkeleton();
    fish.setPosition(Vector2(100, 80));
    fish.setWidth(50.0);
    fish.setColour(Colour(1.0f, 0.5f, 1.0f, 1.0f));
    // The square's picture as the shadow, one width to the right, at 0.3.
    fish.setShadowType(ElementEntity::shadowTypeFromText("shape"));
    fish.setShadowShape(ImageMaps::getInstance()->findCell("fish_c"));
    fish.setShadowOffset(1.0, 0.0);
    fish.setShadowOpacity(0.3);
    fish.playAnim(kSwim, 1.0, true);
    fish.updateAnimation(true);

    LayerView view = screenView();
    fish.draw(view);
    // The green body at the centre and the white square 40 right and 30 below, both tinted.
    EXPECT_EQ(red(pixel(100, 80)), 0);
    EXPECT_NEAR(green(pixel(100, 80)), 0x80, 2);
    EXPECT_EQ(red(pixel(140, 110)), 0xFF);
    EXPECT_NEAR(green(pixel(140, 110)), 0x80, 2);
    // The shadow: the white square untinted at 0.3, 50 to the right.
    EXPECT_NEAR(red(pixel(150, 80)), 77, 3);
    EXPECT_NEAR(green(pixel(150, 80)), 77, 3);
    EXPECT_EQ(pixel(150, 50), kBlack);

    // The shadow pass alone draws no body; the mirrored creature has its tail above.
    m_screen.clear(0, 0, 0);
    fish.setFlipY(true);
    fish.drawShadow(view);
    EXPECT_EQ(pixel(100, 80), kBlack);
    EXPECT_NEAR(red(pixel(150, 80)), 77, 3);
    m_screen.clear(0, 0, 0);
    fish.drawBody(view);
    EXPECT_EQ(red(pixel(140, 50)), 0xFF);
    EXPECT_EQ(pixel(140, 110), kBlack);
    EXPECT_EQ(pixel(150, 80), kBlack);

    // Half a cycle on, posing waits for the update period but a forced update poses at once: the
    // square's offset (40, 30) from the joint has become (-30, 40).
    fish.setFlipY(false);
    for (int step = 0; step < 31; ++step)
        fish.advanceAnimState();
    fish.updateAnimation(true);
    m_screen.clear(0, 0, 0);
    fish.drawBody(view);
    EXPECT_EQ(blue(pixel(70, 120)), 0xFF);
    EXPECT_EQ(pixel(140, 110), kBlack);
}

TEST_F(EntityDrawTest, OnTheVictoryScreenACreatureDrawsAtAScreenPointAndGetsItsPlaceBack)
{
    const auto skeleton = makeTwoBoneFish();
    ElementEntity fish;
    fish.setSkeleton(skeleton.get(), false);
    fish.initSkeleton();
    fish.updateAnimation(true);
    fish.setPosition(Vector2(-500, 300));
    fish.setAngle(30.0);

    // Fitted to 50 pixels by its diagonal, a level unit a pixel, the body at the screen point.
    const double aspect = fish.getAspectRatio();
    const double fitted = 50.0 / std::sqrt(1.0 + aspect * aspect);
    fish.drawAtScreen(60, 50, 0.0, 50.0, 1.0, false, 1.0, 0.35);
    EXPECT_EQ(pixel(60, 50), 0xFF00FF00u);
    EXPECT_EQ(fish.getPosition().x, -500.0);
    EXPECT_EQ(fish.getAngle(), 30.0);
    EXPECT_DOUBLE_EQ(fish.getWidth(), fitted);
    m_screen.clear(0, 0, 0);
    fish.drawAtScreen(60, 50, 0.0, 50.0, 1.0, false, 0.5, 0.35);
    EXPECT_NEAR(green(pixel(60, 50)), 128, 2);

    // The shadow alone draws no body; its strength is the one asked for, and the entity keeps
    // its own.
    fish.setShadowType(ElementEntity::shadowTypeFromText("shape"));
    fish.setShadowShape(ImageMaps::getInstance()->findCell("fish_b"));
    fish.setShadowOffset(1.0, 0.0);
    fish.setShadowOpacity(0.8);
    m_screen.clear(0, 0, 0);
    fish.drawAtScreen(60, 50, 0.0, 50.0, 1.0, true, 0.5, 0.4);
    EXPECT_EQ(pixel(60, 50), kBlack);
    EXPECT_NEAR(green(pixel(static_cast<int>(60 + fitted), 50)), 51, 2);
    EXPECT_EQ(fish.getShadowOpacity(), 0.8);

    // An emitter is never drawn.
    fish.setEmitter(std::make_shared<EntityEmitter>());
    fish.setPosition(Vector2(100, 80));
    fish.setAngle(0.0);
    m_screen.clear(0, 0, 0);
    LayerView view = screenView();
    fish.draw(view);
    fish.drawBody(view);
    EXPECT_EQ(pixel(100, 80), kBlack);
}

TEST_F(EntityDrawTest, SmallEntitiesCastAShadowOnlyWithHighDetail)
{
    const auto skeleton = makeTwoBoneFish();
    ElementEntity fish;
    fish.setSkeleton(skeleton.get(), false);
    fish.initSkeleton();
    fish.setPosition(Vector2(100, 80));
    fish.setShadowType(1);
    fish.setShadowShape(ImageMaps::getInstance()->findCell("fish_b"));
    fish.setShadowOffset(0.0, 1.5);
    fish.setShadowOpacity(1.0);
    struct Case {
        double width;
        bool highDetail;
        bool shadow;
    };
    const Case cases[] = {{25.0, false, false}, {25.5, false, true}, {10.0, true, true}};
    LayerView view = screenView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Options::getInstance()->setHighDetail(c.highDetail);
        fish.setWidth(c.width);
        m_screen.clear(0, 0, 0);
        fish.drawShadow(view);
        const uint32_t below = pixel(100, 80 + static_cast<int>(1.5 * c.width));
        EXPECT_EQ(green(below) > 0x80, c.shadow);
    }

    // "Shape" with a capital is no shadow type, and a skeleton creature casts no self shadow.
    EXPECT_EQ(ElementEntity::shadowTypeFromText("Shape"), 0);
    EXPECT_EQ(ElementEntity::shadowTypeFromText("self"), 2);
    fish.setShadowType(2);
    m_screen.clear(0, 0, 0);
    fish.drawShadow(view);
    EXPECT_EQ(pixel(100, 80 + 15), kBlack);
}

TEST_F(EntityDrawTest, APictureCreatureIsScaledClippedAndCastsItsOwnDarkShadow)
{
    ElementEntity weed;
    weed.setImageCell("fish_b");
    ASSERT_NE(weed.getDisplaySprite(), nullptr);
    // 32 picture pixels drawn 64 wide: twice the size, 64 x 32 about (100, 80).
    weed.setNaturalWidth(32);
    weed.setWidth(64.0);
    weed.setPosition(Vector2(100, 80));
    weed.setShadowType(2);
    weed.setShadowOffset(0.0, 0.75);
    weed.setShadowOpacity(0.5);

    m_screen.clear(255, 255, 255);
    LayerView view = screenView();
    weed.draw(view);
    EXPECT_EQ(pixel(70, 80), 0xFF00FF00u);
    EXPECT_EQ(pixel(130, 80), 0xFF00FF00u);
    EXPECT_EQ(pixel(100, 62), 0xFFFFFFFFu);
    // The shadow 48 below: the white halved where no body covers it.
    EXPECT_NEAR(red(pixel(100, 140)), 0x80, 3);
    EXPECT_NEAR(green(pixel(100, 140)), 0x80, 3);
    EXPECT_EQ(pixel(100, 150), 0xFFFFFFFFu);

    // Clipping the left 16 picture pixels takes away the left 32 units, body and shadow.
    weed.setClip(16, 0, 0, 0);
    m_screen.clear(255, 255, 255);
    weed.draw(view);
    EXPECT_EQ(pixel(76, 80), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(124, 80), 0xFF00FF00u);
    EXPECT_EQ(pixel(76, 140), 0xFFFFFFFFu);
    EXPECT_NEAR(red(pixel(124, 140)), 0x80, 3);

    // Margins wider than the picture are dropped in pairs.
    weed.setClip(20, 0, 13, 0);
    EXPECT_EQ(weed.getClipLeft(), 0);
    EXPECT_EQ(weed.getClipRight(), 0);
    weed.setClip(16, 8, 16, 8);
    EXPECT_EQ(weed.getClipLeft(), 16);
    EXPECT_EQ(weed.getClipBottom(), 8);
}

TEST_F(EntityDrawTest, ADecorationDrawsFlippedClippedAndTintedAtTheViewsAlpha)
{
    // "fish_a": red left half, blue right half, 32 x 16 inside a 48 x 24 picture.
    ElementDecoration decoration;
    decoration.setImageCell("fish_a");
    decoration.setPosition(Vector2(100, 80));
    decoration.setWidth(96.0);
    decoration.onSizeChanged();
    LayerView view = screenView();

    struct Case {
        const char* name;
        bool flipX;
        int clipLeft;
        Colour colour;
        // Pixels 20 left and 20 right of the centre.
        uint32_t left;
        uint32_t right;
    };
    const Case cases[] = {
        {"plain", false, 0, Colour(1.0f, 1.0f, 1.0f, 1.0f), 0xFFFF0000u, 0xFF0000FFu},
        {"mirrored", true, 0, Colour(1.0f, 1.0f, 1.0f, 1.0f), 0xFF0000FFu, 0xFFFF0000u},
        {"red half cut off", false, 16, Colour(1.0f, 1.0f, 1.0f, 1.0f), kBlack, 0xFF0000FFu},
        {"no blue", false, 0, Colour(1.0f, 1.0f, 0.0f, 1.0f), 0xFFFF0000u, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decoration.setFlipX(c.flipX);
        decoration.setClip(c.clipLeft, 0, 0, 0);
        decoration.setColour(c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        m_screen.clear(0, 0, 0);
        decoration.drawBody(view);
        EXPECT_EQ(pixel(80, 80), c.left);
        EXPECT_EQ(pixel(120, 80), c.right);
    }

    // Colour alpha 0.8 in a view at 0.5 draws at 0.4.
    decoration.setFlipX(false);
    decoration.setClip(0, 0, 0, 0);
    decoration.setColour(1.0f, 1.0f, 1.0f, 0.8f);
    view.setAlpha(0.5);
    m_screen.clear(0, 0, 0);
    decoration.drawWhole(view);
    EXPECT_NEAR(red(pixel(80, 80)), 102, 3);
}

TEST_F(EntityDrawTest, ASmallObjectGlowsTwoAndAHalfTimesItsSizeButNeverUnderSixtyPixels)
{
    // The glow is the green cell, 32 x 16, on a sheet of its own.
    ImageMaps::deleteInstance();
    imagemaptest::writeFishSheet(m_graphics.file("glow.png"));
    writeImageMaps(std::string(imagemaptest::fishMapXml()) +
                   "  <imagemap name=\"glow\" width=\"64\" height=\"32\">\n"
                   "    <cell name=\"smallobjecthighlight\" x1=\"0\" y1=\"16\" x2=\"32\" y2=\"32\"/>\n"
                   "  </imagemap>\n");
    ImageMap* glow = ImageMaps::getInstance()->getMap("glow");
    ASSERT_NE(glow, nullptr);
    glow->load();
    glow->getPicture()->setTextureQuality(false);

    struct Case {
        double width;
        bool highlight;
        // Half the glow's width in pixels; 0 for none.
        int halfWidth;
    };
    // 79: 197.5 pixels across; 10: 25 by the rule, so the least 60.
    const Case cases[] = {{79.0, true, 98}, {80.0, true, 0}, {10.0, true, 30}, {10.0, false, 0}};
    LayerView view = screenView();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.highlight ? " glowing" : ""));
        ElementEntity pebble;
        pebble.setPosition(Vector2(100, 80));
        pebble.setWidth(c.width);
        pebble.onSizeChanged();
        pebble.setSmallObjectHighlight(c.highlight);
        m_screen.clear(0, 0, 0);
        pebble.drawBody(view);
        if (c.halfWidth == 0) {
            EXPECT_EQ(pixel(100, 80), kBlack);
            continue;
        }
        // Untinted green at 0.085.
        EXPECT_NEAR(green(pixel(100, 80)), 22, 3);
        EXPECT_EQ(red(pixel(100, 80)), 0);
        EXPECT_GT(green(pixel(100 + c.halfWidth - 3, 80)), 0);
        if (100 + c.halfWidth + 3 < 200) {
            EXPECT_EQ(pixel(100 + c.halfWidth + 3, 80), kBlack);
        }
    }
}

TEST_F(EntityDrawTest, TheImageRectangleFollowsTheFractionsAndTheMirror)
{
    ElementEntity entity;
    entity.setNaturalWidth(40);
    entity.setAspectRatio(0.5);
    entity.setWidth(40.0);
    entity.onSizeChanged();
    double l = 0, t = 0, r = 0, b = 0;
    entity.setFlipY(true);
    entity.getImageRect(l, t, r, b);
    EXPECT_EQ(l, -20.0);
    EXPECT_EQ(t, -10.0);
    EXPECT_EQ(r, 20.0);
    EXPECT_EQ(b, 10.0);

    entity.setOverRet(true);
    entity.setRetRect(-0.5, -0.25, 0.5, 0.5);
    entity.getImageRect(l, t, r, b);
    EXPECT_EQ(t, -20.0);
    EXPECT_EQ(b, 10.0);

    entity.setRetLeft(-10.0);
    entity.getRetRect(l, t, r, b);
    EXPECT_EQ(l, -0.25);

    // Dragging the top-left corner past the bottom-right one swaps the sides back into order.
    entity.setFlipY(false);
    entity.setPosition(Vector2(100, 80));
    LayerView view = screenView();
    entity.moveImageCorner(view, view.getTransform().transform(Vector2(140, 110)));
    entity.getRetRect(l, t, r, b);
    EXPECT_LT(l, r);
    EXPECT_LT(t, b);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(b, 0.75);

    entity.setColour(Colour(1.0f, 0.5f, 1.0f, 1.0f));
    entity.setBaseColour(Colour(0.5f, 1.0f, 1.0f, 0.5f));
    const Colour effective = entity.getEffectiveColour();
    EXPECT_FLOAT_EQ(effective.r, 0.5f);
    EXPECT_FLOAT_EQ(effective.g, 0.5f);
    EXPECT_FLOAT_EQ(effective.b, 1.0f);
    EXPECT_FLOAT_EQ(effective.a, 0.5f);
}

} // namespace
