/*
 * Drives an attack controller by hand through its two phases: think() picks a target and sets the
 * priority, steer() then chases, rests or shoots. The base fixture supplies a hunter and prey, and
 * the firing fixture adds a running game, a registered shot definition and a first think(), so
 * that a test can go straight to steer(). Each steer() counts as 0.016 s, which lets rests and
 * fire periods be checked by counting calls. Only the contact test and the chase step the physics.
 */
#include "game/controllers/ControllerAttack.h"
#include "game/controllers/ControllerEvade.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Attack = ControllerAttack;

class ControllerAttackTest : public worldtest::WorldFixture {
protected:
    // Runs before any test body, so the category is registered by the time hunter() resolves its
    // affect names, even while the level holds no prey yet.
    ControllerAttackTest() { EntityAICategories::getInstance()->addUnique("prey"); }

    // A hunter of width 30 at the origin that chases "prey".
    std::shared_ptr<Attack> hunter(double width = 30.0)
    {
        auto creature = makeCreature("hunter", width);
        creature->setNameAndType("hunter", "hunter");
        m_hunter = m_level.add(creature);
        auto attack = std::make_shared<Attack>();
        attack->addAffect("prey");
        attack->resolveAffectTypes();
        m_hunter->addController(attack);
        return attack;
    }

    std::shared_ptr<ElementEntity> prey(const Vector2& at, double width = 20.0)
    {
        auto creature = makeCreature("prey", width);
        creature->setNameAndType("prey", "prey");
        creature->setPosition(at);
        return m_level.add(creature);
    }

    worldtest::TestLevel m_level;
    std::shared_ptr<ElementEntity> m_hunter;
};

TEST_F(ControllerAttackTest, ACandidateTakesOverOnlyWhenFiftyUnitsNearer)
{
    auto attack = hunter();
    auto first = prey(Vector2(200, 0));
    // The argument is the controller that is active at the moment. Passing the controller itself
    // lets it think as the one in charge.
    attack->think(attack.get());
    EXPECT_EQ(attack->getTarget(), first);
    EXPECT_GT(attack->getPriority(), 0.0);

    // The three prey are 200, 160 and 140 units from the hunter. Against the held target at 200
    // the second gains 40 and the third 60, so only the third passes the margin of 50. The margin
    // keeps the hunter from wavering between prey at nearly equal distances.
    auto closer = prey(Vector2(0, 160));
    attack->think(attack.get());
    EXPECT_EQ(attack->getTarget(), first) << "40 units nearer is not enough";

    auto muchCloser = prey(Vector2(0, -140));
    attack->think(attack.get());
    EXPECT_EQ(attack->getTarget(), muchCloser) << "60 units nearer takes over";
    EXPECT_TRUE(attack->isTarget(*muchCloser));

    // A removed target is dropped for the nearest candidate that is left.
    muchCloser->setRemoved(true);
    muchCloser->destroyBody();
    muchCloser->markDead();
    // With no live target held the margin does not apply: the prey at 160 wins over the one at 200
    // although it is only 40 nearer.
    attack->think(attack.get());
    EXPECT_EQ(attack->getTarget(), closer);
    closer->setRemoved(true);
    closer->markDead();
    first->setRemoved(true);
    first->markDead();
    attack->think(attack.get());
    EXPECT_EQ(attack->getTarget(), nullptr);
    EXPECT_EQ(attack->getPriority(), 0.0);
}

TEST_F(ControllerAttackTest, TouchingAnInanimateTargetRestsTheHunterForTwoSeconds)
{
    auto attack = hunter();
    auto shell = prey(Vector2(20, 0));
    shell->setInanimate(true);
    // Half widths of 15 and 10 add up to 25, more than the 20 between the centres, so the two
    // overlap. Box2D finds contacts during a step, so one must run before isTouching() can be
    // true.
    m_level.step();
    ASSERT_TRUE(m_hunter->isTouching(*shell));
    attack->think(attack.get());
    ASSERT_EQ(attack->getTarget(), shell);
    attack->steer();
    EXPECT_TRUE(attack->isResting());
    EXPECT_FALSE(attack->isReady());

    shell->destroyBody();
    // 2 s at 0.016 s per update: the rest clock passes 2.0 about the 126th steer.
    for (int i = 0; i < 119; ++i)
        attack->steer();
    // 119 further steers make 1.904 s and 129 make 2.064 s, so the two checks enclose the 2 s
    // without depending on the exact update.
    EXPECT_FALSE(attack->isReady());
    for (int i = 0; i < 10; ++i)
        attack->steer();
    EXPECT_TRUE(attack->isReady());
}

