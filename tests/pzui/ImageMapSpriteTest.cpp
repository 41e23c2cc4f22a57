/*
 * Draws sprites into a 200 x 160 headless window and reads single pixels back, so a wrong zoom,
 * crop, flip, tint or blend shows up as a wrong colour at a known place. The fixture loads the
 * fish sheet, fixes the view and prepares one sprite, which the tests change or copy. Animation
 * tests also fix the timer's frame step, so a given number of updateAnimation calls lands on a
 * known time and frame. The remaining checks read sizes, names, use counts and playback state
 * without looking at the window.
 */
#include "tests/pzui/ImageMapFixture.h"

#include "pzui/AnimationDef.h"
#include "pzui/AnimationPlayback.h"
#include "pzui/GraphicRef.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMapSprite.h"
#include "pzui/Listener.h"
#include "pzui/Timer.h"
#include "pzui/ViewMapping.h"

#include <functional>

using namespace imagemaptest;

namespace {

// Keeps the number of end calls as well as the last playback, so a test can tell one report at the
// end from a report on every update after it.
class EndCounter : public PZUI::Listener {
public:
    void animationFinished(AnimationPlayback* playback) override
    {
        ++calls;
        last = playback;
    }
    int calls = 0;
    AnimationPlayback* last = nullptr;
};

// A view of 4.8 pixels per world unit in which world (20, 16) is screen (100, 80). The sprite's
// default width of 10 units is then 48 pixels: "fish_a" (a 48 x 24 image) draws at zoom 1.
class ImageMapSpriteTest : public ImageMapDrawFixture {
protected:
    void SetUp() override
    {
        // The base goes first because it checks that the window is open, and loadFish needs that
        // window for its texture.
        ImageMapDrawFixture::SetUp();
        m_fish = loadFish();
        ASSERT_NE(nullptr, m_fish);
        ASSERT_TRUE(m_fish->isLoaded());
        m_view.setScreenRect(0, 0, 200, 160);
        // The offsets are 96 - 100 = -4 and 76.8 - 80 = -3.2; subtracted from the scaled world
        // point they give 96 + 4 = 100 and 76.8 + 3.2 = 80.
        m_view.setScaleAndOffset(4.8, 4.8, 20 * 4.8 - 100, 16 * 4.8 - 80);
        m_sprite.setImageMap(m_fish);
        m_sprite.setCellIndex(0);
        m_sprite.setPosition(Vector2(20, 16));
        // At speed 1 each updateAnimation now adds exactly 0.016 s, which the step counts in the
        // tests rely on.
        Timer::setFrameStep(0.016);
    }
    void TearDown() override
    {
        // The step is static and would carry over into later tests, so it is set back here.
        Timer::setFrameStep(0.01);
        // This deletes the registry and its maps, so m_fish and the map inside m_sprite must not
        // be used after it.
        ImageMapDrawFixture::TearDown();
    }

    // Frame 0 "fish_a" and frame 1 "fish_b" (green, 32 x 16), half a second each.
    void makeTwoFrameAnimation(bool secondFlippedX)
    {
        m_animation.setTotalTime(1.0);
        m_animation.addFrame(m_fish, 0, 1.0, false, false, 0, 0, 0, 1, 1, false, false, false, -1);
        m_animation.addFrame(m_fish, 1, 1.0, secondFlippedX, false, 0, 0, 0, 1, 1, false, false, false, -1);
        // Must follow the last addFrame: both frames were given 1.0, and this scales them to fit
        // the total of 1.0, half each.
        m_animation.normaliseFrameTimes();
    }

    // Samples every fourth pixel, starting 2 in from the edge so that a border off by one does not
    // matter. A block 16 wide gives 4 colours, at 2, 6, 10 and 14, hence the division by 4 where
    // the expected rows are built.
    std::vector<uint32_t> row(int y, int x1, int x2) const
    {
        std::vector<uint32_t> colours;
        for (int x = x1 + 2; x < x2; x += 4)
            colours.push_back(pixel(x, y));
        return colours;
    }
    static std::vector<uint32_t> repeat(uint32_t colour, int count)
    {
        return std::vector<uint32_t>(static_cast<size_t>(count), colour);
    }

    ImageMap* m_fish = nullptr;
    PZUI::ViewMapping m_view;
    ImageMapSprite m_sprite;
    AnimationDef m_animation;
};

} // namespace

