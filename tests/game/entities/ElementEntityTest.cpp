/*
 * Checks single entities outside a running game: copying a prototype, the sums that link area,
 * width and shown size, the Box2D body, and the binary record. Tests with physics set up a
 * prototype, let placed() clone it into the fixture's own world and advance that world with
 * step(). A size change takes two calls, setWidth() and then onSizeChanged(), and the second
 * rebuilds a body that already exists. The entity takes and returns level units; the physics scale
 * applies only when a test looks at the Box2D shape itself.
 */
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityEmitter.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/PositionHistory.h"
#include "game/entities/Skeleton.h"
#include "game/world/ElementWall.h"
#include "game/world/LevelRecordState.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "game/world/QuadTree.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/ImageMapSprite.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using worldtest::LogCapture;
using worldtest::setOf;
using worldtest::unitSquare;

// Walks Box2D's linked list of fixtures and counts the sensors, or the solid ones when the flag is
// false. The body must not be null, so callers assert that first.
int fixtureCount(const b2Body* body, bool sensors)
{
    int count = 0;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        count += fixture->IsSensor() == sensors ? 1 : 0;
    return count;
}

class ElementEntityTest : public worldtest::WorldFixture {
protected:
    // Placed in the world with a body, as the layer does.
    std::shared_ptr<ElementEntity> placed(const ElementEntity& prototype, const Vector2& at)
    {
        std::shared_ptr<ElementEntity> entity = prototype.cloneShared();
        entity->setPosition(at);
        // Position and world have to be set before createBody(), which builds the body there. The
        // entity's own shared pointer goes along, and elementOf() gives the same entity back for
        // the body.
        entity->setWorld(m_world, entity);
        entity->createBody();
        return entity;
    }

    void step()
    {
        // Advances one frame with the engine's own iteration counts, so contacts and velocities
        // are solved with the settings used in play.
        PhysicsBridge::step(*m_world, Timer::getFrameStepF(), ElementEngine::kVelocityIterations,
                            ElementEngine::kPositionIterations);
    }

    // Without gravity a body moves only by the velocities, forces and contacts that a test gives
    // it.
    std::shared_ptr<b2World> m_world = std::make_shared<b2World>(b2Vec2(0, 0));
};

TEST_F(ElementEntityTest, ACopyOfAPrototypeSharesShapesButOwnsItsComponents)
{
    auto prototype = makeCreature("eel", 60.0);
    auto skeleton = new Skeleton();
    // The true hands ownership to the prototype, so the test never deletes the skeleton. Clones
    // get the same pointer but only borrow it, which means the prototype has to outlive them.
    prototype->setSkeleton(skeleton, true);
    prototype->addInteractionRule("eel", 1, InteractionRule::kIgnore, false, 0);
    // Rules are added by name; they are resolved before any interaction code is asked for.
    prototype->resolveInteractionRules();
    prototype->setEmitter(std::make_shared<EntityEmitter>());
    prototype->setDisplaySprite(std::make_unique<ImageMapSprite>());

    std::shared_ptr<ElementEntity> copy = prototype->cloneShared();
    EXPECT_EQ(copy->getCollisionShapes(), prototype->getCollisionShapes());
    EXPECT_EQ(copy->getSkeleton(), skeleton);
    ASSERT_NE(copy->getSkeletonAnimState(), nullptr);
    ASSERT_NE(copy->getEmitter(), nullptr);
    EXPECT_NE(copy->getEmitter(), prototype->getEmitter());
    EXPECT_EQ(copy->getEmitter()->getOwner(), copy.get());
    ASSERT_NE(copy->getDisplaySprite(), nullptr);
    EXPECT_NE(copy->getDisplaySprite(), prototype->getDisplaySprite());
    EXPECT_EQ(copy->getBody(), nullptr);
    EXPECT_EQ(copy->getQuadTreeNode(), nullptr);
    EXPECT_EQ(copy->getLevel(), nullptr);

    // The copy's rules are its own.
    copy->createInteractionRules();
    EXPECT_EQ(prototype->getInteractionCode(*prototype, 0), InteractionRule::kIgnore);
    EXPECT_EQ(copy->getInteractionCode(*prototype, 0), InteractionRule::kBump);

    // A copy never owns the skeleton: the prototype's outlives it.
    copy.reset();
    EXPECT_EQ(prototype->getSkeleton(), skeleton);
}

