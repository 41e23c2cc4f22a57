/*
 * Checks the particle, drift, bubble and blood engines by the pixels they leave on the screen.
 * Each test takes a particle from spawn, sets the fields that decide its place, size, tint and
 * picture, hands it to add, and then calls draw once for all that were added. The tests sample
 * pixels just inside and just outside the expected square, so a wrong size or centre shows as well
 * as a wrong colour. Most finish by drawing a plain cell, since a tint left on the shared sheet
 * would spoil later draws.
 */
#include "game/app/player/Options.h"
#include "game/effects/AirBloodEngine.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/DriftParticleEngine.h"
#include "game/effects/Particle.h"
#include "game/effects/ParticleEngine.h"
#include "game/world/LayerView.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "tests/game/effects/WaterEffectsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using watereffectstest::WaterEffectsFixture;

// The particle engines drawn through the software renderer and read back: every cell of the fixture
// is a plain white 16 x 16 square on one shared sheet, as the real particles share one.
namespace {

class ParticleDrawTest : public WaterEffectsFixture {
protected:
    // Every engine tints the shared sheet per draw; what it leaves behind must be white, or the
    // next plain draw of any cell on the sheet comes out tinted.
    void expectSheetUntinted()
    {
        // The screen is wiped here, so call this only after a test has read its own pixels.
        m_screen.clear(0, 0, 0);
        ImageMap* map = ImageMapCellRef::selectCell(ImageMaps::getInstance()->findCell("particle1"));
        ASSERT_NE(map, nullptr);
        map->drawCellCentred(180.0f, 140.0f, 0.0f, 1.0f, 1.0f, false, false);
        EXPECT_EQ(pixel(180, 140), imagemaptest::kWhite) << "the sheet was left tinted";
    }

