#include "game/app/player/Options.h"
#include "game/entities/ElementEntity.h"
#include "game/play/EatenDisplay.h"
#include "game/play/GameWindow.h"
#include "game/play/LevelStatus.h"
#include "game/play/TimerDisplay.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/ShapeDefCircle.h"
#include "pzui/GraphicButton.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kStep = 0.016;
// The pixels a picture's smoothed edge reaches past its outline, at a zoom of 1.
constexpr double kSmoothing = 2.0;
// The most a view's reach past a level's edge changes in a frame, at a zoom of 1.
constexpr double kMostPerFrame = 180.0 * kStep;
// The share of its distance to the players that a camera closes in one frame: 16 per second.
constexpr double kClosed = 16.0 * kStep;

// Player creatures with bodies in a level from -2000 to 2000, seen in 800 x 600 views, with no
// heads-up panel over them but where a case puts one.
class GameWindowCamerasTest : public worldtest::WorldFixture {
protected:
    GameWindowCamerasTest()
    {
        for (PZUI::Window* panel : hud())
            panel->setVisible(false);
        Options* options = Options::getInstance();
        options->setViewWidth(800);
        options->setViewHeight(600);
        options->setStoredSplitScreen(false);
        options->applySplitScreenSettings();
        Timer::setFrameStep(kStep);
        setSafeAreaInsets(0, 0, 0, 0);
        window().setLevel(&m_level.level());
        window().setZoomRange(1.0, 1.0);
    }

    ~GameWindowCamerasTest() override
    {
        window().clearPlayerEntities();
        window().setLevel(nullptr);
    }

    GameWindow& window() { return m_game.window(); }

    std::vector<PZUI::Window*> hud()
    {
        return {window().getLevelStatus(), window().getTimerDisplay(), window().getEatenDisplay(),
                window().getPauseButton()};
    }

    // bodyRadius: the body's radius in widths of the creature; the picture is a square as wide.
    std::shared_ptr<ElementEntity> addPlayer(const Vector2& at, double bodyRadius = 0.5)
    {
        auto creature = makeCreature("swimmer", 40.0);
        creature->setCollisionShapes(worldtest::setOf(std::make_shared<ShapeDefCircle>(Vector2(), bodyRadius)));
        creature->setPosition(at);
        m_level.add(creature);
        EXPECT_NE(creature->getBody(), nullptr);
        window().addPlayerEntity(creature);
        return creature;
    }

    // Half the creature's radius: its extents about its centre, by which the camera aims.
    static double halfExtent(const ElementEntity& creature) { return creature.getRadius() * 0.5; }

    // How far the whole creature lies inside the view on its nearest side; below 0 when some of it
    // is off the screen.
    static double wholeInside(const ElementEntity& creature, const LayerView& view)
    {
        const Vector2 at = creature.getBodyOrigin();
        const double r = creature.getRadius();
        return std::min({at.x - r - view.getWorldLeft(), view.getWorldRight() - at.x - r, at.y - r - view.getWorldTop(),
                         view.getWorldBottom() - at.y - r});
    }

    static LayerView viewOf(const Camera& camera)
    {
        LayerView view;
        view.compute(camera, 1.0, 1.0, 0, 0, 800, 600, false, initDrawRecord());
        return view;
    }

    worldtest::TestLevel m_level;
    playtest::RunningGame m_game;
};

TEST_F(GameWindowCamerasTest, ACameraClosesSixteenTimesItsDistanceASecondOnAStillPlayer)
{
    addPlayer(Vector2(100, -50));
    window().setNumViews(1);
    Camera& camera = *window().getCamera(0);

    const double expected[] = {25.6, 44.6464, 58.8169216};
    for (double x : expected) {
        window().updateCameras();
        EXPECT_NEAR(camera.getPosition().x, x, 1e-3);
        EXPECT_NEAR(camera.getPosition().y, -x / 2.0, 1e-3);
    }
    for (int frame = 4; frame <= 40; ++frame)
        window().updateCameras();
    EXPECT_NEAR(camera.getPosition().x, 100.0 * (1.0 - std::pow(1.0 - kClosed, 40)), 1e-3);
    EXPECT_LT(camera.getVelocity().length(), 0.05) << "the speed falls with the distance";
    EXPECT_DOUBLE_EQ(camera.getTargetZoom(), 1.0);
}

