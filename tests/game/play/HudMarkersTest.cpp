/*
 * Checks the marks laid over the play view: threat markers at the screen edge, the target arrow
 * with its corner brackets, and the coloured injury flash. The tests drive these objects by hand
 * through their update and draw calls, then read back their state or the pixels left on a 640 by
 * 480 screen. An update stands for 0.016 s unless a test sets another frame step, so durations
 * show up as counts of calls. Level y grows downward while angles grow counter-clockwise, which is
 * why y is negated before an angle is taken.
 */
#include "game/controllers/ControllerGreyGoo.h"
#include "game/effects/InjuryFlash.h"
#include "game/entities/SizeConditions.h"
#include "game/play/DeadlyWarning.h"
#include "game/play/TargetReticle.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "tests/game/play/HudFixture.h"

#include "pzui/Utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace hudtest;
using worldtest::setOf;

class HudMarkersTest : public HudFixture {
protected:
    // The view of a camera at the point, one level unit per pixel, over the whole screen.
    static LayerView viewAt(const Vector2& centre)
    {
        Camera camera;
        camera.setPosition(centre);
        LayerView view;
        view.compute(camera, 1.0, 1.0, 0, 0, kScreenWidth, kScreenHeight, false, LayerDrawState());
        return view;
    }

    // A creature of the level that eats whatever is smaller, steered by its first controller.
    std::shared_ptr<ElementEntity> hunter(double width)
    {
        // The position is left at its default, the level's origin; the tests count on that when
        // they turn level points into pixels around the screen's centre at (320, 240).
        auto entity = makeCreature("hunter", width);
        auto steering = std::make_shared<ControllerGreyGoo>();
        steering->setFirst(true);
        steering->addAffectAll(SizeCondition::kAll);
        m_level.add(entity);
        entity->addController(steering);
        return entity;
    }

    std::shared_ptr<ElementEntity> prey(const std::string& name, const Vector2& at)
    {
        // At 30 wide this is half the width of the 60-wide hunter the tests use, so it counts as
        // something the hunter can eat.
        auto entity = makeCreature(name, 30.0);
        entity->setPosition(at);
        return m_level.add(entity);
    }

    // GoogleTest builds a new fixture for each test, so creatures added here do not carry over
    // into the next one.
    worldtest::TestLevel m_level;
};

TEST_F(HudMarkersTest, ThreatsAreNotedWithinTwoThousandUnitsOfTheFirstCamera)
{
    GameWindow& game = m_game.window();
    DeadlyWarning warning(&game);
    auto shark = makeCreature("shark", 30.0);
    struct Case {
        double distance;
        bool noted;
    };
    // The second camera is 4900 units off to the side, beyond the limit in every case. The two
    // cases that are noted can therefore only have been measured from camera 0.
    game.setNumViews(2);
    game.getCamera(0)->setPosition(Vector2(100, 100));
    game.getCamera(1)->setPosition(Vector2(5000, 100));
    for (const Case& c : {Case{0.0, true}, Case{1999.0, true}, Case{2000.0, false}, Case{2500.0, false}}) {
        SCOPED_TRACE(c.distance);
        // Without this the list would still hold the threat of the case before, and the size could
        // not be compared with 0 or 1. The limit itself is exclusive: 1999 is noted and 2000 is
        // not.
        warning.clear();
        shark->setPosition(Vector2(100, 100 + c.distance));
        warning.addThreat(*shark);
        ASSERT_EQ(warning.getThreats().size(), c.noted ? 1u : 0u);
        if (c.noted) {
            EXPECT_EQ(warning.getThreats().front(), shark.get());
            EXPECT_EQ(warning.getThreatPositions().front(), Vector2(100, 100 + c.distance));
        }
    }

    // With no camera yet there is nothing to measure from.
    game.setNumViews(0);
    // The shark still stands where the last case put it, 2500 units from where camera 0 was, a
    // distance that was turned down a moment ago.
    warning.clear();
    warning.addThreat(*shark);
    EXPECT_EQ(warning.getThreats().size(), 1u);
}

