#include "game/effects/InjuryFlash.h"

#include "KEngine.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <algorithm>

namespace {

constexpr double kRiseSeconds = 0.06;
constexpr double kHoldUntil = 0.12;

} // namespace

void InjuryFlash::trigger(double strength)
{
    m_elapsed = 0.0;
    m_strength = strength;
}

void InjuryFlash::update()
{
    m_elapsed += Timer::getFrameStep();
}

double InjuryFlash::getAlpha() const
{
    // Hurts from 0.01 to 0.1 strength span the range from the faintest to the brightest flash.
    double weight = (m_strength - 0.01) / 0.09;
    clampDouble(weight, 0.0, 1.0);
    const double peak = weight + 0.5;
    const double fadeSeconds = 0.2 + 0.2 * weight;
    double envelope = 0.0;
    if (m_elapsed < kRiseSeconds)
        envelope = m_elapsed / kRiseSeconds;
    else if (m_elapsed < kHoldUntil)
        envelope = 1.0;
    else if (m_elapsed < kHoldUntil + fadeSeconds)
        envelope = 1.0 - (m_elapsed - kHoldUntil) / fadeSeconds;
    return peak * envelope;
}

void InjuryFlash::draw(int x1, int y1, int x2, int y2)
{
    const double alpha = getAlpha();
    if (alpha <= 0.0)
        return;
    // Looked up on first use: cameras exist before the pictures do.
    if (!m_cellLooked) {
        m_cellLooked = true;
        m_cell = ImageMaps::getInstance()->findCell("injureclear");
        if (!m_cell)
            KEngine::logMessage("%s", "injury flash: no image cell 'injureclear'; it is not drawn");
    }
    ImageMap* map = ImageMapCellRef::selectCell(m_cell);
    if (!map)
        return;
    map->setColour(0.7f, 0.1f, 0.3f, static_cast<float>(std::min(alpha, 1.0)));
    // Through the window's world transform, which places this view in a split screen; the colour
    // carries the flash's alpha.
    const ImageMapCell& cell = map->getCell(map->getCurrentCell());
    map->drawCellMatrixF(cell.x1, cell.y1, cell.x2, cell.y2, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, x1, y1, x2, y1, x2, y2, x1,
                         y2, 0.0, 0.0, 0.0, 1.0);
    map->resetColour();
}
