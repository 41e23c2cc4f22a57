#include "game/effects/WavePoolEngines.h"

WavePoolEngines* WavePoolEngines::s_instance = nullptr;

WavePoolEngines* WavePoolEngines::getInstance()
{
    if (!s_instance)
        s_instance = new WavePoolEngines();
    return s_instance;
}

void WavePoolEngines::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}