TEST_F(ControllerAttackTest, APredatorCatchesFleeingPreyOnlyWhenFaster)
{
    struct Case {
        double hunterSpeed;
        bool caught;
    };
    for (const Case& c : {Case{3.0, true}, Case{1.5, false}}) {
        SCOPED_TRACE(c.hunterSpeed);
        // A level for each case keeps the first chase out of the second. Both animals are 30 wide
        // and start 150 apart, well inside the affect distance of 600, so the cases differ only in
        // the hunter's top speed: 3.0 or 1.5 against the prey's 2.0.
        worldtest::TestLevel level;
        auto predator = makeCreature("hunter", 30.0);
        predator->setNameAndType("hunter", "hunter");
        level.add(predator);
        auto attack = std::make_shared<Attack>();
        attack->addAffect("prey");
        attack->setAffectDist(600.0);
        attack->setMaxSpeed(c.hunterSpeed);
        attack->resolveAffectTypes();
        predator->addController(attack);

        auto fish = makeCreature("prey", 30.0);
        fish->setNameAndType("prey", "prey");
        fish->setPosition(Vector2(150, 0));
        level.add(fish);
        auto evade = std::make_shared<ControllerEvade>();
        evade->addAffect("hunter");
        evade->setAffectDist(600.0);
        evade->setMaxSpeed(2.0);
        evade->resolveAffectTypes();
        fish->addController(evade);

        bool caught = false;
        for (int frame = 0; frame < 900 && !caught; ++frame) {
            level.step();
            caught = predator->distanceTo(*fish) < 2.0;
        }
        EXPECT_EQ(caught, c.caught);
        // Checked in both cases, since catching prey that never noticed the hunter would say
        // nothing about speed.
        EXPECT_EQ(evade->getThreat(), predator) << "the prey kept fleeing";
    }
}

// Shots need the running game, which spawns them, and a definition to copy.
class ControllerAttackFiringTest : public ControllerAttackTest {
protected:
    // The members are built before this body runs, so the running game is up before the definition
    // is registered. The closing think() takes the prey at 300 as target, without which steer()
    // would have nothing to shoot at.
    ControllerAttackFiringTest()
    {
        auto dart = makeCreature("dart", 8.0);
        dart->setNameAndType("dart", "dart");
        ElementEntityDefs::getInstance()->registerDefinition(dart);
        m_attack = hunter(50.0);
        m_attack->setProjectileName("dart");
        m_attack->setProjectileSpeed(8.0);
        m_attack->setProjectileWidthRatio(0.5);
        m_attack->setFirePeriod(3.0);
        m_attack->setProjectileLimit(3);
        m_prey = prey(Vector2(300, 0));
        m_attack->think(m_attack.get());
    }

    // Counts entities in the level's engine instead of asking the controller, which makes it an
    // independent check on getLiveProjectileCount().
    int dartsAlive()
    {
        std::vector<std::shared_ptr<ElementEntity>> entities;
        m_level.engine().collectEntities(entities);
        int darts = 0;
        for (const auto& entity : entities)
            darts += entity->getName() == "dart" && !entity->isRemoved() ? 1 : 0;
        return darts;
    }

    playtest::RunningGame m_game;
    std::shared_ptr<Attack> m_attack;
    std::shared_ptr<ElementEntity> m_prey;
};

TEST_F(ControllerAttackFiringTest, ShotsLeaveAtTheFirstChanceThenOneFirePeriodApartUpToTheLimit)
{
    m_attack->steer();
    ASSERT_EQ(dartsAlive(), 1) << "the clock starts far beyond the period";
    std::vector<std::shared_ptr<ElementEntity>> entities;
    m_level.engine().collectEntities(entities);
    std::shared_ptr<ElementEntity> dart;
    for (const auto& entity : entities)
        dart = entity->getName() == "dart" ? entity : dart;
    EXPECT_EQ(dart->getOwner(), m_hunter.get());
    EXPECT_TRUE(dart->isShortLived());
    // Half the hunter's 50, above the least width of 20.
    EXPECT_NEAR(dart->getWidth(), 25.0, 1e-9);
    // 8 of its own widths per second: 200 units per second toward the prey, on the right.
    EXPECT_NEAR(dart->getVelocity().x, 200.0, 1e-3);
    EXPECT_NEAR(dart->getVelocity().y, 0.0, 1e-3);
    EXPECT_FALSE(dart->getFlipY());

    // 3 s is 187.5 updates: the clock exceeds the period on the 188th.
    for (int i = 0; i < 187; ++i)
        m_attack->steer();
    EXPECT_EQ(dartsAlive(), 1);
    m_attack->steer();
    EXPECT_EQ(dartsAlive(), 2);
    // The clock restarts with each shot, so the third needs 188 updates as well: 188 x 0.016 =
    // 3.008 s.
    for (int i = 0; i < 188; ++i)
        m_attack->steer();
    EXPECT_EQ(dartsAlive(), 3);
    // 400 updates are 6.4 s, more than two periods, so it is the limit and not the clock that
    // holds back a fourth shot.
    for (int i = 0; i < 400; ++i)
        m_attack->steer();
    EXPECT_EQ(dartsAlive(), 3) << "three alive is the limit";

    dart->setRemoved(true);
    // One steer is enough because the clock is already past the period. The count loses the
    // removed shot and gains the new one, 3 - 1 + 1 = 3.
    m_attack->steer();
    EXPECT_EQ(m_attack->getLiveProjectileCount(), 3) << "a removed shot is forgotten and the next one leaves";
}

