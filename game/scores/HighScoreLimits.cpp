#include "game/scores/HighScoreLimits.h"

HighScoreLimits* HighScoreLimits::s_instance = nullptr;

HighScoreLimits* HighScoreLimits::getInstance()
{
    if (!s_instance)
        s_instance = new HighScoreLimits();
    return s_instance;
}

void HighScoreLimits::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}