TEST_F(ElementEntityTest, AreaWidthAndSizeFractionFollowEachOther)
{
    ElementEntity entity;
    // A new entity has a coverage of 0.6 and is as high as it is wide: 10 x 10 x 0.6 = 60, so an
    // area of 60 gives a width of 10.
    EXPECT_EQ(entity.widthFromArea(60.0), 10.0);
    for (double aspect : {0.5, 1.0, 2.5}) {
        for (double coverage : {0.2, 0.6, 1.0}) {
            entity.setAspectRatio(aspect);
            entity.setCoverage(coverage);
            EXPECT_NEAR(entity.widthFromArea(entity.areaFromWidth(37.0)), 37.0, 1e-9);
        }
    }
    // The width comes from dividing by the coverage, so a coverage of 0 needs its own answer: a
    // width of 0 instead of an infinite one.
    entity.setCoverage(0.0);
    EXPECT_EQ(entity.widthFromArea(60.0), 0.0);
    // An override pins the coverage: the later setCoverage(0.9) has no effect.
    entity.overrideCoverage(0.4);
    entity.setCoverage(0.9);
    EXPECT_EQ(entity.getCoverage(), 0.4);

    // The fraction is 0 at an area of 400 and 1 at 22500. The other two rows lie outside that
    // range and show that it is clamped at both ends.
    for (const auto& c : std::vector<std::pair<double, float>>{{400.0, 0.0f}, {100.0, 0.0f}, {22500.0, 1.0f}, {1e6, 1.0f}}) {
        entity.setArea(c.first);
        EXPECT_EQ(entity.getSizeFraction(), c.second) << c.first;
    }
}

TEST_F(ElementEntityTest, TheDisplayedAreaEasesTowardTheArea)
{
    ElementEntity entity;
    entity.setDisplayedArea(100.0);
    const double width = entity.getWidth();
    // A change of 0.005 is too small to be taken over, so neither the shown area nor the width
    // derived from it moves.
    entity.setDisplayedArea(100.005);
    EXPECT_EQ(entity.getDisplayedArea(), 100.0);
    EXPECT_EQ(entity.getWidth(), width);

    entity.setArea(200.0);
    entity.resetGrowth();
    // One update closes 4.8 % of the gap, which is 3 x 0.016: 100 + 0.048 x (200 - 100) = 104.8.
    entity.updateGrowth();
    EXPECT_NEAR(entity.getDisplayedArea(), 104.8, 1e-9);

    ElementEntity shrinking;
    shrinking.setDisplayedArea(200.0);
    shrinking.setArea(100.0);
    shrinking.resetGrowth();
    // The bound is checked after every update, because easing down must at no point fall below the
    // target, not merely end close to it.
    for (int i = 0; i < 400; ++i) {
        shrinking.updateGrowth();
        ASSERT_GE(shrinking.getDisplayedArea(), 100.0);
    }
    EXPECT_NEAR(shrinking.getDisplayedArea(), 100.0, 0.011);
}

TEST_F(ElementEntityTest, AfterAMealTheShownSizeGrowsTowardThePendingAreaFirst)
{
    auto eater = makeCreature("pike", 100.0);
    eater->setArea(1000.0);
    eater->setDisplayedArea(1000.0);
    eater->resetGrowth();
    eater->setGrowsByEating(true);
    auto prey = makeCreature("minnow", 10.0);
    prey->setArea(100.0);
    eater->eat(prey, eater);
    EXPECT_NEAR(eater->getArea(), 1010.0, 1e-9);
    // The pending area lies half the meal above the new area: 1010 + 50. The shown size swells
    // toward it before it settles.
    EXPECT_NEAR(eater->getPendingArea(), 1060.0, 1e-9);
    EXPECT_TRUE(prey->isRemoved());
    EXPECT_TRUE(prey->isDead());
    EXPECT_TRUE(prey->isBeingSwallowed());

    double largest = 0.0;
    // updateGrowth() itself advances the time since the meal, so about 69 calls pass here. In that
    // time the shown size climbs beyond the real area of 1010 without exceeding 1060; the 200
    // updates that follow bring it back.
    for (int updates = 0; eater->getTimeSinceMeal() < 1.1; ++updates) {
        ASSERT_LT(updates, 1000) << "the time since the meal did not reach 1.1 s in 1000 updates";
        eater->updateGrowth();
        largest = std::max(largest, eater->getDisplayedArea());
    }
    EXPECT_LE(largest, 1060.0);
    EXPECT_GT(largest, 1010.0);
    for (int i = 0; i < 200; ++i)
        eater->updateGrowth();
    EXPECT_NEAR(eater->getDisplayedArea(), 1010.0, 0.011);

    // A second bite of the same prey finds it dead.
    eater->eat(prey, eater);
    EXPECT_NEAR(eater->getArea(), 1010.0, 1e-9);
    EXPECT_EQ(eater->getSwallowedCount(), 1);
}