TEST_F(ControllerAttackFiringTest, AHeadingSteeredHunterFiresOnlyFacingItsPreyAndNeverMidTurn)
{
    m_hunter->setSteerFlag(true);
    m_attack->setFireAngle(15.0);
    m_hunter->setAngle(20.0);
    m_attack->steer();
    EXPECT_EQ(dartsAlive(), 0) << "20 degrees off with a fire angle of 15";
    // The refused attempt did not restart the clock, so the first steer within the fire angle
    // shoots at once.
    m_hunter->setAngle(10.0);
    m_attack->steer();
    EXPECT_EQ(dartsAlive(), 1);

    // Mid turn-around (turn progress below 0.45): no shot, and the clock keeps running. Without
    // the steer flag the facing does not matter.
    m_hunter->setSteerFlag(false);
    m_hunter->setUpright(true);
    m_hunter->setUprightTurn(true, 20.0);
    m_hunter->setAngle(0.0);
    // 200 updates are 3.2 s: one shot leaves on the 188th, and the clock then reaches 12 x 0.016 =
    // 0.192 s.
    for (int i = 0; i < 200; ++i)
        m_attack->steer();
    ASSERT_EQ(dartsAlive(), 2);
    // The clock is already beyond this shorter period and only two of the three allowed shots are
    // alive, so the turn is what must hold back the next one.
    m_attack->setFirePeriod(0.05);
    m_hunter->turnTowardsUpright(170.0, 1000.0, 360.0);
    ASSERT_TRUE(m_hunter->getTurnFlip().active);
    const double clock = m_attack->getShotClock();
    for (int i = 0; i < 10; ++i)
        m_attack->steer();
    EXPECT_EQ(dartsAlive(), 2);
    EXPECT_GT(m_attack->getShotClock(), clock);
}

TEST_F(ControllerAttackFiringTest, CatalogueEntriesFireShotsAsWideAsTheirRowsSayAtTheRowsSpeed)
{
    auto player = ElementEntityDefs::getInstance()->getDefinition("dolphin")->cloneShared();
    player->initSkeleton();
    player->setWidth(100.0);
    player->updateAreaFromWidth();
    player->setPosition(Vector2(300, 0));
    m_level.add(player);
    struct Case {
        const char* firer;
        double firerWidth;
        const char* shot;
        double shotWidth;
        double widthsPerSecond;
    };
    const Case cases[] = {
        // 150 x 0.06 is above the least width of 0.01.
        {"fighterjet_fighterjet1", 150.0, "bullet_fighterjet1", 9.0, 80.0},
        // 400 x 0.1 is above the default least width of 20; 100 x 0.1 is not.
        {"aircraftcarrier_fighterjet2", 400.0, "fighterjet_fighterjet2", 40.0, 10.0},
        {"aircraftcarrier_aircraftcarrier1", 100.0, "torpedo_aircraftcarrier1", 20.0, 1.0},
        // 100 x 0.12 is below the row's least width of 30.
        {"nuclearsubmarine_dolphin2a", 100.0, "torpedo_dolphin2", 30.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firer);
        auto firer = ElementEntityDefs::getInstance()->getDefinition(c.firer)->cloneShared();
        firer->initSkeleton();
        firer->setWidth(c.firerWidth);
        firer->updateAreaFromWidth();
        m_level.add(firer);
        // A null result stays null through static_cast, so the check below still catches an entry
        // without an attack controller.
        auto* attack = static_cast<Attack*>(firer->findController(EntityController::kAttack));
        ASSERT_NE(attack, nullptr);
        attack->think(attack);
        ASSERT_EQ(attack->getTarget(), player);
        attack->steer();
        std::vector<std::shared_ptr<ElementEntity>> entities;
        m_level.engine().collectEntities(entities);
        std::shared_ptr<ElementEntity> shot;
        // Found by its owner and not by its name, since the name is one of the things to check.
        for (const auto& entity : entities)
            shot = entity->getOwner() == firer.get() ? entity : shot;
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getName(), c.shot);
        EXPECT_NEAR(shot->getWidth(), c.shotWidth, 1e-9);
        EXPECT_NEAR(shot->getInitialVelocityX(), c.widthsPerSecond, 1e-9);
        // The speed counts in widths of the shot: 80 x 9 = 720 units per second in the first row.
        // The tolerance scales with it, 0.01 x 9 = 0.09.
        EXPECT_NEAR(shot->getVelocity().x, c.widthsPerSecond * c.shotWidth, 1e-2 * c.shotWidth);
        EXPECT_NEAR(shot->getVelocity().y, 0.0, 1e-2 * c.shotWidth);
        firer->setRemoved(true);
        firer->destroyBody();
        shot->setRemoved(true);
        shot->destroyBody();
    }
}

TEST_F(ControllerAttackFiringTest, ANameWithoutADefinitionFiresNothing)
{
    // The target is set and the first steer would otherwise shoot, so only the name can be the
    // reason for silence. The failed attempt must not count as a live shot either.
    m_attack->setProjectileName("nothing_by_that_name");
    m_attack->steer();
    EXPECT_EQ(dartsAlive(), 0);
    EXPECT_EQ(m_attack->getLiveProjectileCount(), 0);
}

} // namespace
