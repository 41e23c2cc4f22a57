/*
 * Feeds one entity to another by calling eat() directly and checks what follows: growth, the timed
 * swallow, blood, crumbs and the player's score. The fixture builds eaters and prey and adds them
 * to one test level, so no collision has to be staged. eat() does the immediate part, marking the
 * prey dead and taking its body away. Each later update() of the eater then moves, turns and
 * shrinks the prey by one frame of 0.016 s, until the swallowed count falls to 0. Options and a
 * running game, where a test needs them, are set up before the bite.
 */
#include "game/controllers/ControllerGreyGoo.h"
#include "game/controllers/ControllerMoveDirection.h"
#include "game/effects/ParticleEngine.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SizeConditions.h"
#include "game/world/ShapeDefConPoly.h"
#include "pzui/Utilities.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class EatingTest : public worldtest::WorldFixture {
protected:
    // Swallows along its length: stomach at the centre, mouth half a width ahead.
    std::shared_ptr<ElementEntity> eater(const std::string& name, double width, const Vector2& at)
    {
        auto entity = makeCreature(name, width);
        entity->setStomach(Vector2(0.0, 0.0));
        entity->setMouthEntry(0.5, 0.0);
        entity->setPosition(at);
        return m_level.add(entity);
    }

    // A square prey whose outline is the square with its corners cut.
    std::shared_ptr<ElementEntity> prey(const std::string& name, double width, const Vector2& at)
    {
        auto entity = makeCreature(name, width);
        // finishDefinition() derives the outline from these shapes, so they have to be set first.
        // The crumb burst later takes its points from that outline.
        entity->setHelperArrowShapes(worldtest::setOf(worldtest::unitSquare()));
        entity->finishDefinition();
        entity->setPosition(at);
        return m_level.add(entity);
    }

    // Keeps the entities of every case of a test, since nothing clears it between cases; each case
    // therefore builds its own pair.
    worldtest::TestLevel m_level;
};

