#include "game/catalogue/ElementEntityDefs.h"

#include "game/catalogue/EatenEntityDefs.h"
#include "game/controllers/EntityController.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "pzui/Paths.h"

ElementEntityDefs* ElementEntityDefs::s_instance = nullptr;

ElementEntityDefs* ElementEntityDefs::getInstance()
{
    if (!s_instance) {
        // The builders look their bases up through the instance while it is being made.
        s_instance = new ElementEntityDefs();
        s_instance->addPlayerAndCreatureDefinitions();
        s_instance->addBaseDefinitions();
        s_instance->addLevelVariants1();
        s_instance->addLevelVariants2();
        s_instance->completeCatalogue();
    }
    return s_instance;
}

void ElementEntityDefs::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

ElementEntityDefs::ElementEntityDefs()
{
    const std::string folder = Paths::getInstance()->getEditableFolder();
    m_intersectionsXmlPath = folder + "entityintersections.xml";
    m_intersectionsBinPath = folder + "entityintersections.bin";
}

ElementEntityDefs::~ElementEntityDefs() = default;

void ElementEntityDefs::completeCatalogue()
{
    // The kinds copy their prototypes before the rules are resolved: the copies serve the gallery
    // and the counters, which never consult rules.
    EatenEntityDefs::getInstance()->buildDefinitions();
    finalizeDefinitions();
}

std::shared_ptr<ElementEntity> ElementEntityDefs::getDefinition(const std::string& name) const
{
    auto found = m_definitions.find(name);
    return found == m_definitions.end() ? nullptr : found->second;
}

ElementEntity* ElementEntityDefs::getDefinitionPointer(const std::string& name) const
{
    auto found = m_definitions.find(name);
    return found == m_definitions.end() ? nullptr : found->second.get();
}

void ElementEntityDefs::addDefinition(const std::shared_ptr<ElementEntity>& prototype)
{
    if (prototype)
        m_definitions[prototype->getName()] = prototype;
}

void ElementEntityDefs::finalizeDefinitions()
{
    for (auto& definition : m_definitions) {
        ElementEntity& prototype = *definition.second;
        prototype.resolveInteractionRules();
        for (int i = 0; i < prototype.getControllerCount(); ++i)
            prototype.getController(i)->resolveAffectTypes();
    }
    const std::shared_ptr<ElementEntity> shark = getDefinition("shark");
    InteractionRule::setPlayerTypeId(shark ? shark->getTypeId() : -1);
}

void ElementEntityDefs::createSkeletonInstances()
{
    for (auto& definition : m_definitions)
        definition.second->initSkeleton();
}

// Swaying plants have no grid to build yet.
void ElementEntityDefs::createPlantSwayGrids() {}
