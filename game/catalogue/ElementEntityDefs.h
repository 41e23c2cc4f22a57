#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ElementEntity;
struct GeometryOverride;

// The registry of named entity definitions: prototype entities from which every creature and
// object of a level is copied. Creating it builds the whole built-in catalogue with its four
// builders, reads the geometry overrides between the second builder's new entries (and its copies
// drawn from pictures of their own) and its other copies, then completes the catalogue: the edible
// kinds are numbered and every prototype's rule and controller targets become type ids. Main thread
// only.
class ElementEntityDefs {
public:
    // Created, with the whole catalogue, on first use.
    static ElementEntityDefs* getInstance();
    // Releases the registry's share of every prototype; nothing when there is no instance.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // The prototype registered under exactly that name, or empty. Callers copy it and never change it.
    std::shared_ptr<ElementEntity> getDefinition(const std::string& name) const;
    // The same as a plain pointer, owned by the registry; null when absent.
    ElementEntity* getDefinitionPointer(const std::string& name) const;
    // Files a finished prototype under its current name, replacing one of the same name.
    void addDefinition(const std::shared_ptr<ElementEntity>& prototype);
    // addDefinition by another name.
    void registerDefinition(const std::shared_ptr<ElementEntity>& prototype) { addDefinition(prototype); }
    int getDefinitionCount() const { return static_cast<int>(m_definitions.size()); }
    // Every prototype by name, in name order.
    const std::map<std::string, std::shared_ptr<ElementEntity>>& getDefinitions() const { return m_definitions; }

    // Every rule's and every controller filter's type name becomes a type id (names no
    // definition bears stay -1), and the type of "shark" becomes the player type.
    void finalizeDefinitions();
    // Each prototype with a skeleton gets its skeleton instance, in name order.
    void createSkeletonInstances();
    // Each swaying plant builds its grid, in name order.
    void createPlantSwayGrids();

    // The geometry overrides of "entityintersections.xml" in the editable folder, applied to every
    // registered prototype (whose three shape sets are emptied first, even without a file). The
    // kinds drawn by skeletons that the file does not give are measured first.
    void loadEntityIntersections();
    // The same from another file.
    void loadEntityIntersectionsFrom(const std::string& path);

    // The settings every player creature shares: rules, steering controller, components.
    void setupPlayerCreature(const std::shared_ptr<ElementEntity>& creature);

    const std::string& getIntersectionsXmlPath() const { return m_intersectionsXmlPath; }

    // Whether the geometry file gives the kind geometry of its own: every kind made new, and every
    // copy that wears a picture of its own (its own skeleton or picture), all registered before the
    // file is read. The other copies carry their base's; false for a name not registered. What the
    // content generator measures and writes into the file.
    bool hasGeometryOfItsOwn(const std::string& name) const { return m_ownGeometry.count(name) != 0; }

    ElementEntityDefs(const ElementEntityDefs&) = delete;
    ElementEntityDefs& operator=(const ElementEntityDefs&) = delete;

private:
    ElementEntityDefs();
    ~ElementEntityDefs();

    // The four builders, run by the constructor in this order.
    void addPlayerAndCreatureDefinitions();
    // The people, creatures, vessels, aircraft and projectiles after the player creatures.
    void addCreatureDefinitions();
    void addBaseDefinitions();
    void addLevelVariants1();
    void addLevelVariants2();
    void completeCatalogue();
    // Every edible kind's picture name, by which the gallery orders the kinds.
    void nameGalleryPictures();
    // Every kind drawn by a skeleton, but those named in given, measures its natural size from it,
    // with the skeletons' picture sheets loaded for the while.
    void measureNaturalSizes(const std::set<std::string>& given);
    // The readable entries of a geometry file that name registered prototypes, in file order; an
    // unreadable entry is logged and left out.
    void readEntries(const std::string& path, std::vector<std::pair<ElementEntity*, GeometryOverride>>& entries) const;

    std::string m_intersectionsXmlPath;
    // Stored for the binary twin of the overrides, which nothing reads.
    std::string m_intersectionsBinPath;
    std::map<std::string, std::shared_ptr<ElementEntity>> m_definitions;
    // The kinds registered before the geometry file is read, which it gives geometry of their own.
    std::set<std::string> m_ownGeometry;

    static ElementEntityDefs* s_instance;
};
