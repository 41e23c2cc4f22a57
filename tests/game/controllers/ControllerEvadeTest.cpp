/*
 * Checks how a fish with an evade controller picks the shark to flee from and when it lets go of
 * it. The fixture puts the fish at the centre of the action; think() chooses the threat and sets
 * the priority, steer() then acts on that choice, and a level step lets the result show in the
 * fish's velocity. Level y grows downward, so a shark at y 148 is below the fish.
 */
#include "game/controllers/ControllerAttack.h"
#include "game/controllers/ControllerEvade.h"
#include "game/entities/ElementEntity.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

class ControllerEvadeTest : public worldtest::WorldFixture {
protected:
    ControllerEvadeTest()
    {
        EntityAICategories::getInstance()->addUnique("shark");
        auto fish = makeCreature("fish", 20.0);
        fish->setNameAndType("fish", "fish");
        m_fish = m_level.add(fish);
        m_evade = std::make_shared<ControllerEvade>();
        m_evade->addAffect("shark");
        m_evade->resolveAffectTypes();
        m_fish->addController(m_evade);
    }

    std::shared_ptr<ElementEntity> shark(const Vector2& at)
    {
        auto creature = makeCreature("shark", 20.0);
        creature->setNameAndType("shark", "shark");
        creature->setPosition(at);
        return m_level.add(creature);
    }

    worldtest::TestLevel m_level;
    std::shared_ptr<ElementEntity> m_fish;
    std::shared_ptr<ControllerEvade> m_evade;
};

TEST_F(ControllerEvadeTest, TheNearestThreatIsTakenAfreshAtEveryThinkAndFled)
{
    auto far = shark(Vector2(150, 0));
    m_evade->think(m_evade.get());
    EXPECT_EQ(m_evade->getThreat(), far);
    EXPECT_DOUBLE_EQ(m_evade->getPriority(), 0.7);

    // At 148 units against 150 the new shark is nearer by just 2, so a preference for the threat
    // already held would show here.
    auto slightlyNearer = shark(Vector2(0, 148));
    m_evade->think(m_evade.get());
    EXPECT_EQ(m_evade->getThreat(), slightlyNearer) << "no hysteresis";

    m_evade->steer();
    m_level.step();
    EXPECT_LT(m_fish->getVelocity().y, 0.0) << "away from the shark below it";

    // Box2D places are in metres at 0.03 per level unit, so both sharks are moved 600 units away.
    slightlyNearer->getBody()->SetTransform(b2Vec2(0.0f, 600.0f * 0.03f), 0.0f);
    far->getBody()->SetTransform(b2Vec2(600.0f * 0.03f, 0.0f), 0.0f);
    m_level.step();
    m_evade->think(m_evade.get());
    EXPECT_EQ(m_evade->getThreat(), nullptr) << "out of range: dropped";
    EXPECT_EQ(m_evade->getPriority(), 0.0);
}

TEST_F(ControllerEvadeTest, AShotIsFledThoughAHunterWouldNotChaseIt)
{
    auto shot = shark(Vector2(60, 0));
    // The temporary flag makes the shark count as short-lived. The evade controller still takes it
    // as a threat, while the attack controller with the same affect list finds no target.
    shot->setTemporary(true);
    ASSERT_TRUE(shot->isShortLived());
    m_evade->think(m_evade.get());
    EXPECT_EQ(m_evade->getThreat(), shot);

    auto attack = std::make_shared<ControllerAttack>();
    attack->addAffect("shark");
    attack->resolveAffectTypes();
    m_fish->addController(attack);
    attack->think(attack.get());
    EXPECT_EQ(attack->getTarget(), nullptr);
}

} // namespace
