#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class BinaryReader;
class BinaryWriter;
class ElementEntity;
class XmlElement;

// Makes an entity spawn copies of itself around its position instead of living: at random
// intervals, each copy a little different in size, colour, spin and draw priority, up to a
// maximum counted at once. A copy stays counted until it is dead.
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
    void setOwner(ElementEntity* owner) { m_owner = owner; }
    ElementEntity* getOwner() const { return m_owner; }

    // The "entemit" attributes; a missing one keeps its value.
    void readXML(const XmlElement& element);
    void writeXML(XmlElement& element) const;
    // False when the record is cut short or holds a number no level holds.
    bool readBinary(BinaryReader& reader);
    void writeBinary(BinaryWriter& writer) const;

    // Once per update of its entity: a spawn attempt when the timer has run out and fewer than
    // the maximum are counted (retried every update until one succeeds), and every 2 to 3 s the
    // dead copies stop being counted.
    void update();
    // One spawn attempt: false when a copy that could eat a player would appear within 300 units
    // (edge to edge) of one, or when the owner is in no level's element world.
    bool emit();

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
    void setEmitArea(double width, double height)
    {
        m_emitWidth = width;
        m_emitHeight = height;
    }
    void setColourRanges(double red, double green, double blue, double opacity)
    {
        m_redRange = red;
        m_greenRange = green;
        m_blueRange = blue;
        m_opacityRange = opacity;
    }
    void setInitialAngularVelRange(double range) { m_initialAngularVelRange = range; }
    void setPriorityRange(int32_t range) { m_priorityRange = range; }
    double getSpawnTimer() const { return m_spawnTimer; }
    int32_t getSpawnedCount() const { return m_spawnedCount; }
    const std::vector<std::shared_ptr<ElementEntity>>& getSpawned() const { return m_spawned; }

private:
    void dropDeadCopies();
    // The copy's priority offset, then the next one: 0 up to the range and back to 0 (down for a
    // negative range).
    int32_t nextPriorityOffset();
    bool isNearPlayer() const;

    ElementEntity* m_owner = nullptr;
    bool m_started = false;
    double m_spawnTimer = 0.0;
    std::vector<std::shared_ptr<ElementEntity>> m_spawned;
    int32_t m_spawnedCount = 0;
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