TEST_F(GameWindowCamerasTest, AFasterPlayerIsShownWithMoreOfTheLevel)
{
    std::shared_ptr<ElementEntity> player = addPlayer(Vector2(0, 0));
    window().setNumViews(1);
    window().setZoomRange(0.8, 1.3);
    struct Case {
        double speed;
        double targetZoom;
    };
    const Case cases[] = {{0.0, 0.8}, {100.0, 1.0}, {250.0, 1.3}};
    for (const Case& c : cases) {
        player->setVelocity(c.speed, 0.0);
        window().updateCameras();
        EXPECT_NEAR(window().getCamera(0)->getTargetZoom(), c.targetZoom, 1e-6) << c.speed;
    }

    // Right after a sub-level change the camera aims at the smallest zoom until it zooms in.
    window().getCamera(0)->setZoomOutAccel(3.0);
    window().updateCameras();
    EXPECT_DOUBLE_EQ(window().getCamera(0)->getTargetZoom(), 0.8);
}

TEST_F(GameWindowCamerasTest, InSplitScreenEachCameraFollowsItsOwnPlayer)
{
    Options::getInstance()->setStoredSplitScreen(true);
    Options::getInstance()->applySplitScreenSettings();
    addPlayer(Vector2(100, 0));
    addPlayer(Vector2(-200, 40));
    window().setNumViews(2);

    window().updateCameras();
    EXPECT_NEAR(window().getCamera(0)->getPosition().x, 100 * kClosed, 1e-3);
    EXPECT_NEAR(window().getCamera(0)->getPosition().y, 0.0, 1e-3);
    EXPECT_NEAR(window().getCamera(1)->getPosition().x, -200 * kClosed, 1e-3);
    EXPECT_NEAR(window().getCamera(1)->getPosition().y, 40 * kClosed, 1e-3);
}

TEST_F(GameWindowCamerasTest, AViewWithoutItsPlayerKeepsItsCamera)
{
    Options::getInstance()->setStoredSplitScreen(true);
    Options::getInstance()->applySplitScreenSettings();
    addPlayer(Vector2(100, 0));
    window().setNumViews(2);
    window().getCamera(1)->setPosition(Vector2(-30, 40));

    window().updateCameras();
    EXPECT_NEAR(window().getCamera(0)->getPosition().x, 100 * kClosed, 1e-3);
    EXPECT_EQ(window().getCamera(1)->getPosition(), Vector2(-30, 40));
    EXPECT_EQ(window().getCamera(1)->getVelocity(), Vector2());
}

TEST_F(GameWindowCamerasTest, TwoPlayersSharingTheScreenAreFramedTogether)
{
    window().setZoomRange(0.5, 3.0);
    auto left = addPlayer(Vector2(-300, -20));
    auto right = addPlayer(Vector2(300, 20));
    window().setNumViews(1);
    window().getCamera(0)->setFollowMode(1);

    window().updateCameras();
    const double h = halfExtent(*left);
    // The camera stands at the origin, between them: their outer sides are 300 + h away across
    // and 20 + h along the height.
    const double expected = std::max(2.0 * (300.0 + h + 200.0) / 800.0, 2.0 * (20.0 + h + 200.0) / 600.0);
    EXPECT_NEAR(window().getCamera(0)->getTargetZoom(), expected, 1e-6);
    EXPECT_NEAR(window().getCamera(0)->getPosition().x, 0.0, 1e-3);

    // Both on the same side of the camera: a half-extent of 1 across.
    window().getCamera(0)->setPosition(Vector2(-1000, 0));
    window().updateCameras();
    EXPECT_NEAR(window().getCamera(0)->getTargetZoom(), std::max(2.0 * 201.0 / 800.0, 2.0 * (20.0 + h + 200.0) / 600.0),
                1e-6);
}

