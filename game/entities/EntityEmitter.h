#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class BinaryReader;
class BinaryWriter;
class ElementEntity;
class XmlElement;

// Makes an entity spawn copies of itself around its position instead of living. So far it holds
// the settings a level gives it and spawns nothing.
class EntityEmitter {
public:
    // The record's size in the binary level file: eleven doubles and two ints.
    static constexpr int kBinaryBytes = 96;

    EntityEmitter() = default;
    // Copies the owner, the timers and every setting; the copy starts with nothing spawned.
    EntityEmitter(const EntityEmitter& other);
    EntityEmitter& operator=(const EntityEmitter&) = delete;
    virtual ~EntityEmitter() = default;

    // Not owned: the entity holds the emitter.
    void setEntity(ElementEntity* entity) { m_entity = entity; }
    ElementEntity* getEntity() const { return m_entity; }

    // The "entemit" attributes; a missing one keeps its value.
    void readXML(const XmlElement& element);
    void writeXML(XmlElement& element) const;
    // False when the record is cut short or holds a number no level holds.
    bool readBinary(BinaryReader& reader);
    void writeBinary(BinaryWriter& writer) const;

    // Once per update of its entity.
    void update() {}

    double getMinSizeMult() const { return m_minSizeMult; }
    double getMaxSizeMult() const { return m_maxSizeMult; }
    double getEmitMinPeriod() const { return m_emitMinPeriod; }
    double getEmitMaxPeriod() const { return m_emitMaxPeriod; }
    int32_t getPriorityRange() const { return m_priorityRange; }
    int32_t getMaxEntities() const { return m_maxEntities; }
    void setSizeMults(double minimum, double maximum)
    {
        m_minSizeMult = minimum;
        m_maxSizeMult = maximum;
    }
    void setPeriods(double minimum, double maximum)
    {
        m_emitMinPeriod = minimum;
        m_emitMaxPeriod = maximum;
    }
    void setMaxEntities(int32_t count) { m_maxEntities = count; }

private:
    ElementEntity* m_entity = nullptr;
    bool m_started = false;
    double m_spawnTimer = 0.0;
    std::vector<std::shared_ptr<ElementEntity>> m_spawned;
    double m_cleanupTimer = 0.0;
    int32_t m_priorityCounter = 0;
    double m_minSizeMult = 1.0;
    double m_maxSizeMult = 1.0;
    double m_emitWidth = 0.0;
    double m_emitHeight = 0.0;
    double m_redRange = 0.0;
    double m_greenRange = 0.0;
    double m_blueRange = 0.0;
    double m_opacityRange = 0.0;
    double m_initialAngularVelRange = 0.0;
    double m_emitMinPeriod = 5.0;
    double m_emitMaxPeriod = 10.0;
    int32_t m_priorityRange = 0;
    int32_t m_maxEntities = 10;
};
