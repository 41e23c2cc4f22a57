#include "game/entities/EntityAICategories.h"

EntityAICategories* EntityAICategories::s_instance = nullptr;

EntityAICategories* EntityAICategories::getInstance()
{
    if (!s_instance)
        s_instance = new EntityAICategories();
    return s_instance;
}

void EntityAICategories::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}
