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
