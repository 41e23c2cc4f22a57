/*
 * Keeps a named rectangle whose real outline is a set of shapes, measured in units of the
 * rectangle's width around its centre. The XML and binary readers fill the name, centre, size,
 * shapes and priority, and the writers store them in the same order. Random points and the debug
 * drawing both turn shape units into level units with the width and the centre, so moving or
 * resizing the area leaves the shapes untouched.
 */
#include "game/world/ElementDefinedArea.h"

#include "game/app/input/Cheats.h"
#include "game/world/LayerView.h"
#include "game/world/LevelRecordState.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/ShapeDef.h"
#include "game/world/ShapeDefs.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Colour.h"
#include "pzui/XmlElement.h"

ElementDefinedArea::ElementDefinedArea()
{
    initDefaults();
}

// The shapes are cloned, so a later change to the copy's outline does not reach the original. A
// source without shapes gives the copy an empty set instead of null.
ElementDefinedArea::ElementDefinedArea(const ElementDefinedArea& other)
    : RectangleElement(other)
    , m_name(other.m_name)
    , m_shapes(other.m_shapes ? other.m_shapes->cloneMainList() : std::make_shared<ShapeDefs>())
{
}

void ElementDefinedArea::initDefaults()
{
    m_width = 50.0;
    m_height = 50.0;
    m_name.clear();
    m_shapes = std::make_shared<ShapeDefs>();
}

void ElementDefinedArea::scale(double factor)
{
    setWidth(m_width * factor);
    setHeight(m_height * factor);
}

void ElementDefinedArea::remapToPreviousSubLevel(const MultiLevelDef& multiLevel)
{
    m_centre = multiLevel.fromPreviousPoint(m_centre);
    m_width = multiLevel.fromPreviousLength(m_width);
}

Vector2 ElementDefinedArea::getRandomPoint() const
{
    const Vector2 point = m_shapes ? m_shapes->randomPointInside() : Vector2();
    // Both coordinates are multiplied by the width, since that is the unit of the shapes. With
    // centre (100, 50), width 200 and a shape point (0.25, -0.5) the result is (150, -50).
    return Vector2(m_width * point.x + m_centre.x, m_width * point.y + m_centre.y);
}

void ElementDefinedArea::readXML(XmlElement& element)
{
    element.getString("name", m_name);
    readRectangleXML(element);
    // The reset before the search makes it start at the first child, and the one after it leaves
    // the element ready for the next reader.
    element.resetIteration();
    XmlElement shapes = element.nextChildElement("shapes");
    element.resetIteration();
    if (shapes.isValid())
        m_shapes->readXML(shapes, true);
    readPriorityXML(element);
}

void ElementDefinedArea::writeXML(XmlElement& element) const
{
    element.setString("name", m_name);
    writeRectangleXML(element);
    if (m_shapes) {
        XmlElement shapes("shapes");
        m_shapes->writeXML(shapes);
        element.addChild(shapes);
    }
    element.setInt("priority", getPriority());
}

bool ElementDefinedArea::readBinary(BinaryReader& reader, int)
{
    // The fields are read into locals first, so a record that fails on the way leaves the area as
    // it was.
    const std::string name = reader.readString();
    const double x = reader.readDouble();
    const double y = reader.readDouble();
    const double width = reader.readDouble();
    const double height = reader.readDouble();
    // The flag is inverted: 0 means that shapes follow, and other values mean that the priority
    // comes next.
    const uint8_t noShapes = reader.readByte();
    if (reader.hasFailed())
        return false;
    if (!LevelRecordState::checkNumbers("a defined area's position or size", {x, y, width, height}))
        return false;
    auto shapes = std::make_shared<ShapeDefs>();
    if (noShapes == 0 && !shapes->readBinary(reader, true))
        return false;
    const int32_t priority = reader.readInt();
    if (reader.hasFailed())
        return false;
    m_name = name;
    m_centre.set(x, y);
    setWidth(width);
    setHeight(height);
    // A record without shapes leaves the current set in place, so the pointer is not turned into
    // null here.
    if (noShapes == 0)
        m_shapes = shapes;
    setPriority(priority);
    return true;
}

void ElementDefinedArea::writeBinary(BinaryWriter& writer, int) const
{
    writer.writeString(m_name);
    writer.writeDouble(m_centre.x);
    writer.writeDouble(m_centre.y);
    writer.writeDouble(m_width);
    writer.writeDouble(m_height);
    writer.writeByte(m_shapes ? 0 : 1);
    if (m_shapes)
        m_shapes->writeBinary(writer);
    writer.writeInt(getPriority());
}

void ElementDefinedArea::drawWhole(LayerView& view)
{
    if (!Cheats::hasInstance() || !Cheats::getInstance()->showPhysicsDebug || !m_shapes)
        return;
    const Colour colour(1.0f, 0.6f, 0.6f, 0.3f);
    for (const std::shared_ptr<ShapeDef>& shape : m_shapes->getShapes())
        shape->draw(&view, m_centre, getAngle(), m_width, false, colour, true);
}

std::shared_ptr<Element> ElementDefinedArea::clone() const
{
    return std::make_shared<ElementDefinedArea>(*this);
}
