#include "game/effects/WaterArea.h"

#include "game/app/player/Options.h"
#include "game/effects/AirBloodEngine.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/DriftParticleEngine.h"
#include "game/effects/FoamEngine.h"
#include "game/effects/WavePoolEngines.h"
#include "game/world/Camera.h"
#include "game/world/ElementWater.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include "KEngine.h"
#include "KGraphic.h"
#include "KWindow.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using imagemaptest::ImageMapDrawFixture;

constexpr int kTileSize = 8;

// A flat-looking area (surface offset -15) from x -1000 to 1000, resting surface at y 0, whose wave
// strip of 400 units runs from x -200 with 21 points; the view shows x -100..100 on the 200 x 160
// window, a world point p at screen p + (100, 80).
class WaterAreaDrawTest : public ImageMapDrawFixture {
protected:
    WaterAreaDrawTest()
    {
        Options::getInstance();
        m_water.setCentre(Vector2(0.0, 0.0));
        m_water.setCorner2(Vector2(1000.0, 500.0));
        m_water.setCorner1(Vector2(-1000.0, 0.0));
        m_water.setCorner2(Vector2(1000.0, 500.0));
        m_water.setShowSurface(true);
        // Left half red, right half blue (in some channel order), every row.
        std::vector<uint32_t> pixels(kTileSize * kTileSize);
        for (int i = 0; i < kTileSize * kTileSize; ++i)
            pixels[static_cast<std::size_t>(i)] = i % kTileSize < kTileSize / 2 ? 0xFFFF0000u : 0xFF0000FFu;
        m_tile.reset(KEngine::createKGraphic());
        m_tileMade = m_tile && m_tile->makePictureFromArray(pixels.data(), kTileSize, kTileSize, true, true);
        if (m_tileMade)
            m_tile->setTextureQuality(false);
        viewAt(0.0);
    }

    ~WaterAreaDrawTest() override { Options::deleteInstance(); }

    std::unique_ptr<WaterArea> makeArea()
    {
        auto area = std::make_unique<WaterArea>(m_water, 400.0, 300.0);
        for (int k = 0; k < area->getPointCount(); ++k)
            area->getPoint(k) = WavePoint();
        area->setTextures(m_tile.get(), m_tile.get());
        return area;
    }

    void viewAt(double x)
    {
        Camera camera;
        camera.setPosition(Vector2(x, 0.0));
        m_view.compute(camera, 1.0, 1.0, 0, 0, 200, 160, false, initDrawRecord());
    }

    ElementWater m_water;
    std::unique_ptr<KGraphic> m_tile;
    bool m_tileMade = false;
    LayerView m_view;
};

