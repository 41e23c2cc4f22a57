#include "pzui/DebugLog.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Paths.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "tests/support/HeadlessWindow.h"
#include "tests/tools/PicturePixels.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

// The water and particle pictures and sounds that the water areas, their drawing and the
// particle engines look up by name, as the game's own readers find them in the committed data.
namespace {

const std::string kGraphics = std::string(ZOLVANE_ASSETS_DIR) + "built/graphics/";
const std::string kSounds = std::string(ZOLVANE_ASSETS_DIR) + "built/sounds/";

// How the code draws a cell, which decides what its pixels must be.
enum class Look {
    Tinted,   // white, with a soft edge that fades to nothing at the cell's border
    Rimmed,   // white at its heart, ringed with a soft grey edge, likewise soft
    Strip,    // coloured, repeated across: its left and right columns meet without a seam
    Foam,     // white, repeated across like a strip
};

struct WaterCell {
    const char* name;
    Look look;
};

const WaterCell kCells[] = {
    {"particle1", Look::Tinted},
    {"particle2", Look::Tinted},
    {"particle3", Look::Tinted},
    {"particle5", Look::Tinted},
    {"particle5black", Look::Rimmed},
    {"foammid6", Look::Tinted},
    {"foammid7", Look::Tinted},
    {"foammid8", Look::Tinted},
    {"foammid9", Look::Tinted},
    {"foammid10", Look::Tinted},
    {"particleairbubble", Look::Tinted},
    {"particleairbubbleburst1", Look::Tinted},
    {"particleairbubbleburst2", Look::Tinted},
    {"airblood4", Look::Tinted},
    {"lightray2", Look::Tinted},
    {"waterfoam", Look::Foam},
    {"watersurfacefarbacktrop", Look::Strip},
    {"watersurfacefarbacktemp", Look::Strip},
    {"watersurfacefarbackarct", Look::Strip},
    {"watersurfacebacktrop", Look::Strip},
    {"watersurfacebacktemp", Look::Strip},
    {"watersurfacebackarct", Look::Strip},
};

const char* const kSplashSounds[] = {"tinysplash", "smallsplash", "splash", "splashout"};

using Pixels = contenttest::PicturePixels;

class WaterContentTest : public ::testing::Test {
protected:
    ~WaterContentTest() override
    {
        ImageMaps::deleteInstance();
        ImageMaps::setFolder("");
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    testsupport::UserFolder m_userFolder;
};

TEST_F(WaterContentTest, EveryWaterAndParticleCellIsKeptLoadedAndDrawnAsItsCodeDrawsIt)
{
    testsupport::HeadlessWindow screen;
    ASSERT_TRUE(screen.isOpen());
    ImageMaps::setFolder(kGraphics);
    ImageMaps* maps = ImageMaps::getInstance();
    for (const WaterCell& water : kCells) {
        SCOPED_TRACE(water.name);
        const ImageMapCellRef* ref = maps->findCell(water.name);
        ASSERT_NE(ref, nullptr);
        const ImageMap* map = ref->getImageMap();
        // The menus burst particles too, before any level has marked what it needs.
        ASSERT_TRUE(map->isLoaded()) << "its sheet is not marked alwaysneeded or did not load";
        const ImageMapCell& cell = map->getCell(ref->getCellIndex());
        ASSERT_GT(cell.x2 - cell.x1, 2);
        ASSERT_GT(cell.y2 - cell.y1, 2);

        Pixels sheet(kGraphics + map->getName() + ".png");
        ASSERT_TRUE(sheet.loaded());
        ASSERT_LE(cell.x2, sheet.width());
        ASSERT_LE(cell.y2, sheet.height());

        if (water.look == Look::Strip || water.look == Look::Foam) {
            int largestSeam = 0;
            for (int y = cell.y1; y < cell.y2; ++y)
                largestSeam = std::max(largestSeam, sheet.difference(cell.x1, y, cell.x2 - 1, y));
            EXPECT_LE(largestSeam, 24) << "the strip shows a seam where it repeats";

            // A filtered draw reads one pixel beyond the cell: there it must find the strip going on,
            // not the sheet's clear space, or every join shows a dark line.
            ASSERT_GE(cell.x1, 1);
            ASSERT_GE(cell.y1, 1);
            ASSERT_LT(cell.x2, sheet.width());
            ASSERT_LT(cell.y2, sheet.height());
            int beyond = 0;
            for (int y = cell.y1; y < cell.y2; ++y) {
                beyond = std::max(beyond, sheet.difference(cell.x1 - 1, y, cell.x2 - 1, y));
                beyond = std::max(beyond, sheet.difference(cell.x2, y, cell.x1, y));
            }
            for (int x = cell.x1; x < cell.x2; ++x) {
                beyond = std::max(beyond, sheet.difference(x, cell.y1 - 1, x, cell.y1));
                beyond = std::max(beyond, sheet.difference(x, cell.y2, x, cell.y2 - 1));
            }
            EXPECT_EQ(beyond, 0) << "the pixels around the strip do not continue it";
        }
        if (water.look == Look::Strip) {
            EXPECT_EQ(sheet.at(cell.x1, cell.y2 - 1)[3], 255) << "its near edge is solid water";
            continue;
        }

        int visible = 0;
        int offColour = 0;
        int hardEdge = 0;
        int darkRim = 0;
        for (int y = cell.y1; y < cell.y2; ++y) {
            for (int x = cell.x1; x < cell.x2; ++x) {
                const unsigned char* p = sheet.at(x, y);
                const bool border = x == cell.x1 || y == cell.y1 || x == cell.x2 - 1 || y == cell.y2 - 1;
                // The foam line is cut at its ends on purpose: it repeats there.
                hardEdge += border && p[3] > 8 && water.look != Look::Foam;
                if (p[3] <= 8)
                    continue;
                ++visible;
                const int lightest = std::max({p[0], p[1], p[2]});
                const int darkest = std::min({p[0], p[1], p[2]});
                if (water.look == Look::Rimmed) {
                    darkRim += lightest < 128;
                    continue;
                }
                offColour += darkest < 240;
            }
        }
        if (water.look == Look::Rimmed) {
            const unsigned char* heart = sheet.at((cell.x1 + cell.x2) / 2, (cell.y1 + cell.y2) / 2);
            EXPECT_GE(std::min({heart[0], heart[1], heart[2]}), 240) << "its heart is white, for the tint";
            EXPECT_GT(darkRim, 8) << "its rim is grey";
        }
        EXPECT_GT(visible, 8);
        EXPECT_EQ(offColour, 0) << "the code tints this cell, so it must be plain white";
        EXPECT_EQ(hardEdge, 0) << "the picture is cut off at the cell's edge";
    }
}

TEST_F(WaterContentTest, TheSurfaceTilesRepeatWithoutSeamsInTheirClimatesColours)
{
    struct Tile {
        const char* file;
        // The water at the surface and half way down the gradient, which the bands blend into.
        unsigned shallow;
        unsigned middle;
    };
    const Tile tiles[] = {
        {"tilewatertrop", 0x6ABDD5, 0x0070BA},
        {"tilewatertemp", 0x6D86C9, 0x35579A},
        {"tilewaterarct", 0x75C1F1, 0x068BDF},
    };
    auto channel = [](unsigned rgb, int c) { return static_cast<double>((rgb >> (16 - 8 * c)) & 0xFF); };

    for (size_t t = 0; t < 3; ++t) {
        const Tile& tile = tiles[t];
        SCOPED_TRACE(tile.file);
        Pixels pixels(kGraphics + tile.file + ".png");
        ASSERT_TRUE(pixels.loaded());
        const int w = pixels.width(), h = pixels.height();
        ASSERT_GE(w, 32);
        ASSERT_GE(h, 32);

        // Across the wrap the step is no larger than the largest step inside the picture.
        int insideStep = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 1; x < w; ++x)
                insideStep = std::max(insideStep, pixels.difference(x - 1, y, x, y));
        for (int x = 0; x < w; ++x)
            for (int y = 1; y < h; ++y)
                insideStep = std::max(insideStep, pixels.difference(x, y - 1, x, y));
        int wrapStep = 0;
        for (int y = 0; y < h; ++y)
            wrapStep = std::max(wrapStep, pixels.difference(w - 1, y, 0, y));
        for (int x = 0; x < w; ++x)
            wrapStep = std::max(wrapStep, pixels.difference(x, h - 1, x, 0));
        EXPECT_LE(wrapStep, insideStep);

        // Opaque, and on average nearer its own climate's water than any other climate's.
        double mean[3] = {0, 0, 0};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(pixels.at(x, y)[3], 255);
                for (int c = 0; c < 3; ++c)
                    mean[c] += pixels.at(x, y)[c];
            }
        }
        for (double& m : mean)
            m /= static_cast<double>(w) * h;
        size_t nearest = 0;
        double nearestDistance = 1e9;
        for (size_t other = 0; other < 3; ++other) {
            double distance = 0.0;
            for (int c = 0; c < 3; ++c) {
                const double water = (channel(tiles[other].shallow, c) + channel(tiles[other].middle, c)) / 2.0;
                distance += (mean[c] - water) * (mean[c] - water);
            }
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = other;
            }
        }
        EXPECT_EQ(nearest, t);
    }

    Pixels white(kGraphics + "white.png");
    ASSERT_TRUE(white.loaded());
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(white.at(x, y)[c], 255);
}

TEST_F(WaterContentTest, EverySplashSoundIsInTheTableWithItsFile)
{
    XmlDocument table;
    ASSERT_TRUE(table.loadFile(kSounds + "soundeffects.xml"));
    XmlElement root = table.rootElement();
    std::set<std::string> named;
    for (XmlElement sound = root.nextChildElement("sound"); sound.isValid(); sound = root.nextChildElement("sound")) {
        std::string name;
        sound.getString("name", name);
        XmlElement sample = sound.nextChildElement("sample");
        std::string file;
        if (sample.isValid() && sample.getString("filename", file) == XmlGet::Read &&
            (fileExists(kSounds + file + ".wav") || fileExists(kSounds + file + ".ogg")))
            named.insert(name);
    }
    for (const char* splash : kSplashSounds)
        EXPECT_EQ(named.count(splash), 1u) << splash;
}

} // namespace
