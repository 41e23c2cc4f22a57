#pragma once

class ElementEntity;

// Makes an entity spawn copies of itself instead of living. So far it only knows its entity.
class EntityEmitter {
public:
    EntityEmitter() = default;
    EntityEmitter(const EntityEmitter&) = default;
    EntityEmitter& operator=(const EntityEmitter&) = default;
    virtual ~EntityEmitter() = default;

    // Not owned: the entity holds the emitter.
    void setEntity(ElementEntity* entity) { m_entity = entity; }
    ElementEntity* getEntity() const { return m_entity; }

private:
    ElementEntity* m_entity = nullptr;
};
