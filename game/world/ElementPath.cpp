/*
 * Keeps a route as a spline plus a placement rectangle, and moves, resizes, turns, stores and
 * draws them. Spline points are absolute while their handles are offsets, so the transforms treat
 * the two differently and call segmentPath once after the last point is replaced. XML is read
 * straight into the members; a binary record goes through locals that are taken over only at the
 * end. The methods use m_path without a null check, which holds because both constructors create
 * one.
 */
#include "game/world/ElementPath.h"

#include "game/app/input/Cheats.h"
#include "game/world/LayerView.h"
#include "game/world/LevelRecordState.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Colour.h"
#include "pzui/Path.h"
#include "pzui/Shapes.h"
#include "pzui/XmlElement.h"

ElementPath::ElementPath()
{
    initDefaults();
}

// Copies the spline itself, so a clone can be moved or scaled without changing the original's
// points. A source without a spline gives an empty one, which keeps m_path non-null.
ElementPath::ElementPath(const ElementPath& other)
    : RectangleElement(other)
    , m_name(other.m_name)
    , m_path(std::make_unique<PZUI::Path>(other.m_path ? *other.m_path : PZUI::Path()))
{
}

// Defined here because the header only forward-declares PZUI::Path, and unique_ptr needs the
// complete type to delete it.
ElementPath::~ElementPath() = default;

void ElementPath::initDefaults()
{
    m_width = 50.0;
    m_height = 50.0;
    m_path = std::make_unique<PZUI::Path>();
}

void ElementPath::setPosition(const Vector2& position)
{
    // Must be taken before m_centre changes. Going from (100, 50) to (130, 50) gives (30, 0), so a
    // point at (110, 60) lands on (140, 60); the handles are offsets and need no shift.
    const Vector2 delta = position - m_centre;
    for (int i = 0; i < m_path->getPointCount(); ++i) {
        PZUI::SplinePoint point = m_path->getPoint(i);
        point.pos += delta;
        m_path->setPoint(i, point);
    }
    m_path->segmentPath();
    m_centre = position;
}

void ElementPath::scale(double factor)
{
    setWidth(m_width * factor);
    setHeight(m_height * factor);
    for (int i = 0; i < m_path->getPointCount(); ++i) {
        PZUI::SplinePoint point = m_path->getPoint(i);
        // Scales only the distance from the centre: with centre 100 and factor 2, a point at 110
        // goes to 120. The handles have no centre to subtract and are multiplied directly.
        point.pos = (point.pos - m_centre) * factor + m_centre;
        point.coefIn *= factor;
        point.coefOut *= factor;
        m_path->setPoint(i, point);
    }
    m_path->segmentPath();
}

void ElementPath::rotate(double degrees)
{
    for (int i = 0; i < m_path->getPointCount(); ++i) {
        PZUI::SplinePoint point = m_path->getPoint(i);
        Vector2 offset = point.pos - m_centre;
        offset.rotate(degrees);
        point.pos = offset + m_centre;
        point.coefIn.rotate(degrees);
        point.coefOut.rotate(degrees);
        m_path->setPoint(i, point);
    }
    m_path->segmentPath();
}

std::string ElementPath::getPathCode() const
{
    if (m_path->getPointCount() == 0)
        return std::string();
    return m_path->generateCode();
}

void ElementPath::readXML(XmlElement& element)
{
    element.getString("name", m_name);
    readRectangleXML(element);
    element.resetIteration();
    XmlElement path = element.nextChildElement("path");
    element.resetIteration();
    // Without a path child the current spline stays as it was.
    if (path.isValid())
        m_path->readXML(path);
    readPriorityXML(element);
}

void ElementPath::writeXML(XmlElement& element) const
{
    element.setString("name", m_name);
    writeRectangleXML(element);
    XmlElement path("path");
    m_path->writeXML(path);
    element.addChild(path);
    element.setInt("priority", getPriority());
}

bool ElementPath::readBinary(BinaryReader& reader, int version)
{
    const std::string name = reader.readString();
    const double x = reader.readDouble();
    const double y = reader.readDouble();
    const double width = reader.readDouble();
    const double height = reader.readDouble();
    const uint8_t hasPath = reader.readByte();
    if (reader.hasFailed())
        return false;
    if (!LevelRecordState::checkNumbers("a path's position or size", {x, y, width, height}))
        return false;
    auto path = std::make_unique<PZUI::Path>();
    // Only the value 1 announces a spline. With any other value the new path stays empty, and it
    // still replaces the old one below.
    if (hasPath == 1 && !path->readBinary(reader, version))
        return false;
    const int32_t priority = reader.readInt();
    if (reader.hasFailed())
        return false;
    // Nothing in the element has changed up to here, so a failed read leaves it intact. The centre
    // is set directly, not through setPosition, because the record's points are already absolute.
    m_name = name;
    m_centre.set(x, y);
    setWidth(width);
    setHeight(height);
    m_path = std::move(path);
    setPriority(priority);
    return true;
}

void ElementPath::writeBinary(BinaryWriter& writer, int version) const
{
    writer.writeString(m_name);
    writer.writeDouble(m_centre.x);
    writer.writeDouble(m_centre.y);
    writer.writeDouble(m_width);
    writer.writeDouble(m_height);
    writer.writeByte(1);
    m_path->writeBinary(writer, version);
    writer.writeInt(getPriority());
}

void ElementPath::drawWhole(LayerView& view)
{
    if (!Cheats::hasInstance() || !Cheats::getInstance()->showPathDebug)
        return;
    Shapes::getInstance()->fillRect(&view, getLeft(), getTop(), getRight(), getBottom(), 0.5, 0.5, 0.5, 0.25);
    m_path->draw(&view, Colour(1.0f, 1.0f, 1.0f, 1.0f));
}

void ElementPath::drawDebug(LayerView& view)
{
    m_path->draw(&view, Colour(0.0f, 1.0f, 0.0f, 0.35f));
}

std::shared_ptr<Element> ElementPath::clone() const
{
    return std::make_shared<ElementPath>(*this);
}
