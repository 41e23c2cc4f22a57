/*
 * Checks what happens when entities touch each other or a wall, from the lookup table of combined
 * rules up to full simulated collisions. The fixture links an engine, a level and one layer; place
 * puts an entity into the layer, and run sends two at each other and condenses the result into an
 * Outcome. The larger tests are tables of cases that share the engine but get a fresh layer each.
 * Rules name their targets by category, so run registers the categories and places both entities
 * before resolving the rules.
 */
#include "game/entities/CombineEffect.h"
#include "game/entities/CombineEffects.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SizeConditions.h"
#include "game/world/Camera.h"
#include "game/world/ElementContactListener.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Codes = InteractionRule;

// Looking a pair up in the opposite order must give the same result seen from the other side. The
// remaining checks pin single entries and show that an out-of-range code gives no effect.
TEST(CombineEffectsTest, TheTableIsSymmetricWithTheRolesSwapped)
{
    const CombineEffects* table = CombineEffects::getInstance();
    // Modes that favour one side come in pairs: 1 with 2, 5 with 6, 8 with 9 and 10 with 11. The
    // others treat both sides alike and map to themselves. A new one-sided mode needs its pair
    // here.
    auto swapped = [](int mode) {
        switch (mode) {
        case 1: return 2;
        case 2: return 1;
        case 5: return 6;
        case 6: return 5;
        case 8: return 9;
        case 9: return 8;
        case 10: return 11;
        case 11: return 10;
        default: return mode;
        }
    };
    for (int a = 0; a < CombineEffects::kCodeCount; ++a) {
        for (int b = 0; b < CombineEffects::kCodeCount; ++b)
            EXPECT_EQ(table->get(b, a).getMode(), swapped(table->get(a, b).getMode())) << a << " " << b;
    }
    EXPECT_EQ(table->get(2, 2).getMode(), CombineEffect::kBothWantToEat);
    EXPECT_EQ(table->get(1, 4).getMode(), CombineEffect::kSecondDies);
    EXPECT_EQ(table->get(4, 5).getMode(), CombineEffect::kBothDie);
    EXPECT_TRUE(table->get(0, 3).isNone());
    EXPECT_FALSE(table->get(1, 1).passesThrough());
    EXPECT_TRUE(table->get(-1, 9).isNone());
    CombineEffects::deleteInstance();
}

// Two entities, a and b, swim at each other in a one-layer level until their contacts resolve.
class ContactResolutionTest : public worldtest::WorldFixture {
protected:
    // What differs between the two entities of a case. An empty setUp leaves the entity without
    // rules, so {} means a plain entity of area 500.
    struct Side {
        double area = 500.0;
        std::function<void(ElementEntity&)> setUp;
    };

    // The cases fill this by position, so reordering the members changes what their tables mean.
    // aMeals is 0 or 1 and counts only b being eaten by a; when b eats a it stays 0.
    struct Outcome {
        bool aRemoved;
        bool bRemoved;
        int aMeals;
        double aArea;
        double bArea;
        // The centres came closer than one radius: the bodies passed into each other.
        bool overlapped;
    };

    ContactResolutionTest()
    {
        // Engine and level are made known to each other before the first layer is added.
        m_engine = new ElementEngine(nullptr);
        m_engine->setLevel(&m_level);
        m_level.setElementEngine(m_engine);
        m_layer = m_engine->addLayer();
    }

    // Creates an entity 40 wide whatever its area, so the distances in the tests hold for every
    // case. The type also serves as its name, and is what the other side's rules refer to.
    std::shared_ptr<ElementEntity> place(const std::string& type, const Side& side, const Vector2& at, double speed)
    {
        auto entity = makeCreature(type, 40.0);
        entity->setNameAndType(type, type);
        entity->setArea(side.area);
        entity->setStartArea(100.0);
        // Shown at its area, so it keeps the width given here instead of growing toward it.
        entity->setDisplayedArea(side.area);
        // Set again after the areas, and followed by onSizeChanged, so the entity's size is
        // settled before the case's own setUp adds shapes or rules.
        entity->setWidth(40.0);
        entity->onSizeChanged();
        if (side.setUp)
            side.setUp(*entity);
        entity->setPosition(at);
        m_layer->addElement(entity);
        entity->setVelocity(speed, 0.0);
        return entity;
    }

