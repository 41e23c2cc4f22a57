#pragma once

#include <map>
#include <memory>
#include <string>

class ElementEntity;

// The entities that level scripts address by name. An entry does not keep its entity alive.
// Created on first use, deleted at shutdown. Main thread only.
class ScriptableEntities {
public:
    static ScriptableEntities* getInstance();
    // Frees the map; nothing happens when none exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    ScriptableEntities(const ScriptableEntities&) = delete;
    ScriptableEntities& operator=(const ScriptableEntities&) = delete;

private:
    ScriptableEntities() = default;
    ~ScriptableEntities() = default;

    std::map<std::string, std::weak_ptr<ElementEntity>> m_entries;

    static ScriptableEntities* s_instance;
};
