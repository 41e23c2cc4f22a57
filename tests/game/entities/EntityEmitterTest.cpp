/*
 * Tests an emitter that spawns copies of the entity carrying it. The fixture puts a player at the
 * origin and builds emitting jellyfish in a level. Some tests let entity updates run down the
 * spawn timer, others call emit directly to skip the wait. Between them they check the random
 * spread of the copies, the cap on their number, the cycle of priorities, the refusal of threats
 * near a player and the spawn timing.
 */
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEmitter.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A jellyfish 40 wide at (1000, 0) in a one-layer level, turned into an emitter; a player
// creature 50 wide at the origin.
class EntityEmitterTest : public worldtest::WorldFixture {
protected:
    EntityEmitterTest()
    {
        m_player = makeCreature("player", 50.0);
        m_player->setPlayer(true);
        m_game.window().addPlayerEntity(m_player);
    }

    // The values set here are the baseline the copies are compared with. The level holds the
    // jellyfish too, so those of earlier table cases stay in it, but a test updates just the one
    // it passes to run.
    std::shared_ptr<ElementEntity> emitterAt(const Vector2& position)
    {
        auto jelly = makeCreature("jelly", 40.0);
        jelly->setPosition(position);
        jelly->setPriority(1005);
        jelly->setColour(0.5f, 0.5f, 0.5f, 0.9f);
        jelly->setInitialAngularVelocity(3.0);
        jelly->setEmitter(std::make_shared<EntityEmitter>());
        m_level.add(jelly);
        return jelly;
    }

    static void run(ElementEntity& emitting, double seconds)
    {
        // Turns seconds into whole updates of 0.016 s, dropping the remainder: 3.0 s gives 187
        // updates.
        for (int i = 0; i < static_cast<int>(seconds / 0.016); ++i)
            emitting.update();
    }

    playtest::RunningGame m_game;
    worldtest::TestLevel m_level;
    std::shared_ptr<ElementEntity> m_player;
};

TEST_F(EntityEmitterTest, CopiesVaryWithinTheRangesAndStopAtTheMaximum)
{
    auto jelly = emitterAt(Vector2(1000, 0));
    EntityEmitter& emitter = *jelly->getEmitter();
    emitter.setSizeMults(0.5, 1.5);
    emitter.setEmitArea(200.0, 100.0);
    emitter.setColourRanges(0.1, 0.2, 0.3, 0.2);
    emitter.setInitialAngularVelRange(4.0);
    emitter.setPeriods(0.1, 0.2);
    // Five copies at no more than 0.2 s apart need about a second, so a run of 3 s reaches the
    // maximum and shows that spawning stops there.
    emitter.setMaxEntities(5);
    run(*jelly, 3.0);

    // Copied by value, so that the indices below keep naming the same entities, and keep them
    // alive, after the emitter drops a dead one from its own list.
    const std::vector<std::shared_ptr<ElementEntity>> copies = emitter.getSpawned();
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(emitter.getSpawnedCount(), 5);
    double narrowest = 1e9;
    double widest = 0.0;
    for (const std::shared_ptr<ElementEntity>& copy : copies) {
        // The size factors apply to the width of 40: 40 * 0.5 = 20 and 40 * 1.5 = 60.
        EXPECT_GE(copy->getWidth(), 20.0);
        EXPECT_LE(copy->getWidth(), 60.0);
        narrowest = std::min(narrowest, copy->getWidth());
        widest = std::max(widest, copy->getWidth());
        // The emit area gives full extents centred on the emitter, so 200 by 100 allows 100 and 50
        // to either side.
        EXPECT_LE(std::abs(copy->getX() - 1000.0), 100.0);
        EXPECT_LE(std::abs(copy->getY()), 50.0);
        // Colour ranges, unlike the emit area, reach their full value to either side of the base
        // colour.
        EXPECT_NEAR(copy->getColour().r, 0.5f, 0.1f + 1e-6f);
        EXPECT_NEAR(copy->getColour().g, 0.5f, 0.2f + 1e-6f);
        EXPECT_NEAR(copy->getColour().b, 0.5f, 0.3f + 1e-6f);
        EXPECT_GE(copy->getColour().a, 0.7f - 1e-6f);
        // 0.9 + 0.2 would be 1.1, so alpha is held at 1.
        EXPECT_LE(copy->getColour().a, 1.0f);
        // The range of 4 is a full width, 2 to either side of 3.
        EXPECT_NEAR(copy->getInitialAngularVelocity(), 3.0, 2.0);
        // The copies never emit themselves, and live in the emitter's layer.
        EXPECT_EQ(copy->getEmitter(), nullptr);
        EXPECT_EQ(m_level.engine().findLayerOf(copy.get()), 0);
        EXPECT_EQ(copy->getLevel(), &m_level.level());
    }
    EXPECT_LT(narrowest, widest);

    // A dead copy stops being counted at the next sweep and a new one takes its place; a copy
    // taken out of the level without dying stays counted.
    copies[0]->markDead();
    copies[1]->setRemoved(true);
    run(*jelly, 3.2);
    const std::vector<std::shared_ptr<ElementEntity>>& now = emitter.getSpawned();
    EXPECT_EQ(now.size(), 5u);
    EXPECT_EQ(std::count(now.begin(), now.end(), copies[0]), 0);
    EXPECT_EQ(std::count(now.begin(), now.end(), copies[1]), 1);
}

