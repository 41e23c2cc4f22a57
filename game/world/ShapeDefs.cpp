/*
 * Holds an element's outline as a main list of shapes plus an optional small shape, loads and
 * saves both, and turns them into Box2D fixtures. Both readers create each shape from its type
 * name and then let it read its own geometry, adding to the main list rather than replacing it.
 * For physics, buildBody creates the body, adds the fixtures and then computes the mass, in that
 * order. Extents, random points and cloning use the main list alone.
 */
#include "game/world/ShapeDefs.h"

#include "game/world/LevelRecordState.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "game/world/ShapeDef.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Utilities.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <box2d/box2d.h>

#include <limits>

namespace {

// A type name (at least its length) and the smallest record, a polygon's point count.
constexpr std::size_t kMinShapeBytes = 8;

std::shared_ptr<ShapeDef> readShapeXML(XmlElement& child, bool limitPoints)
{
    std::string type;
    child.getString("type", type);
    // The type must be known before the geometry, because it decides which class reads the rest of
    // the element.
    std::shared_ptr<ShapeDef> shape = makeShapeDef(type);
    if (!shape) {
        KEngine::logMessage("%s", ("shapes: unknown shape type '" + type + "' skipped").c_str());
        return nullptr;
    }
    shape->readXML(child, limitPoints);
    return shape;
}

std::shared_ptr<ShapeDef> readShapeBinary(BinaryReader& reader, bool limitPoints)
{
    const std::string type = reader.readString();
    if (reader.hasFailed())
        return nullptr;
    std::shared_ptr<ShapeDef> shape = makeShapeDef(type);
    if (!shape) {
        // Unlike in XML, an unknown type ends the read: its geometry has no known length here, so
        // the start of the next record could not be found.
        LevelRecordState::noteProblem("unknown shape type '" + type + "'");
        return nullptr;
    }
    if (!shape->readBinary(reader, limitPoints))
        return nullptr;
    return shape;
}

void writeShapeXML(XmlElement& parent, const char* childName, const ShapeDef& shape)
{
    XmlElement child(childName);
    child.setString("type", shape.getTypeName());
    shape.writeXML(child);
    parent.addChild(child);
}

} // namespace

void ShapeDefs::readXML(XmlElement& element, bool limitPoints)
{
    // The child walk keeps its position in the element, so it is reset before each search and once
    // more at the end, which leaves the element at its start for the next reader.
    element.resetIteration();
    for (XmlElement child = element.nextChildElement("shape"); child.isValid();
         child = element.nextChildElement("shape")) {
        if (std::shared_ptr<ShapeDef> shape = readShapeXML(child, limitPoints))
            m_shapes.push_back(shape);
    }
    element.resetIteration();
    XmlElement small = element.nextChildElement("smallshape");
    element.resetIteration();
    if (small.isValid()) {
        // Only the first "smallshape" child is looked at. When it is missing or of an unknown
        // type, the present small shape stays.
        if (std::shared_ptr<ShapeDef> shape = readShapeXML(small, limitPoints))
            m_smallShape = shape;
    }
}

void ShapeDefs::writeXML(XmlElement& element) const
{
    for (const std::shared_ptr<ShapeDef>& shape : m_shapes)
        writeShapeXML(element, "shape", *shape);
    if (m_smallShape)
        writeShapeXML(element, "smallshape", *m_smallShape);
}

bool ShapeDefs::readBinary(BinaryReader& reader, bool limitPoints)
{
    const int32_t count = reader.readCount(kMinShapeBytes);
    if (reader.hasFailed())
        return false;
    // Shapes gather in a local list and reach the members only after the whole record has been
    // read, so a failure part-way leaves this set as it was.
    std::vector<std::shared_ptr<ShapeDef>> shapes;
    shapes.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        std::shared_ptr<ShapeDef> shape = readShapeBinary(reader, limitPoints);
        if (!shape)
            return false;
        shapes.push_back(shape);
    }
    const bool hasSmallShape = reader.readBool();
    std::shared_ptr<ShapeDef> small;
    if (hasSmallShape) {
        small = readShapeBinary(reader, limitPoints);
        if (!small)
            return false;
    }
    // Catches a failure in reading the flag itself, which would otherwise pass for a record
    // without a small shape.
    if (reader.hasFailed())
        return false;
    m_shapes.insert(m_shapes.end(), shapes.begin(), shapes.end());
    if (small)
        m_smallShape = small;
    return true;
}

void ShapeDefs::writeBinary(BinaryWriter& writer) const
{
    writer.writeInt(static_cast<int32_t>(m_shapes.size()));
    for (const std::shared_ptr<ShapeDef>& shape : m_shapes) {
        writer.writeString(shape->getTypeName());
        shape->writeBinary(writer);
    }
    // The flag is written even when there is no small shape, since readBinary always expects it
    // after the list.
    writer.writeBool(m_smallShape != nullptr);
    if (m_smallShape) {
        writer.writeString(m_smallShape->getTypeName());
        m_smallShape->writeBinary(writer);
    }
}

b2Body* ShapeDefs::createBody(b2World& world, const Vector2& position, double angle, double linearDamping,
                              double angularDamping, const std::shared_ptr<Element>& owner, bool fixedRotation,
                              bool isStatic) const
{
    // Makes the body without fixtures; its shapes come from addFixtures.
    PhysicsBridge::BodySettings settings;
    settings.position = position;
    settings.angle = angle;
    settings.linearDamping = static_cast<float>(linearDamping);
    settings.angularDamping = static_cast<float>(angularDamping);
    settings.fixedRotation = fixedRotation;
    settings.isStatic = isStatic;
    return PhysicsBridge::createBody(world, settings, owner);
}

