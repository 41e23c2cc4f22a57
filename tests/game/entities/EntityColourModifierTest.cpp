/*
 * Tests the tint that meals leave on the creature that eats them. The fixture feeds one eater
 * meals of a chosen area share and colour, steps time, and reads back the tint per channel. Two
 * tests drive the modifier directly; the last goes through the eater's own eat and update, then
 * checks that a copied modifier ages separately.
 */
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityColourModifier.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

// Steps of 0.05 s land on the fade's corners.
class EntityColourModifierTest : public worldtest::WorldFixture {
protected:
    EntityColourModifierTest()
        : m_eater(makeCreature("eater", 40.0))
    {
        Timer::setFrameStep(0.05);
        m_eater->createColourModifier();
    }

    EntityColourModifier& modifier() { return *m_eater->getColourModifier(); }

    // A meal of that share of the eater's area, in that colour.
    void eat(double share, float r, float g, float b)
    {
        auto meal = makeCreature("meal", 10.0);
        // The weight follows from this ratio of areas: a share of 0.5 weighs 1.5 and one of 0.1
        // weighs 0.3.
        meal->setArea(share * m_eater->getArea());
        meal->setColour(r, g, b, 1.0f);
        modifier().onEat(*m_eater, *meal);
    }

    void run(int updates)
    {
        for (int i = 0; i < updates; ++i)
            modifier().update(*m_eater);
    }

    void expectTint(double r, double g, double b)
    {
        EXPECT_NEAR(modifier().getR(), r, 1e-9);
        EXPECT_NEAR(modifier().getG(), g, 1e-9);
        EXPECT_NEAR(modifier().getB(), b, 1e-9);
    }

    std::shared_ptr<ElementEntity> m_eater;
};

TEST_F(EntityColourModifierTest, AMealFadesInHoldsAndFadesOutByItsWeight)
{
    eat(0.5, 1.0f, 0.0f, 0.0f);
    ASSERT_DOUBLE_EQ(modifier().getSteps().front()->weight, 1.5);
    // One step is a third of the fade-in, so the total is 1.5 / 3 = 0.5 and green and blue fall
    // halfway to the meal's 0.
    run(1);
    expectTint(1.0, 1.0 - 1.5 / 3.0, 1.0 - 1.5 / 3.0);
    // At full intensity the total of 1.5 is above 1, yet the tint stops at the meal's pure colour.
    run(2);
    expectTint(1.0, 0.0, 0.0);
    run(37);
    // 2.0 s old: intensity 0.5, total 0.75.
    expectTint(1.0, 0.25, 0.25);
    run(11);
    EXPECT_TRUE(modifier().getSteps().empty());
    expectTint(1.0, 1.0, 1.0);
}

TEST_F(EntityColourModifierTest, MealsMixByWeightAndSmallOnesBarelyShow)
{
    struct Case {
        const char* what;
        double redShare;
        double blueShare;
        double r, g, b;
    };
    const Case cases[] = {
        {"red and blue alike: their average", 0.5, 0.5, 0.5, 0.0, 0.5},
        {"red and blue, lighter: the average, faded by the total weight 0.6", 0.1, 0.1, 0.7, 0.4, 0.7},
        {"a tiny red meal: three percent toward red", 0.01, 0.0, 1.0, 0.97, 0.97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new modifier drops the previous case's meals, which are only 0.5 s old and would still
        // count.
        m_eater->createColourModifier();
        eat(c.redShare, 1.0f, 0.0f, 0.0f);
        if (c.blueShare > 0.0)
            eat(c.blueShare, 0.0f, 0.0f, 1.0f);
        run(10);
        // For the lighter pair, 0.3 + 0.3 = 0.6 of the average (0.5, 0, 0.5) gives red 1 - 0.6 *
        // 0.5 = 0.7 and green 1 - 0.6 = 0.4.
        expectTint(c.r, c.g, c.b);
    }
}

TEST_F(EntityColourModifierTest, AnEaterTakesOnTheTintInItsUpdateAndPassesItOn)
{
    worldtest::TestLevel level;
    level.add(m_eater);
    auto meal = level.add(makeCreature("meal", 40.0));
    meal->setColour(0.0f, 1.0f, 0.0f, 1.0f);
    m_eater->eat(meal, m_eater);
    ASSERT_EQ(modifier().getSteps().size(), 1u);
    EXPECT_DOUBLE_EQ(modifier().getSteps().front()->weight, 3.0) << "weighed against the eater before it grows";
    m_eater->setColour(1.0f, 1.0f, 1.0f, 0.5f);
    for (int i = 0; i < 5; ++i)
        m_eater->update();
    EXPECT_FLOAT_EQ(m_eater->getColour().r, 0.0f);
    EXPECT_FLOAT_EQ(m_eater->getColour().g, 1.0f);
    EXPECT_FLOAT_EQ(m_eater->getColour().a, 0.5f) << "the alpha is the entity's own";

    // The creature that replaces it in the next sub-level carries the same meals on.
    EntityColourModifier carried;
    carried.copyFrom(modifier());
    // Ages the original alone; the copy staying at 0.25 shows that the two share no steps.
    run(20);
    ASSERT_EQ(carried.getSteps().size(), 1u);
    EXPECT_NEAR(carried.getSteps().front()->age, 0.25, 1e-12);
    carried.update(*m_eater);
    EXPECT_NEAR(carried.getSteps().front()->age, 0.3, 1e-12);
}

} // namespace
