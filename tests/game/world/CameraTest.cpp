/*
 * Moves a camera frame by frame with a fixed time step and checks its zoom, speed, position and
 * the part of the level it ends up showing. The fixture sets the view size, step and insets that
 * the camera's update works from, so these must be in place before a camera is updated. Where the
 * visible edges matter, the updated camera is handed to a layer view, which turns its position and
 * zoom into level coordinates. Zoom here is level units per pixel, so a larger value shows more of
 * the level. The last test drives the layer view directly, without the fixture.
 */
#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The expected speeds and positions below are computed from this same step, so they hold for
// another value only as long as no braking, limit or target is reached sooner.
constexpr double kStep = 0.016;

// A camera over an 800 x 600 view of a level from -2000 to 2000 on both axes.
class CameraTest : public worldtest::WorldFixture {
protected:
    CameraTest()
    {
        Options* options = Options::getInstance();
        options->setViewWidth(800);
        options->setViewHeight(600);
        Timer::setFrameStep(kStep);
        setSafeAreaInsets(0, 0, 0, 0);
    }

    // Some tests set insets of their own; zeroing them here keeps those from reaching whatever
    // runs next.
    ~CameraTest() override { setSafeAreaInsets(0, 0, 0, 0); }

    // One frame with the kept box switched off, which is why the four box edges are all zero.
    void step(int viewIndex = 0, int viewCount = 1)
    {
        m_camera.update(-2000, 2000, -2000, 2000, false, 0, 0, 0, 0, viewIndex, viewCount);
    }

    // With a parallax of 1 on both axes the view's edges come out in plain level units, comparable
    // with the level's own bounds.
    LayerView viewOf(const Camera& camera) const
    {
        LayerView view;
        view.compute(camera, 1.0, 1.0, 0, 0, 800, 600, false, initDrawRecord());
        return view;
    }

    Camera m_camera;
};

TEST_F(CameraTest, FollowModesChooseTheirZoomAccelerations)
{
    struct Case {
        int mode;
        double zoomIn;
        double zoomOut;
    };
    // Mode 0 comes back at the end to show that choosing it restores 0.2 after another mode has
    // raised the values to 0.3.
    const Case cases[] = {{0, 0.2, 0.2}, {1, 0.3, 0.3}, {7, 0.3, 0.3}, {0, 0.2, 0.2}};
    for (const Case& c : cases) {
        m_camera.setFollowMode(c.mode);
        EXPECT_EQ(m_camera.getFollowMode(), c.mode);
        EXPECT_DOUBLE_EQ(m_camera.getZoomInAccel(), c.zoomIn) << c.mode;
        EXPECT_DOUBLE_EQ(m_camera.getZoomOutAccel(), c.zoomOut) << c.mode;
    }

    m_camera.setFollowMode(1);
    m_camera.setZoomOutAccel(3.0);
    m_camera.resetZoomOutAccel();
    EXPECT_DOUBLE_EQ(m_camera.getZoomOutAccel(), 0.3);
    // Mode 4 has no value to return to, so the reset leaves the 3.0 that was set by hand.
    m_camera.setFollowMode(4);
    m_camera.setZoomOutAccel(3.0);
    m_camera.resetZoomOutAccel();
    EXPECT_DOUBLE_EQ(m_camera.getZoomOutAccel(), 3.0) << "only modes 0 and 1 have accelerations of their own";
}

