/*
 * Holds the placement, corners and look settings of one body of water and moves them to and from
 * files. The corners are offsets from the centre, so they follow it without being touched and
 * become absolute only for drawing. The setters keep them ordered, while scaling and both readers
 * write them directly. The binary form carries every setting in a fixed sequence that readBinary
 * and writeBinary must share; the XML form covers only name, placement and corners.
 */
#include "game/world/ElementWater.h"

#include "game/app/input/Cheats.h"
#include "game/world/LayerView.h"
#include "game/world/LevelRecordState.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Shapes.h"
#include "pzui/XmlElement.h"

#include <utility>

ElementWater::ElementWater()
{
    initDefaults();
}

// The look values repeat the member initialisers in the header, so a changed default has to be
// changed in both places.
void ElementWater::initDefaults()
{
    m_width = 50.0;
    m_height = 50.0;
    m_showBackdrop = false;
    m_backdropOption = false;
    m_backdropOffset = 0.0;
    m_backdropHeight = 2000.0;
    m_showGradient = false;
    m_gradientDepth = 1500.0;
    m_showSurface = false;
    m_surfaceTracking = false;
    m_surfaceOption = false;
    m_waveSpeed = 1.0;
    m_particleScale = 1.0;
    m_lightRaysA = true;
    m_lightRaysB = true;
    m_climate = 0;
    m_moteLayers = {{true, true, true}};
}

void ElementWater::scale(double factor)
{
    m_width *= factor;
    m_height *= factor;
    // Being relative to the centre, the offsets need only the factor: (-50, -20) times 2 becomes
    // (-100, -40). A positive factor keeps corner 1 at the top left; no reordering happens here.
    m_corner1 *= factor;
    m_corner2 *= factor;
}

void ElementWater::setMoteLayer(int index, bool value)
{
    // The range is checked before the cast, because a negative index would turn into a huge
    // unsigned one.
    if (index >= 0 && index < kMoteLayerCount)
        m_moteLayers[static_cast<std::size_t>(index)] = value;
}

bool ElementWater::getMoteLayer(int index) const
{
    if (index < 0 || index >= kMoteLayerCount)
        return false;
    return m_moteLayers[static_cast<std::size_t>(index)];
}

void ElementWater::setCorner1(const Vector2& offset)
{
    m_corner1 = offset;
    // Each axis is swapped on its own, so the given point can end up split between the corners.
    // With corners (0, 0) and (100, 50), setting corner 1 to (120, 10) leaves (100, 10) and (120,
    // 50). Equal coordinates are not swapped.
    if (m_corner1.x > m_corner2.x)
        std::swap(m_corner1.x, m_corner2.x);
    if (m_corner2.y < m_corner1.y)
        std::swap(m_corner1.y, m_corner2.y);
}

void ElementWater::setCorner2(const Vector2& offset)
{
    m_corner2 = offset;
    // Here a point beyond corner 1 takes over that edge: with (0, 0) and (100, 50), setting corner
    // 2 to (-20, 30) leaves (-20, 0) and (0, 30). The old left edge becomes the right one and the
    // old right edge is dropped.
    if (m_corner2.x < m_corner1.x)
        std::swap(m_corner1.x, m_corner2.x);
    if (m_corner2.y < m_corner1.y)
        std::swap(m_corner1.y, m_corner2.y);
}

void ElementWater::readXML(XmlElement& element)
{
    element.getString("name", m_name);
    readRectangleXML(element);
    // Zeroed first so that no offset from before this read can survive it. The four values are
    // then stored as they come, without the setters' swapping.
    m_corner1 = Vector2();
    m_corner2 = Vector2();
    element.getDouble("x1", m_corner1.x);
    element.getDouble("y1", m_corner1.y);
    element.getDouble("x2", m_corner2.x);
    element.getDouble("y2", m_corner2.y);
    readPriorityXML(element);
}

void ElementWater::writeXML(XmlElement& element) const
{
    element.setString("name", m_name);
    writeRectangleXML(element);
    element.setDouble("x1", m_corner1.x);
    element.setDouble("y1", m_corner1.y);
    element.setDouble("x2", m_corner2.x);
    element.setDouble("y2", m_corner2.y);
    element.setInt("priority", getPriority());
}