TEST_F(ElementEntityTest, NaturalSizeIsKeptWhenThereIsNothingToMeasure)
{
    // Has to exist before the measurement, so that it catches the message logged there.
    LogCapture log;
    ElementEntity bare;
    bare.computeNaturalSize();
    EXPECT_EQ(bare.getNaturalWidth(), 50);
    EXPECT_EQ(bare.getNaturalHeight(), 50);
    EXPECT_EQ(bare.getCoverage(), 0.6);
    EXPECT_EQ(log.count("no opaque pixel"), 1);

    ElementEntity pictured;
    // A sprite that was given no image offers nothing to measure either, so the width and coverage
    // set by hand must survive.
    pictured.setDisplaySprite(std::make_unique<ImageMapSprite>());
    pictured.setNaturalWidth(80);
    pictured.setCoverage(0.3);
    pictured.computeNaturalSize();
    EXPECT_EQ(pictured.getNaturalWidth(), 80);
    EXPECT_EQ(pictured.getCoverage(), 0.3);

    pictured.setNaturalHeight(60);
    // The diameter is the diagonal of the natural size: the root of 80 x 80 + 60 x 60 is 100. A
    // shadow shifted by half a width reaches beyond that, so the second call must give more.
    pictured.computeBounds();
    EXPECT_DOUBLE_EQ(pictured.getNaturalDiameter(), 100.0);
    pictured.setShadowType(2);
    pictured.setShadowOffset(Vector2(0.5, 0.0));
    pictured.computeBounds();
    EXPECT_GT(pictured.getNaturalDiameter(), 100.0);
}

TEST_F(ElementEntityTest, SmallEntitiesAreBuiltFromTheSmallShapes)
{
    auto prototype = std::make_shared<ElementEntity>();
    prototype->setNaturalWidth(100);
    prototype->setNaturalDiameter(100);
    // Two solid shapes for normal size and a single small one that replaces both. The mouth is a
    // separate set and becomes a sensor.
    auto body = setOf(unitSquare());
    body->addShape(std::make_shared<ShapeDefCircle>(Vector2(0.3, 0), 0.1));
    body->setSmallShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
    prototype->setCollisionShapes(body);
    prototype->setMouthShapes(setOf(std::make_shared<ShapeDefCircle>(Vector2(0.5, 0), 0.2)));

    struct Case {
        double width;
        int solid;
    };
    // The limit is a width of 40: at 39.9 the body gets the one small shape, at exactly 40 the two
    // full ones. The mouth sensor is there in both cases.
    for (const Case& c : {Case{39.9, 1}, Case{40.0, 2}}) {
        prototype->setWidth(c.width);
        prototype->onSizeChanged();
        std::shared_ptr<ElementEntity> entity = placed(*prototype, Vector2(10, 10));
        ASSERT_NE(entity->getBody(), nullptr);
        EXPECT_EQ(fixtureCount(entity->getBody(), false), c.solid) << c.width;
        EXPECT_EQ(fixtureCount(entity->getBody(), true), 1);
        EXPECT_EQ(PhysicsBridge::elementOf(entity->getBody()), entity);
    }
}

