/*
 * Stores and restores a block that adds just an area name to the base class's common fields, as
 * XML or binary.
 */
#include "game/controllers/ContVarRandomArea.h"

#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/XmlElement.h"

void ContVarRandomArea::readXml(const XmlElement& element)
{
    readCommonXml(element);
    element.getString("definedareaname", m_definedAreaName);
}

void ContVarRandomArea::writeXml(XmlElement& element) const
{
    writeCommonXml(element);
    element.setString("definedareaname", m_definedAreaName);
}

bool ContVarRandomArea::readBinary(BinaryReader& reader, int)
{
    readCommonBinary(reader);
    m_definedAreaName = reader.readString();
    // The name is not among the values checked here, so an empty one is not refused by this list.
    return checkRead(reader, {m_priority, m_firstPriority, m_maxSpeed, m_accel});
}

void ContVarRandomArea::writeBinary(BinaryWriter& writer, int) const
{
    writeCommonBinary(writer);
    writer.writeString(m_definedAreaName);
}
