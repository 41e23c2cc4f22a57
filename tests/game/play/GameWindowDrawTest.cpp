#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/effects/InjuryFlash.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/world/Camera.h"
#include "game/world/ElementDecoration.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementWater.h"
#include "game/world/Layer.h"
#include "game/world/LayerDrawState.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/GuiSettings.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/pzui/ImageMapFixture.h"
#include "tests/support/EngineAccess.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

struct Rgb {
    int r;
    int g;
    int b;
};

// The engine's window under the dummy driver, opened before the GUI manager takes it, as the
// game starts; SDL ends once the manager has closed it.
class EngineScreen {
public:
    EngineScreen()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        PZUI::GuiSettings settings;
        settings.screenWidth = kScreenWidth;
        settings.screenHeight = kScreenHeight;
        settings.windowed = true;
        settings.fullscreenDepth = -1;
        PZUI::GuiSettings::set(settings);
        m_open = SDL_Init(SDL_INIT_VIDEO) == 0 && createEngineWindow() != nullptr;
    }

    ~EngineScreen()
    {
        PZUI::GuiSettings::set(PZUI::GuiSettings());
        if (!getCurrentEngineWindow())
            SDL_Quit();
    }

    EngineScreen(const EngineScreen&) = delete;
    EngineScreen& operator=(const EngineScreen&) = delete;

    bool isOpen() const { return m_open; }

private:
    bool m_open = false;
};

// What one water pass of a sub-level was handed.
struct WaterPass {
    std::string subLevel;
    std::string pass;
    bool inTransition;
    bool isCurrentSubLevel;
    double alpha;

    bool operator==(const WaterPass& other) const
    {
        return subLevel == other.subLevel && pass == other.pass && inTransition == other.inTransition &&
               isCurrentSubLevel == other.isCurrentSubLevel && alpha == other.alpha;
    }
};

std::ostream& operator<<(std::ostream& out, const WaterPass& p)
{
    return out << p.subLevel << " " << p.pass << " transition " << p.inTransition << " current " << p.isCurrentSubLevel
               << " alpha " << p.alpha;
}

// Water of one area whose passes note what they are handed instead of drawing; the particle pass
// gets no draw record and is noted as outside any transition.
class PassRecordingWater : public WaterAreas {
public:
    PassRecordingWater(std::string subLevel, std::vector<WaterPass>& passes)
        : m_subLevel(std::move(subLevel)), m_passes(passes)
    {
        auto water = std::make_shared<ElementWater>();
        water->setCorner2(Vector2(1000, 1000));
        water->setCorner1(Vector2(-1000, 0));
        addWaterArea(water);
    }

    void drawBackdrop(LayerView&, double alpha, const LayerDrawState& state) override
    {
        note("backdrop", alpha, state);
    }
    void drawWaterBody(LayerView&, double alpha, const LayerDrawState& state) override { note("body", alpha, state); }
    void drawSurfaceBack(LayerView&, double alpha, const LayerDrawState& state) override
    {
        note("surface back", alpha, state);
    }
    void drawParticles(LayerView&, double alpha) override { note("particles", alpha, initDrawRecord()); }
    void drawSurfaceFront(LayerView&, double alpha, const LayerDrawState& state) override
    {
        note("surface front", alpha, state);
    }

private:
    void note(const std::string& pass, double alpha, const LayerDrawState& state)
    {
        m_passes.push_back({m_subLevel, pass, state.inTransition, state.isCurrentSubLevel, alpha});
    }

    std::string m_subLevel;
    std::vector<WaterPass>& m_passes;
};

