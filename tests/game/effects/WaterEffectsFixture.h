#pragma once

#include "game/app/player/Options.h"
#include "game/effects/WaterEffectBounds.h"
#include "pzui/ImageMaps.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

namespace watereffectstest {

// A headless window, a graphics folder whose sheet holds plain white "particle1" (16 x 16) and
// "lightray2" (8 x 32) cells, drawn with nearest sampling, and the settings at high detail.
class WaterEffectsFixture : public imagemaptest::ImageMapDrawFixture {
protected:
    void SetUp() override
    {
        imagemaptest::ImageMapDrawFixture::SetUp();
        imagemaptest::Picture sheet(32, 32);
        sheet.fill(0, 0, 16, 16, imagemaptest::kWhite);
        sheet.fill(16, 0, 24, 32, imagemaptest::kWhite);
        sheet.writePng(m_graphics.file("fx.png"));
        writeImageMaps("  <imagemap name=\"fx\" width=\"32\" height=\"32\">\n"
                       "    <cell name=\"particle1\" x1=\"0\" y1=\"0\" x2=\"16\" y2=\"16\"/>\n"
                       "    <cell name=\"lightray2\" x1=\"16\" y1=\"0\" x2=\"24\" y2=\"32\"/>\n"
                       "  </imagemap>\n");
        ImageMap* map = ImageMaps::getInstance()->getMap("fx");
        ASSERT_NE(map, nullptr);
        map->load();
        ASSERT_NE(map->getPicture(), nullptr);
        map->getPicture()->setTextureQuality(false);
        Options::getInstance()->setHighDetail(true);
    }
    void TearDown() override
    {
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

    static bool lit(uint32_t argb) { return (argb & 0x00FFFFFFu) != 0; }
};

} // namespace watereffectstest
