#include "game/screens/MainMenu.h"

MainMenu::MainMenu()
{
    setName("mainmenu");
}

MainMenu::~MainMenu() = default;
