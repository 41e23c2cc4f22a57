/*
 * Builds a level in memory and has it written out as an XML file and a binary file. The
 * constructor joins a level to an element engine, addLayer() makes layers in that engine, and the
 * other add methods fill in an element, shift its priority by the loader's offset and hand it to
 * the layer they are given. A layer therefore has to exist before anything can be placed, and
 * write() comes last, since it saves what the level holds at that moment. Walls and defined areas
 * turn their outlines from level units into fractions of their own width on the way.
 */
#include "tools/contentgen/LevelWriter.h"

#include "game/entities/ElementEntity.h"
#include "game/world/ElementDecoration.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementPath.h"
#include "game/world/ElementWall.h"
#include "game/world/ElementWater.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMaps.h"
#include "pzui/Path.h"

#include <algorithm>
#include <cstdio>

namespace contentgen {

// Level and engine are each told of the other here. addLayer() reaches the engine only through the
// level, so this has to be done before the first layer is made.
LevelWriter::LevelWriter() : m_level(std::make_unique<Level>())
{
    auto* engine = new ElementEngine(nullptr);
    // Built for writing only: no physics bodies.
    engine->setFlag(true);
    engine->setLevel(m_level.get());
    m_level->setElementEngine(engine);
}

// Defined here and not in the header, where Level is only declared: the unique_ptr needs the whole
// type to delete it.
LevelWriter::~LevelWriter() = default;

// The pointer returned is the handle the other methods take to say where an element goes.
Layer* LevelWriter::addLayer(const std::string& name, double parallaxX, double parallaxY, bool sortedDraw,
                             bool drawAbove)
{
    Layer* layer = m_level->getElementEngine()->addLayer();
    layer->setName(name);
    layer->setParallax(parallaxX, parallaxY);
    layer->setSortedDraw(sortedDraw);
    layer->setDrawAbove(drawAbove);
    return layer;
}

// Wraps the outline in a list of one, so that both overloads measure and scale a wall in the same
// way.
void LevelWriter::addWall(Layer* layer, const Vector2& centre, const std::vector<Vector2>& outline, int wallType)
{
    addWall(layer, centre, std::vector<std::vector<Vector2>>{outline}, wallType);
}

// The box is centred on centre and reaches as far on both sides as the farthest point does on one.
// With centre (100, 50) and points from x 80 to 150 and y 40 to 55, left is -20 and right 50, so
// the width is 100; top is -10 and bottom 5, so the height is 20. Pieces must be convex, so a
// hollow shape has to come split into several.
void LevelWriter::addWall(Layer* layer, const Vector2& centre, const std::vector<std::vector<Vector2>>& pieces,
                          int wallType)
{
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    // All pieces are measured before any is scaled, because they share one width.
    for (const std::vector<Vector2>& outline : pieces) {
        for (const Vector2& point : outline) {
            left = std::min(left, point.x - centre.x);
            right = std::max(right, point.x - centre.x);
            top = std::min(top, point.y - centre.y);
            bottom = std::max(bottom, point.y - centre.y);
        }
    }
    // The least size of 1 keeps the division below from dividing by zero when there are no points
    // or all lie on the centre.
    const double width = std::max(1.0, 2.0 * std::max(-left, right));
    const double height = std::max(1.0, 2.0 * std::max(-top, bottom));
    auto wall = std::make_shared<ElementWall>();
    wall->setPosition(centre);
    wall->setWidth(width);
    wall->setHeight(height);
    wall->setWallType(wallType);
    // Each outline is kept in units of the wall's width, around its centre.
    for (const std::vector<Vector2>& outline : pieces) {
        auto polygon = std::make_shared<ShapeDefConPoly>();
        // Both axes are divided by the width, which keeps the shape's proportions: in the example
        // above the point (150, 55) is stored as (0.5, 0.05).
        for (const Vector2& point : outline)
            polygon->addPoint(Vector2((point.x - centre.x) / width, (point.y - centre.y) / width), true);
        wall->getShapes()->addShape(polygon);
    }
    wall->setPriority(Element::kLoadedPriorityOffset);
    layer->addElement(wall);
}

// The first corner must have the smaller x and y, as the sizes are plain differences: (0, 0) and
// (4000, 1500) give a centre of (2000, 750) and a size of 4000 by 1500.
void LevelWriter::addWater(Layer* layer, const std::string& name, const Vector2& topLeft, const Vector2& bottomRight,
                           bool showSurface, int climate, int priority)
{
    auto water = std::make_shared<ElementWater>();
    const Vector2 centre((topLeft.x + bottomRight.x) * 0.5, (topLeft.y + bottomRight.y) * 0.5);
    water->setName(name);
    water->setCentre(centre);
    water->setWidth(bottomRight.x - topLeft.x);
    water->setHeight(bottomRight.y - topLeft.y);
    water->setCorner1Absolute(topLeft);
    water->setCorner2Absolute(bottomRight);
    water->setShowSurface(showSurface);
    water->setSurfaceTracking(showSurface);
    water->setShowBackdrop(true);
    water->setShowGradient(true);
    // Shallow water keeps a gradient 500 units deep, so a pool 300 deep shows only its upper part;
    // water 1500 deep gets 1500.
    water->setGradientDepth(std::max(500.0, bottomRight.y - topLeft.y));
    water->setClimate(climate);
    water->setPriority(Element::kLoadedPriorityOffset + priority);
    layer->addElement(water);
}

// For callers that need not change the decoration afterwards; a false result means that nothing
// was added.
bool LevelWriter::addDecoration(Layer* layer, const std::string& cell, const Vector2& at, double width, double angle,
                                bool flipX, float r, float g, float b, float a, int priority)
{
    return placeDecoration(layer, cell, at, width, angle, flipX, r, g, b, a, priority) != nullptr;
}

ElementDecoration* LevelWriter::placeDecoration(Layer* layer, const std::string& cell, const Vector2& at,
                                                double width, double angle, bool flipX, float r, float g, float b,
                                                float a, int priority)
{
    // Checked before anything is made, so an unknown cell leaves the layer as it was. The message
    // only reports it: the caller decides whether to go on.
    if (!ImageMaps::getInstance()->findCell(cell)) {
        std::fprintf(stderr, "contentgen: no picture cell '%s' for a decoration\n", cell.c_str());
        return nullptr;
    }
    auto decoration = std::make_shared<ElementDecoration>();
    decoration->setImageCell(cell);
    decoration->setPosition(at);
    decoration->setWidth(width);
    decoration->setAngle(angle);
    decoration->setFlipX(flipX);
    decoration->setColour(r, g, b, a);
    decoration->onSizeChanged();
    decoration->setPriority(Element::kLoadedPriorityOffset + priority);
    layer->addElement(decoration);
    return decoration.get();
}

// Points are added to whatever the curve already holds, so pass an empty one. For (0, 0), (60, 0),
// (120, 60) the middle point's tangent is (120, 60) / 6 = (20, 10), going out as it is and coming
// in reversed. Without smooth, or with fewer than three points, the coefficients keep their
// defaults.
void LevelWriter::curveThrough(const std::vector<Vector2>& points, bool smooth, PZUI::Path& curve)
{
    const std::size_t count = points.size();
    // The ends are compared exactly, so a loop has to repeat its first point as a copy; one that
    // differs by rounding counts as open.
    const bool loop = count > 2 && points.front().x == points.back().x && points.front().y == points.back().y;
    for (std::size_t i = 0; i < count; ++i) {
        PZUI::SplinePoint spline;
        spline.pos = points[i];
        if (smooth && count > 2) {
            // A third of the way to the neighbours, as a Catmull-Rom curve has it; a loop's ends
            // take their neighbours across the seam.
            Vector2 before = i > 0 ? points[i - 1] : (loop ? points[count - 2] : points[i]);
            // In a loop the last point repeats the first, so its next neighbour is points[1], not
            // points[0]. Both ends thus get the same tangent and no kink shows at the seam. An
            // open end uses itself for the missing neighbour, which halves its tangent on evenly
            // spaced points.
            Vector2 after = i + 1 < count ? points[i + 1] : (loop ? points[1] : points[i]);
            const Vector2 tangent = (after - before) * (1.0 / 6.0);
            spline.coefOut = tangent;
            spline.coefIn = tangent * -1.0;
        }
        curve.addPoint(spline);
    }
    // Comes after the loop because it needs all the points in place.
    curve.segmentPath();
}

// The points stay in level units, unlike a wall's outline. The box is measured from the given
// points, not from the curve between them.
void LevelWriter::addPath(Layer* layer, const std::string& name, const std::vector<Vector2>& points, bool smooth)
{
    auto path = std::make_shared<ElementPath>();
    path->setName(name);
    // Starts from the first point, not from zero, or a path far from the origin would get a box
    // stretched back to it.
    double left = points.empty() ? 0.0 : points.front().x;
    double right = left;
    double top = points.empty() ? 0.0 : points.front().y;
    double bottom = top;
    for (const Vector2& point : points) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    curveThrough(points, smooth, *path->getPath());
    path->setCentre(Vector2((left + right) * 0.5, (top + bottom) * 0.5));
    // A level or upright path has no extent on one axis, so each side is at least 1: from (200,
    // 100) to (600, 100) the box is 400 by 1.
    path->setWidth(std::max(1.0, right - left));
    path->setHeight(std::max(1.0, bottom - top));
    path->setPriority(Element::kLoadedPriorityOffset);
    layer->addElement(path);
}

// Takes its corners in the same order as addWater().
void LevelWriter::addDefinedArea(Layer* layer, const std::string& name, const Vector2& topLeft,
                                 const Vector2& bottomRight)
{
    auto area = std::make_shared<ElementDefinedArea>();
    area->setName(name);
    area->setPosition(Vector2((topLeft.x + bottomRight.x) * 0.5, (topLeft.y + bottomRight.y) * 0.5));
    area->setWidth(bottomRight.x - topLeft.x);
    area->setHeight(bottomRight.y - topLeft.y);
    // Its outline, like a wall's, is kept in units of its width.
    const double width = std::max(1.0, bottomRight.x - topLeft.x);
    // An area 400 by 100 gives 0.5 * 100 / 400 = 0.125, so its corners lie at 0.5 and 0.125 either
    // side of the centre.
    const double halfHeight = 0.5 * (bottomRight.y - topLeft.y) / width;
    auto outline = std::make_shared<ShapeDefConPoly>();
    outline->addPoint(Vector2(-0.5, -halfHeight), true);
    outline->addPoint(Vector2(0.5, -halfHeight), true);
    outline->addPoint(Vector2(0.5, halfHeight), true);
    outline->addPoint(Vector2(-0.5, halfHeight), true);
    area->getShapes()->addShape(outline);
    area->setPriority(Element::kLoadedPriorityOffset);
    layer->addElement(area);
}

// The three flags say in which games the start counts, for one player or for either of two, and
// may be combined.
void LevelWriter::addGooStart(Layer* layer, const Vector2& at, double area, int entityType, bool singlePlayer,
                              bool firstOfTwo, bool secondOfTwo, int priority)
{
    auto start = std::make_shared<ElementGooStart>();
    start->setPosition(at);
    start->setArea(area);
    start->setEntityType(entityType);
    start->setSinglePlayer(singlePlayer);
    start->setMultiPlayer1(firstOfTwo);
    start->setMultiPlayer2(secondOfTwo);
    start->setPriority(Element::kLoadedPriorityOffset + priority);
    layer->addElement(start);
    // The same object goes to the layer and to the level's own list of starts; a start added by
    // hand needs both.
    m_level->addGooStart(start);
}

// The entity is returned after it has joined the layer, so movement blocks have to be added before
// write().
std::shared_ptr<ElementEntity> LevelWriter::addEntity(Layer* layer, const std::string& definition, const Vector2& at,
                                                      double area, double angle, int priority)
{
    auto entity = std::make_shared<ElementEntity>();
    entity->setNameAndType(definition, definition);
    entity->setPosition(at);
    entity->setArea(area);
    entity->setAngle(angle);
    entity->setPriority(Element::kLoadedPriorityOffset + priority);
    layer->addElement(entity);
    return entity;
}

// A name of "ducky1a" gives ducky1a.xml and ducky1a.bin in the levels folder. Both paths are
// claimed from the output before the level writes either file, and a failure is reported and
// returned as false, which lets the caller carry on with other levels.
bool LevelWriter::write(Output& output, const std::string& name)
{
    const std::string base = std::string(Output::kLevels) + name;
    const std::string xmlPath = output.claim(base + ".xml");
    const std::string binaryPath = output.claim(base + ".bin");
    if (!m_level->writeFiles(xmlPath, binaryPath)) {
        std::fprintf(stderr, "contentgen: level '%s' could not be written\n", name.c_str());
        return false;
    }
    return true;
}

} // namespace contentgen
