#include "game/entities/ElementEntity.h"

#include "game/world/LevelRecordState.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Utilities.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <cmath>

namespace {

// The level's parameter blocks and emitter, in the order of their presence flags.
const char* const kBlockNames[] = {"movedir", "pathfol", "randarea", "entemit"};

} // namespace

void ElementEntity::readXML(XmlElement& element)
{
    if (!element.isValid())
        return;
    Vector2 position;
    element.getDouble("posx", position.x);
    element.getDouble("posy", position.y);
    setPosition(position);
    element.getInt("tranlevs", m_tranLevs);
    element.getInt("special", m_special);
    m_initialVelocity = Vector2();
    element.getDouble("initvelx", m_initialVelocity.x);
    element.getDouble("initvely", m_initialVelocity.y);
    element.getDouble("initangvel", m_initialAngularVelocity);
    element.getDouble("angle", m_angle);
    element.getDouble("scale", m_scale);
    element.getBool("flipy", m_flipY);
    element.getInt("clipleft", m_clipLeft);
    element.getInt("clipright", m_clipRight);
    element.getInt("cliptop", m_clipTop);
    element.getInt("clipbottom", m_clipBottom);
    // A missing component keeps the prototype's.
    Colour colour = m_colour;
    element.getFloat("r", colour.r);
    element.getFloat("g", colour.g);
    element.getFloat("b", colour.b);
    element.getFloat("a", colour.a);
    m_colour.set(colour.r, colour.g, colour.b, colour.a);
    double area = 0.0;
    element.getDouble("area", area);
    setArea(area);
    setDisplayedArea(area);
    onSizeChanged();
    int priority = getPriority();
    element.getInt("priority", priority);
    setPriority(priority);
    for (const char* blockName : kBlockNames) {
        element.resetIteration();
        if (element.nextChildElement(blockName).isValid())
            KEngine::logMessage("%s", ("entity '" + m_name + "': its \"" + blockName + "\" block is ignored").c_str());
    }
    element.resetIteration();
}

void ElementEntity::writeXML(XmlElement& element) const
{
    if (!element.isValid())
        return;
    element.setString("entitydef", m_name);
    element.setDouble("posx", m_position.x);
    element.setDouble("posy", m_position.y);
    element.setInt("tranlevs", m_tranLevs);
    element.setInt("special", m_special);
    element.setDouble("initvelx", m_initialVelocity.x);
    element.setDouble("initvely", m_initialVelocity.y);
    element.setDouble("initangvel", m_initialAngularVelocity);
    element.setDouble("angle", m_angle);
    element.setDouble("scale", m_scale);
    element.setBool("flipy", m_flipY);
    element.setInt("clipleft", m_clipLeft);
    element.setInt("clipright", m_clipRight);
    element.setInt("cliptop", m_clipTop);
    element.setInt("clipbottom", m_clipBottom);
    element.setFloat("r", m_colour.r);
    element.setFloat("g", m_colour.g);
    element.setFloat("b", m_colour.b);
    element.setFloat("a", m_colour.a);
    element.setDouble("width", m_width);
    element.setDouble("height", m_height);
    element.setDouble("area", m_area);
    element.setInt("priority", getPriority());
}

