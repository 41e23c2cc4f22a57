#pragma once

#include "pzui/Vector2.h"

#include <memory>
#include <string>

class BinaryReader;
class BinaryWriter;
class Colour;
class LayerView;
class MultiLevelDef;
class XmlElement;

// One shape of an element's outline, in the owner's shape units (the owner scales it by its
// width): a circle or a convex polygon. Plain geometry with its XML and binary forms; a ShapeDefs
// set turns shapes into physics fixtures.
class ShapeDef {
public:
    static constexpr int kCircle = 0;
    static constexpr int kPolygon = 1;

    ShapeDef() = default;
    ShapeDef(const ShapeDef&) = default;
    ShapeDef& operator=(const ShapeDef&) = default;
    virtual ~ShapeDef();

    // Carries a shape of the previous sub-level into the current one.
    virtual void remapToSubLevel(const MultiLevelDef& multiLevel) = 0;
    virtual int getShapeKind() const = 0;
    // "circle" or "poly", as files name the kind.
    virtual std::string getTypeName() const = 0;
    virtual void readXML(XmlElement& element, bool limitPoints) = 0;
    virtual void writeXML(XmlElement& element) const = 0;
    // False when the reader ran short or met a bad count.
    virtual bool readBinary(BinaryReader& reader, bool limitPoints) = 0;
    virtual void writeBinary(BinaryWriter& writer) const = 0;
    // A compact "posx", "posy" and size form; nothing reads it back.
    virtual void writeXMLBoxForm(XmlElement& element) const = 0;
    virtual double getLeft() const = 0;
    virtual double getTop() const = 0;
    virtual double getRight() const = 0;
    virtual double getBottom() const = 0;
    virtual Vector2 getTopPoint() const = 0;
    virtual Vector2 getBottomPoint() const = 0;
    // Measured in the frame turned by -angle, so that the direction "angle" becomes +x: the
    // highest and lowest points and how far the shape reaches along +x.
    virtual void getExtentsAlong(double angle, bool flipY, Vector2& top, Vector2& bottom, double& maxX) const = 0;
    virtual void scaleAndOffset(double offsetX, double offsetY, double factor) = 0;
    virtual double getArea() const = 0;
    virtual Vector2 randomPointInside() const = 0;
    // A debug outline (or fill) through the view, or in screen pixels for a null view.
    virtual void draw(LayerView* view, const Vector2& position, double angle, double scale, bool flipY,
                      const Colour& colour, bool filled) const = 0;
    virtual std::shared_ptr<ShapeDef> clone() const = 0;
};

// A new default circle for "circle", a new empty polygon for "poly", empty for anything else
// (compared exactly).
std::shared_ptr<ShapeDef> makeShapeDef(const std::string& typeName);