    // Starts the two 120 apart, which leaves a gap of 80 between bodies of radius 20, and lets
    // them close in from both sides for 60 updates. The closest distance is tracked at each step,
    // because entities that bump may be far apart again at the end.
    Outcome run(const Side& a, const Side& b)
    {
        EntityAICategories::getInstance()->add("a");
        EntityAICategories::getInstance()->add("b");
        std::shared_ptr<ElementEntity> first = place("a", a, Vector2(-60, 0), 200.0);
        std::shared_ptr<ElementEntity> second = place("b", b, Vector2(60, 0), -200.0);
        // Rules are added by name in place and resolved here, once both categories are registered.
        first->resolveInteractionRules();
        second->resolveInteractionRules();
        Camera camera;
        const Camera* cameras[] = {&camera};
        double closest = 1e9;
        for (int step = 0; step < 60; ++step) {
            m_engine->update(cameras, 1);
            closest = std::min(closest, (first->getPosition() - second->getPosition()).length());
        }
        // A meal shrinks away while it is swallowed; its area is the one it was eaten at.
        auto areaBeforeMeal = [](const ElementEntity& e) {
            // An eaten b of area 500 thus reports 500 however far it has shrunk, while a damaged
            // one that is not being swallowed reports its current 450.
            return e.isBeingSwallowed() ? e.getSwallowStartArea() : e.getArea();
        };
        // With a width of 40 the radius is 20. Bodies that only bump stay about 40 apart, so a
        // closest distance under 20 means that the contact let them through.
        return Outcome{first->isRemoved(), second->isRemoved(), second->getEater() == first ? 1 : 0,
                       areaBeforeMeal(*first), areaBeforeMeal(*second), closest < 20.0};
    }

    Level m_level;
    ElementEngine* m_engine = nullptr;
    Layer* m_layer = nullptr;
};