bool ElementEntity::readBinary(BinaryReader& reader, int)
{
    const std::string scriptName = reader.readString();
    const int32_t x = LevelRecordState::wrappingAdd(LevelRecordState::previousX, reader.readInt());
    const int32_t y = LevelRecordState::wrappingAdd(LevelRecordState::previousY, reader.readInt());
    const int32_t tranLevs = reader.readInt();
    const int32_t special = reader.readInt();
    const int32_t velocityX = reader.readInt();
    const int32_t velocityY = reader.readInt();
    const int32_t angularVelocity = reader.readInt();
    const int32_t angle = reader.readInt();
    const uint8_t hasExtras = reader.readByte();
    bool flipY = m_flipY;
    int32_t clips[4] = {m_clipLeft, m_clipRight, m_clipTop, m_clipBottom};
    if (hasExtras != 0) {
        flipY = reader.readBool();
        for (int32_t& clip : clips)
            clip = reader.readInt();
    }
    Colour colour;
    colour.readBinaryBytes(reader);
    const double area = reader.readDouble();
    const int32_t priority = LevelRecordState::wrappingAdd(LevelRecordState::previousPriority, reader.readInt());
    bool hasBlock[4] = {false, false, false, false};
    for (bool& flag : hasBlock)
        flag = reader.readBool();
    if (reader.hasFailed())
        return false;
    for (int i = 0; i < 4; ++i) {
        if (hasBlock[i]) {
            LevelRecordState::noteProblem("entity '" + m_name + "' has a \"" + kBlockNames[i] +
                                          "\" record, which this build cannot read");
            return false;
        }
    }
    // An area gives a width of its square root or so; the width must stay a usable length.
    if (!std::isfinite(area) || std::fabs(area) > LevelRecordState::kLargestNumber * LevelRecordState::kLargestNumber) {
        LevelRecordState::noteProblem("entity '" + m_name + "' has an area that is not a usable number");
        return false;
    }

    LevelRecordState::previousX = x;
    LevelRecordState::previousY = y;
    LevelRecordState::previousPriority = priority;
    m_scriptName = scriptName;
    setPosition(Vector2(x, y));
    m_tranLevs = tranLevs;
    m_special = special;
    m_initialVelocity.set(velocityX * 0.01, velocityY * 0.01);
    m_initialAngularVelocity = angularVelocity * 0.01;
    m_angle = angle * 0.01;
    if (hasExtras != 0) {
        m_flipY = flipY;
        m_clipLeft = clips[0];
        m_clipRight = clips[1];
        m_clipTop = clips[2];
        m_clipBottom = clips[3];
    }
    m_colour = colour;
    setArea(area);
    setDisplayedArea(area);
    onSizeChanged();
    resetGrowth();
    setPriority(priority);
    return true;
}

void ElementEntity::writeBinary(BinaryWriter& writer, int) const
{
    writer.writeString(m_name);
    writer.writeString(m_scriptName);
    const int32_t roundedX = LevelRecordState::toRoundedInt(m_position.x);
    const int32_t roundedY = LevelRecordState::toRoundedInt(m_position.y);
    writer.writeInt(LevelRecordState::wrappingSubtract(roundedX, LevelRecordState::previousX));
    writer.writeInt(LevelRecordState::wrappingSubtract(roundedY, LevelRecordState::previousY));
    LevelRecordState::previousX = roundedX;
    LevelRecordState::previousY = roundedY;
    writer.writeInt(m_tranLevs);
    writer.writeInt(m_special);
    writer.writeInt(LevelRecordState::toHundredths(m_initialVelocity.x));
    writer.writeInt(LevelRecordState::toHundredths(m_initialVelocity.y));
    writer.writeInt(LevelRecordState::toHundredths(m_initialAngularVelocity));
    writer.writeInt(LevelRecordState::toHundredths(m_angle));
    const bool hasExtras = m_flipY || m_clipLeft != 0 || m_clipRight != 0 || m_clipTop != 0 || m_clipBottom != 0;
    writer.writeByte(hasExtras ? 1 : 0);
    if (hasExtras) {
        writer.writeBool(m_flipY);
        writer.writeInt(m_clipLeft);
        writer.writeInt(m_clipRight);
        writer.writeInt(m_clipTop);
        writer.writeInt(m_clipBottom);
    }
    m_colour.writeBinaryBytes(writer);
    writer.writeDouble(m_area);
    writer.writeInt(LevelRecordState::wrappingSubtract(getPriority(), LevelRecordState::previousPriority));
    LevelRecordState::previousPriority = getPriority();
    for (int i = 0; i < 4; ++i)
        writer.writeBool(false);
}