TEST_F(GameWindowCamerasTest, TwoPlayersCannotSwimOutOfTheSharedView)
{
    auto stays = addPlayer(Vector2(-100, 0));
    auto leaves = addPlayer(Vector2(600, 0));
    leaves->setVelocity(500.0, 300.0);
    window().setNumViews(1);
    window().getCamera(0)->setFollowMode(1);

    window().updateCameras();
    const double r = leaves->getRadius();
    // The camera moves a quarter of the way toward the middle of the two: its view then ends at
    // camera x + 400, and the whole of the leaving creature is pushed back inside and stopped
    // toward the edge.
    const double middle = (-100.0 + 600.0) / 2.0;
    const double cameraX = middle * kClosed;
    EXPECT_NEAR(window().getCamera(0)->getPosition().x, cameraX, 1e-3);
    const double viewRight = viewOf(*window().getCamera(0)).getWorldRight();
    EXPECT_NEAR(leaves->getBodyOrigin().x, viewRight - r, 1e-2);
    EXPECT_NEAR(leaves->getVelocity().x, 0.0, 1e-3);
    EXPECT_NEAR(leaves->getVelocity().y, 300.0, 1e-2) << "far from the top and bottom edges";
    EXPECT_NEAR(stays->getBodyOrigin().x, -100.0, 1e-3);

    // Nearing an edge slows a creature in proportion: 40 units from the edge, 40 % of 1000.
    const Camera& camera = *window().getCamera(0);
    const LayerView view = viewOf(camera);
    leaves->setVelocity(900.0, 0.0);
    window().getCamera(0)->setVelocity(Vector2());
    leaves->getBody()->SetTransform(b2Vec2(static_cast<float>((view.getWorldRight() - r - 40.0) * 0.03), 0.0f), 0.0f);
    const Vector2 before = window().getCamera(0)->getPosition();
    window().updateCameras();
    const double moved = window().getCamera(0)->getPosition().x - before.x;
    const double distanceToEdge = viewOf(camera).getWorldRight() - (leaves->getBodyOrigin().x + r);
    EXPECT_GT(moved, 0.0);
    EXPECT_NEAR(leaves->getVelocity().x, distanceToEdge / 100.0 * 1000.0, 0.5);
}

// Players who swim apart toward the ends of a level wider than the shared view can zoom out to:
// the view frames the first and holds the second, and neither is ever partly off the screen.
TEST_F(GameWindowCamerasTest, TwoPlayersAtOppositeEndsOfAWideLevelStayWhollyOnTheSharedScreen)
{
    window().setZoomRange(1.2, 1.5);
    auto left = addPlayer(Vector2(-1900, 0));
    auto right = addPlayer(Vector2(1900, 100));
    window().setNumViews(1);
    window().getCamera(0)->setFollowMode(1);

    for (int frame = 0; frame < 120; ++frame) {
        left->setVelocity(-700.0, 0.0);
        right->setVelocity(700.0, 0.0);
        m_level.step();
        window().updateCameras();
        const LayerView view = viewOf(*window().getCamera(0));
        ASSERT_GT(wholeInside(*left, view), -0.02) << "frame " << frame;
        ASSERT_GT(wholeInside(*right, view), -0.02) << "frame " << frame;
    }
    EXPECT_GT(right->getBodyOrigin().x - left->getBodyOrigin().x, 1000.0) << "as far apart as the view allows";
}

// A wall on the level's edge stops a creature's body while its picture reaches past the edge: the
// view of one player ends at the level's edge until then, and where the creature presses against
// the wall, where its picture ends, at any size, in one view and in each view of a split screen.
TEST_F(GameWindowCamerasTest, AViewOfOnePlayerEndsWhereItsPictureEndsAgainstAWallOnTheLevelsEdge)
{
    m_level.add(worldtest::wallBox(Vector2(2150, 0), 300, 4000));
    m_level.add(worldtest::wallBox(Vector2(-2150, 0), 300, 4000));
    // The picture reaches a third of its width past the body's side.
    constexpr double kBody = 0.3;
    auto right = addPlayer(Vector2(1700, 0), kBody);
    window().setNumViews(1);
    for (int frame = 0; frame < 60; ++frame)
        window().updateCameras();
    EXPECT_NEAR(viewOf(*window().getCamera(0)).getWorldRight(), 2000.0, 1e-6) << "clear of the wall";

    auto pressAgainstTheWalls = [&](const std::shared_ptr<ElementEntity>& left) {
        for (int frame = 0; frame < 120; ++frame) {
            right->setVelocity(600.0, 0.0);
            if (left)
                left->setVelocity(-600.0, 0.0);
            m_level.step();
            window().updateCameras();
        }
    };
    // Where the picture, a square as wide as the creature, ends, and the pixels of its smoothed edge.
    for (const double area : {right->getArea(), 4.0 * right->getArea()}) {
        right->setArea(area);
        right->setDisplayedArea(area);
        pressAgainstTheWalls(nullptr);
        const double pictureRight = right->getBodyOrigin().x + 0.5 * right->getWidth();
        ASSERT_GT(pictureRight, 2000.0 + 0.1 * right->getWidth()) << "reaching past the edge";
        const double viewRight = viewOf(*window().getCamera(0)).getWorldRight();
        EXPECT_GE(viewRight, pictureRight) << "at area " << area;
        EXPECT_LE(viewRight, pictureRight + kSmoothing + 1e-6) << "at area " << area;
    }

    Options::getInstance()->setStoredSplitScreen(true);
    Options::getInstance()->applySplitScreenSettings();
    auto left = addPlayer(Vector2(-1700, 0), kBody);
    window().setNumViews(2);
    pressAgainstTheWalls(left);
    const double pictureRight = right->getBodyOrigin().x + 0.5 * right->getWidth();
    const double pictureLeft = left->getBodyOrigin().x - 0.5 * left->getWidth();
    ASSERT_LT(pictureLeft, -2000.0) << "reaching past the edge";
    EXPECT_GE(viewOf(*window().getCamera(0)).getWorldRight(), pictureRight);
    EXPECT_LE(viewOf(*window().getCamera(0)).getWorldRight(), pictureRight + kSmoothing + 1e-6);
    EXPECT_LE(viewOf(*window().getCamera(1)).getWorldLeft(), pictureLeft);
    EXPECT_GE(viewOf(*window().getCamera(1)).getWorldLeft(), pictureLeft - kSmoothing - 1e-6);
}

