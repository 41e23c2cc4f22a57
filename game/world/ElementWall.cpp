/*
 * Turns a wall's shape set into a physics body, decides from the wall type which entities it
 * stops, and stores the wall as XML or binary. setWorld has to come before createBody, which does
 * nothing without a world. The body is built from the centre, width and shapes of that moment, so
 * later changes reach it only through a rebuild, as onSizeChanged does. The body belongs to the
 * world; m_body only points to it, and the shared m_world keeps the world alive until the
 * destructor has removed the body.
 */
#include "game/world/ElementWall.h"

#include "game/app/input/Cheats.h"
#include "game/entities/ElementEntity.h"
#include "game/world/LayerView.h"
#include "game/world/LevelRecordState.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/ShapeDef.h"
#include "game/world/ShapeDefs.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Colour.h"
#include "pzui/XmlElement.h"

ElementWall::ElementWall()
{
    initDefaults();
}

// Clones the shape set so that two walls do not share outlines. World, self reference and body are
// left out: the copy has no body until it gets its own setWorld and createBody.
ElementWall::ElementWall(const ElementWall& other)
    : RectangleElement(other)
    , m_wallType(other.m_wallType)
    , m_shapes(other.m_shapes ? other.m_shapes->cloneMainList() : std::make_shared<ShapeDefs>())
{
}

ElementWall::~ElementWall()
{
    if (m_world)
        destroyBody();
}

void ElementWall::initDefaults()
{
    m_width = 50.0;
    m_height = 50.0;
    m_wallType = kEverything;
    m_body = nullptr;
    m_shapes = std::make_shared<ShapeDefs>();
}

void ElementWall::scale(double factor)
{
    m_width *= factor;
    m_height *= factor;
}

void ElementWall::onSizeChanged()
{
    // A wall without a body stays without one; it takes the new size when createBody is called.
    // The old body must go first, because createBody overwrites m_body.
    if (m_body) {
        destroyBody();
        createBody();
    }
}

void ElementWall::setWorld(const std::shared_ptr<b2World>& world, const std::shared_ptr<Element>& self)
{
    m_world = world;
    // Held weakly, since a shared pointer to itself would keep the wall from ever being destroyed.
    m_self = self;
}

void ElementWall::createBody()
{
    if (!m_shapes || !m_world)
        return;
    // The shapes are in units of the wall's width, so m_width is their scale and the height plays
    // no part: a shape point at 0.5 lies 25 from the centre of a wall 50 wide.
    m_body = m_shapes->buildBody(*m_world, m_centre, 0.0, false, 4.0, 4.0, m_self.lock(), m_width, false, false,
                                 true, 1.0f, 1.0f, 0.0f);
}

void ElementWall::destroyBody()
{
    if (m_world && m_body)
        PhysicsBridge::destroyBody(*m_world, m_body);
    // Cleared in every case, so a second call finds no body and does not destroy it twice.
    m_body = nullptr;
}

bool ElementWall::collidesWith(const ElementEntity& entity) const
{
    // Comes before the wall type, so an entity that passes walls is not stopped even by an
    // "everything" wall.
    if (entity.passesWalls())
        return false;
    switch (m_wallType) {
    case kGooOnly:
        return entity.isPlayer();
    case kEverything:
        return true;
    case kEdge:
        return !entity.ignoresEdges();
    default:
        return false;
    }
}

int ElementWall::wallTypeFromName(const std::string& name)
{
    if (name.empty())
        return -1;
    if (name == "goo_only")
        return kGooOnly;
    if (name == "edge")
        return kEdge;
    return kEverything;
}

std::string ElementWall::wallTypeName(int type)
{
    switch (type) {
    case kGooOnly:
        return "goo_only";
    case kEverything:
        return "everything";
    case kEdge:
        return "edge";
    default:
        return std::string();
    }
}

void ElementWall::readXML(XmlElement& element)
{
    readRectangleXML(element);
    std::string typeName;
    element.getString("walltype", typeName);
    const int type = wallTypeFromName(typeName);
    // An empty name yields -1 and keeps the present type, which is kEverything on a new wall. That
    // is also the outcome for a type without a name, since wallTypeName writes it as empty text.
    if (type >= 0)
        m_wallType = type;
    element.resetIteration();
    XmlElement shapes = element.nextChildElement("shapes");
    element.resetIteration();
    if (shapes.isValid())
        m_shapes->readXML(shapes, true);
    readPriorityXML(element);
}

void ElementWall::writeXML(XmlElement& element) const
{
    writeRectangleXML(element);
    element.setString("walltype", wallTypeName(m_wallType));
    if (m_shapes) {
        XmlElement shapes("shapes");
        m_shapes->writeXML(shapes);
        element.addChild(shapes);
    }
    element.setInt("priority", getPriority());
}

bool ElementWall::readBinary(BinaryReader& reader, int)
{
    const double x = reader.readDouble();
    const double y = reader.readDouble();
    const double width = reader.readDouble();
    const double height = reader.readDouble();
    const std::string typeName = reader.readString();
    const uint8_t noShapes = reader.readByte();
    if (reader.hasFailed())
        return false;
    if (!LevelRecordState::checkNumbers("a wall's position or size", {x, y, width, height}))
        return false;
    auto shapes = std::make_shared<ShapeDefs>();
    // The flag is inverted: 0 means a shape set follows, anything else means none does and the
    // current shapes stay.
    if (noShapes == 0 && !shapes->readBinary(reader, true))
        return false;
    const int32_t priority = reader.readInt();
    if (reader.hasFailed())
        return false;
    // The members are assigned only after the last read has succeeded, so a broken record leaves
    // the wall unchanged.
    m_centre.set(x, y);
    setWidth(width);
    setHeight(height);
    const int type = wallTypeFromName(typeName);
    if (type >= 0)
        m_wallType = type;
    if (noShapes == 0)
        m_shapes = shapes;
    setPriority(priority);
    return true;
}

void ElementWall::writeBinary(BinaryWriter& writer, int) const
{
    writer.writeDouble(m_centre.x);
    writer.writeDouble(m_centre.y);
    writer.writeDouble(m_width);
    writer.writeDouble(m_height);
    writer.writeString(wallTypeName(m_wallType));
    writer.writeByte(m_shapes ? 0 : 1);
    if (m_shapes)
        m_shapes->writeBinary(writer);
    writer.writeInt(getPriority());
}

void ElementWall::drawWhole(LayerView& view)
{
    if (!Cheats::hasInstance() || !Cheats::getInstance()->showPhysicsDebug || !m_shapes)
        return;
    Colour colour;
    if (m_wallType == kGooOnly)
        colour.setPreset(Colour::kBlue);
    else if (m_wallType == kEdge)
        colour.setPreset(Colour::kGreen);
    // The outline fades with the layer's scale: a scale of 0.5 gives an alpha of 0.15. An
    // "everything" wall keeps the default colour.
    colour.a = static_cast<float>(0.3 * view.getLayerScale());
    // Uses the same centre, zero angle and width as createBody, so the outline matches a body
    // built from the current values.
    for (const std::shared_ptr<ShapeDef>& shape : m_shapes->getShapes())
        shape->draw(&view, m_centre, 0.0, m_width, false, colour, true);
}

std::shared_ptr<Element> ElementWall::clone() const
{
    return std::make_shared<ElementWall>(*this);
}
