/*
 * Tests how an entity's controllers compete for the lead, when they think, what they affect, and
 * how they are copied. In each update the controllers bid, and the highest bid above zero leads; a
 * separate first mode with its own bids comes before the ordinary contest. A scripted controller
 * with fixed bids and counters makes the contest visible, while the move direction controller
 * supplies real steering. Some tests go through the entity's update, others call a controller's
 * update or steer directly to leave the contest out.
 */
#include "game/controllers/ControllerMoveDirection.h"
#include "game/controllers/EntityController.h"
#include "game/entities/AffectEntity.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SizeConditions.h"
#include "game/world/ElementWall.h"
#include "game/world/PhysicsBridge.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Bids what it is told and counts its thinks and activations.
class ScriptedController : public EntityController {
public:
    // With the defaults it bids 0 in both modes, so it can't win a contest against others. The
    // ordinary bid and the first bid are independent of each other.
    explicit ScriptedController(double bid = 0.0, bool first = false, double firstBid = 0.0)
        : m_bid(bid)
    {
        setFirst(first);
        setFirstPriority(firstBid);
    }

    // A controller given only an ordinary bid offers 0 as long as first mode lasts, even if that
    // ordinary bid is the highest.
    double getPriority() const override { return isFirstMode() ? getFirstPriority() : m_bid; }
    void think(const EntityController*) override { ++thinks; }
    void activate() override { ++activations; }
    void steer() override { ++steers; }
    // Borrows the attack id, so a search for kMoveDirection passes this controller over.
    int getTypeId() const override { return kAttack; }
    std::shared_ptr<EntityController> clone() const override
    {
        // Uses new because the copy constructor is private and make_shared could not reach it. The
        // counters are copied along with the bids.
        return std::shared_ptr<EntityController>(new ScriptedController(*this));
    }

    double m_bid;
    int thinks = 0;
    int activations = 0;
    int steers = 0;

private:
    ScriptedController(const ScriptedController&) = default;
};

class EntityControllerTest : public worldtest::WorldFixture {
protected:
    std::shared_ptr<ElementEntity> m_entity = makeCreature("fish", 30.0);
};

