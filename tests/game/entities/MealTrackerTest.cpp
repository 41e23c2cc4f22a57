/*
 * Follows the counter of eaten area: meals raise it, each update digests part of it, and a full
 * counter makes the creature speak unless it did so too recently. The player belongs to no level
 * and only its tracker is updated, while a substitute sound set counts the calls.
 */
#include "game/entities/CreatureSoundSet.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/MealTracker.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

class CountingVoices : public CreatureSoundSet {
public:
    explicit CountingVoices(int& count)
        : m_count(count)
    {
    }
    void playYumYum(bool full) override
    {
        EXPECT_FALSE(full);
        ++m_count;
    }

private:
    int& m_count;
};

class MealTrackerTest : public worldtest::WorldFixture {
protected:
    MealTrackerTest()
        : m_player(makeCreature("player", 30.0))
    {
        m_player->setPlayer(true);
        m_player->createMealTracker();
        // The constructor body runs after both members are initialised, so the voices are bound to
        // a counter that is already zero.
        m_player->setSoundSet(std::make_unique<CountingVoices>(m_yumYums));
    }

    MealTracker& tracker() { return *m_player->getMealTracker(); }

    // A meal of that many times the player's own area.
    void eat(double times)
    {
        auto meal = makeCreature("meal", 10.0);
        // Replaces the area that came with the meal's width, so only the multiple matters.
        meal->setArea(times * m_player->getArea());
        tracker().addMeal(*meal);
    }

    void run(double seconds)
    {
        // Rounds to whole updates: 0.8 s gives 50, 5 s gives 313 and 1 s gives 63.
        for (int i = 0; i < static_cast<int>(seconds / 0.016 + 0.5); ++i)
            tracker().update(*m_player);
    }

    std::shared_ptr<ElementEntity> m_player;
    int m_yumYums = 0;
};

TEST_F(MealTrackerTest, MealsAreDigestedAtAlmostHalfTheCreaturesAreaASecond)
{
    eat(1.0);
    run(0.8);
    EXPECT_NEAR(tracker().getEaten(), (1.0 - 0.55 * 0.8) * m_player->getArea(), 1e-9);
    run(2.0);
    // 0.56 of an area was left and two seconds could digest 1.1, so the counter stops at zero.
    EXPECT_EQ(tracker().getEaten(), 0.0);
    EXPECT_EQ(m_yumYums, 0);
}

TEST_F(MealTrackerTest, ABigMealSaysYumYumAtMostOnceInTenSeconds)
{
    const double area = m_player->getArea();
    eat(1.6);
    run(0.016);
    EXPECT_EQ(m_yumYums, 1);
    EXPECT_EQ(tracker().getEaten(), 0.0);

    // Five seconds on, another big meal: too soon, so the counter is only held full.
    run(5.0);
    int updatesSinceYumYum = 313;
    eat(3.0);
    run(0.016);
    ++updatesSinceYumYum;
    EXPECT_EQ(m_yumYums, 1);
    // The counter is cut to 1.5 areas before the step's digestion of 0.0088 comes off.
    EXPECT_NEAR(tracker().getEaten(), 1.5 * area - 0.55 * 0.016 * area, 1e-9);

    // Eating a little faster than it digests keeps it full until the pause is over.
    while (m_yumYums == 1 && updatesSinceYumYum < 1000) {
        // A net gain of 0.001 an update makes up for that digestion in about nine updates.
        eat(0.55 * 0.016 + 0.001);
        run(0.016);
        ++updatesSinceYumYum;
    }
    EXPECT_EQ(m_yumYums, 2);
    EXPECT_NEAR(updatesSinceYumYum * 0.016, 10.0, 0.02);
}

TEST_F(MealTrackerTest, ADeadCreatureNeverSpeaks)
{
    m_player->markDead();
    eat(5.0);
    run(1.0);
    EXPECT_EQ(m_yumYums, 0);
    EXPECT_NEAR(tracker().getEaten(), (5.0 - 0.55 * 0.016 * 63) * m_player->getArea(), 1e-6) << "nor is its counter held";
}

} // namespace
