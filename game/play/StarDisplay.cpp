#include "game/play/StarDisplay.h"

StarDisplay* StarDisplay::s_instance = nullptr;

StarDisplay* StarDisplay::getInstance()
{
    if (!s_instance)
        s_instance = new StarDisplay();
    return s_instance;
}

void StarDisplay::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}
