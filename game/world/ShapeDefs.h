#pragma once

#include "pzui/Vector2.h"

#include <memory>
#include <vector>

class BinaryReader;
class BinaryWriter;
class Element;
class ShapeDef;
class XmlElement;
class b2Body;
class b2World;

// The shapes of one element: an ordered main list and an optional small shape used instead of
// the whole list when the caller asks for the small form. Shapes are in the owner's units (the
// owner passes its width as the scale). Reads and writes itself with its owner, builds Box2D
// bodies and fixtures, and measures and samples the set. Held by shared pointers; an entity's
// sets are shared between a prototype and its copies.
class ShapeDefs {
public:
    ShapeDefs() = default;
    ShapeDefs(const ShapeDefs&) = delete;
    ShapeDefs& operator=(const ShapeDefs&) = delete;

    // Appends every "shape" child and takes the first "smallshape" child as the small shape. A
    // child whose "type" names no shape kind is skipped with a log line.
    void readXML(XmlElement& element, bool limitPoints);
    void writeXML(XmlElement& element) const;
    // An int count, that many (type name, record), a bool, then the small shape's type name and
    // record when the bool is set. False when the reader ran short or met a bad count, or when a
    // type name is unknown (the record's length is then unknown too); the problem is noted.
    bool readBinary(BinaryReader& reader, bool limitPoints);
    void writeBinary(BinaryWriter& writer) const;

    // A body at the position (level units) and angle (degrees) without fixtures; static or
    // dynamic; its user data links back to the owner.
    b2Body* createBody(b2World& world, const Vector2& position, double angle, double linearDamping,
                       double angularDamping, const std::shared_ptr<Element>& owner, bool fixedRotation,
                       bool isStatic) const;
    // One fixture per shape (only the small shape when asked and present), scaled by scale and the
    // physics scale; mirrored vertically for flipY. Sensor fixtures get density 0. Polygons that
    // Box2D cannot take are left out with a log line. The mass is not recomputed.
    void addFixtures(b2Body* body, bool flipY, double scale, bool useSmallShape, bool isSensor, double density,
                     float friction, float restitution) const;
    // createBody, addFixtures (not sensors), then the mass from the fixtures.
    b2Body* buildBody(b2World& world, const Vector2& position, double angle, bool flipY, double linearDamping,
                      double angularDamping, const std::shared_ptr<Element>& owner, double scale,
                      bool useSmallShape, bool fixedRotation, bool isStatic, float density, float friction,
                      float restitution) const;
    static void resetMassData(b2Body* body);

    // Over the main list, in the shapes' own frame: the highest and lowest points across the
    // direction "angle" and how far the set reaches along it.
    void getExtentsAlong(double angle, bool flipY, Vector2& top, Vector2& bottom, double& maxX) const;
    // A point of one shape of the main list, picked by area, in shape units; (0, 0), the owner's
    // centre, when the set has no shape or no area.
    Vector2 randomPointInside() const;

    void addShape(const std::shared_ptr<ShapeDef>& shape);
    const std::vector<std::shared_ptr<ShapeDef>>& getShapes() const { return m_shapes; }
    const std::shared_ptr<ShapeDef>& getSmallShape() const { return m_smallShape; }
    void setSmallShape(const std::shared_ptr<ShapeDef>& shape) { m_smallShape = shape; }
    // A new set holding a clone of every shape of the main list, without the small shape.
    std::shared_ptr<ShapeDefs> cloneMainList() const;

private:
    std::vector<std::shared_ptr<ShapeDef>> m_shapes;
    std::shared_ptr<ShapeDef> m_smallShape;
};
