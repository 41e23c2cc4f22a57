/*
 * Drives a ContactWatcher by hand to see when a blocked creature is given direct turning, and for
 * how long. The helpers put a fish into a Box2D level against a neighbour or a wall and step the
 * world once. The tests then call noteTurn and update in pairs, each pair standing for one 0.016 s
 * update, with noteTurn first so that update sees the wish of the same round.
 */
#include "game/entities/ContactWatcher.h"
#include "game/entities/ElementEntity.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

class ContactWatcherTest : public worldtest::WorldFixture {
protected:
    // A fish of width 30 at the origin of the level pressed against the other, contacts made.
    static std::shared_ptr<ElementEntity> pressedAgainst(worldtest::TestLevel& level,
                                                         const std::shared_ptr<Element>& other)
    {
        auto fish = level.add(makeCreature("fish", 30.0));
        fish->createContactWatcher();
        level.add(other);
        // A step is what makes Box2D find the overlapping shapes and fill the bodies' contact
        // lists, so both elements must be in the level before it.
        level.engine().getWorld()->Step(0.016f, 8, 3);
        return fish;
    }

    static std::shared_ptr<ElementEntity> neighbour(bool player)
    {
        auto other = makeCreature("other", 30.0);
        other->setPosition(Vector2(25, 0));
        other->setPlayer(player);
        return other;
    }

    worldtest::TestLevel m_level;
};

TEST_F(ContactWatcherTest, TryingToTurnAgainstAnotherCreatureForTwoSecondsGivesASecondOfDirectTurning)
{
    auto fish = pressedAgainst(m_level, neighbour(false));
    ContactWatcher& watcher = *fish->getContactWatcher();
    int activeFrom = 0;
    for (int update = 1; update <= 200 && !activeFrom; ++update) {
        watcher.noteTurn(90.0, 0.0);
        watcher.update(*fish);
        if (update == 1) {
            EXPECT_FALSE(watcher.isActive()) << "a fresh watcher's countdown runs out at once";
        }
        if (watcher.isActive())
            activeFrom = update;
    }
    // 2.0 s at 0.016 s per update is the 125th update; the timer must pass it.
    EXPECT_GE(activeFrom, 125);
    // Adding up 0.016 125 times may land a hair under or over 2.0, so one more update is allowed.
    EXPECT_LE(activeFrom, 126);

    // Freed of the wish to turn, it keeps turning directly for one second: 1.0 / 0.016 = 62.5.
    int lastActive = 0;
    for (int update = 1; update <= 100; ++update) {
        watcher.noteTurn(10.0, 0.0);
        watcher.update(*fish);
        if (watcher.isActive())
            lastActive = update;
    }
    EXPECT_EQ(watcher.getStuckTimer(), 0.0) << "a turn of 20 degrees or less is no wish to turn";
    // The activating update counts too: 61 more make 62, the whole updates that fit into 62.5.
    EXPECT_EQ(lastActive, 61);
}

TEST_F(ContactWatcherTest, WallsAndPlayerCreaturesNeverStartDirectTurning)
{
    struct Case {
        const char* what;
        std::shared_ptr<Element> other;
    };
    const Case cases[] = {
        {"a wall", worldtest::wallBox(Vector2(35, 0), 30, 200)},
        {"a player creature", neighbour(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        worldtest::TestLevel level;
        auto fish = pressedAgainst(level, c.other);
        // Without a contact the loop below would pass for the wrong reason.
        ASSERT_NE(fish->getBody()->GetContactList(), nullptr);
        ContactWatcher& watcher = *fish->getContactWatcher();
        // 400 updates are 6.4 s, over three times the wait that works against an ordinary
        // creature.
        for (int update = 0; update < 400; ++update) {
            watcher.noteTurn(180.0, 0.0);
            watcher.update(*fish);
            ASSERT_FALSE(watcher.isActive()) << update;
        }
    }
}

} // namespace
