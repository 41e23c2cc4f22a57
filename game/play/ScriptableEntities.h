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

    // Files the entity under its script name, replacing an earlier entry of that name; an entity
    // without a script name is skipped.
    void add(const std::shared_ptr<ElementEntity>& entity);
    // Empty when the name is unknown or its entity is gone.
    std::shared_ptr<ElementEntity> find(const std::string& scriptName) const;
    int getCount() const { return static_cast<int>(m_entries.size()); }
    void clear() { m_entries.clear(); }

    ScriptableEntities(const ScriptableEntities&) = delete;
    ScriptableEntities& operator=(const ScriptableEntities&) = delete;

private:
    ScriptableEntities() = default;
    ~ScriptableEntities() = default;

    std::map<std::string, std::weak_ptr<ElementEntity>> m_entries;

    static ScriptableEntities* s_instance;
};
