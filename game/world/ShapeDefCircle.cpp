/*
 * Implements the circle form of a shape: loading, saving, measuring, sampling and drawing from one
 * centre and one radius. Loading replaces both values, and the binary form is read in the order in
 * which it is written. Measuring and drawing work on a copy of the centre, so only loading,
 * remapping and scaling change the stored geometry here.
 */
#include "game/world/ShapeDefCircle.h"

#include "game/world/LayerView.h"
#include "game/world/LevelRecordState.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Colour.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"
#include "pzui/XmlElement.h"

void ShapeDefCircle::remapToSubLevel(const MultiLevelDef& multiLevel)
{
    m_centre = multiLevel.fromPreviousPoint(m_centre);
    m_radius = multiLevel.fromPreviousLength(m_radius);
}

void ShapeDefCircle::readXML(XmlElement& element, bool)
{
    m_centre = Vector2();
    m_radius = 10.0;
    element.getDouble("x", m_centre.x);
    element.getDouble("y", m_centre.y);
    element.getDouble("radius", m_radius);
}

void ShapeDefCircle::writeXML(XmlElement& element) const
{
    element.setDouble("x", m_centre.x);
    element.setDouble("y", m_centre.y);
    element.setDouble("radius", m_radius);
}

bool ShapeDefCircle::readBinary(BinaryReader& reader, bool)
{
    const double x = reader.readDouble();
    const double y = reader.readDouble();
    const double radius = reader.readDouble();
    // Values are read into locals and checked before either member changes, so a failed read
    // leaves the old circle whole.
    if (reader.hasFailed() || !LevelRecordState::checkNumbers("a circle", {x, y, radius}))
        return false;
    m_centre.set(x, y);
    m_radius = radius;
    return true;
}

void ShapeDefCircle::writeBinary(BinaryWriter& writer) const
{
    writer.writeDouble(m_centre.x);
    writer.writeDouble(m_centre.y);
    writer.writeDouble(m_radius);
}

void ShapeDefCircle::writeXMLBoxForm(XmlElement& element) const
{
    element.setDouble("posx", m_centre.x);
    element.setDouble("posy", m_centre.y);
    element.setDouble("radius", m_radius);
}

void ShapeDefCircle::getExtentsAlong(double angle, bool flipY, Vector2& top, Vector2& bottom, double& maxX) const
{
    Vector2 centre = m_centre;
    // The mirror comes before the turn; the other order would turn the centre the wrong way. Only
    // the centre moves, since a circle looks the same at any angle. With centre (3, 4), radius 2,
    // angle 0 and flipY, the centre becomes (3, -4), top (3, -6), bottom (3, -2) and maxX 5.
    if (flipY)
        centre.y = -centre.y;
    centre.rotate(-angle);
    top.set(centre.x, centre.y - m_radius);
    bottom.set(centre.x, centre.y + m_radius);
    maxX = centre.x + m_radius;
}

void ShapeDefCircle::scaleAndOffset(double offsetX, double offsetY, double factor)
{
    // The offset is added before scaling, so it is in the old units: x 4 with offset 6 and factor
    // 0.5 gives 5.
    m_centre = Vector2(m_centre.x + offsetX, m_centre.y + offsetY) * factor;
    m_radius *= factor;
}

double ShapeDefCircle::getArea() const
{
    return m_radius * m_radius * 3.14159;
}

Vector2 ShapeDefCircle::randomPointInside() const
{
    const double angle = randomRange(0.0, 360.0);
    const double distance = randomUnit() * m_radius;
    Vector2 offset;
    offset.setPolar(distance, angle);
    return m_centre + offset;
}

void ShapeDefCircle::draw(LayerView* view, const Vector2& position, double angle, double scale, bool flipY,
                          const Colour& colour, bool filled) const
{
    Vector2 centre = m_centre;
    if (flipY)
        centre.y = -centre.y;
    centre.rotate(angle);
    centre = centre * scale + position;
    Shapes* shapes = Shapes::getInstance();
    if (filled)
        shapes->fillCircle(view, centre.x, centre.y, m_radius * scale, colour.r, colour.g, colour.b, colour.a);
    else
        shapes->drawCircle(view, centre.x, centre.y, m_radius * scale, colour.r, colour.g, colour.b, colour.a);
}

std::shared_ptr<ShapeDef> ShapeDefCircle::clone() const
{
    return std::make_shared<ShapeDefCircle>(*this);
}
