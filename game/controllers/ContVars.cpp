/*
 * Moves the five shared settings between a block's members, a level's XML element or binary
 * record, and a live EntityController. The protected read and write methods serve derived blocks,
 * which can pass what they read from a binary record to checkRead(). applyTo() expects a filled
 * block and changes the controller, not the block.
 */
#include "game/controllers/ContVars.h"

#include "game/controllers/EntityController.h"
#include "game/world/LevelRecordState.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/XmlElement.h"

void ContVars::applyTo(EntityController& controller) const
{
    controller.setPriority(m_priority);
    controller.setFirstPriority(m_firstPriority);
    controller.setFirst(m_first);
    controller.setMaxSpeed(m_maxSpeed);
    controller.setAccel(m_accel);
}

void ContVars::readCommonXml(const XmlElement& element)
{
    element.getDouble("priority", m_priority);
    element.getDouble("firstpriority", m_firstPriority);
    element.getBool("first", m_first);
    element.getDouble("maxspeed", m_maxSpeed);
    element.getDouble("accel", m_accel);
}

void ContVars::writeCommonXml(XmlElement& element) const
{
    element.setDouble("priority", m_priority);
    element.setDouble("firstpriority", m_firstPriority);
    element.setBool("first", m_first);
    element.setDouble("maxspeed", m_maxSpeed);
    element.setDouble("accel", m_accel);
}

// Values are stored as they come, even after the reader has run short, so they count only once
// checkRead() has accepted them. The order must match writeCommonBinary(), because the fields
// carry no names.
void ContVars::readCommonBinary(BinaryReader& reader)
{
    m_priority = reader.readDouble();
    m_firstPriority = reader.readDouble();
    m_first = reader.readBool();
    m_maxSpeed = reader.readDouble();
    m_accel = reader.readDouble();
}

void ContVars::writeCommonBinary(BinaryWriter& writer) const
{
    writer.writeDouble(m_priority);
    writer.writeDouble(m_firstPriority);
    writer.writeBool(m_first);
    writer.writeDouble(m_maxSpeed);
    writer.writeDouble(m_accel);
}

bool ContVars::checkRead(const BinaryReader& reader, std::initializer_list<double> numbers)
{
    if (reader.hasFailed())
        return false;
    for (double number : numbers) {
        if (!LevelRecordState::isUsableNumber(number))
            return false;
    }
    return true;
}
