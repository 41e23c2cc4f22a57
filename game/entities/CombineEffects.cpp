#include "game/entities/CombineEffects.h"

CombineEffects* CombineEffects::s_instance = nullptr;

CombineEffects* CombineEffects::getInstance()
{
    if (!s_instance)
        s_instance = new CombineEffects();
    return s_instance;
}

void CombineEffects::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

CombineEffects::~CombineEffects() = default;
