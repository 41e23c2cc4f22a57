#include "game/screens/LogoScreens.h"

LogoScreens::LogoScreens()
{
    setName("logoscreens");
}

LogoScreens::~LogoScreens() = default;