TEST_F(CameraTest, TheZoomAcceleratesTowardItsTargetAndLandsOnItExactly)
{
    m_camera.setTargetZoom(1.3);
    step();
    // From rest the zoom speed grows by 0.2 x the step each frame.
    EXPECT_DOUBLE_EQ(m_camera.getZoomVelocity(), 0.2 * kStep);
    // The speed is raised first and the zoom then moves by the new speed: 0.2 x 0.016 = 0.0032,
    // and 0.0032 x 0.016 = 0.0000512 is added to 1.0 in the very first frame.
    EXPECT_DOUBLE_EQ(m_camera.getZoom(), 1.0 + 0.2 * kStep * kStep);
    step();
    EXPECT_DOUBLE_EQ(m_camera.getZoomVelocity(), 0.4 * kStep);
    EXPECT_DOUBLE_EQ(m_camera.getZoom(), 1.0 + 0.2 * kStep * kStep + 0.4 * kStep * kStep);
    EXPECT_FALSE(m_camera.isZoomingIn());

    int frames = 2;
    // A speed of zero marks the arrival, so the loop needs the steps above to have set the zoom
    // moving. The frame cap ends the loop if the zoom never settles.
    while (m_camera.getZoomVelocity() != 0.0 && frames < 2000) {
        step();
        ++frames;
        ASSERT_LE(m_camera.getZoom(), 1.3) << "no overshoot, frame " << frames;
    }
    // Compared without tolerance: summed steps alone would hardly hit 1.3, so the last one has to
    // set the target value itself.
    EXPECT_EQ(m_camera.getZoom(), 1.3) << "lands exactly";
    EXPECT_LT(frames, 200);
    step();
    EXPECT_EQ(m_camera.getZoom(), 1.3) << "stays";
    EXPECT_EQ(m_camera.getZoomVelocity(), 0.0);

    m_camera.setTargetZoom(1.0);
    step();
    EXPECT_TRUE(m_camera.isZoomingIn());
    EXPECT_LT(m_camera.getZoom(), 1.3);
    frames = 0;
    while (m_camera.getZoomVelocity() != 0.0 && frames < 2000) {
        step();
        ++frames;
        ASSERT_GE(m_camera.getZoom(), 1.0);
    }
    EXPECT_EQ(m_camera.getZoom(), 1.0);
}

TEST_F(CameraTest, ZoomSpeedIsLimited)
{
    // The target is 0.5 away and even 5.0 covers only 0.08 in a frame, so the zoom can't arrive
    // and clear its speed before it is checked.
    m_camera.setZoomVelocity(5.0);
    m_camera.setTargetZoom(1.5);
    step();
    EXPECT_DOUBLE_EQ(m_camera.getZoomVelocity(), m_camera.getMaxZoomSpeed());
}

TEST_F(CameraTest, AViewNeverShowsMoreThanTheLevelAndItsSafeArea)
{
    m_camera.setTargetZoom(1.0);
    m_camera.update(-200, 200, -2000, 2000, false, 0, 0, 0, 0, 0, 1);
    // The width decides, as 400 / 800 is less than 4000 / 600. The limit applies within one
    // update, without the gradual acceleration used toward a target.
    EXPECT_DOUBLE_EQ(m_camera.getZoom(), 400.0 / 800.0);

    // 20 pixels of inset on each side at zoom 1 are 20 level units more to show.
    setSafeAreaInsets(20, 0, 20, 0);
    Camera wide;
    wide.update(-200, 200, -2000, 2000, false, 0, 0, 0, 0, 0, 1);
    EXPECT_DOUBLE_EQ(wide.getZoom(), 440.0 / 800.0);
}

TEST_F(CameraTest, TheDeveloperScreenPreviewFramesTheLevelForItsScreenSize)
{
    struct Case {
        int mode;
        double zoom;
    };
    // A level 800 units wide and tall, framed whole.
    const Case cases[] = {{0, 800.0 / 800.0}, {2, 800.0 / 800.0}, {3, 800.0 / 1024.0}, {6, 800.0 / 1136.0},
                          {8, 800.0 / 960.0}};
    // The options keep their 800 pixel width throughout; only the mode changes the width that the
    // level's 800 units are divided by. Starting at zoom 2, above every expected value, makes the
    // limit do the work.
    for (const Case& c : cases) {
        Cheats::getInstance()->developerDisplayMode = c.mode;
        Camera camera;
        camera.setZoom(2.0);
        camera.setTargetZoom(2.0);
        camera.update(-400, 400, -400, 400, false, 0, 0, 0, 0, 0, 1);
        EXPECT_DOUBLE_EQ(camera.getZoom(), c.zoom) << c.mode;
    }
}