TEST_F(WaterAreaDrawTest, EachSurfaceBandFollowsItsRowOfHeightsTextureRowsAndAlphas)
{
    ASSERT_TRUE(m_tileMade);
    const std::unique_ptr<WaterArea> area = makeArea();
    ASSERT_EQ(area->getStripLeftX(), -200.0);
    for (int k = 0; k < area->getPointCount(); ++k)
        area->getPoint(k).height = static_cast<float>(k % 5) - 2.0f;
    const double v = -15.0;
    const double alpha = 0.8;
    const double tile = kTileSize;

    // top y = topH x h + topV x V, likewise the bottom; texture rows in tile heights; alphas.
    struct Row {
        int kind;
        double topH, topV, bottomH, bottomV;
        double topRow, bottomRow;
        double topAlpha, bottomAlpha;
    };
    const Row rows[] = {
        {-1, 1.0, -1.0, 1.0, 0.0, -0.05, 0.0, 0.6, 0.75},
        {0, 1.0, 0.0, 0.75, 1.0, 0.0, 0.125, 0.75, 1.0},
        {1, 0.75, 1.0, 0.3, 2.0, 0.125, 0.25, 1.0, 1.0},
        {2, 0.3, 2.0, 0.0, 3.0, 0.25, 0.6, 1.0, 1.0},
        {3, 0.0, 3.0, 0.0, 5.0, 0.6, 1.5, 1.0, 0.0},
    };
    std::vector<WaterVertex> band;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        area->buildSurfaceBand(m_view, row.kind, alpha, initDrawRecord(), band);
        // Three segments beyond the view each side: points 2 to 17.
        ASSERT_EQ(band.size(), 2u * 16u);
        for (int k = 2; k < 18; ++k) {
            const double h = area->getPoint(k).height;
            const double x = -200.0 + 20.0 * k;
            const WaterVertex& top = band[static_cast<std::size_t>(2 * (k - 2))];
            const WaterVertex& bottom = band[static_cast<std::size_t>(2 * (k - 2) + 1)];
            EXPECT_FLOAT_EQ(top.x, static_cast<float>(x + 100.0));
            EXPECT_FLOAT_EQ(bottom.x, static_cast<float>(x + 100.0));
            EXPECT_NEAR(top.y, row.topH * h + row.topV * v + 80.0, 1e-4);
            EXPECT_NEAR(bottom.y, row.bottomH * h + row.bottomV * v + 80.0, 1e-4);
            EXPECT_FLOAT_EQ(top.u, static_cast<float>(x));
            EXPECT_FLOAT_EQ(top.v, static_cast<float>(row.topRow * tile));
            EXPECT_FLOAT_EQ(bottom.v, static_cast<float>(row.bottomRow * tile));
            EXPECT_FLOAT_EQ(top.a, static_cast<float>(row.topAlpha * alpha));
            EXPECT_FLOAT_EQ(bottom.a, static_cast<float>(row.bottomAlpha * alpha));
        }
    }
}

TEST_F(WaterAreaDrawTest, AStripWithFewerThanThreeVisiblePointsDrawsNothing)
{
    const std::unique_ptr<WaterArea> area = makeArea();
    std::vector<WaterVertex> band;
    std::vector<WaterVertex> closing;
    struct Case {
        double viewLeft;
        std::size_t points;
    };
    // The strip's last point is at x 200; the range reaches three segments left of the view.
    for (const Case c : {Case{230.0, 3}, Case{250.0, 0}, Case{5000.0, 0}}) {
        SCOPED_TRACE(c.viewLeft);
        viewAt(c.viewLeft + 100.0);
        area->buildSurfaceBand(m_view, 0, 1.0, initDrawRecord(), band);
        EXPECT_EQ(band.size(), 2 * c.points);
        area->buildFoamLine(m_view, 1.0, false, initDrawRecord(), band);
        EXPECT_EQ(band.size(), 2 * c.points);
        area->buildSurfaceOverlay(m_view, 1.0, initDrawRecord(), band, closing);
        EXPECT_EQ(band.size(), 2 * c.points);
    }
}

