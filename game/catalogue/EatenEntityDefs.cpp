/*
 * Turns queued pairs of name and prototype into numbered edible kinds and answers lookups by
 * number. Queuing stores a pair and nothing more; the build then copies each prototype, appends
 * the kind, and stamps its position on prototype and copy alike, before aliases take the number of
 * the kind they name. The name and entity lookups go through getDefinition, whose range check
 * turns a bad index into an empty string or null.
 */
#include "game/catalogue/EatenEntityDefs.h"

#include "game/catalogue/EatenEntityDef.h"
#include "game/effects/PlantSway.h"
#include "game/entities/ElementEntity.h"

EatenEntityDefs* EatenEntityDefs::s_instance = nullptr;

EatenEntityDefs* EatenEntityDefs::getInstance()
{
    if (!s_instance)
        s_instance = new EatenEntityDefs();
    return s_instance;
}

void EatenEntityDefs::deleteInstance()
{
    delete s_instance;
    // Cleared so that the next getInstance makes a fresh registry, which has to be queued and
    // built again.
    s_instance = nullptr;
}

EatenEntityDefs::EatenEntityDefs() { EdibleKinds::setRegistry(this); }

// Withdraws the pointer set by the constructor, so the eaten totals are not left reading a deleted
// registry.
EatenEntityDefs::~EatenEntityDefs() { EdibleKinds::setRegistry(nullptr); }

void EatenEntityDefs::addEatenEntity(const std::string& kindName, std::shared_ptr<ElementEntity> prototype)
{
    m_pendingKinds.emplace_back(kindName, std::move(prototype));
}

void EatenEntityDefs::addEatenEntityAlias(const std::string& kindName, std::shared_ptr<ElementEntity> prototype)
{
    m_pendingAliases.emplace_back(kindName, std::move(prototype));
}

void EatenEntityDefs::buildDefinitions()
{
    // Kinds are numbered once; a second build would renumber what counters already hold.
    if (m_built)
        return;
    // Anything queued after this point stays pending and never gets a number.
    m_built = true;

    for (const Pending& kind : m_pendingKinds) {
        // A null prototype uses up no number: if the second of three queued kinds is null, the
        // third gets index 1.
        if (!kind.second)
            continue;
        auto copy = std::make_shared<ElementEntity>(*kind.second);
        m_definitions.push_back(std::make_shared<EatenEntityDef>(copy, kind.first));
        const int index = static_cast<int>(m_definitions.size()) - 1;
        kind.second->setEatenDefIndex(index);
        // The copy was taken before the prototype was stamped, so it needs the index set
        // separately.
        copy->setEatenDefIndex(index);
    }

    // Aliases are resolved only now, so they may name a kind that was queued after them.
    for (const Pending& alias : m_pendingAliases) {
        if (!alias.second)
            continue;
        // Stays -1 when no kind bears the name; of two kinds with one name, the first built wins.
        int index = -1;
        for (size_t i = 0; i < m_definitions.size(); ++i) {
            if (m_definitions[i]->getName() == alias.first) {
                index = static_cast<int>(i);
                break;
            }
        }
        alias.second->setEatenDefIndex(index);
    }
}

std::shared_ptr<EatenEntityDef> EatenEntityDefs::getDefinition(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_definitions.size()))
        return nullptr;
    return m_definitions[static_cast<size_t>(index)];
}

void EatenEntityDefs::createPlantSwayGrids()
{
    for (const std::shared_ptr<EatenEntityDef>& definition : m_definitions) {
        const std::shared_ptr<ElementEntity> entity = definition ? definition->getEntity() : nullptr;
        if (PlantSway* sway = entity ? entity->getPlantSway() : nullptr)
            sway->createGrid();
    }
}

std::string EatenEntityDefs::getKindName(int index) const
{
    const std::shared_ptr<EatenEntityDef> definition = getDefinition(index);
    return definition ? definition->getName() : std::string();
}

std::shared_ptr<ElementEntity> EatenEntityDefs::getKindEntity(int index) const
{
    const std::shared_ptr<EatenEntityDef> definition = getDefinition(index);
    return definition ? definition->getEntity() : nullptr;
}

int EatenEntityDefs::getKindOf(const ElementEntity* entity) const { return entity ? entity->getEatenDefIndex() : -1; }