TEST_F(EntityEmitterTest, PriorityOffsetsCycleThroughTheRangeInItsDirection)
{
    struct Case {
        int range;
        std::vector<int> priorities;
    };
    const Case cases[] = {
        {2, {1005, 1006, 1007, 1005, 1006, 1007, 1005}},
        {-2, {1005, 1004, 1003, 1005, 1004, 1003, 1005}},
        {0, {1005, 1005, 1005}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        auto jelly = emitterAt(Vector2(1000, 0));
        jelly->getEmitter()->setPriorityRange(c.range);
        std::vector<int> priorities;
        for (std::size_t i = 0; i < c.priorities.size(); ++i) {
            // Stops the test on a refused spawn, since back() on an empty list is undefined.
            ASSERT_TRUE(jelly->getEmitter()->emit());
            priorities.push_back(jelly->getEmitter()->getSpawned().back()->getPriority());
        }
        // A range of 2 or -2 has three offsets, zero included, so the fourth copy is back at 1005.
        // Each case has its own emitter and so starts its cycle at zero.
        EXPECT_EQ(priorities, c.priorities);
    }
}

TEST_F(EntityEmitterTest, AThreatIsRefusedNearAPlayerAndRetriedEveryUpdate)
{
    // Edge to edge, between the bounding circles.
    struct Case {
        const char* name;
        bool threat;
        double gap;
        bool spawns;
    };
    const Case cases[] = {
        {"threat within 300", true, 295.0, false},
        {"threat beyond 300", true, 305.0, true},
        {"harmless within 300", false, 295.0, true},
    };
    // With the player at the origin, adding both radii to the gap gives the distance between
    // centres at which to place the emitter.
    const double radii = m_player->getRadius() + makeCreature("jelly", 40.0)->getRadius();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto jelly = emitterAt(Vector2(c.gap + radii, 0));
        jelly->setAlwaysThreat(c.threat);
        jelly->getEmitter()->setPeriods(0.5, 1.0);
        run(*jelly, 1.0);
        EXPECT_EQ(jelly->getEmitter()->getSpawnedCount() > 0, c.spawns);
        if (c.spawns)
            continue;
        // A refusal leaves the timer run out instead of starting a new period, which is why the
        // next update tries again.
        EXPECT_LE(jelly->getEmitter()->getSpawnTimer(), 0.0);
        // The first update after the player has gone spawns.
        m_player->setPosition(Vector2(-100, 0));
        jelly->update();
        EXPECT_EQ(jelly->getEmitter()->getSpawnedCount(), 1);
        // The next case measures its gap from the origin, so the player has to be put back.
        m_player->setPosition(Vector2(0, 0));
    }
}

TEST_F(EntityEmitterTest, ADefaultEmitterSpawnsItsFirstCopyWithinTenSeconds)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        seedRandomDraw(seed);
        auto jelly = emitterAt(Vector2(3000, 0));
        int updates = 0;
        // The limit of 1000 updates makes an emitter that never spawns fail the check below
        // instead of looping forever.
        while (jelly->getEmitter()->getSpawnedCount() == 0 && updates < 1000) {
            jelly->update();
            ++updates;
        }
        // 625 updates of 0.016 s are 10 s.
        EXPECT_LE(updates, 625);
        // The next one waits a whole period of 5 to 10 s.
        EXPECT_GE(jelly->getEmitter()->getSpawnTimer(), 5.0);
        EXPECT_LE(jelly->getEmitter()->getSpawnTimer(), 10.0);
    }

    // An emitter outside any level spawns nothing.
    auto loose = makeCreature("jelly", 40.0);
    loose->setEmitter(std::make_shared<EntityEmitter>());
    EXPECT_FALSE(loose->getEmitter()->emit());
}

} // namespace
