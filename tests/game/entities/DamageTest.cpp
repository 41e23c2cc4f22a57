/*
 * Tests what creatures do to one another: how much area a hit takes, what it costs a player, who
 * counts as a threat, how a bump spins a body, and how the mouth bleeds and opens. Creatures are
 * placed apart in a level and their methods called directly, so nothing depends on a real
 * collision. The difficulty is a global option that scales the damage curve, so tests that expect
 * exact damage set it first.
 */
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SizeConditions.h"
#include "game/play/DeadlyWarning.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class DamageTest : public worldtest::WorldFixture {
protected:
    // Each one 200 units right of the last, so that none touches another.
    std::shared_ptr<ElementEntity> creature(const std::string& name, double area)
    {
        auto entity = makeCreature(name, 30.0);
        entity->setPosition(Vector2(200.0 * m_placed++, 0.0));
        entity->setNameAndType(name, name);
        // Start area and area begin equal, which leaves a hit nothing to take; tests that want a
        // loss lower the start area afterwards.
        entity->setStartArea(area);
        entity->setArea(area);
        return m_level.add(entity);
    }

    playtest::RunningGame m_game;
    worldtest::TestLevel m_level;
    int m_placed = 0;
};

TEST_F(DamageTest, TheDamageCurveRunsBetweenItsTwoPointsAndScalesWithTheDifficulty)
{
    auto shark = creature("shark", 200.0);
    shark->setDamageAtHigh(0.1, 1.0);
    shark->setDamageAtLow(0.5, 4.0);
    struct Case {
        int difficulty;
        double targetArea;
        double factor;
    };
    // The ratio of attacker to target picks the point on the curve. 200 against 100 is 2, a third
    // of the way from 1 to 4, so 0.1 + 0.4 / 3 = 0.233; 200 against 25 is 8, past the low point,
    // and stays at 0.5. Difficulties 0, 1, 3 and 4 multiply by 0.0625, 0.25, 4 and 6, while 2 and
    // 7 leave the factor alone. The result may pass 1, as 6 x 0.5 = 3 shows.
    const Case cases[] = {
        {2, 100.0, 0.1 + (2.0 - 1.0) / 3.0 * 0.4},
        {3, 100.0, 4.0 * (0.1 + (2.0 - 1.0) / 3.0 * 0.4)},
        {2, 25.0, 0.5},
        {2, 1.0, 0.5},
        {2, 400.0, 0.1},
        {0, 25.0, 0.0625 * 0.5},
        {1, 25.0, 0.25 * 0.5},
        {4, 25.0, 6.0 * 0.5},
        {7, 25.0, 0.5},
        {2, 0.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " " + std::to_string(c.targetArea));
        Options::getInstance()->setDifficulty(c.difficulty);
        EXPECT_NEAR(shark->getDamageTo(c.targetArea), c.factor, 1e-12);
    }
    Options::getInstance()->setDifficulty(2);
    // One fixed scale replaces both points, so the target's area stops mattering.
    shark->setDamageScale(0.2);
    for (double area : {1.0, 100.0, 10000.0})
        EXPECT_DOUBLE_EQ(shark->getDamageTo(area), 0.2);
}