TEST_F(EatingTest, AnEaterGrowsByTheMealTimesTheRateUpToTheLevelsCap)
{
    // The gain is a tenth of the meal. 1000 + 0.1 x 100 gives 1010, far below the cap; 2495 + 0.1
    // x 5000 would give 2995, so the cap of 1.25 x 2000 = 2500 holds. pendingAtLeast is a lower
    // bound for the area that the shown size heads for first: 50 above the new area in the first
    // case, the cap itself in the second.
    struct Case {
        const char* name;
        double eaterArea;
        double mealArea;
        double triggerArea;
        double area;
        double pendingAtLeast;
    };
    const Case cases[] = {
        {"rate 0.1 of a meal of 100", 1000.0, 100.0, 100000.0, 1010.0, 1060.0},
        {"capped at 1.25 x the trigger area", 2495.0, 5000.0, 2000.0, 2500.0, 2500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_level.level().setTriggerArea(c.triggerArea);
        auto shark = eater("shark", 60.0, Vector2());
        shark->setGrowsByEating(true);
        shark->setArea(c.eaterArea);
        // Follows setArea(), so that growth starts from the area under test and not from the one
        // that a width of 60 gave.
        shark->resetGrowth();
        auto fish = prey("fish", 20.0, Vector2(40, 0));
        fish->setArea(c.mealArea);
        shark->eat(fish, shark);
        EXPECT_DOUBLE_EQ(shark->getArea(), c.area);
        EXPECT_GE(shark->getPendingArea(), c.pendingAtLeast);
        EXPECT_DOUBLE_EQ(shark->getTimeSinceMeal(), 0.0);
    }
}

TEST_F(EatingTest, TheMealLeavesAtOnceAndIsSwallowedAlongTheMouthAxisInAFifthOfASecondAndMore)
{
    Options::getInstance()->setBlood(true);
    Options::getInstance()->setBloodAmount(0.5);
    auto shark = eater("shark", 60.0, Vector2(0, 0));
    auto fish = prey("fish", 20.0, Vector2(50, 10));
    shark->eat(fish, shark);
    EXPECT_TRUE(fish->isRemoved());
    EXPECT_TRUE(fish->isDead());
    EXPECT_EQ(fish->getBody(), nullptr);
    // Repeats the contact while the first swallow is still running. The bite blood checked below
    // also shows that this call added none: it still equals the area of one fish.
    shark->eat(fish, shark);
    EXPECT_EQ(shark->getSwallowedCount(), 1) << "a second contact finds it dead";
    EXPECT_DOUBLE_EQ(shark->getBiteBlood(), fish->getArea());
    // Read before the first update, because every step of the swallow shrinks the displayed area.
    const double startArea = fish->getDisplayedArea();

    int steps = 0;
    bool checkedHalfway = false;
    // The limit of 40 ends the loop if the swallow never finishes; the step count below then fails
    // instead of the test hanging.
    while (shark->getSwallowedCount() > 0 && steps < 40) {
        shark->update();
        ++steps;
        // A swallow at normal speed lasts 0.3 s. The first step past its half is the 10th: 0.16 /
        // 0.3 = 0.533, which puts the fish at x = 50 x 0.467 = 23.3, with y already brought from
        // 10 to 0.
        const double done = fish->getSwallowElapsed() / 0.3;
        if (!checkedHalfway && done > 0.5) {
            // Across the axis it is there by half time; along it, it closes in with the whole swallow.
            checkedHalfway = true;
            EXPECT_NEAR(fish->getPosition().y, 0.0, 1e-9);
            EXPECT_NEAR(fish->getPosition().x, 50.0 * (1.0 - done), 1e-9);
            EXPECT_NEAR(fish->getDisplayedArea(), startArea * (1.0 - done), 0.011);
        }
    }
    // 0.3 s at 0.016 s per update: the 19th step reaches 0.304.
    EXPECT_EQ(steps, 19);
    EXPECT_TRUE(checkedHalfway);
    // The meal's blood went into the mouth, which bled its first share in the same update: at
    // least 2 % of the shark's area.
    EXPECT_NEAR(shark->getMouthBlood(), startArea - 0.02 * shark->getArea(), 1e-6);
}

TEST_F(EatingTest, ATurnInItsFirstHalfSwallowsTwiceAsFast)
{
    auto shark = eater("shark", 60.0, Vector2());
    auto fish = prey("fish", 20.0, Vector2(40, 0));
    shark->eat(fish, shark);
    // Begun after the bite, the turn has to reach prey that is already being swallowed. Its speed
    // becomes 2, so 0.3 s shrinks to 0.15 s and 10 steps (0.16 s) are enough instead of 19.
    shark->startTurnFlip(180.0);
    EXPECT_DOUBLE_EQ(fish->getSwallowSpeed(), 2.0);
    int steps = 0;
    while (shark->getSwallowedCount() > 0 && steps < 40) {
        shark->update();
        ++steps;
    }
    EXPECT_EQ(steps, 10) << "0.15 s at 0.016 s per update";

    // One that starts eating during the first half of a turn swallows fast from the start.
    auto turning = eater("turning", 60.0, Vector2(0, 200));
    auto second = prey("fish", 20.0, Vector2(40, 200));
    turning->startTurnFlip(180.0);
    // The doubled speed depends on the phase of the turn at the moment of the bite, so no update
    // may run between starting the turn and eating.
    ASSERT_TRUE(turning->getTurnFlip2().isInFirstHalf());
    turning->eat(second, turning);
    EXPECT_DOUBLE_EQ(second->getSwallowSpeed(), 2.0);
}

TEST_F(EatingTest, LongPreyTurnsLengthwiseIntoTheMouthAndSquarePreyKeepsItsAngle)
{
    struct Case {
        double aspect;
        Vector2 at;
        double endAngle;
    };
    // Prey as long as it is wide keeps its 30 degrees. With an aspect of 2 it turns its length
    // onto the mouth axis, and the side it starts on picks the direction: y = -10 ends at 270, y =
    // 10 at 90.
    const Case cases[] = {
        {1.0, {40, 10}, 30.0},
        {2.0, {40, -10}, 270.0},
        {2.0, {40, 10}, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.y);
        auto shark = eater("shark", 60.0, Vector2());
        auto eel = prey("eel", 20.0, c.at);
        eel->setRetAspect(c.aspect);
        eel->setAngle(30.0);
        shark->eat(eel, shark);
        // 12 updates are 0.192 s, or 0.64 of the swallow: late enough for the turn to be complete,
        // early enough that the eel is still being swallowed.
        for (int i = 0; i < 12; ++i)
            shark->update();
        // Folds the angle into 0 to 360, so that a turn ending at -90 compares equal to 270.
        EXPECT_NEAR(std::fmod(eel->getAngle() + 360.0, 360.0), c.endAngle, 1e-6);
    }
}

TEST_F(EatingTest, ThePreyBurstsIntoCrumbsByItsOutlineAtAThirdOfTheSwallow)
{
    playtest::RunningGame game;
    ParticleEngine* crumbs = game.window().getParticleEngine();
    // Both rows test the limits rather than the formula: prey 5 wide asks for too few crumbs and
    // is raised to 20, prey 200 wide asks for too many and is held at 200.
    struct Case {
        double width;
        int crumbs;
    };
    // 0.5 x natural width x outline perimeter x scale points, held between 20 and 200.
    for (const Case& c : {Case{5.0, 20}, Case{200.0, 200}}) {
        SCOPED_TRACE(c.width);
        auto shark = eater("shark", 300.0, Vector2());
        auto fish = prey("fish", c.width, Vector2(10, 0));
        // Compared as a difference, because crumbs of the first case may still be alive when the
        // second bursts.
        const int before = crumbs->getActiveCount();
        shark->eat(fish, shark);
        int burstAt = 0;
        // Stops at the first update that reports the burst. Five updates reach only 0.080 s; if
        // none of the eight reports it, burstAt stays 0 and the check below fails.
        for (int step = 1; step <= 8 && !burstAt; ++step) {
            shark->update();
            if (fish->isSwallowBurstDone())
                burstAt = step;
        }
        EXPECT_EQ(burstAt, 6) << "0.096 s is the first step past 0.09 s";
        EXPECT_EQ(crumbs->getActiveCount() - before, c.crumbs);
        crumbs->update();
    }
}

TEST_F(EatingTest, OutlinesAreSampledAtEqualStepsAndACornerGivenTwiceAddsNothing)
{
    // The second corner is given twice, which makes an edge of length 0. Dividing by that length
    // would yield points that are not finite, hence the check on every point below.
    auto square = std::make_shared<ShapeDefConPoly>();
    for (const Vector2& corner : {Vector2(-0.5, -0.5), Vector2(0.5, -0.5), Vector2(0.5, -0.5), Vector2(0.5, 0.5),
                                  Vector2(-0.5, 0.5)})
        square->addPoint(corner, false);
    auto fish = prey("fish", 100.0, Vector2());
    std::vector<Vector2> points;
    std::vector<Vector2> normals;
    // The perimeter of 4 split into 8 gives steps of 0.5, or 50 at this width. Point 1 is thus (0,
    // -50), the middle of the first side, where outward is (0, -1). The temporary shape set lives
    // until the call has returned, so its raw pointer stays valid throughout.
    fish->sampleShapePoints(worldtest::setOf(square).get(), 8, points, normals);
    ASSERT_EQ(points.size(), 8u);
    // Width 100 at scale 1: half a side apart, starting at the first corner, facing outward.
    EXPECT_NEAR(points[0].x, -50.0, 1e-9);
    EXPECT_NEAR(points[0].y, -50.0, 1e-9);
    EXPECT_NEAR(points[1].x, 0.0, 1e-9);
    EXPECT_NEAR(normals[1].y, -1.0, 1e-9);
    for (const Vector2& point : points)
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    // Emptied first, so that anything found afterwards can only come from the call that asks for 0
    // points.
    points.clear();
    fish->sampleShapePoints(worldtest::setOf(square).get(), 0, points, normals);
    EXPECT_TRUE(points.empty());
}

TEST_F(EatingTest, APlayersMealIsCountedAndFeedsTheBoostOfItsSteeringControllerWhereverItIs)
{
    playtest::RunningGame game;
    GameWindow& window = game.window();
    auto player = eater("player", 60.0, Vector2());
    player->setPlayer(true);
    player->setGrowsByEating(true);
    // Something else was put first; the steering controller is found by its kind.
    player->addController(std::make_shared<ControllerMoveDirection>());
    auto steering = std::make_shared<ControllerGreyGoo>();
    player->addController(steering);
    window.addPlayerEntity(player);
    // Gives the score a known start; the meal is then checked as a difference of a tenth of its
    // area, the same rate at which eaters grow.
    window.setEatenValue(player->getArea());
    const double startValue = window.getEatenValue();

    auto fish = prey("fish", 30.0, Vector2(40, 0));
    fish->setSpecial(1);
    const double mealArea = fish->getArea();
    player->eat(fish, player);
    EXPECT_EQ(window.getEatenCount(0), 1);
    EXPECT_EQ(window.getSpecialEatenCount(), 1);
    EXPECT_NEAR(window.getEatenValue() - startValue, mealArea * 0.1, 1e-9);
    // getArea() is read after the meal, so the boost is a quarter of the meal's share in the
    // player's area with its growth included.
    EXPECT_NEAR(steering->getBoostEnergy(), 0.25 * mealArea / player->getArea(), 1e-12);

    // While the script forbids it, players eat nothing; others still do.
    window.setOverridePlayerEating(true);
    auto second = prey("fish", 30.0, Vector2(40, 0));
    // The refused bite leaves the prey alive, so the same fish can serve the shark below.
    player->eat(second, player);
    EXPECT_FALSE(second->isDead());
    auto shark = eater("shark", 80.0, Vector2(-200, 0));
    shark->eat(second, shark);
    EXPECT_TRUE(second->isDead());
    EXPECT_EQ(window.getEatenCount(0), 1) << "nobody else's meal is counted";

    // Eating a player hurts it as hard as it can be hurt.
    window.resetInjuryFlashes();
    // The ban is still on here: it stops players from eating, not from being eaten.
    shark->eat(player, shark);
    EXPECT_DOUBLE_EQ(window.getInjuryFlash(0), 1.0);
    window.recordEaten(-1, second);
    EXPECT_EQ(window.getEatenCount(0), 1) << "player index -1 records nothing";
}

} // namespace
