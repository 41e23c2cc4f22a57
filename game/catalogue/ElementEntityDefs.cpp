#include "game/catalogue/ElementEntityDefs.h"

#include "game/catalogue/EatenEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"

ElementEntityDefs* ElementEntityDefs::s_instance = nullptr;

ElementEntityDefs* ElementEntityDefs::getInstance()
{
    if (!s_instance)
        s_instance = new ElementEntityDefs();
    return s_instance;
}

void ElementEntityDefs::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

ElementEntityDefs::ElementEntityDefs()
{
    // The catalogue builders register their definitions here, before the catalogue is completed.
    completeCatalogue();
}

ElementEntityDefs::~ElementEntityDefs() = default;

void ElementEntityDefs::completeCatalogue()
{
    EatenEntityDefs::getInstance()->buildDefinitions();
}

std::shared_ptr<ElementEntity> ElementEntityDefs::getDefinition(const std::string& name) const
{
    auto found = m_definitions.find(name);
    return found == m_definitions.end() ? nullptr : found->second;
}

void ElementEntityDefs::registerDefinition(const std::shared_ptr<ElementEntity>& prototype)
{
    if (prototype)
        m_definitions[prototype->getName()] = prototype;
}

void ElementEntityDefs::finalizeDefinitions()
{
    for (auto& definition : m_definitions)
        definition.second->resolveInteractionRules();
    const std::shared_ptr<ElementEntity> shark = getDefinition("shark");
    InteractionRule::setPlayerTypeId(shark ? shark->getTypeId() : -1);
}