TEST_F(EntityControllerTest, TheHighestBidWinsAndTiesGoToTheEarlierController)
{
    // The winner is an index into the bids, and -1 means that no controller leads.
    struct Case {
        const char* name;
        std::vector<double> bids;
        int winner;
    };
    const Case cases[] = {
        {"one controller stays active whatever it bids", {0.0}, 0},
        {"the higher of two", {0.5, 2.0}, 1},
        {"equal bids go to the first", {3.0, 3.0}, 0},
        {"a later one needs a strictly greater bid", {1.0, 0.5, 1.0}, 0},
        {"all at zero: nobody", {0.0, 0.0}, -1},
        {"negative bids never win", {-1.0, -0.5}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // First mode belongs to the entity and ends only once here, so each case needs a fresh
        // entity.
        auto entity = makeCreature("fish", 30.0);
        std::vector<std::shared_ptr<ScriptedController>> controllers;
        for (double bid : c.bids) {
            controllers.push_back(std::make_shared<ScriptedController>(bid));
            entity->addController(controllers.back());
        }
        // A new entity starts in first mode, where these controllers bid nothing: the first update
        // ends it, and ordinary bids count from the second.
        entity->updateControllers();
        entity->updateControllers();
        if (c.winner < 0) {
            EXPECT_EQ(entity->getActiveController(), nullptr);
            EXPECT_FALSE(entity->isInFirstMode());
        } else {
            EXPECT_EQ(entity->getActiveController(), controllers[static_cast<std::size_t>(c.winner)]);
            // Two updates have run, yet the count is 1: activate is called when a controller takes
            // the lead, not on each update in which it keeps it.
            EXPECT_EQ(controllers[static_cast<std::size_t>(c.winner)]->activations, 1);
        }
    }
}

TEST_F(EntityControllerTest, AFirstControllerLeadsUntilAnotherWinsOnItsOrdinaryBid)
{
    // Leads from the moment it is added; the wanderer does not even think in first mode.
    auto leader = std::make_shared<ScriptedController>(0.0, true, 0.6);
    auto wanderer = std::make_shared<ScriptedController>(0.5);
    m_entity->addController(leader);
    m_entity->addController(wanderer);
    EXPECT_EQ(m_entity->getActiveController(), leader);
    EXPECT_TRUE(m_entity->isInFirstMode());
    // With a period of 0 the wanderer would think at every update it took part in. Zero thinks
    // therefore mean that it was left out, not that it was still waiting.
    wanderer->setUpdatePeriod(0.0, 0.0);
    for (int i = 0; i < 5; ++i)
        m_entity->updateControllers();
    EXPECT_EQ(wanderer->thinks, 0);
    EXPECT_DOUBLE_EQ(wanderer->getThinkClock(), 0.0) << "its clock stands still";
    EXPECT_EQ(m_entity->getActiveController(), leader);

    // Once the leader stops bidding nobody leads and first mode ends; then ordinary bids count.
    leader->setFirstPriority(0.0);
    // The wanderer's 0.5 does not count yet: its first bid is 0, so this update finds no leader
    // and only ends first mode. The next one compares the ordinary bids, 0.5 against the leader's
    // 0.0.
    m_entity->updateControllers();
    EXPECT_EQ(m_entity->getActiveController(), nullptr);
    EXPECT_FALSE(m_entity->isInFirstMode());
    m_entity->updateControllers();
    EXPECT_EQ(m_entity->getActiveController(), wanderer);
    EXPECT_GT(wanderer->thinks, 0);
}

TEST_F(EntityControllerTest, TheThinkClockRunsOutAtThePeriodExactly)
{
    auto controller = std::make_shared<ScriptedController>(1.0);
    m_entity->addController(controller);
    // Equal limits leave nothing to chance, so the length of the period is known.
    controller->setUpdatePeriod(0.5, 0.5);
    controller->update(false, nullptr);
    EXPECT_EQ(controller->thinks, 1) << "a new period thinks at the next update";
    // Two frame steps of 0.016 fill a period of 0.032 exactly.
    controller->setUpdatePeriod(0.032, 0.032);
    // Setting the period made the controller due again, so this update thinks at once. The next
    // brings the clock to 0.016, short of the period, and the one after to 0.032, which already
    // counts as run out.
    controller->update(false, nullptr);
    EXPECT_EQ(controller->thinks, 2);
    controller->update(false, nullptr);
    EXPECT_EQ(controller->thinks, 2);
    controller->update(false, nullptr);
    EXPECT_EQ(controller->thinks, 3);
}

TEST_F(EntityControllerTest, AffectRecordsKeepNamedTargetsAheadOfAllRecords)
{
    // Writes each record as its name, or * for an all record, then + for affect or - for don't
    // affect, then the number of its size condition.
    auto describe = [](const EntityController& controller) {
        std::string text;
        for (const auto& record : controller.getAffectList())
            text += (record->all ? std::string("*") : record->name) + (record->affect ? "+" : "-") +
                    std::to_string(record->sizeCondition) + " ";
        return text;
    };
    ScriptedController first;
    first.addAffect("shark");
    first.addAffectCondition("shark", SizeCondition::kSmaller);
    first.addAffectAll(SizeCondition::kLarger);
    // Named records are put in at the front, so the smaller condition (2), added second, comes
    // before the plain affect (1). The all record (4) goes behind both.
    EXPECT_EQ(describe(first), "shark+2 shark+1 *+4 ");

    ScriptedController second;
    second.addAffectAll(SizeCondition::kAll);
    second.addDontAffect("player");
    second.addDontAffectAll(SizeCondition::kSmaller);
    second.addAffect("crab");
    // Within each group the newest comes first. The player goes ahead of the first all record, the
    // second all record lands between the two, and the crab takes the front: crab, player, *-2,
    // *+1.
    EXPECT_EQ(describe(second), "crab+1 player-1 *-2 *+1 ");
}

TEST_F(EntityControllerTest, TheFirstMatchingRecordDecidesAndObjectsFarTooSmallAreIgnored)
{
    auto player = makeCreature("player", 30.0);
    player->setNameAndType("player", "player");
    player->setPlayer(true);
    auto bucket = makeCreature("bucket", 5.0);
    bucket->setInanimate(true);
    auto controller = std::make_shared<ScriptedController>();
    m_entity->addController(controller);
    EXPECT_FALSE(controller->affects(*player)) << "an empty list affects nothing";

    controller->addAffectAll(SizeCondition::kAll);
    // Added after the all record but placed ahead of it, so it decides for the player although the
    // all record would match too.
    controller->addDontAffect("player");
    // Comes after the last record is added and before the list is asked about a named target.
    controller->resolveAffectTypes();
    EXPECT_FALSE(controller->affects(*player));
    m_entity->setArea(100.0);
    bucket->setArea(10.0);
    EXPECT_FALSE(controller->affects(*bucket)) << "100 > 8 x 10";
    // Now 8 x 20 = 160 is more than the entity's 100, so the bucket is no longer too small and the
    // all record decides.
    bucket->setArea(20.0);
    EXPECT_TRUE(controller->affects(*bucket));

    auto wall = std::make_shared<ElementWall>();
    wall->setWallType(ElementWall::kGooOnly);
    EXPECT_FALSE(controller->affectsElement(*wall)) << "a goo-only wall is no obstacle to a fish";
    wall->setWallType(ElementWall::kEverything);
    EXPECT_TRUE(controller->affectsElement(*wall));
}

TEST_F(EntityControllerTest, CopiesCloneTheControllersAndTheActiveOne)
{
    auto mover = std::make_shared<ControllerMoveDirection>();
    mover->setDirection(45.0);
    auto idle = std::make_shared<ScriptedController>(0.1);
    m_entity->addController(idle);
    m_entity->addController(mover);
    // Gives the mover one record, so that the copy's list can be compared with it by pointer
    // below.
    mover->addAffect("fish");
    // One update is enough: the idle controller's 0.1 is an ordinary bid and counts for nothing in
    // first mode.
    m_entity->updateControllers();
    ASSERT_EQ(m_entity->getActiveController(), mover);

    std::shared_ptr<ElementEntity> copy = m_entity->cloneShared();
    ASSERT_EQ(copy->getControllerCount(), 2);
    EXPECT_NE(copy->getController(1), mover);
    // The active controller must be the copy's own clone. If it still pointed to the original
    // mover, the copy would be led by a controller that belongs to another entity.
    EXPECT_EQ(copy->getActiveController(), copy->getController(1));
    EXPECT_EQ(copy->getController(1)->getEntity(), copy.get());
    EXPECT_EQ(copy->getController(1)->getAffectList().front(), mover->getAffectList().front())
        << "affect records are shared";
    EXPECT_EQ(copy->findController(EntityController::kMoveDirection), copy->getController(1).get());
}

TEST_F(EntityControllerTest, AMoveDirectionHeadingWrapsAndIsRedrawnOnlyWhileSteering)
{
    struct Case {
        double direction;
        double heading;
    };
    // Headings are brought into one turn: 370 - 360 = 10 and -90 + 360 = 270. No variation is set,
    // so start takes over the direction exactly.
    for (const Case& c : {Case{370.0, 10.0}, Case{-90.0, 270.0}, Case{0.0, 0.0}}) {
        ControllerMoveDirection mover;
        mover.setDirection(c.direction);
        mover.start();
        EXPECT_DOUBLE_EQ(mover.getHeading(), c.heading) << c.direction;
    }

    // Periods of 0: a new heading every steered frame, none while another controller steers.
    auto mover = std::make_shared<ControllerMoveDirection>();
    mover->setDirection(90.0);
    // 90 either side of 90 gives the range 0 to 180 that the headings are checked against.
    mover->setDirectionVariation(90.0);
    mover->setChangeDirectionMinPeriod(0.0);
    mover->setChangeDirectionMaxPeriod(0.0);
    m_entity->addController(mover);
    mover->start();
    std::vector<double> headings;
    for (int i = 0; i < 4; ++i) {
        mover->steer();
        headings.push_back(mover->getHeading());
    }
    EXPECT_NE(headings[0], headings[1]);
    EXPECT_NE(headings[2], headings[3]);
    for (double heading : headings) {
        EXPECT_GE(heading, 0.0);
        EXPECT_LE(heading, 180.0);
    }
    const double before = mover->getHeading();
    // The period of 0 has long run out, but false says that this controller isn't leading, so no
    // new heading is drawn.
    mover->update(false, nullptr);
    EXPECT_DOUBLE_EQ(mover->getHeading(), before);
}

TEST_F(EntityControllerTest, AMoveDirectionPushesItsCreatureAlongTheHeadingFromWhereverItIs)
{
    struct Case {
        double heading;
        // Only its direction matters, since it is normalized before the comparison. For 210 the
        // cosine is -sqrt(0.75) and the sine -0.5, which becomes +0.5 because y points down.
        Vector2 along;
    };
    // 90 is up the screen, where y falls.
    const Case cases[] = {
        {0.0, Vector2(1, 0)}, {90.0, Vector2(0, -1)}, {210.0, Vector2(-std::sqrt(0.75), 0.5)}, {-45.0, Vector2(1, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        worldtest::TestLevel level;
        // Far from the origin: a point taken from the origin instead would pull elsewhere.
        auto fish = makeCreature("fish", 30.0);
        fish->setPosition(Vector2(-400, 300));
        level.add(fish);
        auto mover = std::make_shared<ControllerMoveDirection>();
        mover->setDirection(c.heading);
        fish->addController(mover);
        mover->start();
        mover->steer();
        // Read before the level is stepped, while the force from this single steer call is still
        // gathered on the body.
        Vector2 push = PhysicsBridge::getAccumulatedForce(fish->getBody());
        // A push of zero length has no direction, so the case must stop before normalizing.
        ASSERT_GT(push.length(), 0.0);
        push.normalize();
        Vector2 along = c.along;
        along.normalize();
        EXPECT_NEAR(push.x, along.x, 1e-6);
        EXPECT_NEAR(push.y, along.y, 1e-6);
    }
}

} // namespace