    // Colour levels may be off by up to 3, because products such as 0.5 x 255 = 127.5 can round
    // either way.
    static bool near(int value, int expected) { return std::abs(value - expected) <= 3; }
};

TEST_F(ParticleDrawTest, ParticlesAreDrawnCentredTintedAndSizedThroughTheView)
{
    struct Case {
        const char* what;
        bool throughView;
        double opacity;
        // The half size is 8 for a 16-unit particle drawn without a view, and 16 under the view's
        // scale of 2.
        int x, y, half; // expected centre and half size on screen
        int redLevel;
    };
    // The view maps a world point p to 2p + (20, 10).
    const Case cases[] = {
        {"screen pixels", false, 1.0, 60, 40, 8, 255},
        {"through the view", true, 1.0, 140, 90, 16, 255},
        {"half opacity", false, 0.5, 60, 40, 8, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_screen.clear(0, 0, 0);
        ParticleEngine engine(nullptr, 4);
        Particle* particle = engine.spawn();
        ASSERT_NE(particle, nullptr);
        particle->setImage(1);
        particle->position.set(60, 40);
        particle->size = 16.0;
        particle->angle = 0.0;
        particle->opacity = c.opacity;
        // Red keeps the value spawn gave it; the expected level of 255 needs that to be full.
        particle->colour[1] = particle->colour[2] = 0.0f;
        particle->lifetime = 1.0;
        engine.add(particle);
        LayerView view;
        // The offset is subtracted after scaling: x gives 2 x 60 + 20 = 140 and y gives 2 x 40 +
        // 10 = 90.
        view.setScaleAndOffset(2.0, 2.0, -20.0, -10.0);
        engine.draw(c.throughView ? &view : nullptr);

        // Samples lie 2 pixels inside the edge here and 2 pixels outside it below, so rounding at
        // the edge itself cannot decide the result.
        for (int dx : {0, c.half - 2}) {
            const uint32_t p = pixel(c.x + dx, c.y);
            EXPECT_TRUE(near(red(p), c.redLevel)) << std::hex << p;
            EXPECT_EQ(green(p), 0);
            EXPECT_EQ(blue(p), 0);
        }
        EXPECT_FALSE(lit(pixel(c.x + c.half + 2, c.y)));
        EXPECT_FALSE(lit(pixel(c.x, c.y + c.half + 2)));
    }
    // The last case drew in half-transparent red, so a tint left behind would show in the white
    // cell.
    expectSheetUntinted();
}

TEST_F(ParticleDrawTest, AnAdditiveParticleAddsToTheBackgroundAndLeavesTheBlendAsItWas)
{
    m_screen.clear(0, 0, 255);
    ParticleEngine engine(nullptr, 4);
    // Opacity stays as spawn set it, and the exact colours expected below rely on its being full.
    // Three particles in an engine of four means no spawn takes back an earlier one.
    auto add = [&engine](double x, bool additive, float r, float g, int image) {
        Particle* particle = engine.spawn();
        particle->setImage(image);
        particle->position.set(x, 40);
        particle->size = 16.0;
        particle->angle = 0.0;
        particle->additive = additive;
        particle->colour[0] = r;
        particle->colour[1] = g;
        particle->colour[2] = 0.0f;
        particle->lifetime = 1.0;
        engine.add(particle);
    };
    add(40, true, 1.0f, 0.0f, 1);
    // Added after the additive one: if the additive blend were still on, green over blue would
    // give 0xFF00FFFF instead of plain green.
    add(100, false, 0.0f, 1.0f, 1);
    add(160, false, 1.0f, 1.0f, 4); // a kind without a picture
    engine.draw(nullptr);

    EXPECT_EQ(pixel(40, 40), 0xFFFF00FFu) << "red added to blue";
    EXPECT_EQ(pixel(100, 40), 0xFF00FF00u) << "drawn over, not added";
    EXPECT_EQ(pixel(160, 40), 0xFF0000FFu) << "nothing drawn";
}

TEST_F(ParticleDrawTest, DriftIsDrawnAtItsOpacityTimesThePassAlphaAndOnlyWithItsPicture)
{
    DriftParticleEngine engine(4);
    DriftParticle* shown = engine.spawn();
    shown->setImage(0);
    shown->position.set(60, 40);
    shown->size = 16.0f;
    shown->angle = 0.0f;
    shown->opacity = 0.5f;
    shown->colour[0] = shown->colour[2] = 0.0f;
    engine.add(shown);
    // setImage is not called on this one, so it must leave its place black although it has a size
    // and was added.
    DriftParticle* noPicture = engine.spawn();
    noPicture->position.set(140, 40);
    noPicture->size = 16.0f;
    engine.add(noPicture);

    LayerView view;
    view.setScaleAndOffset(1.0, 1.0, 0.0, 0.0);
    engine.draw(view, 0.5);
    // Opacity 0.5 times pass alpha 0.5 leaves a quarter of full green: 255 x 0.25 is about 64.
    EXPECT_TRUE(near(green(pixel(60, 40)), 64)) << std::hex << pixel(60, 40);
    EXPECT_EQ(red(pixel(60, 40)), 0);
    EXPECT_FALSE(lit(pixel(60 + 10, 40)));
    EXPECT_FALSE(lit(pixel(140, 40)));
    expectSheetUntinted();
}

TEST_F(ParticleDrawTest, BubblesAreDrawnWithThePictureOfTheirStageAtTheirGrowingSize)
{
    AirBubbleEngine engine(4);
    struct Case {
        int image;
        double x;
    };
    // The centres are 60 apart, so even squares drawn at the full diameter of 32 would not reach
    // each other's samples.
    for (const Case& c : {Case{AirBubbleEngine::kRisingImage, 40}, Case{AirBubbleEngine::kBurstImage2, 100},
                          Case{7, 160}}) {
        AirBubbleParticle* bubble = engine.spawn();
        ASSERT_NE(bubble, nullptr);
        bubble->image = c.image;
        bubble->position.set(c.x, 40);
        bubble->diameter = 32.0;
        // The drawn width is 32 x 0.5 = 16, so 6 pixels from the centre is lit and 10 is not; at
        // the full diameter both would be.
        bubble->growScale = 0.5;
        bubble->spin = 0.0;
        bubble->colour[0] = bubble->colour[1] = 0.0f;
        bubble->lifetime = 5.0;
        engine.add(bubble);
    }
    Matrix2x3 view;
    // The view moves everything down by 20, which is why bubbles placed at y 40 are read back on
    // row 60.
    view.translate(0.0, 20.0);
    engine.draw(view, 1.0);
    for (int x : {40, 100}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(x, 60), 0xFF0000FFu);
        EXPECT_EQ(pixel(x + 6, 60), 0xFF0000FFu);
        EXPECT_FALSE(lit(pixel(x + 10, 60))) << "16 pixels: half the diameter while growing";
    }
    EXPECT_FALSE(lit(pixel(160, 60))) << "no picture for that stage";
    expectSheetUntinted();
}

TEST_F(ParticleDrawTest, BloodIsDrawnInItsMediumsPictureAndNotAtAllWithBloodOff)
{
    // Both rounds add the same drops, so the option alone accounts for the difference in what is
    // drawn.
    for (bool blood : {true, false}) {
        SCOPED_TRACE(blood);
        Options::getInstance()->setBlood(blood);
        m_screen.clear(0, 0, 0);
        AirBloodEngine engine(4, 0.0);
        struct Case {
            int image;
            double x;
        };
        for (const Case& c : {Case{AirBloodEngine::kWaterImage, 40}, Case{AirBloodEngine::kAirImage, 100},
                              Case{0, 160}}) {
            AirBloodParticle* drop = engine.spawn();
            ASSERT_NE(drop, nullptr);
            drop->image = c.image;
            drop->position.set(c.x, 40);
            drop->size = 16.0f;
            drop->angle = 0.0f;
            drop->colour[1] = drop->colour[2] = 0.0f;
            drop->edgeFade = 1.0f;
            // The two fades multiply into the alpha: 1.0 x 0.5 gives a red level of about 128 on
            // black.
            drop->fade = 0.5f;
            drop->lifetime = 5.0f;
            engine.add(drop);
        }
        engine.draw(Matrix2x3(), 1.0);
        for (int x : {40, 100}) {
            if (blood) {
                EXPECT_TRUE(near(red(pixel(x, 40)), 128)) << x;
                EXPECT_FALSE(lit(pixel(x + 10, 40))) << x;
            } else {
                EXPECT_FALSE(lit(pixel(x, 40))) << x;
            }
        }
        EXPECT_FALSE(lit(pixel(160, 40))) << "no picture for that index";
    }
    // The option belongs to a shared instance rather than to the engine, so the loop's last value,
    // false, is put back to true.
    Options::getInstance()->setBlood(true);
    expectSheetUntinted();
}

} // namespace