// A running level drawn on an 800 x 600 screen: a multi-level of two sub-levels (the current one
// has edges at +-100), cameras at the origin, and safe-area insets so that the level's outside is
// shaded black while the screen is cleared white before each draw.
class GameWindowDrawTest : public worldtest::WorldFixture {
protected:
    GameWindowDrawTest()
    {
        Timer::setFrameStep(0.016);
        setSafeAreaInsets(1, 1, 1, 1);
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_screen.isOpen());
        ASSERT_NE(testsupport::currentRenderer(), nullptr);
    }

    ~GameWindowDrawTest() override
    {
        setSafeAreaInsets(0, 0, 0, 0);
        window().setLevel(nullptr);
        window().setMultiLevel(nullptr);
    }

    GameWindow& window() { return m_game.window(); }

    // Two sub-levels; the second becomes current and its edges lie at +-100.
    void startLevels(const std::string& first, const std::string& second)
    {
        m_files.writeFile("multi.xml", "<multilevel><level name=\"" + first + "\"/><level name=\"" + second +
                                           "\" mantissa=\"1\"/></multilevel>");
        auto multiLevel = std::make_unique<MultiLevelDef>(&window());
        m_multiLevel = multiLevel.get();
        m_multiLevel->readXML(m_files.file("multi.xml"));
        ASSERT_EQ(m_multiLevel->getSubLevelCount(), 2);
        m_multiLevel->advanceSubLevel();
        m_multiLevel->getCurrentSubLevel()->setEdges(-100, -100, 100, 100);
        window().setMultiLevel(std::move(multiLevel));
        window().setLevel(m_multiLevel->getCurrentSubLevel());
    }

    // Runs the sub-level transition on to that progress (its duration is half a second).
    void transitionTo(double progress)
    {
        if (progress * 0.5 == m_elapsed)
            return;
        Timer::setFrameStep(progress * 0.5 - m_elapsed);
        m_elapsed = progress * 0.5;
        m_multiLevel->updateWaterRelease();
        ASSERT_NEAR(m_multiLevel->getTransitionProgress(), progress, 1e-9);
        Timer::setFrameStep(0.016);
    }

    void useViews(int views, bool sideBySide)
    {
        Options* options = Options::getInstance();
        options->setStoredSplitScreen(views > 1);
        options->setStoredSplitScreenHorizontal(!sideBySide);
        options->applySplitScreenSettings();
        options->setViewWidth(views > 1 && sideBySide ? kScreenWidth / 2 : kScreenWidth);
        options->setViewHeight(views > 1 && !sideBySide ? kScreenHeight / 2 : kScreenHeight);
        window().setNumViews(views);
        for (int i = 0; i < views; ++i)
            window().getCamera(i)->setLevel(window().getLevel());
    }

    void drawOnWhite()
    {
        SDL_Renderer* renderer = testsupport::currentRenderer();
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        window().draw();
    }

    static Rgb pixel(int x, int y)
    {
        uint32_t value = 0;
        SDL_Rect area{x, y, 1, 1};
        SDL_RenderReadPixels(testsupport::currentRenderer(), &area, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>(value & 0xFF)};
    }

    static void expectPixel(int x, int y, Rgb expected, int tolerance = 2)
    {
        const Rgb found = pixel(x, y);
        EXPECT_NEAR(found.r, expected.r, tolerance) << "at " << x << ", " << y;
        EXPECT_NEAR(found.g, expected.g, tolerance) << "at " << x << ", " << y;
        EXPECT_NEAR(found.b, expected.b, tolerance) << "at " << x << ", " << y;
    }

    // The pictures the views draw over the level: the distant-wave strips of the tropical climate,
    // the nearer one green and the farther one red, and the injury flash's picture, white; all
    // solid. Written before the game starts, which reads the image maps.
    static bool writeViewPictures(const testsupport::TempDir& graphics)
    {
        imagemaptest::Picture sheet(64, 32);
        sheet.fill(0, 0, 32, 16, imagemaptest::kGreen);
        sheet.fill(32, 0, 64, 16, imagemaptest::kRed);
        sheet.fill(0, 16, 16, 32, imagemaptest::kWhite);
        sheet.writePng(graphics.file("views.png"));
        graphics.writeFile("imagemaps.xml",
                           "<imagemaps>\n  <imagemap name=\"views\" width=\"64\" height=\"32\">\n"
                           "    <cell name=\"watersurfacebacktrop\" x1=\"0\" y1=\"0\" x2=\"32\" y2=\"16\"/>\n"
                           "    <cell name=\"watersurfacefarbacktrop\" x1=\"32\" y1=\"0\" x2=\"64\" y2=\"16\"/>\n"
                           "    <cell name=\"injureclear\" x1=\"0\" y1=\"16\" x2=\"16\" y2=\"32\"/>\n"
                           "  </imagemap>\n</imagemaps>\n");
        return true;
    }

    // Loaded and sampled nearest, so that their edges stay exact.
    void loadViewPictures()
    {
        ImageMap* map = ImageMaps::getInstance()->getMap("views");
        ASSERT_NE(map, nullptr);
        map->load();
        ASSERT_NE(map->getPicture(), nullptr);
        map->getPicture()->setTextureQuality(false);
    }

    // The view's rectangle on the screen, as the split screen places it: view 0 on the right of a
    // side-by-side split and on top of a stacked one.
    struct ScreenRect {
        int left;
        int top;
        int width;
        int height;
    };
    static ScreenRect placeOf(int views, bool sideBySide, int view)
    {
        if (views <= 1)
            return {0, 0, kScreenWidth, kScreenHeight};
        if (sideBySide)
            return {view == 0 ? kScreenWidth / 2 : 0, 0, kScreenWidth / 2, kScreenHeight};
        return {0, view == 0 ? 0 : kScreenHeight / 2, kScreenWidth, kScreenHeight / 2};
    }

    static constexpr Rgb kWhite{255, 255, 255};
    static constexpr Rgb kBlack{0, 0, 0};

    // The colour under the veil past a level's edges.
    static Rgb veiled(Rgb under)
    {
        const Level::Veil& veil = Level::kBeyondVeil;
        const auto blend = [&](int value, float colour) {
            return static_cast<int>(std::lround(value * (1.0f - veil.alpha) + 255.0f * colour * veil.alpha));
        };
        return {blend(under.r, veil.red), blend(under.g, veil.green), blend(under.b, veil.blue)};
    }

    // A level spanning -100..100 both ways with the characters' layer, the eighth, and a layer in front
    // of it drawn above the markers.
    struct VeiledLevel {
        VeiledLevel()
        {
            level.level().setEdges(-100, -100, 100, 100);
            for (int layer = 1; layer <= level.level().getCharacterLayer(); ++layer)
                characters = level.engine().addLayer();
            front = level.engine().addLayer();
            front->setDrawAbove(true);
        }

        // A red picture 40 wide.
        void addRed(Layer& layer, const Vector2& at)
        {
            auto decoration = std::make_shared<ElementDecoration>();
            decoration->setImageCell("watersurfacefarbacktrop");
            decoration->setWidth(40);
            decoration->onSizeChanged();
            decoration->setPosition(at);
            layer.addElement(decoration);
        }

        // A creature drawn green across its width.
        std::shared_ptr<ElementEntity> addGreenCreature(const Vector2& at, double width = 40.0)
        {
            auto creature = worldtest::WorldFixture::makeCreature("swimmer", width);
            creature->setImageCell("watersurfacebacktrop");
            creature->setPosition(at);
            creature->setLevel(&level.level());
            characters->addElement(creature);
            return creature;
        }

        worldtest::TestLevel level;
        Layer* characters = nullptr;
        Layer* front = nullptr;
    };

    const bool m_picturesWritten = writeViewPictures(m_graphics);
    EngineScreen m_screen;
    playtest::RunningGame m_game;
    testsupport::TempDir m_files;
    // Owned by the game window.
    MultiLevelDef* m_multiLevel = nullptr;
    double m_elapsed = 0.0;
};