TEST_F(ContactResolutionTest, RulesSizesAndListsDecideWhatTouchingEntitiesDo)
{
    // Returns a setUp function that adds one rule. It captures by value because it is stored in
    // the case table and runs after this call has returned.
    auto rule = [](const std::string& target, int condition, int code, int list) {
        return [=](ElementEntity& e) { e.addInteractionRule(target, condition, code, false, list); };
    };
    // The mouth sits on a's right side, where b arrives from. Its eating rule goes into list 1,
    // whereas the rules of the other cases go into list 0.
    auto mouth = [](ElementEntity& e) {
        e.setMouthShapes(worldtest::setOf(std::make_shared<ShapeDefCircle>(Vector2(0.5, 0), 0.3)));
        e.addInteractionRule("b", SizeCondition::kAll, Codes::kEat, false, 1);
    };
    // The 50 points are expected to come off b's area once, 500 to 450, although the run lasts 60
    // updates.
    auto damaging = [](ElementEntity& e) {
        e.setDamage(50.0);
        e.addInteractionRule("b", SizeCondition::kAll, Codes::kDamage, false, 0);
    };
    struct Case {
        const char* name;
        Side a;
        Side b;
        Outcome expected;
    };
    // With kSmaller, an a of 500 may not eat a b of 800, so the two just bump. When both want to
    // eat, neither is removed, yet they do pass into each other, unlike in the bump cases. An
    // eater's own area is still 500 when the run ends.
    const Case cases[] = {
        {"no rules bump", {}, {}, {false, false, 0, 500, 500, false}},
        {"a eats b", {500, rule("b", SizeCondition::kAll, Codes::kEat, 0)}, {}, {false, true, 1, 500, 500, true}},
        {"eats only smaller", {500, rule("b", SizeCondition::kSmaller, Codes::kEat, 0)}, {800, nullptr},
         {false, false, 0, 500, 800, false}},
        {"b eats a", {}, {500, rule("a", SizeCondition::kAll, Codes::kEat, 0)}, {true, false, 0, 500, 500, true}},
        {"both want to eat", {500, rule("b", SizeCondition::kAll, Codes::kEat, 0)},
         {500, rule("a", SizeCondition::kAll, Codes::kEat, 0)}, {false, false, 0, 500, 500, true}},
        {"ignore both ways", {500, rule("b", SizeCondition::kAll, Codes::kIgnore, 0)},
         {500, rule("a", SizeCondition::kAll, Codes::kIgnore, 0)}, {false, false, 0, 500, 500, true}},
        {"a damages b", {500, damaging}, {}, {false, false, 0, 500, 450, false}},
        {"b dies", {}, {500, rule("a", SizeCondition::kAll, Codes::kDie, 0)}, {false, true, 0, 500, 500, true}},
        {"a's mouth eats b", {500, mouth}, {}, {false, true, 1, 500, 500, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears out the previous case's entities. m_layer has to be replaced at the same time,
        // since place adds through it.
        m_engine->removeLayers();
        m_layer = m_engine->addLayer();
        const Outcome got = run(c.a, c.b);
        EXPECT_EQ(got.aRemoved, c.expected.aRemoved);
        EXPECT_EQ(got.bRemoved, c.expected.bRemoved);
        EXPECT_EQ(got.aMeals, c.expected.aMeals);
        EXPECT_DOUBLE_EQ(got.aArea, c.expected.aArea);
        EXPECT_DOUBLE_EQ(got.bArea, c.expected.bArea);
        EXPECT_EQ(got.overlapped, c.expected.overlapped);
    }
}

// One fish swims right into a wall for each case. The outcome depends on the wall's type, on
// whether the fish is a player and on whether it dies on walls.
TEST_F(ContactResolutionTest, WallsStopWhatTheirTypeSaysAndKillWhatDiesOnThem)
{
    struct Case {
        const char* name;
        int wallType;
        bool player;
        bool diesOnWall;
        bool stopped;
        bool died;
    };
    const Case cases[] = {
        {"everything stops a fish", ElementWall::kEverything, false, false, true, false},
        {"goo only lets a fish through", ElementWall::kGooOnly, false, false, false, false},
        {"goo only stops a player", ElementWall::kGooOnly, true, false, true, false},
        {"a fragile fish dies", ElementWall::kEverything, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine->removeLayers();
        m_layer = m_engine->addLayer();
        auto wall = std::make_shared<ElementWall>();
        wall->setWallType(c.wallType);
        wall->setPosition(Vector2(100, 0));
        wall->setWidth(40);
        wall->setHeight(400);
        // Corners are given in units of the wall's width: 0.5 * 40 = 20 to each side of x = 100
        // and 5 * 40 = 200 up and down. The left face is therefore at x = 80.
        auto slab = std::make_shared<ShapeDefConPoly>();
        for (const Vector2& corner : {Vector2(-0.5, -5), Vector2(0.5, -5), Vector2(0.5, 5), Vector2(-0.5, 5)})
            slab->addPoint(corner, true);
        wall->getShapes()->addShape(slab);
        m_layer->addElement(wall);
        Side side;
        side.setUp = [&c](ElementEntity& e) {
            e.setPlayer(c.player);
            if (c.diesOnWall)
                e.setDiesOnWall();
        };
        std::shared_ptr<ElementEntity> fish = place("fish", side, Vector2(0, 0), 300.0);
        Camera camera;
        const Camera* cameras[] = {&camera};
        // The furthest point counts rather than the last one, as a stopped fish may have bounced
        // back by the end.
        double furthest = -1e9;
        for (int step = 0; step < 60; ++step) {
            m_engine->update(cameras, 1);
            furthest = std::max(furthest, fish->getPosition().x);
        }
        // The fish's centre can get to 80 - 20 = 60 before its body meets the wall, and 2 more are
        // allowed for the solver. Reaching 62 or beyond means it went through.
        EXPECT_EQ(furthest < 80.0 - 20.0 + 2.0, c.stopped);
        EXPECT_EQ(fish->isRemoved(), c.died);
        EXPECT_EQ(fish->isDead(), c.died);
    }
}

TEST_F(ContactResolutionTest, PairsTouchingThroughSeveralFixturesAreRecordedOnce)
{
    ElementContactListener listener;
    auto a = makeCreature("a", 10.0);
    auto b = makeCreature("b", 10.0);
    // A record is told apart by both entities, their order and the two numbers. The second call
    // repeats the first and the one with a null entity is dropped, which leaves (a, b, 0, 0), (a,
    // b, 1, 0) and (b, a, 0, 0).
    listener.addRecord(a, b, 0, 0);
    listener.addRecord(a, b, 0, 0);
    listener.addRecord(a, b, 1, 0);
    listener.addRecord(b, a, 0, 0);
    listener.addRecord(a, nullptr, 0, 0);
    EXPECT_EQ(listener.getRecordCount(), 3);
    // Processing uses the records up, so a contact is not handled again on the next pass.
    listener.processContacts();
    EXPECT_EQ(listener.getRecordCount(), 0);
}

} // namespace
