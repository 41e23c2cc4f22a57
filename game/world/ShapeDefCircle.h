#pragma once

#include "game/world/ShapeDef.h"

// A circle of a shape set: centre and radius in the owner's shape units.
class ShapeDefCircle : public ShapeDef {
public:
    ShapeDefCircle() = default;
    ShapeDefCircle(const Vector2& centre, double radius) : m_centre(centre), m_radius(radius) {}

    void remapToSubLevel(const MultiLevelDef& multiLevel) override;
    int getShapeKind() const override { return kCircle; }
    std::string getTypeName() const override { return "circle"; }
    // "x", "y", "radius"; a missing or malformed one gives its default, not the old value.
    void readXML(XmlElement& element, bool limitPoints) override;
    void writeXML(XmlElement& element) const override;
    // Centre x, centre y, radius as three doubles.
    bool readBinary(BinaryReader& reader, bool limitPoints) override;
    void writeBinary(BinaryWriter& writer) const override;
    void writeXMLBoxForm(XmlElement& element) const override;
    double getLeft() const override { return m_centre.x - m_radius; }
    double getTop() const override { return m_centre.y - m_radius; }
    double getRight() const override { return m_centre.x + m_radius; }
    double getBottom() const override { return m_centre.y + m_radius; }
    Vector2 getTopPoint() const override { return Vector2(m_centre.x, m_centre.y - m_radius); }
    Vector2 getBottomPoint() const override { return Vector2(m_centre.x, m_centre.y + m_radius); }
    void getExtentsAlong(double angle, bool flipY, Vector2& top, Vector2& bottom, double& maxX) const override;
    void scaleAndOffset(double offsetX, double offsetY, double factor) override;
    // Pi taken as 3.14159.
    double getArea() const override;
    // Uniform in angle and in distance from the centre, so points gather towards the centre.
    Vector2 randomPointInside() const override;
    void draw(LayerView* view, const Vector2& position, double angle, double scale, bool flipY,
              const Colour& colour, bool filled) const override;
    std::shared_ptr<ShapeDef> clone() const override;

    void setPosition(const Vector2& centre) { m_centre = centre; }
    Vector2 getPosition() const { return m_centre; }
    void setRadius(double radius) { m_radius = radius; }
    double getRadius() const { return m_radius; }

private:
    Vector2 m_centre;
    double m_radius = 10.0;
};
