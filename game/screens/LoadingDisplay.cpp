#include "game/screens/LoadingDisplay.h"

LoadingDisplay* LoadingDisplay::s_instance = nullptr;

LoadingDisplay* LoadingDisplay::getInstance()
{
    if (!s_instance)
        s_instance = new LoadingDisplay();
    return s_instance;
}

void LoadingDisplay::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}
