#include "game/entities/SkeletonManager.h"

SkeletonManager* SkeletonManager::s_instance = nullptr;

SkeletonManager* SkeletonManager::getInstance()
{
    if (!s_instance)
        s_instance = new SkeletonManager();
    return s_instance;
}

void SkeletonManager::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

SkeletonManager::~SkeletonManager() = default;