// A player who outruns its camera (whose own move this frame ends its view at 579) is brought into
// the view whole: all of its picture, a square as wide as the creature, and the pixels its edge is
// smoothed over.
TEST_F(GameWindowCamerasTest, AViewOfOnePlayerHoldsAllOfThePlayersPicture)
{
    auto player = addPlayer(Vector2(700, -650));
    window().setNumViews(1);

    window().updateCameras();
    const LayerView view = viewOf(*window().getCamera(0));
    EXPECT_NEAR(view.getWorldRight(), 700.0 + 0.5 * player->getWidth() + kSmoothing, 1e-6);
    EXPECT_NEAR(view.getWorldTop(), -650.0 - 0.5 * player->getWidth() - kSmoothing, 1e-6);
}

// Once a creature pressed against a wall on the level's edge leaves it, the view that looked past
// the edge for its picture settles back on the edge a few pixels a frame, never jumping, and never
// losing the creature.
TEST_F(GameWindowCamerasTest, AViewThatLookedPastAWallForItsCreatureSettlesBackGently)
{
    m_level.add(worldtest::wallBox(Vector2(2150, 0), 300, 4000));
    auto player = addPlayer(Vector2(1700, 0), 0.2);
    player->setArea(9.0 * player->getArea());
    player->setDisplayedArea(player->getArea());
    window().setNumViews(1);
    for (int frame = 0; frame < 120; ++frame) {
        player->setVelocity(600.0, 0.0);
        m_level.step();
        window().updateCameras();
    }
    const double pictureRight = player->getBodyOrigin().x + 0.5 * player->getWidth();
    ASSERT_GT(pictureRight, 2000.0 + 30.0) << "reaching well past the edge";
    double viewRight = viewOf(*window().getCamera(0)).getWorldRight();
    EXPECT_NEAR(viewRight, pictureRight + kSmoothing, 0.5);

    // Put back from the wall at once, as a turn-around or a hit could carry it.
    player->getBody()->SetTransform(b2Vec2(static_cast<float>((player->getBodyOrigin().x - 60.0) * 0.03), 0.0f), 0.0f);
    player->setVelocity(0.0, 0.0);
    int frames = 0;
    for (; frames < 60 && viewRight > 2000.0 + 1e-6; ++frames) {
        m_level.step();
        window().updateCameras();
        const LayerView view = viewOf(*window().getCamera(0));
        EXPECT_LE(viewRight - view.getWorldRight(), kMostPerFrame + 1e-6) << "frame " << frames;
        EXPECT_GE(view.getWorldRight(), player->getBodyOrigin().x + 0.5 * player->getWidth()) << "frame " << frames;
        viewRight = view.getWorldRight();
    }
    EXPECT_NEAR(viewRight, 2000.0, 1e-6) << "back on the edge after " << frames << " frames";
    EXPECT_GT(frames, 8) << "no jump";
}