TEST_F(DamageTest, AHitTakesItsShareButNeverBelowTheStartAreaAndOnlyOnceInOneAndAHalfSeconds)
{
    Options::getInstance()->setDifficulty(2);
    auto shark = creature("shark", 800.0);
    shark->setDamageScale(0.25);
    shark->setDamage(10.0);
    auto fish = creature("fish", 400.0);
    fish->setStartArea(250.0);
    shark->inflictDamage(*fish);
    EXPECT_DOUBLE_EQ(fish->getArea(), 400.0 - (0.25 * 400.0 + 10.0));
    EXPECT_DOUBLE_EQ(fish->getHitTimer(), 0.0);
    // A second hit within 1.5 s does nothing; 1.5 s is 94 updates at 0.016 s.
    for (int i = 0; i < 93; ++i)
        fish->update();
    // 93 x 0.016 = 1.488 s, still too early; the update below brings it to 1.504 s.
    shark->inflictDamage(*fish);
    EXPECT_DOUBLE_EQ(fish->getArea(), 290.0);
    fish->update();
    // This hit would take 0.25 x 290 + 10 = 82.5 and leave 207.5, which is under the start area of
    // 250.
    shark->inflictDamage(*fish);
    EXPECT_DOUBLE_EQ(fish->getArea(), 250.0) << "held at the start area";

    // The default attacker takes nothing, yet its hit counts.
    auto gentle = creature("gentle", 800.0);
    auto other = creature("other", 400.0);
    gentle->inflictDamage(*other);
    EXPECT_DOUBLE_EQ(other->getArea(), 400.0);
    EXPECT_DOUBLE_EQ(other->getHitTimer(), 0.0);

    // Something of no area loses nothing and gets no number that is not one.
    auto empty = creature("empty", 0.0);
    shark->inflictDamage(*empty);
    EXPECT_EQ(empty->getArea(), 0.0);
    // Only the fixed part is left, 0.25 x 0 + 10 = 10, yet the creature's area stays at its start
    // area of zero.
    EXPECT_DOUBLE_EQ(damageAgainst(*shark, 0.0), 10.0);
}

TEST_F(DamageTest, AHurtPlayerLosesFromTheRunningTotalAndFlashesAtMostFully)
{
    Options::getInstance()->setDifficulty(2);
    GameWindow& window = m_game.window();
    auto player = creature("player", 300.0);
    player->setPlayer(true);
    window.addPlayerEntity(player);
    window.setEatenValue(1000.0);
    auto shark = creature("shark", 5000.0);
    shark->setDamageScale(0.1);
    shark->setDamage(500.0);
    player->setStartArea(10.0);
    // The running total pays by its own size, 0.1 x 1000 + 500 = 600, while the flash goes by the
    // player's area: 0.1 x 300 + 500 = 530 over 300. The area would drop below zero and stops at
    // the lowered start area.
    shark->inflictDamage(*player);
    EXPECT_DOUBLE_EQ(window.getEatenValue(), 1000.0 - (0.1 * 1000.0 + 500.0));
    EXPECT_DOUBLE_EQ(window.getInjuryFlash(0), 1.0) << "530 of 300 is clamped to 1";
    EXPECT_DOUBLE_EQ(player->getArea(), 10.0);
}

TEST_F(DamageTest, ThreatsAreCreaturesWhoseRulesEatAPlayer)
{
    GameWindow& window = m_game.window();
    auto player = creature("player", 300.0);
    player->setPlayer(true);
    window.addPlayerEntity(player);
    auto shark = creature("shark", 3000.0);
    shark->addInteractionRule("player", SizeCondition::kSmaller, InteractionRule::kEat, false, 1);
    shark->resolveInteractionRules();
    auto minnow = creature("minnow", 10.0);
    minnow->addInteractionRule("player", SizeCondition::kSmaller, InteractionRule::kEat, false, 1);
    minnow->resolveInteractionRules();
    auto bucket = creature("bucket", 3000.0);
    // The rule covers a player of whatever size, so it is being inanimate that rules the bucket
    // out.
    bucket->addInteractionRuleAny(SizeCondition::kAll, InteractionRule::kEat, 0);
    bucket->setInanimate(true);
    auto marked = creature("marked", 1.0);
    marked->setAlwaysThreat(true);
    EXPECT_TRUE(shark->isThreatToPlayers());
    EXPECT_FALSE(minnow->isThreatToPlayers()) << "the player is not smaller than it";
    EXPECT_FALSE(bucket->isThreatToPlayers());
    EXPECT_TRUE(marked->isThreatToPlayers());

    // Emptied first, so that the list holds what this one step reports: the shark and the marked
    // creature.
    window.getDeadlyWarning()->clearThreats();
    m_level.step();
    const auto& threats = window.getDeadlyWarning()->getThreats();
    EXPECT_EQ(threats.size(), 2u);
    EXPECT_NE(std::find(threats.begin(), threats.end(), shark.get()), threats.end());
}