TEST_F(ImageMapSpriteTest, DrawsAtPositionSizeAngleAndFlip)
{
    // Expected places are screen pixels. In the default case the 48 x 24 image is centred on (100,
    // 80) and starts at (76, 68); the crop offset (4, 4) puts red at (80, 72) and blue 16 further
    // right. At twice the width the image starts at (52, 56) and the offset doubles to 8, giving
    // (60, 64).
    struct Case {
        const char* name;
        std::function<void(ImageMapSprite&)> setUp;
        int redLeft;
        int redColumns;
        int blueLeft;
        int blueColumns;
        int top;
        int height;
    };
    const Case cases[] = {
        {"default", [](ImageMapSprite&) {}, 80, 16, 96, 16, 72, 16},
        {"twice as wide", [](ImageMapSprite& s) { s.setWidth(20); }, 60, 32, 92, 32, 64, 32},
        {"scale rules over width",
         [](ImageMapSprite& s) {
             // Width alone would give a zoom of 100 * 4.8 / 48 = 10; the scale gives 10 / 48 * 4.8
             // = 1, so the default picture shows which one won.
             s.setWidth(100);
             s.setScale(10.0 / 48.0);
         },
         80, 16, 96, 16, 72, 16},
        {"natural size", [](ImageMapSprite& s) {
             s.setWidth(100);
             s.setNaturalSize(true);
         },
         80, 16, 96, 16, 72, 16},
        {"half a turn", [](ImageMapSprite& s) { s.setAngle(180); }, 104, 16, 88, 16, 72, 16},
        {"mirrored", [](ImageMapSprite& s) { s.setFlip(true, false); }, 104, 16, 88, 16, 72, 16},
        {"moved", [](ImageMapSprite& s) { s.setPosition(10, 6); }, 32, 16, 48, 16, 24, 16},
        {"trimmed", [](ImageMapSprite& s) { s.setClip(true, 8, 0, 0, 0); }, 88, 8, 96, 16, 72, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy so that one case's settings do not leak into the next.
        ImageMapSprite sprite(m_sprite);
        c.setUp(sprite);
        m_screen.clear(0, 0, 0);
        sprite.draw(m_view);
        // A turned or mirrored sprite has blue on the left, so the outer edges are taken from
        // whichever colour reaches further.
        const int left = std::min(c.redLeft, c.blueLeft);
        const int right = std::max(c.redLeft + c.redColumns, c.blueLeft + c.blueColumns);
        const int middle = c.top + c.height / 2;
        EXPECT_EQ(kBlack, pixel(left - 2, middle));
        EXPECT_EQ(kBlack, pixel(right + 2, middle));
        EXPECT_EQ(kBlack, pixel(left + 4, c.top - 2));
        EXPECT_EQ(kBlack, pixel(left + 4, c.top + c.height + 2));
        EXPECT_EQ(repeat(kRed, c.redColumns / 4), row(middle, c.redLeft, c.redLeft + c.redColumns));
        EXPECT_EQ(repeat(kBlue, c.blueColumns / 4), row(middle, c.blueLeft, c.blueLeft + c.blueColumns));
    }
}

TEST_F(ImageMapSpriteTest, AlphaAndShadowBlendOverTheBackground)
{
    // Half of 255 over black is about 128, or 0x80; the tolerance of 2 allows for rounding in the
    // blend.
    m_sprite.setColour(1, 1, 1, 0.5f);
    m_sprite.draw(m_view);
    EXPECT_NEAR(0x80, static_cast<int>((pixel(84, 80) >> 16) & 0xFF), 2);

    // The black shadow at 35 % is drawn first, 10 pixels down and right of the picture.
    m_screen.clear(255, 255, 255);
    m_sprite.setColour(1, 1, 1, 1);
    m_sprite.setShadow(true, 10, 10);
    m_sprite.draw(m_view);
    EXPECT_EQ(kRed, pixel(84, 76));
    // The picture ends at y 88 and its shadow covers (90, 82) to (122, 98), so this point sees
    // shadow only: 255 * 0.65 is about 166. The point at y 100 lies below both.
    const uint32_t shadow = pixel(100, 94);
    EXPECT_NEAR(166, static_cast<int>(shadow & 0xFF), 2);
    EXPECT_EQ(shadow & 0xFF, (shadow >> 16) & 0xFF);
    EXPECT_EQ(kWhite, pixel(100, 100));
}

TEST_F(ImageMapSpriteTest, AnimationDrawsItsCurrentFrameAndEndsOnce)
{
    makeTwoFrameAnimation(false);
    EndCounter listener;
    ImageMapSprite sprite;
    sprite.setPosition(Vector2(20, 16));
    sprite.setAnimation(&m_animation, 1.0, &listener);
    ASSERT_NE(nullptr, sprite.getAnimation());

    sprite.draw(m_view);
    EXPECT_EQ(kRed, pixel(84, 80)) << "an animated sprite draws without an image map of its own";

    // 32 steps of 0.016 s make 0.512 s, just past the change of frame at 0.5.
    for (int i = 0; i < 32; ++i)
        sprite.updateAnimation();
    EXPECT_EQ(1, sprite.getAnimation()->getFrameIndex());
    m_screen.clear(0, 0, 0);
    sprite.draw(m_view);
    // "fish_b" is 32 pixels wide, so 10 units make a zoom of 1.5: 48 x 24 about (100, 80).
    EXPECT_EQ(kGreen, pixel(78, 70));
    // The box runs from (76, 68) to (124, 92). At zoom 1 it would only run from 84 to 116, and
    // both green points would be black.
    EXPECT_EQ(kGreen, pixel(122, 90));
    EXPECT_EQ(kBlack, pixel(74, 80));

    // Runs on to 2.112 s of steps, far past the end: the time must stop at 1.0, the last frame
    // must stay and the listener must not be called again.
    for (int i = 0; i < 100; ++i)
        sprite.updateAnimation();
    EXPECT_EQ(1, listener.calls);
    EXPECT_EQ(sprite.getAnimation(), listener.last);
    EXPECT_EQ(1, sprite.getAnimation()->getFrameIndex());
    EXPECT_DOUBLE_EQ(1.0, sprite.getAnimation()->getTime());
}

TEST_F(ImageMapSpriteTest, DrawInfoCombinesTheSpritesAndTheFramesFlips)
{
    // Each variable starts with a value other than the expected one, so an output that is never
    // written fails the test.
    ImageMap* map = nullptr;
    int cell = -1;
    bool flipX = false;
    bool flipY = true;
    m_sprite.setFlip(true, false);
    m_sprite.getDrawInfo(map, cell, flipX, flipY);
    EXPECT_EQ(m_fish, map);
    EXPECT_EQ(0, cell);
    EXPECT_TRUE(flipX);
    EXPECT_FALSE(flipY);

    makeTwoFrameAnimation(true);
    m_sprite.setAnimation(&m_animation, 1.0, nullptr);
    for (int i = 0; i < 32; ++i)
        m_sprite.updateAnimation();
    // The sprite still has its own map and cell 0, so cell 1 shows that the animation takes
    // precedence.
    m_sprite.getDrawInfo(map, cell, flipX, flipY);
    EXPECT_EQ(1, cell);
    EXPECT_FALSE(flipX) << "a mirrored frame on a mirrored sprite ends up unmirrored";
}

TEST_F(ImageMapSpriteTest, SizesNamesAndReferencesOfWhatIsShown)
{
    ImageMapSprite empty;
    EXPECT_EQ(0, empty.getWidth());
    EXPECT_EQ("", empty.getImageMapName());
    EXPECT_EQ(GraphicRef::kNone, empty.getGraphicRef().getKind());

    m_sprite.setCellIndex(1);
    // These are image pixels, not the 10 world units the sprite is drawn at.
    EXPECT_EQ(32, m_sprite.getWidth());
    EXPECT_EQ(16, m_sprite.getHeight());
    EXPECT_EQ("fish", m_sprite.getImageMapName());
    const GraphicRef cellRef = m_sprite.getGraphicRef();
    EXPECT_EQ(GraphicRef::kCell, cellRef.getKind());
    EXPECT_EQ("fish_b", cellRef.getCellName());

    makeTwoFrameAnimation(false);
    ImageMapSprite animated;
    animated.setAnimation(&m_animation, 1.0, nullptr);
    EXPECT_EQ(48, animated.getWidth()) << "the largest frame";
    EXPECT_EQ(24, animated.getHeight());
    EXPECT_EQ("fish", animated.getImageMapName());
    EXPECT_EQ(GraphicRef::kAnimation, animated.getGraphicRef().getKind());

    // Clears the flag first, so that only markImagesNeeded can have set it again.
    ImageMaps::getInstance()->setAllNeeded(false);
    animated.markImagesNeeded();
    EXPECT_TRUE(m_fish->isNeeded());
}

TEST_F(ImageMapSpriteTest, CountsUsesAndRecordsTheLargestWidthPerCell)
{
    ImageMapSprite narrow(m_sprite);
    narrow.setCellIndex(1);
    narrow.setWidth(10);
    ImageMapSprite wide(narrow);
    wide.setWidth(30);
    ImageMapSprite unnamed(m_sprite);
    // The sheet has cells 0 to 2, so index 7 has no cell reference: it is left out of the counts
    // but recorded under the null key in the widths.
    unnamed.setCellIndex(7);
    unnamed.setWidth(5);

    std::map<ImageMapCellRef*, int> counts;
    std::map<ImageMapCellRef*, double> widths;
    // The narrow sprite comes again after the wide one: it raises the count to 3, yet its width of
    // 10 must not replace the 30.
    for (const ImageMapSprite* sprite : {&narrow, &wide, &unnamed, &narrow}) {
        sprite->countImageMapUse(counts);
        sprite->recordImageMapScale(widths);
    }
    ImageMapCellRef* fishB = ImageMaps::getInstance()->findCell("fish_b");
    EXPECT_EQ((std::map<ImageMapCellRef*, int>{{fishB, 3}}), counts);
    EXPECT_EQ((std::map<ImageMapCellRef*, double>{{fishB, 30.0}, {nullptr, 5.0}}), widths);
}

TEST_F(ImageMapSpriteTest, LockedColourKeepsItsTintAndTakesOnlyAlpha)
{
    m_sprite.setColourLocked(true);
    m_sprite.setColour(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(1.0f, m_sprite.getRed());
    EXPECT_EQ(0.4f, m_sprite.getAlpha());

    // Tinted pure blue: the red half turns black on white, the blue half stays blue.
    m_screen.clear(255, 255, 255);
    // The lock does not hold back this tint, and the solid black below shows that alpha 1 was used
    // rather than the stored 0.4. Afterwards the stored colour and the lock are as before.
    m_sprite.drawWithColour(m_view, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(kBlack, pixel(84, 80));
    EXPECT_EQ(kBlue, pixel(100, 80));
    EXPECT_EQ(1.0f, m_sprite.getRed());
    EXPECT_EQ(1.0f, m_sprite.getGreen());
    EXPECT_EQ(0.4f, m_sprite.getAlpha());
    EXPECT_TRUE(m_sprite.isColourLocked());

    // Without a lock the colour passed for drawing stays on the sprite.
    ImageMapSprite unlocked;
    unlocked.drawWithColour(m_view, 0.5f, 0.6f, 0.7f, 0.8f);
    EXPECT_EQ(0.5f, unlocked.getRed());
    EXPECT_EQ(0.8f, unlocked.getAlpha());
}

TEST_F(ImageMapSpriteTest, CopiesOwnTheirPlayback)
{
    makeTwoFrameAnimation(false);
    // At speed 2 one update adds 0.032 s. The copy starts from there, so its own update takes it
    // to 0.064 while the original stays at 0.032.
    m_sprite.setAnimation(&m_animation, 2.0, nullptr);
    m_sprite.updateAnimation();
    ImageMapSprite copy;
    copy.copy(m_sprite);
    ASSERT_NE(nullptr, copy.getAnimation());
    EXPECT_NE(m_sprite.getAnimation(), copy.getAnimation());
    EXPECT_DOUBLE_EQ(m_sprite.getAnimation()->getTime(), copy.getAnimation()->getTime());
    EXPECT_DOUBLE_EQ(2.0, copy.getAnimation()->getSpeed());
    copy.updateAnimation();
    EXPECT_DOUBLE_EQ(0.032, m_sprite.getAnimation()->getTime());
    EXPECT_DOUBLE_EQ(0.064, copy.getAnimation()->getTime());

    copy.clearAnimation();
    EXPECT_EQ(nullptr, copy.getAnimation());
    // No pixel is checked; drawing just has to work once the playback is gone.
    copy.draw(m_view);
}
