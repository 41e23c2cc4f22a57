#include "game/scores/HighScoreLevels.h"

HighScoreLevels* HighScoreLevels::s_instance = nullptr;

HighScoreLevels* HighScoreLevels::getInstance()
{
    if (!s_instance)
        s_instance = new HighScoreLevels();
    return s_instance;
}

void HighScoreLevels::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}
