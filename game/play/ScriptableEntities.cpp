#include "game/play/ScriptableEntities.h"

#include "game/entities/ElementEntity.h"

ScriptableEntities* ScriptableEntities::s_instance = nullptr;

ScriptableEntities* ScriptableEntities::getInstance()
{
    if (!s_instance)
        s_instance = new ScriptableEntities();
    return s_instance;
}

void ScriptableEntities::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void ScriptableEntities::add(const std::shared_ptr<ElementEntity>& entity)
{
    if (!entity || entity->getScriptName().empty())
        return;
    m_entries[entity->getScriptName()] = entity;
}

std::shared_ptr<ElementEntity> ScriptableEntities::find(const std::string& scriptName) const
{
    auto found = m_entries.find(scriptName);
    return found == m_entries.end() ? nullptr : found->second.lock();
}
