#include "game/play/EatenDisplay.h"

#include "game/entities/ElementEntity.h"

EatenDisplay::EatenDisplay(GameWindow* gameWindow) : m_gameWindow(gameWindow)
{
    setName("eatendisplay");
    setRaiseOnClick(false);
    setVisible(false);
}

EatenDisplay::~EatenDisplay() = default;

void EatenDisplay::showEaten(const std::shared_ptr<ElementEntity>& eaten)
{
    if (!eaten)
        return;
    m_icon = eaten;
    setVisible(true);
}

void EatenDisplay::setShifted(bool shifted)
{
    m_shifted = shifted;
}
