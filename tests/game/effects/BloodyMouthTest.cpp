/*
 * Checks how blood at a mouth builds up, shows and washes off. The tests add blood, call update
 * with the entity and read back two values: the blood kept, which depends on the entity's area,
 * speed and contact with water, and the shown level, which moves at a limited rate towards a
 * target set by the blood's share of the area. The step comes from the shared timer.
 */
#include "game/effects/BloodyMouth.h"
#include "game/entities/ElementEntity.h"
#include "pzui/Timer.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BloodyMouthTest : public worldtest::WorldFixture {
protected:
    BloodyMouthTest()
        : m_creature(m_level.add(makeCreature("shark", 30.0)))
        , m_entity(*m_creature)
    {
        // The timer is a singleton, so a scale left behind by another test would change the step
        // here.
        Timer::getInstance()->setTimeScale(1.0);
        m_entity.setArea(1000.0);
    }

    // Steps of the timer until the mouth shows fully; -1 when it does not within 100.
    int stepsToShowFully(BloodyMouth& mouth)
    {
        for (int step = 1; step <= 100; ++step) {
            mouth.update(m_entity);
            if (mouth.getShown() >= 1.0)
                return step;
        }
        return -1;
    }

    // Members are initialised in this order: the level before the creature added to it, and the
    // creature before the reference to it.
    worldtest::TestLevel m_level;
    std::shared_ptr<ElementEntity> m_creature;
    ElementEntity& m_entity;
};

TEST_F(BloodyMouthTest, TheBloodShowsInProportionToItsShareOfTheArea)
{
    struct Case {
        double blood;
        double shownAfterFull; // after long enough to settle
        double bloodAfter;     // out of the water nothing washes off
    };
    // A fifth of the area shows fully: 100 / 1000 = 0.1, and 0.1 / 0.2 = 0.5.
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {100.0, 0.5, 100.0},
        {200.0, 1.0, 200.0},
        {800.0, 1.0, 500.0}, // at most half the area is kept
        {-40.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blood);
        BloodyMouth mouth;
        mouth.addBlood(c.blood);
        for (int i = 0; i < 50; ++i)
            mouth.update(m_entity);
        EXPECT_NEAR(mouth.getShown(), c.shownAfterFull, 1e-9);
        EXPECT_NEAR(mouth.getBlood(), c.bloodAfter, 1e-9);
    }
}

TEST_F(BloodyMouthTest, AFullMouthShowsAtFivePerSecondOfTheTimer)
{
    const double step = Timer::getInstance()->getStep();
    BloodyMouth mouth;
    mouth.addBlood(400.0);
    mouth.update(m_entity);
    EXPECT_NEAR(mouth.getShown(), 5.0 * step, 1e-12);
    // The 1 counts the update made above. With 400 of 1000 the target stays at full throughout.
    EXPECT_EQ(stepsToShowFully(mouth) + 1, static_cast<int>(std::ceil(1.0 / (5.0 * step))));
}

TEST_F(BloodyMouthTest, SwimmingWashesTheBloodOffFasterThanDrifting)
{
    const double step = Timer::getInstance()->getStep();
    m_entity.updateInWater();
    ASSERT_TRUE(m_entity.isInWater());
    struct Case {
        double speed;
        double washedPerStep; // (1.8 k + 0.2) x 0.2 x area x step
    };
    // k is 0, 0.5 and 1 in these cases, so speed 250 gives 1.8 x 0.5 + 0.2 = 1.1. The 200 is 0.2 x
    // the area of 1000.
    const Case cases[] = {
        {0.0, 0.2 * 200.0 * step},
        {250.0, 1.1 * 200.0 * step},
        {1000.0, 2.0 * 200.0 * step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        m_entity.setVelocity(c.speed, 0.0);
        BloodyMouth mouth;
        mouth.addBlood(300.0);
        mouth.update(m_entity);
        EXPECT_NEAR(mouth.getBlood(), 300.0 - c.washedPerStep, 1e-3);
    }
    // One step at the speed left by the last case washes off more than this, so the blood must
    // stop at exactly zero.
    BloodyMouth mouth;
    mouth.addBlood(1.0);
    mouth.update(m_entity);
    EXPECT_EQ(mouth.getBlood(), 0.0);
}

TEST_F(BloodyMouthTest, AnEntityWithoutAreaKeepsNoBlood)
{
    // Half of no area caps the blood at 0, and the share of the area must not end in a division by
    // zero.
    m_entity.setArea(0.0);
    BloodyMouth mouth;
    mouth.addBlood(50.0);
    mouth.update(m_entity);
    EXPECT_EQ(mouth.getBlood(), 0.0);
    EXPECT_EQ(mouth.getShown(), 0.0);
}

} // namespace