TEST_F(GameWindowDrawTest, OneViewShowsTheLevelAcrossTheScreenAndShadesItsOutside)
{
    startLevels("reefa", "reefb");
    m_multiLevel->releasePreviousWater();
    useViews(1, true);
    drawOnWhite();
    // The level spans 300..500 across and 200..400 down.
    expectPixel(400, 300, kWhite);
    expectPixel(302, 202, kWhite);
    expectPixel(298, 300, kBlack);
    expectPixel(400, 198, kBlack);
    expectPixel(700, 500, kBlack);

    // The developer overlay outlines the level's edges.
    Cheats::getInstance()->showPhysicsDebug = true;
    drawOnWhite();
    const Rgb edge = pixel(400, 200);
    EXPECT_EQ(edge.b, 255);
    EXPECT_NEAR(edge.r, 127, 2);
}

// A view that looks past the level's edges (for a creature pressed against a wall on one) veils
// what it shows there alike, whatever layer drew it, so that no water, sand or plant beyond looks
// open; the layers keep their order there, so a creature across the edge looks the same on both
// sides of it but for the veil.
TEST_F(GameWindowDrawTest, WhatAViewShowsPastTheLevelsEdgesIsVeiledOnceOverEveryLayerInItsOrder)
{
    setSafeAreaInsets(0, 0, 0, 0);
    loadViewPictures();
    VeiledLevel level;
    // Scenery of the characters' layer, like the sand, and of a layer in front, like its plants, both
    // red, past the right edge.
    level.addRed(*level.characters, Vector2(150, 20));
    level.addRed(*level.front, Vector2(150, -60));
    // Across the right edge, too far apart to push each other: a creature with a plant in front
    // over its upper half, and a half-transparent one.
    level.addGreenCreature(Vector2(100, -50), 120.0);
    level.addRed(*level.front, Vector2(100, -60));
    auto faded = level.addGreenCreature(Vector2(100, 75), 120.0);
    faded->setColour(1.0f, 1.0f, 1.0f, 0.5f);
    level.level.step();
    window().setLevel(&level.level.level());
    useViews(1, true);
    window().getCamera(0)->setPosition(Vector2(300, 0));
    drawOnWhite();

    // The level's right edge lies at x 200, its bottom edge at y 400.
    expectPixel(150, 350, kWhite);
    const Rgb veiledWhite = veiled(kWhite);
    EXPECT_LT(veiledWhite.r, 160);
    EXPECT_GT(veiledWhite.b, veiledWhite.r) << "the deep's colour";
    expectPixel(600, 350, veiledWhite);
    expectPixel(205, 290, veiledWhite);
    expectPixel(195, 290, kWhite);
    expectPixel(150, 405, veiledWhite);
    // The sand and the plant in front, under the same veil.
    expectPixel(250, 320, veiled({255, 0, 0}));
    expectPixel(250, 240, veiled({255, 0, 0}));

    // Each row of the creatures the same on both sides of the edge but for the veil.
    struct Row {
        const char* what;
        int y;
        Rgb inside;
    };
    const Row rows[] = {
        {"the plant in front over the creature", 245, {255, 0, 0}},
        {"the creature", 255, {0, 255, 0}},
        {"the half-transparent creature, drawn once", 375, {128, 255, 128}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int offset : {1, 4, 12}) {
            expectPixel(200 - offset, row.y, row.inside, 3);
            expectPixel(199 + offset, row.y, veiled(pixel(200 - offset, row.y)), 3);
        }
    }
    EXPECT_FALSE(SDL_RenderIsClipEnabled(testsupport::currentRenderer()))
        << "what is drawn over the view, the heads-up display, is not clipped";
    window().setLevel(nullptr);
}