TEST_F(CameraTest, ItBrakesWithin200UnitsOfAnEdge)
{
    struct Case {
        Vector2 position;
        Vector2 velocity;
        Vector2 expectedVelocity;
    };
    // Each view edge 100 units from the level's edge: half the braking speed is left.
    const Case cases[] = {
        {Vector2(1500, 0), Vector2(10000, 0), Vector2(6000, 0)},
        {Vector2(-1500, 0), Vector2(-10000, 0), Vector2(-6000, 0)},
        {Vector2(0, 1600), Vector2(0, 10000), Vector2(0, 6000)},
        {Vector2(0, -1600), Vector2(0, -10000), Vector2(0, -6000)},
        {Vector2(1500, 0), Vector2(-10000, 0), Vector2(-10000, 0)},
        {Vector2(0, 0), Vector2(11000, -11000), Vector2(11000, -11000)},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.setPosition(c.position);
        camera.setVelocity(c.velocity);
        camera.update(-2000, 2000, -2000, 2000, false, 0, 0, 0, 0, 0, 1);
        EXPECT_DOUBLE_EQ(camera.getVelocity().x, c.expectedVelocity.x);
        EXPECT_DOUBLE_EQ(camera.getVelocity().y, c.expectedVelocity.y);
        // The position advances by the speed left after braking: 1500 + 6000 x 0.016 = 1596, which
        // keeps the view's right edge at 1996, inside the level.
        EXPECT_DOUBLE_EQ(camera.getPosition().x, c.position.x + c.expectedVelocity.x * kStep);
        EXPECT_DOUBLE_EQ(camera.getPosition().y, c.position.y + c.expectedVelocity.y * kStep);
    }
}

TEST_F(CameraTest, ItLooksPastTheLevelOnlyByTheInsetsOfOuterScreenEdges)
{
    setSafeAreaInsets(20, 10, 30, 40);
    Options* options = Options::getInstance();
    struct Case {
        bool split;
        bool sideBySide;
        int viewIndex;
        double left;
        double top;
        double right;
        double bottom;
    };
    // An edge shared by two views gets no inset. The expected values show that view 0 is the right
    // half when side by side and the upper half when stacked, with view 1 taking the other.
    const Case cases[] = {
        {false, true, 0, -2020, -2010, 2030, 2040},
        {true, true, 0, -2000, -2010, 2030, 2040},
        {true, true, 1, -2020, -2010, 2000, 2040},
        {true, false, 0, -2020, -2010, 2030, 2000},
        {true, false, 1, -2020, -2000, 2030, 2040},
    };
    for (const Case& c : cases) {
        // The stored setting means stacked views, hence the negation, and it is applied before the
        // camera reads the layout.
        options->setStoredSplitScreenHorizontal(!c.sideBySide);
        options->applySplitScreenSettings();
        const int viewCount = c.split ? 2 : 1;
        // Each far corner pushes the camera against two edges, so two positions cover all four.
        for (const Vector2& far : {Vector2(-5000, -5000), Vector2(5000, 5000)}) {
            Camera camera;
            camera.setPosition(far);
            camera.update(-2000, 2000, -2000, 2000, false, 0, 0, 0, 0, c.viewIndex, viewCount);
            const LayerView view = viewOf(camera);
            if (far.x < 0) {
                EXPECT_DOUBLE_EQ(view.getWorldLeft(), c.left) << c.split << c.sideBySide << c.viewIndex;
                EXPECT_DOUBLE_EQ(view.getWorldTop(), c.top) << c.split << c.sideBySide << c.viewIndex;
            } else {
                EXPECT_DOUBLE_EQ(view.getWorldRight(), c.right) << c.split << c.sideBySide << c.viewIndex;
                EXPECT_DOUBLE_EQ(view.getWorldBottom(), c.bottom) << c.split << c.sideBySide << c.viewIndex;
            }
        }
    }
}