TEST_F(HudMarkersTest, AMarkerSitsOnTheEdgeTowardTheThreatAndFadesWithItsDistanceBeyond)
{
    writeSheet();
    DeadlyWarning warning(&m_game.window());
    // The view shows x from -320 to 320 and y from -240 to 240; the marker is 20 x 20.
    const LayerView view = viewAt(Vector2(0, 0));
    // The marker sits where the line from the view's centre to the threat crosses the edge, kept 8
    // pixels from the sides and 3 from the top and bottom. Its alpha depends on the distance d
    // beyond that crossing: d / 50 up to 50 units, then 1 - (d - 50) / 800. So 10 beyond gives
    // 0.2, 450 beyond gives 1 - 400 / 800 = 0.5, and 850 beyond gives 0 while the marker still
    // counts as shown.
    struct Case {
        const char* what;
        Vector2 threat;
        bool shown;
        int x;
        int y;
        double alpha;
    };
    // For (400, -160) the line reaches x = 320 at y = -128, so the marker's top is 240 - 128 - 10
    // = 102. The rest of the way is 80 by 32, about 86.2 units, for an alpha near 0.955. For (260,
    // -260) it meets the top at x = 240 before it gets to the side, hence 320 + 240 - 10 = 550.
    const Case cases[] = {
        {"inside the view", Vector2(100, 50), false, 0, 0, 0.0},
        {"just beyond the right edge", Vector2(330, 0), true, 640 - 8 - 20, 230, 0.2},
        {"50 beyond", Vector2(370, 0), true, 612, 230, 1.0},
        {"450 beyond", Vector2(770, 0), true, 612, 230, 0.5},
        {"850 beyond", Vector2(1170, 0), true, 612, 230, 0.0},
        {"above, toward the left", Vector2(-100, -290), true, 227, 3, 1.0 - (std::hypot(100.0, 290.0) * 50.0 / 290.0 - 50.0) / 800.0},
        {"beyond a corner, over the top first", Vector2(260, -260), true, 320 + 240 - 10, 3, std::hypot(20.0, 20.0) / 50.0},
        {"beyond a corner, through the side", Vector2(400, -160), true, 612, 240 - 128 - 10, 1.0 - (std::hypot(80.0, 32.0) - 50.0) / 800.0},
        {"below", Vector2(0, 260), true, 310, 480 - 3 - 20, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int x = -1;
        int y = -1;
        double alpha = -1.0;
        ASSERT_EQ(warning.placeMarker(view, c.threat, x, y, alpha), c.shown);
        // For a threat inside the view only the return value counts; the zeros in its table row
        // are never compared.
        if (!c.shown)
            continue;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_NEAR(alpha, c.alpha, 1e-9);
    }

    // Drawn: a full marker on the right edge, a faint one at the bottom, none for the one inside.
    m_game.window().setNumViews(1);
    auto right = makeCreature("right", 30.0);
    right->setPosition(Vector2(400, 0));
    auto below = makeCreature("below", 30.0);
    below->setPosition(Vector2(0, 250));
    auto inside = makeCreature("inside", 30.0);
    warning.addThreat(*right);
    warning.addThreat(*below);
    warning.addThreat(*inside);
    warning.draw(view);
    // Both samples are taken 10 pixels into a 20 x 20 marker, at its middle. The threat at x = 400
    // is 80 beyond the edge, so alpha is 1 - 30 / 800 = 0.9625; the one at y = 250 is 10 beyond,
    // and 0.2 of 255 is 51.
    const uint32_t strong = pixel(612 + 10, 230 + 10);
    EXPECT_NEAR(redOf(strong), 0.9625 * 255, 2) << "80 units beyond";
    EXPECT_EQ(greenOf(strong), 0);
    const uint32_t faint = pixel(310 + 10, 457 + 10);
    EXPECT_NEAR(redOf(faint), 51, 2) << "a fifth of the way in";
    EXPECT_EQ(greenOf(faint), 0);
    EXPECT_EQ(pixel(320, 240), kBlack);
}

TEST_F(HudMarkersTest, WithoutItsCellTheWarningLogsOnceAndDrawsNothing)
{
    writeNoSheet();
    worldtest::LogCapture log;
    DeadlyWarning warning(&m_game.window());
    auto shark = makeCreature("shark", 30.0);
    shark->setPosition(Vector2(400, 0));
    warning.addThreat(*shark);
    // Drawing twice is what makes the count of one meaningful: the second draw misses the same
    // cell and must stay silent.
    warning.draw(viewAt(Vector2(0, 0)));
    warning.draw(viewAt(Vector2(0, 0)));
    EXPECT_EQ(log.count("'deadlywarning'"), 1);
    // This is the middle of the spot a marker for a threat at (400, 0) would cover, as its left
    // edge would be at 612.
    EXPECT_EQ(pixel(622, 240), kBlack);
}

TEST_F(HudMarkersTest, TheArrowLeavesThePlayersOutlineOrItsRadiusWhenItHasNoOutlineToFollow)
{
    // The player is 40 units wide on a picture 100 wide: its square outline reaches 20 units out.
    auto onePoint = std::make_shared<ShapeDefConPoly>();
    // One point has no neighbouring corner to measure an angle to, so the arrow must fall back on
    // the radius just as it does for a shape that is no polygon.
    onePoint->addPoint(Vector2(0.3, 0.1), true);
    struct Case {
        const char* what;
        std::shared_ptr<ShapeDef> outline;
        double playerAngle;
        double degrees;
        double rim;
        // Where the arrow points from the centre: the aim, except between two corners, where the
        // rim point is found by the share of the angle between them.
        double anchorDegrees;
    };
    auto square = worldtest::unitSquare();
    // 200 degrees lies 65 of the 90 degrees from the corner at 135 to the one at 225.
    const Vector2 between(-0.5, -0.5 + 65.0 / 90.0);
    // The unit square scaled to 40 units gives 20 at the middle of a side and 20 * sqrt(2), about
    // 28.3, at a corner. At 200 degrees the point lies 65 / 90 of the way down the left side, at
    // (-0.5, 0.222). That is 21.9 units out and at about 204 degrees, not 200. A rim of -1 stands
    // for the player's own radius.
    const Case cases[] = {
        {"square, ahead", square, 0.0, 0.0, 20.0, 0.0},
        {"square, corner", square, 0.0, 45.0, 20.0 * std::sqrt(2.0), 45.0},
        {"square, up", square, 0.0, 90.0, 20.0, 90.0},
        {"square, between corners", square, 0.0, 200.0, 40.0 * between.length(), atan2Degrees(-between.y, between.x)},
        {"square, turned with the player", square, 30.0, 30.0, 20.0, 30.0},
        {"square, turned, to its corner", square, 30.0, 75.0, 20.0 * std::sqrt(2.0), 75.0},
        {"no polygon", nullptr, 0.0, 0.0, -1.0, 0.0},
        {"no polygon, any way", nullptr, 0.0, 123.0, -1.0, 123.0},
        {"a single point", onePoint, 0.0, 250.0, -1.0, 250.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto player = makeCreature("player", 40.0);
        player->setCollisionShapes(setOf(c.outline ? c.outline : std::make_shared<ShapeDefCircle>(Vector2(), 0.5)));
        player->setPosition(Vector2(100, -50));
        player->setAngle(c.playerAngle);
        // Each case needs a new reticle, because the first placement takes the full distance at
        // once while later ones are eased from the distance before.
        TargetReticle reticle(&m_game.window());
        reticle.setPlayer(player);
        const double rim = c.rim >= 0.0 ? c.rim : player->getRadius();
        const Vector2 anchor = reticle.arrowAnchor(c.degrees, 10.0);
        ASSERT_TRUE(std::isfinite(anchor.x) && std::isfinite(anchor.y));
        const Vector2 out = anchor - player->getPosition();
        EXPECT_NEAR(out.length(), rim + 5.0, 1e-6) << "half the arrow beyond the rim";
        EXPECT_NEAR(angleDifference(atan2Degrees(-out.y, out.x), c.anchorDegrees), 0.0, 1e-6);
        EXPECT_NEAR(reticle.getArrowDistance(), rim + 5.0, 1e-6);
    }

    // Once placed, the arrow's distance changes by at most 300 units per second.
    auto player = makeCreature("player", 40.0);
    player->setCollisionShapes(setOf(square));
    TargetReticle reticle(&m_game.window());
    reticle.setPlayer(player);
    reticle.arrowAnchor(0.0, 10.0);
    // The corner asks for 28.3 + 5 = 33.3 after a first distance of 25, but one update allows only
    // 300 * 0.016 = 4.8, so the arrow gets to 29.8. The player stands at the origin, so the
    // anchor's length is that distance.
    const Vector2 eased = reticle.arrowAnchor(45.0, 10.0);
    EXPECT_NEAR(eased.length(), 25.0 + 300.0 * 0.016, 1e-6);
}

TEST_F(HudMarkersTest, TheReticleFadesInOnPreySwapsAtOnceWhenItIsRemovedAndFadesBetweenThem)
{
    auto player = hunter(60.0);
    auto fish = prey("fish", Vector2(80, 0));
    TargetReticle reticle(&m_game.window());
    reticle.setPlayer(player);

    // With no earlier target to fade out, the first update searches, takes the fish as candidate
    // and target together and starts the fade in.
    reticle.update();
    EXPECT_EQ(reticle.getCandidate(), fish);
    EXPECT_EQ(reticle.getTarget(), fish);
    EXPECT_TRUE(reticle.isAppearing());
    EXPECT_EQ(reticle.getPosition(), fish->getPosition());
    // The update above already counts as the first. 16 steps of 0.06 make 0.96 and 17 make 1.02,
    // so the fade is full, and capped at 1, on the 17th.
    int updates = 1;
    while (reticle.isAppearing() && updates < 100) {
        reticle.update();
        ++updates;
    }
    EXPECT_EQ(updates, 17) << "0.06 per update";
    EXPECT_DOUBLE_EQ(reticle.getFade(), 1.0);

    // The crab lies farther off; the fish stays the choice until it leaves the level.
    auto crab = prey("crab", Vector2(-200, 0));
    // Running until the search timer reads zero leaves time for a regular search with the crab
    // present. The bound turns a timer that never gets there into a failure instead of an endless
    // loop.
    for (int searchUpdates = 0; reticle.getSearchTimer() != 0.0; ++searchUpdates) {
        ASSERT_LT(searchUpdates, 1000) << "the reticle's search timer did not run out in 1000 updates";
        reticle.update();
    }
    EXPECT_EQ(reticle.getCandidate(), fish);
    // The local pointer keeps the fish alive after it has left the level, so it can still be
    // compared with the reticle's target below.
    fish->setRemoved(true);
    m_level.step();
    reticle.update();
    EXPECT_EQ(reticle.getCandidate(), crab) << "searched again at once, before the next regular search";
    EXPECT_EQ(reticle.getTarget(), fish) << "the old target fades out first";
    EXPECT_TRUE(reticle.isVanishing());
    // The reticle's position follows the new candidate at once, although the target is still the
    // old fish until its fade ends.
    EXPECT_EQ(reticle.getPosition(), crab->getPosition());
    updates = 1;
    while (reticle.getTarget() == fish && updates < 100) {
        reticle.update();
        ++updates;
    }
    EXPECT_EQ(updates, 17);
    EXPECT_EQ(reticle.getTarget(), crab);
    EXPECT_TRUE(reticle.isAppearing());
}

TEST_F(HudMarkersTest, WithoutControllerOrPreyTheReticleWandersAheadOfThePlayer)
{
    auto player = makeCreature("player", 60.0);
    m_level.add(player);
    player->setPosition(Vector2(300, 200));
    player->setAngle(30.0);
    prey("fish", Vector2(340, 200));
    TargetReticle reticle(&m_game.window());
    reticle.setPlayer(player);
    // Until the first point is chosen it stays where the last one would be.
    reticle.update();
    Vector2 last = reticle.getPosition();
    int lastMove = 0;
    int moves = 0;
    // Counting starts at 2 because one update has already run. 62 updates are 0.992 s and 63 are
    // 1.008 s, so the first move falls on the 63rd.
    for (int i = 2; i <= 600; ++i) {
        reticle.update();
        ASSERT_EQ(reticle.getCandidate(), nullptr) << "no search without a controller";
        if (reticle.getPosition() == last)
            continue;
        const Vector2 ahead = reticle.getPosition() - player->getPosition();
        EXPECT_GE(ahead.length(), 900.0);
        EXPECT_LE(ahead.length(), 1500.0);
        EXPECT_LE(std::fabs(angleDifference(atan2Degrees(-ahead.y, ahead.x), 30.0)), 15.0 + 1e-9);
        if (moves == 0)
            EXPECT_EQ(i, 63) << "the first point after a second";
        else {
            EXPECT_GE(i - lastMove, 7) << "0.1 s at least";
            EXPECT_LE(i - lastMove, 26) << "0.4 s at most";
        }
        ++moves;
        lastMove = i;
        last = reticle.getPosition();
    }
    // From update 63 to 600 there are 537 left. With at most 26 between moves that makes at least
    // 20 more after the first, so 21 is the fewest possible.
    EXPECT_GT(moves, 20);
}

TEST_F(HudMarkersTest, TheReticleDrawsTheArrowAtItsAnchorAndACornerAtEachCornerOfThePrey)
{
    writeSheet();
    auto player = hunter(60.0);
    auto fish = prey("fish", Vector2(100, 0));
    TargetReticle reticle(&m_game.window());
    reticle.setPlayer(player);
    const LayerView view = viewAt(Vector2(0, 0));
    reticle.draw(view);
    EXPECT_EQ(pixel(320 + 40, 240), kBlack) << "nothing before a target is chosen";

    for (int i = 0; i < 20; ++i)
        reticle.update();
    ASSERT_DOUBLE_EQ(reticle.getFade(), 1.0);
    reticle.draw(view);
    EXPECT_DOUBLE_EQ(reticle.getArrowFade(), 1.0) << "far enough from the player";
    // The player is at the screen's centre and the prey straight to its right, so the arrow's
    // distance can be added directly to x = 320.
    const int arrowX = 320 + static_cast<int>(std::lround(reticle.getArrowDistance()));
    EXPECT_EQ(pixel(arrowX, 240), kWhite);
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    fish->getImageRect(left, top, right, bottom);
    // 16-pixel corners, inset by a tenth of their size.
    const double inset = 1.6;
    // The image rectangle is relative to the fish, which appears at pixel (420, 240), so that
    // offset is added when the corners are sampled below.
    const Vector2 corners[4] = {Vector2(left + inset, top + inset), Vector2(right - inset, top + inset),
                                Vector2(right - inset, bottom - inset), Vector2(left + inset, bottom - inset)};
    for (const Vector2& corner : corners) {
        const int x = 320 + 100 + static_cast<int>(std::lround(corner.x));
        const int y = 240 + static_cast<int>(std::lround(corner.y));
        EXPECT_EQ(pixel(x, y), kCyan) << "corner at " << x << ", " << y;
    }
    EXPECT_EQ(pixel(420, 240), kBlack) << "the prey's middle stays clear";
}

TEST_F(HudMarkersTest, TheArrowFadesAsThePlayerClosesInAndARemovedTargetsArrowNeverComesBack)
{
    writeSheet();
    const LayerView view = viewAt(Vector2(0, 0));
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "still in the level");
        // Both rounds build their own level, creatures and reticle, so the removal in the second
        // cannot be influenced by the first.
        worldtest::TestLevel level;
        auto player = makeCreature("hunter", 60.0);
        auto steering = std::make_shared<ControllerGreyGoo>();
        steering->setFirst(true);
        steering->addAffectAll(SizeCondition::kAll);
        level.add(player);
        player->addController(steering);
        auto fish = makeCreature("fish", 30.0);
        fish->setPosition(Vector2(100, 0));
        level.add(fish);
        TargetReticle reticle(&m_game.window());
        reticle.setPlayer(player);
        for (int i = 0; i < 20; ++i)
            reticle.update();
        reticle.draw(view);
        ASSERT_DOUBLE_EQ(reticle.getArrowFade(), 1.0);

        fish->setRemoved(removed);
        player->setPosition(Vector2(40, 0));
        // Only draw is called from here on, never update, so the reticle gets no chance to search
        // again and the fade seen is the one draw works out from the gap.
        reticle.draw(view);
        const double near = reticle.getArrowFade();
        EXPECT_GT(near, 0.0);
        EXPECT_LT(near, 0.5) << "the arrow fades as the gap closes";
        player->setPosition(Vector2(0, 0));
        reticle.draw(view);
        // A living target's arrow returns to full once the player backs off to the old distance. A
        // removed one keeps the value it had faded to.
        EXPECT_DOUBLE_EQ(reticle.getArrowFade(), removed ? near : 1.0);
    }
}