TEST_F(ElementEntityTest, ARebuiltBodyKeepsItsMotion)
{
    auto prototype = makeCreature("seal", 40.0);
    std::shared_ptr<ElementEntity> seal = placed(*prototype, Vector2(100, 50));
    seal->setVelocity(30, -20);
    seal->getBody()->SetAngularVelocity(1.5f);
    seal->applyImpulse(Vector2(100, 0), 1.0);
    const b2Body* before = seal->getBody();
    // Copied out before the resize, because the rebuild destroys the old body and leaves the
    // pointer to it dangling.
    const Vector2 force = PhysicsBridge::getAccumulatedForce(before);

    seal->setWidth(80.0);
    seal->onSizeChanged();
    ASSERT_NE(seal->getBody(), nullptr);
    EXPECT_NEAR(seal->getVelocity().x, 30.0, 1e-3);
    EXPECT_NEAR(seal->getVelocity().y, -20.0, 1e-3);
    EXPECT_FLOAT_EQ(seal->getBody()->GetAngularVelocity(), 1.5f);
    EXPECT_NEAR(seal->getBodyPosition().x, 100.0, 1e-3);
    EXPECT_EQ(PhysicsBridge::getAccumulatedForce(seal->getBody()), force);
    // The shape is a circle of half the width, 80 / 2 = 40 level units, converted to physics
    // units.
    EXPECT_NEAR(seal->getBody()->GetFixtureList()->GetShape()->m_radius, 40.0 * physicsScale, 1e-5);
    // A count of 1 shows that the old body was removed from the world and not merely replaced in
    // the entity.
    EXPECT_EQ(m_world->GetBodyCount(), 1);
}

TEST_F(ElementEntityTest, ForcesAndVelocitiesAreInLevelUnits)
{
    auto prototype = makeCreature("carp", 40.0);
    prototype->setBodyParamsA(0.0f);
    std::shared_ptr<ElementEntity> carp = placed(*prototype, Vector2());
    carp->applyImpulse(Vector2(50, 0), 2.0);
    step();
    // The impulse acts as an acceleration for the length of one step: 50 x 2 x 0.016 = 1.6 level
    // units per second. The step uses it up, so the accumulated force is zero again afterwards.
    EXPECT_NEAR(carp->getVelocity().x, 50 * 2.0 * 0.016, 1e-3);
    EXPECT_EQ(PhysicsBridge::getAccumulatedForce(carp->getBody()), Vector2());

    auto rock = makeCreature("rock", 40.0);
    // Set before the rock is placed, so its body is built as one that does not move; velocity and
    // impulse then leave it at rest.
    rock->setInanimate(true);
    std::shared_ptr<ElementEntity> placedRock = placed(*rock, Vector2(500, 0));
    EXPECT_EQ(placedRock->getTreeIndex(), 1);
    placedRock->setVelocity(10, 10);
    placedRock->applyImpulse(Vector2(10, 10), 1.0);
    EXPECT_EQ(placedRock->getVelocity(), Vector2());

    // The initial velocity counts in widths per second and is applied at level start: 2 x 30 = 60.
    prototype->setInitialVelocityX(2.0);
    prototype->setWidth(30.0);
    prototype->onSizeChanged();
    std::shared_ptr<ElementEntity> starter = placed(*prototype, Vector2(0, 300));
    starter->onLevelStarted();
    EXPECT_NEAR(starter->getVelocity().x, 60.0, 1e-3);
    EXPECT_TRUE(starter->isJustStarted());
}

TEST_F(ElementEntityTest, APlayerRebuiltAgainstAWallSkipsTheNextContinuousPass)
{
    auto wall = std::make_shared<ElementWall>();
    wall->setWidth(400);
    wall->setHeight(400);
    wall->getShapes()->addShape(unitSquare());
    // The wall is 400 high and centred at y = 230, so its edge lies at y = 30. The hero of radius
    // 20 at y = 10 just touches it there, and a few steps let the contact form.
    wall->setPosition(Vector2(0, 230));
    wall->setWorld(m_world, wall);
    wall->createBody();
    auto prototype = makeCreature("hero", 40.0);
    prototype->setPlayer(true);
    std::shared_ptr<ElementEntity> hero = placed(*prototype, Vector2(0, 10));
    for (int i = 0; i < 3; ++i)
        step();
    ASSERT_GT(hero->countStaticContacts(), 0);
    EXPECT_TRUE(hero->isTouching(*wall));

    // Growing from 40 to 44 pushes the rebuilt circle 2 units into the wall. Because it was
    // touching something static, the body stays out of the continuous pass until the next update()
    // lets it back in.
    hero->setWidth(44.0);
    hero->onSizeChanged();
    EXPECT_FALSE(PhysicsBridge::isInContinuousPass(hero->getBody()));
    hero->update();
    EXPECT_TRUE(PhysicsBridge::isInContinuousPass(hero->getBody()));
}