TEST_F(WaterAreaDrawTest, VisibleEndsFadeTheStripEndsAndHiddenEndsMoveAwayDuringATransition)
{
    m_water.setSurfaceOption(true);
    const std::unique_ptr<WaterArea> area = makeArea();
    const int n = area->getPointCount();
    // Wide and low enough to show the whole strip and the bottom of the water.
    Camera wide;
    wide.setZoom(3.0);
    wide.setPosition(Vector2(0.0, 300.0));
    m_view.compute(wide, 1.0, 1.0, 0, 0, 200, 160, false, initDrawRecord());
    std::vector<WaterVertex> band;
    area->buildSurfaceBand(m_view, -1, 1.0, initDrawRecord(), band);
    ASSERT_EQ(band.size(), 2u * n);
    EXPECT_EQ(band.front().a, 0.0f);
    EXPECT_EQ(band[1].a, 0.0f);
    EXPECT_EQ(band.back().a, 0.0f);
    EXPECT_FLOAT_EQ(band[2].a, 0.6f);

    std::vector<WaterVertex> overlay;
    std::vector<WaterVertex> closing;
    area->buildSurfaceOverlay(m_view, 1.0, initDrawRecord(), overlay, closing);
    EXPECT_FLOAT_EQ(overlay[3].y, 480.0f) << "the layer stops 20 above the bottom";
    EXPECT_FLOAT_EQ(overlay[2].a, 0.1f);
    EXPECT_EQ(overlay[0].a, 0.0f);
    ASSERT_EQ(closing.size(), 8u);
    const float columns[] = {-200.0f, -180.0f, 180.0f, 200.0f};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const WaterVertex& vertex = closing[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(vertex.x, columns[i / 2]);
        EXPECT_FLOAT_EQ(vertex.y, i % 2 == 0 ? 460.0f : 480.0f);
        EXPECT_FLOAT_EQ(vertex.a, (i == 2 || i == 4) ? 0.1f : 0.0f);
        EXPECT_FLOAT_EQ(vertex.b, 0.9f) << "tropical overlay colour";
    }

    // Hidden ends of the sub-level being left are pushed 2000 units out.
    m_water.setSurfaceOption(false);
    const std::unique_ptr<WaterArea> hidden = makeArea();
    LayerDrawState leaving;
    leaving.inTransition = true;
    hidden->buildSurfaceOverlay(m_view, 1.0, leaving, overlay, closing);
    EXPECT_FLOAT_EQ(overlay.front().x, -2200.0f);
    EXPECT_FLOAT_EQ(overlay[2].x, -180.0f);
    EXPECT_FLOAT_EQ(overlay.back().x, 2200.0f);
    EXPECT_TRUE(closing.empty());
    leaving.isCurrentSubLevel = true;
    viewAt(0.0);
    hidden->buildSurfaceOverlay(m_view, 1.0, leaving, overlay, closing);
    EXPECT_FLOAT_EQ(overlay[1].x, -160.0f) << "no shift on the arriving side";
    EXPECT_FLOAT_EQ(overlay[1].y, 100.0f) << "a bottom out of sight is drawn just past the view";
}

TEST_F(WaterAreaDrawTest, TheFoamLineRestartsItsPictureEveryTenSegments)
{
    imagemaptest::writeFishSheet(m_graphics.file("foam.png"));
    writeImageMaps("  <imagemap name=\"foam\" width=\"64\" height=\"32\">\n"
                   "    <cell name=\"waterfoam\" x1=\"8\" y1=\"4\" x2=\"48\" y2=\"20\"/>\n"
                   "  </imagemap>\n");
    ASSERT_NE(ImageMaps::getInstance()->findCell("waterfoam"), nullptr);
    const std::unique_ptr<WaterArea> area = makeArea();
    area->getPoint(5).height = 3.0f;
    Camera wide;
    wide.setZoom(3.0);
    m_view.compute(wide, 1.0, 1.0, 0, 0, 200, 160, false, initDrawRecord());

    std::vector<WaterVertex> line;
    area->buildFoamLine(m_view, 1.0, true, initDrawRecord(), line);
    const int points = area->getPointCount();
    ASSERT_EQ(line.size(), static_cast<std::size_t>(2 * (points + (points - 1) / 10)));
    for (std::size_t i = 0; i < line.size(); i += 2) {
        EXPECT_FLOAT_EQ(line[i].y, -46.5f) << "flat: 3 x -15 - 0.75 x 2";
        EXPECT_FLOAT_EQ(line[i + 1].y, -42.5f);
        EXPECT_FLOAT_EQ(line[i].v, 4.0f);
        EXPECT_FLOAT_EQ(line[i + 1].v, 20.0f);
        EXPECT_FLOAT_EQ(line[i].a, 0.4f);
    }
    // Points 0..9 advance by 4, point 10 closes at 48 and restarts at 8 on the same x.
    EXPECT_FLOAT_EQ(line[0].u, 8.0f);
    EXPECT_FLOAT_EQ(line[18].u, 44.0f);
    EXPECT_FLOAT_EQ(line[20].u, 48.0f);
    EXPECT_FLOAT_EQ(line[22].u, 8.0f);
    EXPECT_FLOAT_EQ(line[20].x, line[22].x);
    EXPECT_FLOAT_EQ(line[24].u, 12.0f);

    area->buildFoamLine(m_view, 1.0, false, initDrawRecord(), line);
    EXPECT_FLOAT_EQ(line[10].y, 3.0f + 15.0f - 4.0f) << "wave: h - V - 4";
    EXPECT_FLOAT_EQ(line[11].y, 3.0f + 15.0f + 4.0f);
    EXPECT_FLOAT_EQ(line[10].a, 0.75f);
}

