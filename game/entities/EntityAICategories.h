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

    EntityAICategories(const EntityAICategories&) = delete;
    EntityAICategories& operator=(const EntityAICategories&) = delete;

private:
    EntityAICategories() = default;
    ~EntityAICategories() = default;

    // In the order added; ids are never reused while the program runs.
    std::vector<std::string> m_typeNames;

    static EntityAICategories* s_instance;
};
