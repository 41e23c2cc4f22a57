/*
 * Keeps the map of named prototypes and drives its construction. getInstance publishes the
 * instance, lets the builders file their prototypes through addDefinition, then numbers the edible
 * kinds, names their pictures and resolves rule targets to type ids. The map is sorted by name, so
 * passes over it run in name order, not in the order of registration.
 */
#include "game/catalogue/ElementEntityDefs.h"

#include "game/catalogue/EatenEntityDefs.h"
#include "game/controllers/EntityController.h"
#include "game/effects/PlantSway.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "pzui/Paths.h"

#include <utility>
#include <vector>

ElementEntityDefs* ElementEntityDefs::s_instance = nullptr;

ElementEntityDefs* ElementEntityDefs::getInstance()
{
    if (!s_instance) {
        // The builders look their bases up through the instance while it is being made.
        s_instance = new ElementEntityDefs();
        // A base has to be registered before its copies are made: addBaseDefinitions, for one,
        // copies "biologist_base", which its own tables do not define.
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
    // A prototype held through getDefinition survives this; a pointer from getDefinitionPointer
    // does not keep one alive.
    delete s_instance;
    s_instance = nullptr;
}

ElementEntityDefs::ElementEntityDefs()
{
    // The file names are appended directly, so the folder text has to end with its separator.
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
    nameGalleryPictures();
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
    // The key is the name at this moment; renaming the prototype later leaves it filed under the
    // old one.
    if (prototype)
        m_definitions[prototype->getName()] = prototype;
}

void ElementEntityDefs::finalizeDefinitions()
{
    for (auto& definition : m_definitions) {
        ElementEntity& prototype = *definition.second;
        // Resolving waits until all builders have run, so a rule may name a definition registered
        // after its owner.
        prototype.resolveInteractionRules();
        for (int i = 0; i < prototype.getControllerCount(); ++i)
            prototype.getController(i)->resolveAffectTypes();
    }
    const std::shared_ptr<ElementEntity> shark = getDefinition("shark");
    // Without a "shark" the player type is set to -1, so no earlier value lingers.
    InteractionRule::setPlayerTypeId(shark ? shark->getTypeId() : -1);
}

void ElementEntityDefs::measureNaturalSizes(const std::set<std::string>& given)
{
    // Only the sheets that the skeletons draw from and that are not loaded yet are loaded here,
    // and freed again afterwards; every map keeps its needed flag.
    std::vector<ImageMap*> loadedHere;
    if (ImageMaps::hasInstance()) {
        std::vector<std::pair<ImageMap*, bool>> neededBefore;
        // The needed flags serve as scratch marks: they are saved and cleared, the skeletons to be
        // measured mark their sheets, and a marked sheet that is not loaded goes on the list.
        for (const auto& map : ImageMaps::getInstance()->getMaps()) {
            neededBefore.emplace_back(map.second.get(), map.second->isNeeded());
            map.second->setNeeded(false);
        }
        for (const auto& definition : m_definitions) {
            const Skeleton* skeleton = definition.second->getSkeleton();
            // Has to select the same prototypes as the measuring loop below, or one could be
            // measured without its sheets.
            if (skeleton && given.count(definition.first) == 0)
                skeleton->markImagesNeeded();
        }
        for (const auto& [map, needed] : neededBefore) {
            if (map->isNeeded() && !map->isLoaded())
                loadedHere.push_back(map);
            map->setNeeded(needed);
        }
        for (ImageMap* map : loadedHere)
            map->load();
    }

    for (const auto& definition : m_definitions) {
        ElementEntity& prototype = *definition.second;
        if (!prototype.getSkeleton() || given.count(definition.first) != 0)
            continue;
        // Remembers whether the instance was made just for measuring, so that one the prototype
        // already had is kept.
        const bool hadInstance = prototype.getSkeletonInstance() != nullptr;
        if (!hadInstance)
            prototype.setSkeletonInstance(std::make_unique<SkeletonInstance>(prototype.getSkeleton()));
        prototype.computeNaturalSize();
        prototype.computeBounds();
        if (!hadInstance)
            prototype.setSkeletonInstance(nullptr);
    }

    // Sheets that were loaded on entry are not in this list and stay loaded.
    for (ImageMap* map : loadedHere)
        map->unload();
}

void ElementEntityDefs::createSkeletonInstances()
{
    for (auto& definition : m_definitions)
        definition.second->initSkeleton();
}

void ElementEntityDefs::createPlantSwayGrids()
{
    for (auto& definition : m_definitions) {
        if (PlantSway* sway = definition.second->getPlantSway())
            sway->createGrid();
    }
}
