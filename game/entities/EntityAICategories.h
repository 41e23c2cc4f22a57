#pragma once

#include <string>
#include <vector>

// The process-wide table of entity type names; a type id is the index of its name here. Created
// empty on first use, deleted at shutdown. Main thread only.
class EntityAICategories {
public:
    static EntityAICategories* getInstance();
    // Frees the table; nothing happens when none exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // Appends without searching: a name added twice gets two ids.
    int add(const std::string& name);
    // The first index of the name, appending it when absent.
    int addUnique(const std::string& name);
    // The first index of the name (exact bytes), -1 when absent.
    int find(const std::string& name) const;
    int getCount() const { return static_cast<int>(m_typeNames.size()); }

    EntityAICategories(const EntityAICategories&) = delete;
    EntityAICategories& operator=(const EntityAICategories&) = delete;

private:
    EntityAICategories() = default;
    ~EntityAICategories() = default;

    // In the order added; ids are never reused while the program runs.
    std::vector<std::string> m_typeNames;

    static EntityAICategories* s_instance;
};