TEST_F(DamageTest, APlayersBumpSetsACalmBodySpinning)
{
    auto player = creature("player", 300.0);
    player->setPlayer(true);
    auto rock = creature("rock", 300.0);
    rock->setHitSpinRange(4.0f);
    rock->randomSpinOnHit(rock);
    EXPECT_EQ(rock->getBody()->GetAngularVelocity(), 0.0f) << "only a player sets it spinning";
    rock->randomSpinOnHit(player);
    const float spin = rock->getBody()->GetAngularVelocity();
    EXPECT_NE(spin, 0.0f);
    EXPECT_LE(std::fabs(spin), 4.0f);
    rock->getBody()->SetAngularVelocity(3.0f);
    // 3 lies inside the range of 4 and still stands, so a body that already spins this fast is not
    // given a new draw.
    rock->randomSpinOnHit(player);
    EXPECT_EQ(rock->getBody()->GetAngularVelocity(), 3.0f) << "already spinning fast";
}

TEST_F(DamageTest, TheMouthBleedsAShareOfItsBloodAndOpensForWhatIsAtItOrGoingDown)
{
    auto shark = creature("shark", 1000.0);
    struct Case {
        double blood;
        double left;
    };
    // 5 % of the blood, at least 2 % and at most 10 % of the area, never more than there is.
    for (const Case& c : {Case{500.0, 475.0}, Case{30.0, 10.0}, Case{10.0, 0.0}, Case{5000.0, 4900.0}}) {
        // For an area of 1000 the limits are 20 and 100. 5 % of 500 is 25 and fits; of 30 it is
        // 1.5, raised to 20; of 5000 it is 250, cut to 100; and 10 cannot give 20, so it gives its
        // 10.
        shark->setMouthBlood(c.blood);
        shark->bleedFromMouth();
        EXPECT_DOUBLE_EQ(shark->getMouthBlood(), c.left) << c.blood;
    }

    auto near = creature("near", 120.0);
    auto meal = creature("meal", 90.0);
    EXPECT_EQ(shark->getMouthTargetArea(), 0.0);
    shark->addMouthContact(near);
    EXPECT_EQ(shark->getMouthTargetArea(), 120.0);
    // With the contact gone, the area read next can come only from the meal.
    shark->clearMouthContacts();
    meal->setDisplayedArea(90.0);
    shark->eat(meal, shark);
    EXPECT_EQ(shark->getMouthTargetArea(), meal->getSwallowStartArea());
    for (int i = 0; i < 10; ++i)
        shark->update();
    EXPECT_EQ(shark->getMouthTargetArea(), 0.0) << "past the first half of its swallow";

    // Rebuilt for another sub-level while a meal is in its first half, the jaws stay open.
    auto rebuilt = creature("shark", 1000.0);
    auto second = creature("second", 50.0);
    second->setDisplayedArea(50.0);
    shark->eat(second, shark);
    rebuilt->copyMouthState(*shark, 2.0);
    EXPECT_TRUE(rebuilt->isMouthHeld());
    // The scale factor of 2 counts twice for an area: 50 x 2 x 2 = 200.
    EXPECT_DOUBLE_EQ(rebuilt->getMouthTargetArea(), 200.0);
    for (int i = 0; i < 10; ++i)
        rebuilt->updateHeldMouth();
    EXPECT_FALSE(rebuilt->isMouthHeld()) << "0.15 s at most";
    auto fresh = creature("fresh", 10.0);
    rebuilt->copyMouthState(*fresh, 1.0);
    EXPECT_FALSE(rebuilt->isMouthHeld());
}

} // namespace