TEST_F(ElementEntityTest, ASwallowedEntityMovesWithoutLeavingItsNode)
{
    QuadTree root(nullptr, QuadTree::kRootSize, QuadTree::kRootCorner, QuadTree::kRootCorner);
    auto prey = makeCreature("sprat", 10.0)->cloneShared();
    root.insert(prey);
    QuadTree* node = prey->getQuadTreeNode();
    auto eater = makeCreature("cod", 60.0);
    eater->eat(prey, eater);
    // Swallowed prey is moved by its eater on every update. Its position changes, but it keeps the
    // quadtree node it had at the bite, however far away it goes.
    prey->setPosition(Vector2(30000, 30000));
    EXPECT_EQ(prey->getPosition(), Vector2(30000, 30000));
    EXPECT_EQ(prey->getQuadTreeNode(), node);
}

TEST_F(ElementEntityTest, OutlineShapesCutTheCornersOfTheHelperArrowShapes)
{
    ElementEntity entity;
    auto helper = setOf(unitSquare());
    // A circle has no corners to cut: it adds nothing to the perimeter, which stays at the
    // square's 4, and gives no outline shape.
    helper->addShape(std::make_shared<ShapeDefCircle>());
    entity.setHelperArrowShapes(helper);
    entity.finishDefinition();
    EXPECT_DOUBLE_EQ(ElementEntity::getShapesPerimeter(helper.get()), 4.0);
    ASSERT_EQ(entity.getOutlineShapes()->getShapes().size(), 1u);
    const auto& outline = static_cast<const ShapeDefConPoly&>(*entity.getOutlineShapes()->getShapes()[0]);
    ASSERT_EQ(outline.getPointCount(), 8);
    // Each side keeps only the stretch from 0.2 to 0.8 of its length, so 4 corners become 8
    // points. The search compares exactly, so the expected points are written as a corner plus a
    // share of the side.
    const std::vector<Vector2>& corners = outline.getPoints();
    EXPECT_NE(std::find(corners.begin(), corners.end(), Vector2(-0.5 + 0.2, -0.5)), corners.end());
    EXPECT_NE(std::find(corners.begin(), corners.end(), Vector2(-0.5 + 0.8, -0.5)), corners.end());
}

TEST_F(ElementEntityTest, TheInstanceRecordRoundsAndKeepsThePrototypesExtras)
{
    auto prototype = makeCreature("ray", 40.0);
    prototype->setFlipY(true);
    prototype->setClip(1, 2, 3, 4);
    std::shared_ptr<ElementEntity> written = prototype->cloneShared();
    // Without flip and clip the copy has no extras to record, although its prototype has both.
    written->setFlipY(false);
    written->setClip(0, 0, 0, 0);
    written->setAngle(12.345);
    written->setColour(Colour(0.5f, 1.0f, 0.0f, 1.0f));
    written->setPosition(Vector2(100.4, -20.6));
    written->setInitialAngularVelocity(-3.456);

    testsupport::TempDir dir;
    {
        BinaryWriter writer;
        ASSERT_TRUE(writer.open(dir.file("ray.bin")));
        // The record state is shared by writer and reader calls, so it is cleared before each of
        // them; both then start from the same assumptions.
        LevelRecordState::clear();
        written->writeBinary(writer, 1);
        ASSERT_TRUE(writer.close());
    }
    BinaryReader reader;
    ASSERT_TRUE(reader.open(dir.file("ray.bin")));
    // The name leads the record and is taken by the caller, because readBinary() expects to start
    // behind it. The check for 0 bytes left shows that the rest was consumed exactly.
    EXPECT_EQ(reader.readString(), "ray");
    LevelRecordState::clear();
    std::shared_ptr<ElementEntity> read = prototype->cloneShared();
    ASSERT_TRUE(read->readBinary(reader, 1));
    EXPECT_EQ(reader.bytesLeft(), 0u);
    // Angles and angular velocities keep two decimals, positions become whole numbers, and a
    // colour channel becomes a byte: 0.5 x 255 = 127.5, stored as 128.
    EXPECT_DOUBLE_EQ(read->getAngle(), 12.35);
    EXPECT_FLOAT_EQ(read->getColour().r, 128.0f / 255.0f);
    EXPECT_EQ(read->getPosition(), Vector2(100, -21));
    EXPECT_DOUBLE_EQ(read->getInitialAngularVelocity(), -3.46);
    // No extras were written, so the prototype's flip and clip stay.
    EXPECT_TRUE(read->getFlipY());
    EXPECT_EQ(read->getClipRight(), 3);
    EXPECT_NEAR(read->getWidth(), 40.0, 1e-9);
}

} // namespace