// In a split screen what a view draws after its veil keeps to the view's own half: the whole of it
// and nothing past it.
TEST_F(GameWindowDrawTest, ASplitViewPastTheLevelsEdgeKeepsItsClipForWhatItDrawsOverTheVeil)
{
    setSafeAreaInsets(0, 0, 0, 0);
    loadViewPictures();
    VeiledLevel level;
    // Wide enough to reach across the left view's right side into the right view's place.
    level.addGreenCreature(Vector2(150, 0), 640.0);
    level.level.step();
    window().setLevel(&level.level.level());
    useViews(2, true);
    // The left half is the second player's view, drawn last: the level's right edge at x 300 there,
    // the creature from 230 to 470 across it.
    window().getCamera(1)->setPosition(Vector2(0, 0));
    window().getCamera(0)->setPosition(Vector2(-2000, 0));
    // A line queued across the whole level, drawn by each view after its veil: in the left view at
    // y 100, past the level's top edge.
    Shapes::getInstance()->drawLineDelayed(true, -1000, -200, 1000, -200, 1.0, 0.0, 0.0, 1.0);
    drawOnWhite();

    expectPixel(270, 300, {0, 255, 0}, 8);
    expectPixel(330, 300, veiled({0, 255, 0}), 8);
    expectPixel(390, 300, veiled({0, 255, 0}), 8);
    for (int x : {10, 250, 350, 395})
        expectPixel(x, 100, {255, 0, 0});
    // Past the divider the right view shows only what lies left of the level, veiled.
    for (int x : {420, 460, 700}) {
        expectPixel(x, 300, veiled(kWhite));
        expectPixel(x, 100, veiled(kWhite));
    }
    Shapes::getInstance()->clearDelayedShapes();
    window().setLevel(nullptr);
}

