#pragma once

#include <memory>
#include <string>

class ElementEntity;

// One edible kind: an entry of the creature gallery and one counter of the eaten totals. Its
// entity is the kind's own copy of the prototype that queued it, which the gallery draws.
class EatenEntityDef {
public:
    EatenEntityDef(std::shared_ptr<ElementEntity> entity, const std::string& name);
    virtual ~EatenEntityDef();

    virtual std::shared_ptr<ElementEntity> getEntity() const { return m_entity; }
    virtual std::string getName() const { return m_name; }

private:
    std::shared_ptr<ElementEntity> m_entity;
    std::string m_name;
};