TEST_F(HudMarkersTest, AnInjuryFlashRisesHoldsAndFadesByItsStrength)
{
    Timer::setFrameStep(0.01);
    struct Case {
        double strength;
        double peak;
        double gone;
    };
    // The peak runs in a straight line from 0.5 at strength 0.01 to 1.5 at 0.1 and is clamped
    // outside that range. Strength 0.055 is halfway between them, hence 1.0. Stronger flashes also
    // last longer.
    for (const Case& c : {Case{0.01, 0.5, 0.32}, Case{0.001, 0.5, 0.32}, Case{0.055, 1.0, 0.42}, Case{0.1, 1.5, 0.52},
                          Case{2.0, 1.5, 0.52}}) {
        SCOPED_TRACE(c.strength);
        InjuryFlash flash;
        EXPECT_EQ(flash.getAlpha(), 0.0) << "idle until triggered";
        flash.trigger(c.strength);
        for (int i = 0; i < 3; ++i)
            flash.update();
        EXPECT_NEAR(flash.getAlpha(), c.peak * 0.5, 1e-9) << "halfway up";
        for (int i = 0; i < 7; ++i)
            flash.update();
        EXPECT_NEAR(flash.getAlpha(), c.peak, 1e-9) << "held";
        // Stopping 0.015 s short, one and a half frame steps, keeps rounding in the summed clock
        // from deciding the result. For 0.32 the loop ends at 0.31, still visible, and two more
        // updates make 0.33.
        for (int updates = 0; flash.getElapsed() < c.gone - 0.015; ++updates) {
            ASSERT_LT(updates, 1000) << "the flash's clock did not reach " << c.gone - 0.015 << " s in 1000 updates";
            flash.update();
        }
        EXPECT_GT(flash.getAlpha(), 0.0);
        flash.update();
        flash.update();
        EXPECT_EQ(flash.getAlpha(), 0.0);
    }
}