TEST_F(GameWindowDrawTest, SideBySideViewsPutTheFirstPlayerOnTheRightBehindAGreyDivider)
{
    startLevels("reefa", "reefb");
    m_multiLevel->releasePreviousWater();
    useViews(2, true);
    window().getCamera(1)->setPosition(Vector2(50, 0));
    drawOnWhite();

    // View 0 on the right half: the level spans 500..700.
    expectPixel(600, 300, kWhite);
    expectPixel(502, 300, kWhite);
    expectPixel(490, 300, kBlack);
    expectPixel(710, 300, kBlack);
    expectPixel(600, 190, kBlack);
    // View 1 on the left half, its camera 50 to the right: the level spans 50..250.
    expectPixel(150, 300, kWhite);
    expectPixel(40, 300, kBlack);
    expectPixel(260, 300, kBlack);
    // The right view's picture stays on its half.
    expectPixel(390, 300, kBlack);
    // The divider, two pixels wide in the middle.
    expectPixel(399, 300, {102, 118, 139});
    expectPixel(400, 300, {102, 118, 139});
    expectPixel(399, 5, {102, 118, 139});
}

TEST_F(GameWindowDrawTest, StackedViewsPutTheFirstPlayerOnTopAboveAnOrangeDivider)
{
    startLevels("reefa", "reefb");
    m_multiLevel->releasePreviousWater();
    useViews(2, false);
    window().getCamera(1)->setPosition(Vector2(0, 50));
    drawOnWhite();

    // Each view is 800 x 300. View 0 above: the level spans 50..250 down; view 1 below, its
    // camera 50 lower: 0..200 of its half, so 300..500 on the screen.
    expectPixel(400, 150, kWhite);
    expectPixel(400, 40, kBlack);
    expectPixel(400, 260, kBlack);
    expectPixel(400, 400, kWhite);
    expectPixel(400, 510, kBlack);
    expectPixel(250, 400, kBlack);
    // Rows 299 and 300 across the whole width.
    expectPixel(10, 299, {201, 97, 3});
    expectPixel(790, 300, {201, 97, 3});
    expectPixel(400, 298, kBlack);
    expectPixel(400, 302, kWhite);
}

