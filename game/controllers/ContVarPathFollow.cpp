/*
 * Stores and restores the settings of a "pathfol" block as XML attributes or as a binary record,
 * the base class's common fields coming first in both.
 */
#include "game/controllers/ContVarPathFollow.h"

#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/XmlElement.h"

void ContVarPathFollow::readXml(const XmlElement& element)
{
    readCommonXml(element);
    element.getString("pathname", m_pathName);
    element.getBool("loop", m_loop);
    element.getInt("type", m_type);
    element.getDouble("aimahead", m_aimAhead);
}

void ContVarPathFollow::writeXml(XmlElement& element) const
{
    writeCommonXml(element);
    element.setString("pathname", m_pathName);
    element.setBool("loop", m_loop);
    element.setInt("type", m_type);
    element.setDouble("aimahead", m_aimAhead);
}

bool ContVarPathFollow::readBinary(BinaryReader& reader, int)
{
    readCommonBinary(reader);
    m_pathName = reader.readString();
    m_loop = reader.readBool();
    m_type = reader.readInt();
    m_aimAhead = reader.readDouble();
    // Only the floating-point values are handed over for checking; the name, loop flag and type
    // are taken as read.
    return checkRead(reader, {m_priority, m_firstPriority, m_maxSpeed, m_accel, m_aimAhead});
}

// Name, flag, type and distance must stay in this order, since readBinary tells them apart by
// position alone.
void ContVarPathFollow::writeBinary(BinaryWriter& writer, int) const
{
    writeCommonBinary(writer);
    writer.writeString(m_pathName);
    writer.writeBool(m_loop);
    writer.writeInt(m_type);
    writer.writeDouble(m_aimAhead);
}
