/*
 * Paints a row of three stars from two HUD cells, empty and full, found once when the single
 * instance is made; drawMedal turns a medal into a star count and drawStars fills that many from
 * the left.
 */
#include "game/play/StarDisplay.h"

#include "game/play/HudLook.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"

StarDisplay* StarDisplay::s_instance = nullptr;

StarDisplay::StarDisplay()
    : m_emptyStar(findHudCell("starempty", "star display"))
    , m_fullStar(findHudCell("starfull", "star display"))
{
}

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

void StarDisplay::drawStars(int stars, int x, int y, double alpha)
{
    const int width = ImageMapCellRef::cellWidth(m_emptyStar);
    const int half = width / 2;
    // The outer stars overlap the middle one by 2 pixels and hang 4 lower: a cell 40 wide at x =
    // 100 gives left edges 42, 80 and 118.
    const int starX[3] = {x - half - width + 2, x - half, x + half - 2};
    const int starY[3] = {y + 10, y + 6, y + 10};
    for (int rank = 1; rank <= 3; ++rank) {
        ImageMap* map = ImageMapCellRef::selectCell(stars >= rank ? m_fullStar : m_emptyStar);
        if (!map)
            continue;
        map->setNormalBlend();
        map->setColour(1.0f, 1.0f, 1.0f, static_cast<float>(alpha));
        map->drawCellClipped(starX[rank - 1], starY[rank - 1], false, false);
        map->resetColour();
    }
}

void StarDisplay::drawMedal(int medal, int x, int y, double alpha)
{
    // Indexed by medal, so the range test must come before the lookup.
    static const int kStarsOfMedal[3] = {3, 2, 1};
    const int stars = medal >= 0 && medal < 3 ? kStarsOfMedal[medal] : 0;
    drawStars(stars, x, y, alpha);
}
