#include "game/effects/WaterAreas.h"

void WaterAreas::acquireEngines()
{
}

void WaterAreas::releaseEngines()
{
}