TEST_F(GameWindowDrawTest, TheSubLevelChangeThroughBlackDarkensToTheMiddleAndClearsAgain)
{
    startLevels("future1zk", "future1zl");
    setSafeAreaInsets(0, 0, 0, 0);
    useViews(1, true);
    ASSERT_TRUE(window().isFadeToBlackTransition());
    struct Case {
        double progress;
        int grey;
    };
    const Case cases[] = {{0.0, 255}, {0.25, 128}, {0.5, 0}, {0.75, 128}, {1.0, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        transitionTo(c.progress);
        drawOnWhite();
        expectPixel(400, 300, {c.grey, c.grey, c.grey});
        expectPixel(10, 590, {c.grey, c.grey, c.grey});
    }
}

TEST_F(GameWindowDrawTest, AnOrdinarySubLevelChangeBlendsTheNewSubLevelInByProgress)
{
    startLevels("reefa", "reefb");
    useViews(1, true);
    EXPECT_FALSE(window().isFadeToBlackTransition());
    // The current sub-level's outside shade is drawn at its layer scale q, whose opacity is
    // (q - 2/3) x 3: none up to two thirds of the way, 70 % at 0.9.
    struct Case {
        double progress;
        int outside;
    };
    const Case cases[] = {{0.25, 255}, {0.5, 255}, {0.9, 77}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        transitionTo(c.progress);
        drawOnWhite();
        expectPixel(100, 300, {c.outside, c.outside, c.outside});
        expectPixel(400, 300, kWhite);
        EXPECT_DOUBLE_EQ(window().getCamera(0)->getLayerScale(), 1.0) << "restored after the draw";
    }
}

TEST_F(GameWindowDrawTest, MidTransitionEveryWaterPassOfBothSubLevelsKnowsItsSide)
{
    startLevels("reefa", "reefb");
    useViews(1, true);
    std::vector<WaterPass> passes;
    m_multiLevel->getPreviousSubLevel()->setWaterAreas(std::make_unique<PassRecordingWater>("left", passes));
    m_multiLevel->getCurrentSubLevel()->setWaterAreas(std::make_unique<PassRecordingWater>("entered", passes));
    transitionTo(0.5);
    drawOnWhite();

    // The sub-level being left is drawn whole underneath, the new one over it at the progress.
    std::vector<WaterPass> expected;
    for (const auto& side : {std::make_pair("left", 1.0), std::make_pair("entered", 0.5)}) {
        const bool entered = side.first == std::string("entered");
        for (const char* pass : {"backdrop", "body", "surface back"})
            expected.push_back({side.first, pass, true, entered, side.second});
        expected.push_back({side.first, "particles", false, false, side.second});
        expected.push_back({side.first, "surface front", true, entered, side.second});
    }
    EXPECT_EQ(passes, expected);
}

TEST_F(GameWindowDrawTest, ADelayedBackdropWaitsForThreeSecondsOfItsOwnSubLevel)
{
    startLevels("reefa", "reefb");
    m_multiLevel->releasePreviousWater();
    useViews(1, true);
    // Sky from the top of the screen down to the surface, 50 below the centre of the view.
    auto water = std::make_shared<ElementWater>();
    water->setCorner2(Vector2(1000, 1000));
    water->setCorner1(Vector2(-1000, 50));
    water->setShowBackdrop(true);
    water->setBackdropOption(true);
    m_multiLevel->getCurrentSubLevel()->getWaterAreas()->addWaterArea(water);

    // The level has run for a while, the sub-level has just begun.
    window().advanceRunningTime(5.0);
    window().setVisible(true);
    const auto skyShown = [this] {
        drawOnWhite();
        return pixel(400, 210).r < 200;
    };
    EXPECT_FALSE(skyShown());
    int updates = 0;
    while (!skyShown() && updates < 400) {
        window().update();
        ++updates;
    }
    EXPECT_NEAR(window().getElapsedSubLevelTime(), 3.0, 0.02);
    EXPECT_NEAR(updates * 0.016, 3.0, 0.02);
}

TEST_F(GameWindowDrawTest, EachSplitViewDrawsItsDistantWaveStripsAcrossItsWholeWidthAndOnlyThere)
{
    startLevels("reefa", "reefb");
    m_multiLevel->releasePreviousWater();
    setSafeAreaInsets(0, 0, 0, 0);
    loadViewPictures();
    // Perspective water whose surface rests at y 0, without its surface bands: from a camera at
    // the surface the strips lie 20 x 3 to 20 x 5 above it, the far one above the near one.
    auto water = std::make_shared<ElementWater>();
    water->setCorner2(Vector2(1000, 1000));
    water->setCorner1(Vector2(-1000, 0));
    water->setSurfaceTracking(true);
    m_multiLevel->getCurrentSubLevel()->getWaterAreas()->addWaterArea(water);

    struct Case {
        bool sideBySide;
        int surfaceView;
    };
    const Case cases[] = {{true, 0}, {true, 1}, {false, 0}, {false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sideBySide ? "side by side" : "stacked") + ", view at the surface " +
                     std::to_string(c.surfaceView));
        useViews(2, c.sideBySide);
        // The other view looks at the water far below its surface, where no strips show.
        window().getCamera(c.surfaceView)->setPosition(Vector2(0, 0));
        window().getCamera(1 - c.surfaceView)->setPosition(Vector2(0, 3000));
        drawOnWhite();

        const ScreenRect place = placeOf(2, c.sideBySide, c.surfaceView);
        const ScreenRect other = placeOf(2, c.sideBySide, 1 - c.surfaceView);
        const int surfaceRow = place.top + place.height / 2;
        const int farRow = surfaceRow - 90;
        const int nearRow = surfaceRow - 70;
        for (int x : {place.left + 1, place.left + place.width / 2, place.left + place.width - 2}) {
            expectPixel(x, farRow, {255, 0, 0});
            expectPixel(x, nearRow, {0, 255, 0});
            expectPixel(x, surfaceRow - 110, kWhite);
            expectPixel(x, surfaceRow - 50, kWhite);
        }
        for (int x : {other.left + 1, other.left + other.width / 2, other.left + other.width - 2}) {
            for (int y : {other.top + other.height / 2 - 90, other.top + other.height / 2 - 70})
                expectPixel(x, y, kWhite);
        }
    }
}

