#include "game/entities/EntityEmitter.h"

#include "game/entities/ElementEntity.h"
#include "game/world/LevelRecordState.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/XmlElement.h"

EntityEmitter::EntityEmitter(const EntityEmitter& other)
    : m_entity(other.m_entity)
    , m_started(other.m_started)
    , m_spawnTimer(other.m_spawnTimer)
    , m_cleanupTimer(other.m_cleanupTimer)
    , m_priorityCounter(other.m_priorityCounter)
    , m_minSizeMult(other.m_minSizeMult)
    , m_maxSizeMult(other.m_maxSizeMult)
    , m_emitWidth(other.m_emitWidth)
    , m_emitHeight(other.m_emitHeight)
    , m_redRange(other.m_redRange)
    , m_greenRange(other.m_greenRange)
    , m_blueRange(other.m_blueRange)
    , m_opacityRange(other.m_opacityRange)
    , m_initialAngularVelRange(other.m_initialAngularVelRange)
    , m_emitMinPeriod(other.m_emitMinPeriod)
    , m_emitMaxPeriod(other.m_emitMaxPeriod)
    , m_priorityRange(other.m_priorityRange)
    , m_maxEntities(other.m_maxEntities)
{
}

void EntityEmitter::readXML(const XmlElement& element)
{
    element.getDouble("minsizemult", m_minSizeMult);
    element.getDouble("maxsizemult", m_maxSizeMult);
    element.getDouble("emitwidth", m_emitWidth);
    element.getDouble("emitheight", m_emitHeight);
    element.getDouble("redrange", m_redRange);
    element.getDouble("greenrange", m_greenRange);
    element.getDouble("bluerange", m_blueRange);
    element.getDouble("opacityrange", m_opacityRange);
    element.getDouble("initialangularvelrange", m_initialAngularVelRange);
    element.getDouble("emitminperiod", m_emitMinPeriod);
    element.getDouble("emitmaxperiod", m_emitMaxPeriod);
    element.getInt("priorityrange", m_priorityRange);
    element.getInt("maxentities", m_maxEntities);
}

void EntityEmitter::writeXML(XmlElement& element) const
{
    element.setDouble("minsizemult", m_minSizeMult);
    element.setDouble("maxsizemult", m_maxSizeMult);
    element.setDouble("emitwidth", m_emitWidth);
    element.setDouble("emitheight", m_emitHeight);
    element.setDouble("redrange", m_redRange);
    element.setDouble("greenrange", m_greenRange);
    element.setDouble("bluerange", m_blueRange);
    element.setDouble("opacityrange", m_opacityRange);
    element.setDouble("initialangularvelrange", m_initialAngularVelRange);
    element.setDouble("emitminperiod", m_emitMinPeriod);
    element.setDouble("emitmaxperiod", m_emitMaxPeriod);
    element.setInt("priorityrange", m_priorityRange);
    element.setInt("maxentities", m_maxEntities);
}

bool EntityEmitter::readBinary(BinaryReader& reader)
{
    double* const doubles[] = {&m_minSizeMult, &m_maxSizeMult,   &m_emitWidth,    &m_emitHeight,
                               &m_redRange,    &m_greenRange,    &m_blueRange,    &m_opacityRange,
                               &m_initialAngularVelRange, &m_emitMinPeriod, &m_emitMaxPeriod};
    for (double* value : doubles)
        *value = reader.readDouble();
    m_priorityRange = reader.readInt();
    m_maxEntities = reader.readInt();
    if (reader.hasFailed())
        return false;
    for (const double* value : doubles) {
        if (!LevelRecordState::isUsableNumber(*value))
            return false;
    }
    return true;
}

void EntityEmitter::writeBinary(BinaryWriter& writer) const
{
    for (double value : {m_minSizeMult, m_maxSizeMult, m_emitWidth, m_emitHeight, m_redRange, m_greenRange,
                         m_blueRange, m_opacityRange, m_initialAngularVelRange, m_emitMinPeriod, m_emitMaxPeriod})
        writer.writeDouble(value);
    writer.writeInt(m_priorityRange);
    writer.writeInt(m_maxEntities);
}