// A heads-up panel in the top left corner of the view: a creature pressed into that corner of the
// level is shown whole below it, meeting the screen's left edge, and the view looks past the level's
// top as far as the panel needs. Beside the panel the room fades out, and a creature at the top wall
// far from it meets the top of the screen.
TEST_F(GameWindowCamerasTest, ACreatureInACornerIsShownBesideThePanelThere)
{
    PZUI::Window& panel = *window().getLevelStatus();
    panel.setVisible(true);
    panel.setAnchors(PZUI::Window::kAnchorLeft, PZUI::Window::kAnchorTop);
    panel.setMargins(10, 10);
    panel.setSize(200, 50);
    panel.update();
    ASSERT_EQ(panel.getScreenBottom(), 60);
    m_level.add(worldtest::wallBox(Vector2(0, -2150), 4400, 300));
    m_level.add(worldtest::wallBox(Vector2(-2150, 0), 300, 4400));
    auto player = addPlayer(Vector2(-1900, -1900), 0.5);
    window().setNumViews(1);
    const auto press = [&](double vx, double vy) {
        for (int frame = 0; frame < 150; ++frame) {
            player->setVelocity(vx, vy);
            m_level.step();
            window().updateCameras();
        }
    };
    press(-600.0, -600.0);
    LayerView view = viewOf(*window().getCamera(0));
    const double half = 0.5 * player->getWidth();
    const Vector2 at = player->getBodyOrigin();
    EXPECT_NEAR(view.getWorldLeft(), at.x - half - kSmoothing, 0.5) << "meets the screen's left edge";
    EXPECT_NEAR(view.toScreenY(at.y - half - kSmoothing), 60.0 + 6.0, 0.5) << "just below the panel";
    EXPECT_LT(view.getWorldTop(), -2000.0 - 60.0) << "past the level's top";

    // At the far end of the top wall the creature meets the screen's top again.
    player->getBody()->SetTransform(b2Vec2(static_cast<float>(1950.0 * 0.03), static_cast<float>(at.y * 0.03)), 0.0f);
    window().getCamera(0)->setPosition(Vector2(1950.0, at.y));
    press(0.0, -600.0);
    view = viewOf(*window().getCamera(0));
    EXPECT_NEAR(view.getWorldTop(), player->getBodyOrigin().y - half - kSmoothing, 0.5);
}

// A creature grown too large for the view at the level's largest zoom is shown smaller: the view
// zooms out until it holds the creature however it turns.
TEST_F(GameWindowCamerasTest, AViewZoomsOutForACreatureTooLargeForIt)
{
    auto player = addPlayer(Vector2(0, 0));
    player->setArea(player->areaFromWidth(700.0));
    player->setDisplayedArea(player->getArea());
    window().setNumViews(1);
    window().updateCameras();
    // Its picture, a square 700 wide, reaches 495 from its middle when it turns by 45 degrees.
    const double reach = std::sqrt(2.0) * 350.0;
    EXPECT_NEAR(window().getCamera(0)->getTargetZoom(), 2.0 * reach / (0.9 * 600.0), 1e-3);
    for (int frame = 0; frame < 600; ++frame)
        window().updateCameras();
    const LayerView view = viewOf(*window().getCamera(0));
    EXPECT_LE(view.getWorldLeft(), -350.0);
    EXPECT_GE(view.getWorldBottom(), 350.0);
}

TEST_F(GameWindowCamerasTest, ANegativeOrUnknownViewIndexGivesCameraZero)
{
    window().setNumViews(2);
    EXPECT_EQ(window().getCamera(-1), window().getCamera(0));
    EXPECT_EQ(window().getCamera(2), window().getCamera(0));
    EXPECT_NE(window().getCamera(1), window().getCamera(0));
}

TEST_F(GameWindowCamerasTest, PlayersCentreIsTheMiddleOfTheirExtents)
{
    EXPECT_EQ(GameWindow::getPlayersCentre({}), Vector2());
    auto a = addPlayer(Vector2(-100, 10));
    auto b = addPlayer(Vector2(300, 50));
    const Vector2 centre = GameWindow::getPlayersCentre({a, b});
    EXPECT_NEAR(centre.x, 100.0, 1e-3);
    EXPECT_NEAR(centre.y, 30.0, 1e-3);
    double left = 0, right = 0, top = 0, bottom = 0;
    GameWindow::getEntityExtents(a, left, right, top, bottom);
    EXPECT_NEAR(right - left, a->getRadius(), 1e-9);
    EXPECT_NEAR((top + bottom) / 2.0, 10.0, 1e-3);
}

} // namespace