TEST_F(GameWindowDrawTest, TheInjuryFlashTintsTheWholeViewItIsDrawnForAndNoOther)
{
    startLevels("reefa", "reefb");
    m_multiLevel->releasePreviousWater();
    setSafeAreaInsets(0, 0, 0, 0);
    loadViewPictures();
    struct Case {
        const char* name;
        int views;
        bool sideBySide;
        int hurtView;
    };
    const Case cases[] = {{"one view", 1, true, 0},
                          {"side by side, right", 2, true, 0},
                          {"side by side, left", 2, true, 1},
                          {"stacked, top", 2, false, 0},
                          {"stacked, bottom", 2, false, 1}};
    // The white picture tinted (0.7, 0.1, 0.3), opaque at the flash's brightest.
    const Rgb tint{179, 25, 76};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New cameras, whose flashes are idle.
        window().setNumViews(0);
        useViews(c.views, c.sideBySide);
        InjuryFlash* flash = window().getCamera(c.hurtView)->getInjuryFlash();
        flash->trigger(0.1);
        // Past the flash's rise and within its hold.
        for (int update = 0; update < 5; ++update)
            flash->update();
        ASSERT_GE(flash->getAlpha(), 1.0);
        drawOnWhite();

        const ScreenRect hurt = placeOf(c.views, c.sideBySide, c.hurtView);
        for (int x : {hurt.left + 1, hurt.left + hurt.width / 2, hurt.left + hurt.width - 2}) {
            for (int y : {hurt.top + 1, hurt.top + hurt.height / 2, hurt.top + hurt.height - 2})
                expectPixel(x, y, tint);
        }
        if (c.views > 1) {
            const ScreenRect other = placeOf(c.views, c.sideBySide, 1 - c.hurtView);
            for (int x : {other.left + 1, other.left + other.width / 2, other.left + other.width - 2}) {
                for (int y : {other.top + 3, other.top + other.height / 2, other.top + other.height - 4})
                    expectPixel(x, y, kWhite);
            }
        }
    }
}

TEST_F(GameWindowDrawTest, EachSplitViewDrawsItsDeveloperShapesWhereItsLevelIs)
{
    startLevels("reefa", "reefb");
    m_multiLevel->releasePreviousWater();
    setSafeAreaInsets(0, 0, 0, 0);
    // The overlay's water-level line at the level's water level 0, its edges at +-100, and a
    // queued line 50 above the middle, all seen from cameras at the origin.
    Cheats::getInstance()->showPhysicsDebug = true;
    m_multiLevel->getCurrentSubLevel()->setSideScroll(true);
    Shapes::getInstance()->drawLineDelayed(true, -50, -50, 50, -50, 1.0, 0.0, 0.0, 1.0);
    for (bool sideBySide : {true, false}) {
        useViews(2, sideBySide);
        drawOnWhite();
        for (int view = 0; view < 2; ++view) {
            SCOPED_TRACE(std::string(sideBySide ? "side by side" : "stacked") + ", view " + std::to_string(view));
            const ScreenRect place = placeOf(2, sideBySide, view);
            const int middleX = place.left + place.width / 2;
            const int middleY = place.top + place.height / 2;
            expectPixel(place.left + 10, middleY, {0, 0, 255});
            expectPixel(place.left + place.width - 10, middleY, {0, 0, 255});
            expectPixel(middleX - 100, middleY - 30, {127, 127, 255});
            expectPixel(middleX + 100, middleY + 30, {127, 127, 255});
            expectPixel(middleX, middleY - 50, {255, 0, 0});
            expectPixel(middleX, middleY - 60, kWhite);
        }
    }
    Shapes::getInstance()->clearDelayedShapes();
}

} // namespace