TEST_F(WaterAreaDrawTest, ABandRepeatsTheTileAlongTheStripInsteadOfStretchingItsEdge)
{
    ASSERT_TRUE(m_tileMade);
    const std::unique_ptr<WaterArea> area = makeArea();
    LayerView view = m_view;
    area->drawSurfaceBack(view, 1.0, initDrawRecord());

    // Band 2 lies between y -30 and -45 in the world, rows 35 to 50 on the screen; u is the world x,
    // so one half of the tile covers x mod 8 in 0..4 and the other half 4..8, all along the row.
    // A clamped texture would give every pixel past the first tile its last column.
    const uint32_t firstHalf = pixel(100 + 2, 42);
    const uint32_t secondHalf = pixel(100 + 6, 42);
    EXPECT_NE(firstHalf, secondHalf);
    for (uint32_t colour : {firstHalf, secondHalf})
        EXPECT_TRUE(colour == 0xFFFF0000u || colour == 0xFF0000FFu) << std::hex << colour;
    int first = 0;
    int second = 0;
    for (int x = 1; x < 199; ++x) {
        const double u = x + 0.5 - 100.0;
        const double within = u - 8.0 * std::floor(u / 8.0);
        if (within > 0.75 && within < 3.25) {
            EXPECT_EQ(pixel(x, 42), firstHalf) << x;
            ++first;
        } else if (within > 4.75 && within < 7.25) {
            EXPECT_EQ(pixel(x, 42), secondHalf) << x;
            ++second;
        }
    }
    EXPECT_GT(first, 40);
    EXPECT_GT(second, 40);
    EXPECT_EQ(pixel(100, 20), 0xFF000000u) << "nothing above the bands";
}

} // namespace

namespace {

TEST_F(WaterAreaDrawTest, TheDistantWaveStripsTileTheWholeViewWhereTheWorldTransformPlacesIt)
{
    // The nearer strip green, the farther one red, each 32 units wide, on a 100 x 80 view.
    imagemaptest::Picture sheet(64, 16);
    sheet.fill(0, 0, 32, 16, imagemaptest::kGreen);
    sheet.fill(32, 0, 64, 16, imagemaptest::kRed);
    sheet.writePng(m_graphics.file("strips.png"));
    writeImageMaps("  <imagemap name=\"strips\" width=\"64\" height=\"16\">\n"
                   "    <cell name=\"watersurfacebacktrop\" x1=\"0\" y1=\"0\" x2=\"32\" y2=\"16\"/>\n"
                   "    <cell name=\"watersurfacefarbacktrop\" x1=\"32\" y1=\"0\" x2=\"64\" y2=\"16\"/>\n"
                   "  </imagemap>\n");
    ImageMap* strips = ImageMaps::getInstance()->getMap("strips");
    ASSERT_NE(strips, nullptr);
    strips->load();
    ASSERT_NE(strips->getPicture(), nullptr);
    strips->getPicture()->setTextureQuality(false);
    Options::getInstance()->setViewWidth(100);
    Options::getInstance()->setViewHeight(80);
    m_water.setShowSurface(false);
    m_water.setSurfaceTracking(true);
    const std::unique_ptr<WaterArea> area = makeArea();
    // From 100 above the surface the strips lie 3 to 5 times the surface offset above it.
    Camera camera;
    camera.setPosition(Vector2(0.0, -100.0));
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, 100, 80, false, initDrawRecord());
    bool below = false;
    const double v = area->computeSurfaceOffset(view.getTransform(), initDrawRecord(), below);
    ASSERT_LT(v, 0.0);
    const int farRow = static_cast<int>(4.47 * v + 100.0 + 40.0);
    const int nearRow = static_cast<int>(3.53 * v + 100.0 + 40.0);
    const int belowRow = static_cast<int>(3.0 * v + 100.0 + 40.0) + 3;
    ASSERT_GT(farRow, 0);
    ASSERT_LT(belowRow, 80);

