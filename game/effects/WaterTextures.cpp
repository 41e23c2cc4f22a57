#include "game/effects/WaterTextures.h"

WaterTextures* WaterTextures::s_instance = nullptr;

WaterTextures* WaterTextures::getInstance()
{
    if (!s_instance)
        s_instance = new WaterTextures();
    return s_instance;
}

void WaterTextures::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}