void ShapeDefs::addFixtures(b2Body* body, bool flipY, double scale, bool useSmallShape, bool isSensor,
                            double density, float friction, float restitution) const
{
    if (!body)
        return;
    PhysicsBridge::FixtureSettings settings;
    settings.isSensor = isSensor;
    settings.density = static_cast<float>(density);
    settings.friction = friction;
    settings.restitution = restitution;

    // Takes shape units to physics units in one step, for positions and radii alike.
    const double factor = scale * physicsScale;
    auto addShape = [&](const ShapeDef& shape) {
        // The kind decides the cast, so a class may return kCircle only if it is a ShapeDefCircle;
        // any other kind is treated as a ShapeDefConPoly.
        if (shape.getShapeKind() == ShapeDef::kCircle) {
            const auto& circle = static_cast<const ShapeDefCircle&>(shape);
            Vector2 centre = circle.getPosition() * factor;
            if (flipY)
                centre.y = -centre.y;
            PhysicsBridge::addCircle(body, centre, circle.getRadius() * factor, settings);
            return;
        }
        const auto& polygon = static_cast<const ShapeDefConPoly&>(shape);
        const std::vector<Vector2>& points = polygon.getPoints();
        std::vector<Vector2> corners(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            Vector2 corner = points[i] * factor;
            if (flipY) {
                corner.y = -corner.y;
                // Mirroring y reverses the direction in which the corners run, so they are stored
                // back to front to keep them counter-clockwise for Box2D. Corners 0, 1, 2 of a
                // triangle land in slots 2, 1, 0.
                corners[points.size() - 1 - i] = corner;
            } else {
                corners[i] = corner;
            }
        }
        PhysicsBridge::addPolygon(body, corners, settings);
    };

    // The small shape replaces the whole main list. When it is asked for but not set, the main
    // list is used instead.
    if (useSmallShape && m_smallShape) {
        addShape(*m_smallShape);
        return;
    }
    for (const std::shared_ptr<ShapeDef>& shape : m_shapes)
        addShape(*shape);
}

b2Body* ShapeDefs::buildBody(b2World& world, const Vector2& position, double angle, bool flipY,
                             double linearDamping, double angularDamping, const std::shared_ptr<Element>& owner,
                             double scale, bool useSmallShape, bool fixedRotation, bool isStatic, float density,
                             float friction, float restitution) const
{
    // The mass comes last because it is worked out from the fixtures. The fixtures are solid, not
    // sensors, and both later steps accept a null body.
    b2Body* body = createBody(world, position, angle, linearDamping, angularDamping, owner, fixedRotation, isStatic);
    addFixtures(body, flipY, scale, useSmallShape, false, density, friction, restitution);
    resetMassData(body);
    return body;
}

void ShapeDefs::resetMassData(b2Body* body)
{
    if (body)
        body->ResetMassData();
}

void ShapeDefs::getExtentsAlong(double angle, bool flipY, Vector2& top, Vector2& bottom, double& maxX) const
{
    top.y = std::numeric_limits<double>::max();
    bottom.y = -std::numeric_limits<double>::max();
    maxX = -std::numeric_limits<double>::max();
    for (const std::shared_ptr<ShapeDef>& shape : m_shapes) {
        Vector2 shapeTop;
        Vector2 shapeBottom;
        double shapeMaxX = 0.0;
        shape->getExtentsAlong(angle, flipY, shapeTop, shapeBottom, shapeMaxX);
        // All shapes are compared in the same turned frame, where y alone decides top and bottom.
        // Each shape fills its own locals, so one that does not win leaves the best so far alone.
        if (top.y > shapeTop.y)
            top = shapeTop;
        if (shapeBottom.y > bottom.y)
            bottom = shapeBottom;
        if (shapeMaxX > maxX)
            maxX = shapeMaxX;
    }
    // Turns the two points back out of the measuring frame, which the single shapes do not do.
    // maxX remains a distance along the direction of angle, and the points keep the mirror of
    // flipY.
    top.rotate(angle);
    bottom.rotate(angle);
}

Vector2 ShapeDefs::randomPointInside() const
{
    if (m_shapes.empty())
        return Vector2();
    // Chooses a shape in proportion to its area, then a point within it. Areas of 30 and 10 give
    // ratios of 0.75 and 1, so a draw of 0.8 takes the second shape. Where shapes overlap, the
    // shared area counts once for each of them.
    std::vector<double> running(m_shapes.size());
    double total = 0.0;
    for (std::size_t i = 0; i < m_shapes.size(); ++i) {
        total += m_shapes[i]->getArea();
        running[i] = total;
    }
    // Covers a list of empty or flat polygons, whose areas add up to 0, and keeps the division
    // below from dividing by it.
    if (!(total > 0.0))
        return Vector2();
    const double draw = randomUnit();
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < m_shapes.size(); ++i) {
        if (running[i] / total >= draw) {
            chosen = i;
            break;
        }
    }
    return m_shapes[chosen]->randomPointInside();
}

void ShapeDefs::addShape(const std::shared_ptr<ShapeDef>& shape)
{
    // The set shares the shape with the caller instead of copying it, so later changes through
    // either pointer show in both. A null is ignored, as other methods use the entries without a
    // test.
    if (shape)
        m_shapes.push_back(shape);
}

std::shared_ptr<ShapeDefs> ShapeDefs::cloneMainList() const
{
    auto copy = std::make_shared<ShapeDefs>();
    // Each shape is cloned, so changing the copy, by scaling for example, leaves this set alone.
    // The small shape is not carried over.
    for (const std::shared_ptr<ShapeDef>& shape : m_shapes)
        copy->m_shapes.push_back(shape->clone());
    return copy;
}