TEST_F(CameraTest, AKeptBoxIsBroughtIntoViewButTheLevelEdgesWin)
{
    // The view spans -400..400: a box reaching to 520 pulls it 120 to the right.
    m_camera.update(-2000, 2000, -2000, 2000, true, 500, 520, -10, 10, 0, 1);
    EXPECT_DOUBLE_EQ(m_camera.getPosition().x, 120.0);
    EXPECT_DOUBLE_EQ(m_camera.getPosition().y, 0.0);
    m_camera.update(-2000, 2000, -2000, 2000, true, -10, 10, -700, -680, 0, 1);
    // The box's top at -700 becomes the view's top, and half the height of 600 below it gives -700
    // + 300 = -400.
    EXPECT_DOUBLE_EQ(m_camera.getPosition().y, -400.0);

    Camera edge;
    edge.setPosition(Vector2(1500, 0));
    edge.update(-2000, 2000, -2000, 2000, true, 2300, 2400, -10, 10, 0, 1);
    // Showing the box up to 2400 would need x = 2000, but the level's edge stops the camera at
    // 2000 - 400.
    EXPECT_DOUBLE_EQ(edge.getPosition().x, 1600.0) << "stops with its right edge on the level's";
}

TEST(LayerViewTest, ScreenAndLevelPositionsRoundTripThroughAParallaxView)
{
    worldtest::LogCapture quiet;
    Camera camera;
    camera.setPosition(Vector2(1000, 500));
    camera.setZoom(2.0);
    camera.setLayerScale(0.25);
    LayerView view;
    view.compute(camera, 0.5, 0.25, 0, 0, 800, 600, false, initDrawRecord());

    // The layer's centre is the camera's point times the parallax; it shows 1600 x 1200 units.
    EXPECT_DOUBLE_EQ(view.getWorldLeft(), -300.0);
    EXPECT_DOUBLE_EQ(view.getWorldRight(), 1300.0);
    EXPECT_DOUBLE_EQ(view.getWorldTop(), -475.0);
    EXPECT_DOUBLE_EQ(view.getWorldBottom(), 725.0);
    EXPECT_DOUBLE_EQ(view.getScaleX(), 0.5);
    EXPECT_DOUBLE_EQ(view.getOriginOffsetX(), 300.0);
    EXPECT_DOUBLE_EQ(view.getLayerScale(), 0.25);
    EXPECT_FALSE(view.getDrawFlag());
    // Pixel lengths are only multiplied by the zoom, with no origin added: 100 x 2 = 200.
    // Positions use the origin as well: (500 + 300) x 0.5 = 400, the middle of the screen.
    EXPECT_DOUBLE_EQ(view.pixelsToWorldX(100), 200.0);
    EXPECT_DOUBLE_EQ(view.pixelsToWorldY(30), 60.0);
    EXPECT_DOUBLE_EQ(view.toScreenX(500.0), 400.0);
    EXPECT_DOUBLE_EQ(view.toScreenY(125.0), 300.0);

    // The last point lies outside the view, at screen position -300, 1237.5, so the conversions
    // must not clamp to the screen.
    for (const Vector2& point : {Vector2(-300, -475), Vector2(0, 0), Vector2(1234.5, 678.25), Vector2(-900, 2000)}) {
        const double sx = view.toScreenX(point.x);
        const double sy = view.toScreenY(point.y);
        EXPECT_NEAR(view.screenToWorldX(sx), point.x, 1e-9);
        EXPECT_NEAR(view.screenToWorldY(sy), point.y, 1e-9);
        // The drawing transform places the point where the view does.
        const Vector2 drawn = view.getTransform().transform(point);
        EXPECT_NEAR(drawn.x, sx, 1e-9);
        EXPECT_NEAR(drawn.y, sy, 1e-9);
    }
}

} // namespace