TEST_F(HudMarkersTest, AnInjuryFlashTintsItsRectangleAndIsDrawnNoBrighterThanFull)
{
    writeSheet();
    Timer::setFrameStep(0.01);
    InjuryFlash flash;
    flash.draw(0, 0, 320, 240);
    EXPECT_EQ(pixel(100, 100), kBlack);

    flash.trigger(0.1);
    for (int i = 0; i < 10; ++i)
        flash.update();
    flash.draw(0, 0, 320, 240);
    const uint32_t full = pixel(100, 100);
    // The peak here is 1.5, but drawing caps it at 1, so the pixel shows the tint itself: about
    // 0.7, 0.1 and 0.3 of 255.
    EXPECT_NEAR(redOf(full), 178, 2);
    EXPECT_NEAR(greenOf(full), 25, 2);
    EXPECT_NEAR(blueOf(full), 76, 2);
    EXPECT_EQ(pixel(330, 100), kBlack) << "only over its rectangle";

    clearScreen();
    // The first flash is still running at this point, 0.1 s into its 0.52. The new trigger
    // replaces its strength, so the fainter peak of 0.5 is what is drawn.
    flash.trigger(0.01);
    for (int i = 0; i < 10; ++i)
        flash.update();
    flash.draw(0, 0, 320, 240);
    EXPECT_NEAR(redOf(pixel(100, 100)), 89, 2) << "the faintest flash at half strength";
}

} // namespace
