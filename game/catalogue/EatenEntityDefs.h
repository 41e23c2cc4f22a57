#pragma once

#include "game/app/player/EdibleKinds.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class EatenEntityDef;
class ElementEntity;

// The registry of edible kinds. The catalogue queues kinds and aliases while it is built; the
// build numbers the kinds in queue order and stamps every queuing prototype (and its kind copy)
// with its kind's index, which level entities carry on as ElementEntity::getEatenDefIndex.
// Kinds are never removed or renumbered afterwards. While it exists it is the registry that the
// player's eaten totals read (EdibleKinds). Main thread only.
class EatenEntityDefs : public EdibleKinds {
public:
    // Created empty on first use.
    static EatenEntityDefs* getInstance();
    // Releases every kind (and with it the kind copies); nothing when there is no instance.
    static void deleteInstance();
    // Whether the registry exists, without making one.
    static bool hasInstance() { return s_instance != nullptr; }

    // Queues a kind of that name, counted for the prototype. Nothing else happens until the build.
    void addEatenEntity(const std::string& kindName, std::shared_ptr<ElementEntity> prototype);
    // The prototype will count as the kind of that name (resolved at the build, so the kind may be
    // queued later).
    void addEatenEntityAlias(const std::string& kindName, std::shared_ptr<ElementEntity> prototype);
    // Numbers the queued kinds and resolves the aliases; run once when the catalogue is complete
    // (later calls do nothing).
    void buildDefinitions();

    // Each kind's swaying plant builds its grid, in index order, for the gallery.
    void createPlantSwayGrids();

    // Empty when the index is negative or not less than the number of kinds.
    std::shared_ptr<EatenEntityDef> getDefinition(int index) const;
    int getDefinitionCount() const { return static_cast<int>(m_definitions.size()); }

    int getKindCount() const override { return getDefinitionCount(); }
    std::string getKindName(int index) const override;
    std::shared_ptr<ElementEntity> getKindEntity(int index) const override;
    int getKindOf(const ElementEntity* entity) const override;

    EatenEntityDefs(const EatenEntityDefs&) = delete;
    EatenEntityDefs& operator=(const EatenEntityDefs&) = delete;

private:
    EatenEntityDefs();
    ~EatenEntityDefs();

    using Pending = std::pair<std::string, std::shared_ptr<ElementEntity>>;
    // Kept after the build.
    std::vector<Pending> m_pendingKinds;
    std::vector<Pending> m_pendingAliases;
    // A kind's position here is its edible-kind index.
    std::vector<std::shared_ptr<EatenEntityDef>> m_definitions;
    bool m_built = false;

    static EatenEntityDefs* s_instance;
};
