#pragma once

#include <map>
#include <memory>
#include <string>

class ElementEntity;

// The registry of named entity definitions: prototype entities from which every creature and
// object of a level is copied. Creating it builds the catalogue and then completes it (the edible
// kinds are numbered). Main thread only.
class ElementEntityDefs {
public:
    // Created, with the whole catalogue, on first use.
    static ElementEntityDefs* getInstance();
    // Releases the registry's share of every prototype; nothing when there is no instance.
    static void deleteInstance();

    // The prototype registered under exactly that name, or empty. Callers copy it and never change it.
    std::shared_ptr<ElementEntity> getDefinition(const std::string& name) const;
    // Files a finished prototype under its name, replacing one of the same name.
    void registerDefinition(const std::shared_ptr<ElementEntity>& prototype);
    // Once every prototype exists: the type names of every prototype's rules become type ids, and
    // the type of "shark" becomes the player type the rules' summary flag looks for.
    void finalizeDefinitions();
    int getDefinitionCount() const { return static_cast<int>(m_definitions.size()); }

    ElementEntityDefs(const ElementEntityDefs&) = delete;
    ElementEntityDefs& operator=(const ElementEntityDefs&) = delete;

private:
    ElementEntityDefs();
    ~ElementEntityDefs();

    void completeCatalogue();

    std::map<std::string, std::shared_ptr<ElementEntity>> m_definitions;

    static ElementEntityDefs* s_instance;
};
