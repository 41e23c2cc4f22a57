/*
 * Prepares what tests of the water effects draw with: one picture sheet, its image map and the
 * detail setting. SetUp writes the sheet and the map description, then looks up "fx", loads it and
 * adjusts its picture, so both files have to exist before the lookup. TearDown drops the settings
 * before the base cleans up. The static helpers build an effect's bounds and take apart the ARGB
 * pixels a test reads back.
 */
#pragma once

#include "game/app/player/Options.h"
#include "game/effects/WaterEffectBounds.h"
#include "pzui/ImageMaps.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace watereffectstest {

// A headless window, a graphics folder whose sheet holds the effects' cells as plain white
// pictures ("lightray2" 8 x 32, every other one 16 x 16), drawn with nearest sampling, and the
// settings at high detail.
class WaterEffectsFixture : public imagemaptest::ImageMapDrawFixture {
protected:
    void SetUp() override
    {
        imagemaptest::ImageMapDrawFixture::SetUp();
        static const char* const kSquares[] = {"particle1", "particle3", "particleairbubble",
                                               "particleairbubbleburst1", "particleairbubbleburst2", "airblood4"};
        imagemaptest::Picture sheet(128, 32);
        std::string cells = "    <cell name=\"lightray2\" x1=\"0\" y1=\"0\" x2=\"8\" y2=\"32\"/>\n";
        sheet.fill(0, 0, 8, 32, imagemaptest::kWhite);
        // The squares start at 16, clear of the 8 wide ray cell. Six of them end at 16 + 6 * 16 =
        // 112, inside the sheet's 128; a ninth square would not fit.
        int x = 16;
        for (const char* name : kSquares) {
            sheet.fill(x, 0, x + 16, 16, imagemaptest::kWhite);
            cells += "    <cell name=\"" + std::string(name) + "\" x1=\"" + std::to_string(x) + "\" y1=\"0\" x2=\"" +
                     std::to_string(x + 16) + "\" y2=\"16\"/>\n";
            x += 16;
        }
        sheet.writePng(m_graphics.file("fx.png"));
        writeImageMaps("  <imagemap name=\"fx\" width=\"128\" height=\"32\">\n" + cells + "  </imagemap>\n");
        ImageMap* map = ImageMaps::getInstance()->getMap("fx");
        ASSERT_NE(map, nullptr);
        map->load();
        ASSERT_NE(map->getPicture(), nullptr);
        map->getPicture()->setTextureQuality(false);
        Options::getInstance()->setHighDetail(true);
    }
    void TearDown() override
    {
        // Options is a shared instance, so a detail level set by one test would otherwise carry
        // over into the next.
        Options::deleteInstance();
        imagemaptest::ImageMapDrawFixture::TearDown();
    }

    static void setDetail(bool high) { Options::getInstance()->setHighDetail(high); }

    static WaterEffectBounds bounds(double left, double top, double right, double bottom, double spanWidth,
                                    double spanHeight)
    {
        WaterEffectBounds b;
        b.topLeft.set(left, top);
        b.bottomRight.set(right, bottom);
        b.viewSpanWidth = spanWidth;
        b.viewSpanHeight = spanHeight;
        return b;
    }

    // Masks out alpha, so opaque black 0xFF000000 counts as unlit and 0xFF000001 as lit.
    static bool lit(uint32_t argb) { return (argb & 0x00FFFFFFu) != 0; }
    static int red(uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }
    static int green(uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }
    static int blue(uint32_t argb) { return static_cast<int>(argb & 0xFF); }
};

} // namespace watereffectstest