    // The view alone, and moved as a split screen places its second view beside or below.
    struct Place {
        int x;
        int y;
    };
    for (const Place& place : {Place{0, 0}, Place{100, 0}, Place{0, 80}}) {
        SCOPED_TRACE(std::to_string(place.x) + ", " + std::to_string(place.y));
        m_screen.clear(0, 0, 0);
        m_screen.window()->setWorldView(static_cast<float>(place.x), static_cast<float>(place.y), 0.0f, 1.0f, false);
        area->drawSurfaceBack(view, 1.0, initDrawRecord());
        m_screen.window()->resetWorldView();
        for (int x : {1, 50, 98}) {
            EXPECT_EQ(pixel(place.x + x, place.y + farRow), imagemaptest::kRed) << "at " << x;
            EXPECT_EQ(pixel(place.x + x, place.y + nearRow), imagemaptest::kGreen) << "at " << x;
            EXPECT_EQ(pixel(place.x + x, place.y + belowRow), imagemaptest::kBlack) << "at " << x;
        }
    }
}

// The water's near face lies behind what stands up out of it behind the creatures (a pier's pile): in the
// columns of a picture that reaches across it, the back pass draws the face, so that the picture drawn
// after it stands in front, and the front pass leaves it out; a picture that only dips into it is
// veiled as before. Between them the two passes draw each pixel of it once, as the front pass alone did.
TEST_F(WaterAreaDrawTest, TheNearFaceLiesBehindWhatStandsUpThroughIt)
{
    ASSERT_TRUE(m_tileMade);
    const std::unique_ptr<WaterArea> area = makeArea();
    // The near face spans rows 80 (the surface) to 95 (15 under it); the first picture reaches across it,
    // the second starts inside it.
    const std::vector<ScreenRect> uprights = {{60.0f, 20.0f, 80.0f, 140.0f}, {120.0f, 88.0f, 140.0f, 140.0f}};
    LayerView view = m_view;
    area->drawSurfaceFront(view, 1.0, initDrawRecord());
    const std::vector<uint32_t> alone = m_screen.readPixels();
    auto aloneAt = [&](int x, int y) { return alone[static_cast<std::size_t>(y) * 200 + x]; };
    ASSERT_NE(aloneAt(70, 85), 0xFF000000u);

    m_screen.clear(0, 0, 0);
    area->drawSurfaceBack(view, 1.0, initDrawRecord(), uprights);
    for (int y = 82; y <= 93; ++y) {
        EXPECT_EQ(pixel(70, y), aloneAt(70, y)) << "behind the pile, row " << y;
        EXPECT_EQ(pixel(30, y), 0xFF000000u) << "beside it, row " << y;
        EXPECT_EQ(pixel(130, y), 0xFF000000u) << "behind what dips into it, row " << y;
    }

    m_screen.clear(0, 0, 0);
    area->drawSurfaceFront(view, 1.0, initDrawRecord(), uprights);
    for (int y = 82; y <= 93; ++y) {
        EXPECT_EQ(pixel(70, y), 0xFF000000u) << "over the pile, row " << y;
        EXPECT_EQ(pixel(30, y), aloneAt(30, y)) << "beside it, row " << y;
        EXPECT_EQ(pixel(130, y), aloneAt(130, y)) << "over what dips into it, row " << y;
    }

    // Both passes: the face as the front pass alone drew it, every column but where they meet.
    m_screen.clear(0, 0, 0);
    area->drawSurfaceBack(view, 1.0, initDrawRecord(), uprights);
    area->drawSurfaceFront(view, 1.0, initDrawRecord(), uprights);
    for (int y = 81; y <= 94; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (std::abs(x - 60) <= 1 || std::abs(x - 80) <= 1)
                continue;
            ASSERT_EQ(pixel(x, y), aloneAt(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(WaterAreaDrawTest, AnUnknownClimateIsLoggedOnceAndDrawsOnlyItsUntexturedLayers)
{
    ASSERT_TRUE(m_tileMade);
    m_water.setClimate(7);
    imagemaptest::LogCapture log;
    const std::unique_ptr<WaterArea> area = makeArea();
    EXPECT_EQ(log.count("climate 7"), 1);
    LayerView view = m_view;
    area->drawSurfaceBack(view, 1.0, initDrawRecord());
    for (uint32_t colour : m_screen.readPixels())
        ASSERT_EQ(colour, 0xFF000000u) << "no tile band";
    area->drawSurfaceFront(view, 1.0, initDrawRecord());
    // The overlay reaches from the surface (screen row 80 + 15) to the bottom, blue at 0.1.
    const uint32_t below = pixel(100, 120);
    EXPECT_NE(below, 0xFF000000u);
    EXPECT_EQ(below & 0x00FFFF00u, 0u) << std::hex << below;
    EXPECT_EQ(pixel(100, 40), 0xFF000000u);
    EXPECT_EQ(log.count("climate 7"), 1);
}

} // namespace

namespace {

TEST_F(WaterAreaDrawTest, TheLayerOverTheWaterTintsEachPixelOnceAndFadesAtVisibleEnds)
{
    // An unknown climate draws the layer alone; the whole strip, its waves and its bottom in view.
    m_water.setClimate(7);
    m_water.setSurfaceOption(true);
    imagemaptest::LogCapture log;
    const std::unique_ptr<WaterArea> area = makeArea();
    for (int k = 0; k < area->getPointCount(); ++k)
        area->getPoint(k).height = static_cast<float>(k % 5 * 3 - 6);
    // A quarter size: the strip's x -200..200 on screen 50..150, the surface on row 20, the
    // layer's bottom (world 480) on row 140.
    Camera wide;
    wide.setZoom(4.0);
    wide.setPosition(Vector2(0.0, 240.0));
    m_view.compute(wide, 1.0, 1.0, 0, 0, 200, 160, false, initDrawRecord());
    LayerView view = m_view;
    area->drawSurfaceFront(view, 1.0, initDrawRecord());

    const uint32_t tint = pixel(100, 100);
    ASSERT_NE(tint, 0xFF000000u);
    for (int y = 30; y <= 130; ++y) {
        for (int x = 56; x <= 144; ++x)
            ASSERT_EQ(pixel(x, y), tint) << x << ", " << y;
    }
    // It fades over the strip's last segment on each side (5 pixels) and ends at the bottom.
    EXPECT_EQ(pixel(45, 100), 0xFF000000u);
    EXPECT_EQ(pixel(155, 100), 0xFF000000u);
    for (int x : {52, 147}) {
        EXPECT_GT(pixel(x, 100) & 0xFF, 0u) << x;
        EXPECT_LT(pixel(x, 100) & 0xFF, tint & 0xFF) << x;
    }
    EXPECT_EQ(pixel(100, 145), 0xFF000000u);
}

TEST_F(WaterAreaDrawTest, TheParticlePassDrawsEveryEngineAndBloodOnlyWhileItIsOn)
{
    imagemaptest::Picture sheet(16, 16);
    sheet.fill(0, 0, 16, 16, imagemaptest::kWhite);
    sheet.writePng(m_graphics.file("dots.png"));
    std::string cells;
    for (const char* name : {"particle5", "foammid6", "particleairbubble", "particle3", "airblood4", "particle1"})
        cells += std::string("    <cell name=\"") + name + "\" x1=\"0\" y1=\"0\" x2=\"16\" y2=\"16\"/>\n";
    writeImageMaps("  <imagemap name=\"dots\" width=\"16\" height=\"16\">\n" + cells + "  </imagemap>\n");
    ImageMap* dots = ImageMaps::getInstance()->getMap("dots");
    ASSERT_NE(dots, nullptr);
    dots->load();
    const std::unique_ptr<WaterArea> area = makeArea();
    area->acquireEngines();

    FoamParticle* drop = area->getFoamEngine()->spawn();
    drop->setImage(FoamEngine::kDropImage);
    drop->position.set(-60.0, 0.0);
    drop->size = 8.0f;
    area->getFoamEngine()->add(drop);
    AirBubbleParticle* bubble = area->getAirBubbleEngine()->spawn();
    bubble->position.set(-20.0, 30.0);
    bubble->diameter = 8.0;
    area->getAirBubbleEngine()->add(bubble);
    AirBloodParticle* blood = area->getAirBloodEngine()->spawn();
    blood->position.set(20.0, 30.0);
    blood->size = 8.0f;
    blood->colour[0] = 1.0f;
    blood->colour[1] = blood->colour[2] = 0.0f;
    blood->updateMedium();
    area->getAirBloodEngine()->add(blood);
    DriftParticle* drift = area->getDriftEngine()->spawn();
    drift->setImage(0);
    drift->position.set(60.0, 30.0);
    drift->size = 8.0f;
    area->getDriftEngine()->add(drift);

    LayerView view = m_view;
    Options::getInstance()->setBlood(true);
    area->drawParticles(view, 1.0);
    EXPECT_EQ(pixel(40, 80), 0xFFFFFFFFu) << "foam";
    EXPECT_EQ(pixel(80, 110), 0xFFFFFFFFu) << "bubble";
    EXPECT_EQ(pixel(120, 110) & 0x00FFFFFFu, 0x00FF0000u) << "blood, in its colour";
    EXPECT_EQ(pixel(160, 110), 0xFFFFFFFFu) << "drift";
    EXPECT_EQ(pixel(40, 88), 0xFF000000u) << "each only as large as its size";

    m_screen.clear(0, 0, 0);
    Options::getInstance()->setBlood(false);
    area->drawParticles(view, 1.0);
    EXPECT_EQ(pixel(120, 110), 0xFF000000u);
    EXPECT_EQ(pixel(80, 110), 0xFFFFFFFFu);

    // Without its engines the area draws no particles.
    m_screen.clear(0, 0, 0);
    area->releaseEngines();
    area->drawParticles(view, 1.0);
    EXPECT_EQ(pixel(40, 80), 0xFF000000u);
    WavePoolEngines::deleteInstance();
}

} // namespace

namespace {

TEST_F(WaterAreaDrawTest, SeenFromWellBelowTheSurfaceItsUndersideIsDrawnInTheShallowColour)
{
    m_water.setSurfaceTracking(true);
    const std::unique_ptr<WaterArea> area = makeArea();
    std::vector<uint32_t> pixels(16, 0xFFFFFFFFu);
    std::unique_ptr<KGraphic> white(KEngine::createKGraphic());
    ASSERT_TRUE(white && white->makePictureFromArray(pixels.data(), 4, 4, true, true));
    area->setTextures(m_tile.get(), white.get());
    Camera camera;
    camera.setPosition(Vector2(0.0, 100.0));
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, 200, 160, false, initDrawRecord());
    bool below = false;
    const double v = area->computeSurfaceOffset(view.getTransform(), initDrawRecord(), below);
    ASSERT_TRUE(below);
    ASSERT_GT(v, 0.0);

    area->drawWaterBody(view, 1.0, initDrawRecord());
    // World y maps to screen y - 100 + 80.
    const int top = static_cast<int>(std::ceil(3.0 * v - 20.0));
    const int bottom = static_cast<int>(std::floor(5.0 * v - 20.0));
    ASSERT_GT(top, 0);
    ASSERT_LT(bottom, 159);
    EXPECT_EQ(pixel(100, top - 2), 0xFF000000u);
    EXPECT_EQ(pixel(100, (top + bottom) / 2), 0xFF6ABDD5u);
    EXPECT_EQ(pixel(5, top + 1), 0xFF6ABDD5u);
    EXPECT_EQ(pixel(195, bottom - 1), 0xFF6ABDD5u);
    EXPECT_EQ(pixel(100, bottom + 2), 0xFF000000u);
}

} // namespace
