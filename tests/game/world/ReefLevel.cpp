/*
 * Builds levels in memory for other tests to write, read or alter. One function links an empty
 * level and its element engine to each other; the other starts from that, adds two layers and
 * fills the front one in a fixed order. The caller's callback runs in the middle of the filling,
 * so its creatures stand between the fixed scenery and the decorations. Positions are in world
 * units, while shape corners are in units of their owner's width.
 */
#include "tests/game/world/ReefLevel.h"

#include "game/world/ElementDecoration.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementPath.h"
#include "game/world/ElementWall.h"
#include "game/world/ElementWater.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/Path.h"

namespace worldtest {

namespace {

// Shape corners count in wall widths, so x runs from -0.5 to 0.5 and half the height is 0.5 *
// height / width: a wall of 2000 x 40 gets 0.01, one of 40 x 400 gets 5. The width must not be
// zero.
std::shared_ptr<ElementWall> makeWall(const Vector2& centre, double width, double height)
{
    auto wall = std::make_shared<ElementWall>();
    wall->setPosition(centre);
    wall->setWidth(width);
    wall->setHeight(height);
    auto slab = std::make_shared<ShapeDefConPoly>();
    const double halfHeight = 0.5 * height / width;
    slab->addPoint(Vector2(-0.5, -halfHeight), true);
    slab->addPoint(Vector2(0.5, -halfHeight), true);
    slab->addPoint(Vector2(0.5, halfHeight), true);
    slab->addPoint(Vector2(-0.5, halfHeight), true);
    wall->getShapes()->addShape(slab);
    return wall;
}

} // namespace

std::unique_ptr<Level> newLevel()
{
    auto level = std::make_unique<Level>();
    auto* engine = new ElementEngine(nullptr);
    engine->setLevel(level.get());
    level->setElementEngine(engine);
    return level;
}

std::unique_ptr<Level> makeReef(const std::function<void(Layer& back, Layer& front)>& placeCreatures,
                                std::initializer_list<const char*> decorationCells)
{
    std::unique_ptr<Level> level = newLevel();
    level->setEdges(-1000, -800, 1000, 800);
    level->setGrowthRate(0.25);
    ElementEngine* engine = level->getElementEngine();
    Layer* back = engine->addLayer();
    back->setName("back");
    back->setParallax(0.5, 0.75);
    Layer* front = engine->addLayer();
    front->setName("front");
    front->setSortedDraw(false);

    front->addElement(makeWall(Vector2(0, 170), 2000, 40));
    front->addElement(makeWall(Vector2(-300, 0), 40, 400));
    auto nest = std::make_shared<ElementDefinedArea>();
    nest->setName("nest");
    nest->setPosition(Vector2(400, -200));
    nest->setWidth(200);
    // A radius of 0.5 in units of the width of 200 makes a circle of radius 100 around the nest's
    // position.
    nest->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
    front->addElement(nest);
    auto route = std::make_shared<ElementPath>();
    route->setName("route");
    route->getPath()->addPoint(PZUI::SplinePoint{Vector2(0, 0), Vector2(-10, 0), Vector2(10, 0)});
    route->getPath()->addPoint(PZUI::SplinePoint{Vector2(200, 50), Vector2(-10, 0), Vector2(10, 0)});
    route->getPath()->segmentPath();
    front->addElement(route);
    placeCreatures(*back, *front);
    for (const char* cell : decorationCells) {
        auto decoration = std::make_shared<ElementDecoration>();
        decoration->setImageCell(cell);
        decoration->setPosition(Vector2(12.5, -7.25));
        decoration->setWidth(30);
        front->addElement(decoration);
    }
    auto pool = std::make_shared<ElementWater>();
    pool->setName("pool");
    pool->setCentre(Vector2(0, 400));
    // The corners are offsets from the centre, so the pool covers x from -500 to 500 and y from
    // 100 to 700.
    pool->setCorner2(Vector2(500, 300));
    pool->setCorner1(Vector2(-500, -300));
    front->addElement(pool);
    auto start = std::make_shared<ElementGooStart>();
    start->setPosition(Vector2(-50, -50));
    start->setPriority(Element::kLoadedPriorityOffset + 3);
    front->addElement(start);
    // The same start object goes to the layer as an element and to the level as a goo start.
    level->addGooStart(start);
    return level;
}

} // namespace worldtest