bool ElementWater::readBinary(BinaryReader& reader, int)
{
    // Reads into a temporary, so a record that ends early or holds bad numbers leaves this element
    // untouched. The failure check can wait until after the last field because nothing is used
    // before it.
    ElementWater read;
    read.m_name = reader.readString();
    read.m_showBackdrop = reader.readBool();
    read.m_backdropOption = reader.readBool();
    read.m_backdropOffset = reader.readDouble();
    read.m_backdropHeight = reader.readDouble();
    read.m_showGradient = reader.readBool();
    read.m_gradientDepth = reader.readDouble();
    read.m_showSurface = reader.readBool();
    read.m_surfaceTracking = reader.readBool();
    read.m_surfaceOption = reader.readBool();
    read.m_waveSpeed = reader.readDouble();
    read.m_particleScale = reader.readDouble();
    read.m_lightRaysA = reader.readBool();
    read.m_lightRaysB = reader.readBool();
    read.m_climate = reader.readInt();
    // The record holds no count for these flags, so changing kMoteLayerCount shifts every field
    // after them and makes existing records unreadable.
    for (bool& layer : read.m_moteLayers)
        layer = reader.readBool();
    read.m_centre.x = reader.readDouble();
    read.m_centre.y = reader.readDouble();
    read.setWidth(reader.readDouble());
    read.setHeight(reader.readDouble());
    read.m_corner1.x = reader.readDouble();
    read.m_corner1.y = reader.readDouble();
    read.m_corner2.x = reader.readDouble();
    read.m_corner2.y = reader.readDouble();
    read.setPriority(reader.readInt());
    if (reader.hasFailed())
        return false;
    // Checked before the assignment below, which replaces the whole element, including its base
    // part.
    if (!LevelRecordState::checkNumbers("a water's position, size or corners",
                                        {read.m_centre.x, read.m_centre.y, read.m_width, read.m_height,
                                         read.m_corner1.x, read.m_corner1.y, read.m_corner2.x, read.m_corner2.y}))
        return false;
    *this = read;
    return true;
}

void ElementWater::writeBinary(BinaryWriter& writer, int) const
{
    writer.writeString(m_name);
    writer.writeBool(m_showBackdrop);
    writer.writeBool(m_backdropOption);
    writer.writeDouble(m_backdropOffset);
    writer.writeDouble(m_backdropHeight);
    writer.writeBool(m_showGradient);
    writer.writeDouble(m_gradientDepth);
    writer.writeBool(m_showSurface);
    writer.writeBool(m_surfaceTracking);
    writer.writeBool(m_surfaceOption);
    writer.writeDouble(m_waveSpeed);
    writer.writeDouble(m_particleScale);
    writer.writeBool(m_lightRaysA);
    writer.writeBool(m_lightRaysB);
    writer.writeInt(m_climate);
    for (bool layer : m_moteLayers)
        writer.writeBool(layer);
    writer.writeDouble(m_centre.x);
    writer.writeDouble(m_centre.y);
    writer.writeDouble(m_width);
    writer.writeDouble(m_height);
    writer.writeDouble(m_corner1.x);
    writer.writeDouble(m_corner1.y);
    writer.writeDouble(m_corner2.x);
    writer.writeDouble(m_corner2.y);
    writer.writeInt(getPriority());
}

void ElementWater::drawWhole(LayerView& view)
{
    if (!Cheats::hasInstance() || !Cheats::getInstance()->showWaterDebug)
        return;
    Shapes* shapes = Shapes::getInstance();
    // The bounds fade with the layer's scale, 0.25 at scale 1 and 0.125 at 0.5, while the water
    // rectangle drawn over them keeps a fixed alpha of 0.5.
    shapes->fillRect(&view, getLeft(), getTop(), getRight(), getBottom(), 0.5, 0.5, 0.5,
                     0.25 * view.getLayerScale());
    const Vector2 corner1 = getCorner1Absolute();
    const Vector2 corner2 = getCorner2Absolute();
    shapes->fillRect(&view, corner1.x, corner1.y, corner2.x, corner2.y, 0.0, 0.0, 1.0, 0.5);
}

std::shared_ptr<Element> ElementWater::clone() const
{
    return std::make_shared<ElementWater>(*this);
}
