/*
 * Moves the heading settings of a "movedir" block between the object and its two stored forms, XML
 * attributes and a binary record, with the fields common to the base class handled first in each.
 */
#include "game/controllers/ContVarMoveDirection.h"

#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/XmlElement.h"

void ContVarMoveDirection::readXml(const XmlElement& element)
{
    readCommonXml(element);
    element.getDouble("direction", m_direction);
    element.getDouble("directionvariation", m_directionVariation);
    element.getDouble("changedirectionminperiod", m_changeMinPeriod);
    element.getDouble("changedirectionmaxperiod", m_changeMaxPeriod);
}

void ContVarMoveDirection::writeXml(XmlElement& element) const
{
    writeCommonXml(element);
    element.setDouble("direction", m_direction);
    element.setDouble("directionvariation", m_directionVariation);
    element.setDouble("changedirectionminperiod", m_changeMinPeriod);
    element.setDouble("changedirectionmaxperiod", m_changeMaxPeriod);
}

bool ContVarMoveDirection::readBinary(BinaryReader& reader, int)
{
    // The record has no field names, so these reads must keep the order and types used in
    // writeBinary.
    readCommonBinary(reader);
    m_direction = reader.readDouble();
    m_directionVariation = reader.readDouble();
    m_changeMinPeriod = reader.readDouble();
    m_changeMaxPeriod = reader.readDouble();
    // The members are already overwritten when the numbers are checked, so after false the object
    // holds whatever was read, not its earlier values.
    return checkRead(reader, {m_priority, m_firstPriority, m_maxSpeed, m_accel, m_direction, m_directionVariation,
                      m_changeMinPeriod, m_changeMaxPeriod});
}

void ContVarMoveDirection::writeBinary(BinaryWriter& writer, int) const
{
    writeCommonBinary(writer);
    writer.writeDouble(m_direction);
    writer.writeDouble(m_directionVariation);
    writer.writeDouble(m_changeMinPeriod);
    writer.writeDouble(m_changeMaxPeriod);
}
