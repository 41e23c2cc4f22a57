/*
 * Passes drawing on to the level select's drawMap() while this window is visible.
 */
#include "game/screens/DrawAtPositionA.h"

#include "game/screens/LevelSelect.h"

void DrawAtPositionA::draw()
{
    if (!m_visible || !m_visibleAtFrameStart || !m_levelSelect)
        return;
    m_levelSelect->drawMap();
}
