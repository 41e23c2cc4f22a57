/*
 * Draws random points from an area and checks where they fall. Shapes are given in units of the
 * area's width and height, so each limit follows from the size the test gave the area. The
 * statistical tests seed the draw first, which keeps their counts the same from run to run.
 */
#include "game/world/ElementDefinedArea.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/Utilities.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ElementDefinedArea> area(const Vector2& centre, double width)
{
    auto defined = std::make_shared<ElementDefinedArea>();
    defined->setPosition(centre);
    defined->setWidth(width);
    defined->setHeight(width);
    return defined;
}

TEST(ElementDefinedAreaTest, RandomPointsLieInsideTheOutlineAndCrowdItsCentre)
{
    seedRandomDraw(7);
    auto nest = area(Vector2(1000, 500), 200);
    nest->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
    int inner = 0;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        // A circle of 0.5 units in an area 200 wide has a radius of 0.5 x 200 = 100. The scaling
        // by 0.5 further down leaves 50, about the same centre.
        const double distance = vectorDistance(nest->getRandomPoint(), Vector2(1000, 500));
        ASSERT_LE(distance, 100.0 + 1e-9);
        inner += distance < 50.0 ? 1 : 0;
    }
    // An even spread would put a quarter of the points within half the radius.
    EXPECT_GT(inner, draws * 0.4) << "the points crowd the centre";

    nest->scale(0.5);
    for (int i = 0; i < 200; ++i)
        ASSERT_LE(vectorDistance(nest->getRandomPoint(), Vector2(1000, 500)), 50.0 + 1e-9);
}

TEST(ElementDefinedAreaTest, TheShapeIsPickedByItsArea)
{
    seedRandomDraw(11);
    auto pair = area(Vector2(), 100);
    // The circle covers x from -550 to -450 and the square begins at x -50, so x alone tells which
    // shape a point came from.
    pair->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(-5, 0), 0.5));
    pair->getShapes()->addShape(worldtest::unitSquare());
    int inSquare = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
        inSquare += pair->getRandomPoint().x > -50.0 ? 1 : 0;
    // The square holds 1 of 1.785 units of area.
    EXPECT_NEAR(static_cast<double>(inSquare) / draws, 1.0 / 1.785, 0.03);
}

TEST(ElementDefinedAreaTest, AnAreaWithNothingToPickFromGivesItsCentre)
{
    auto empty = area(Vector2(300, -40), 80);
    const Vector2 fromEmpty = empty->getRandomPoint();
    EXPECT_DOUBLE_EQ(fromEmpty.x, 300);
    EXPECT_DOUBLE_EQ(fromEmpty.y, -40);

    auto flat = area(Vector2(300, -40), 80);
    auto line = std::make_shared<ShapeDefConPoly>();
    // Three points on one line enclose no area, so the shape is there but has no weight to be
    // picked by.
    line->addPoint(Vector2(-0.5, 0), true);
    line->addPoint(Vector2(0.5, 0), true);
    line->addPoint(Vector2(0.2, 0), true);
    flat->getShapes()->addShape(line);
    const Vector2 fromFlat = flat->getRandomPoint();
    EXPECT_DOUBLE_EQ(fromFlat.x, 300);
    EXPECT_DOUBLE_EQ(fromFlat.y, -40);
}

} // namespace
