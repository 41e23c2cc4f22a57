/*
 * Fades a tinted image over a rectangle after an injury. trigger restarts the clock, update
 * advances it, and draw turns elapsed time and strength into an opacity, drawing nothing once that
 * is zero.
 */
#include "game/play/InjuryFlash.h"

#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Timer.h"

#include <algorithm>

namespace {

constexpr double kRiseSeconds = 0.06;
constexpr double kHoldUntilSeconds = 0.12;

} // namespace

// A new injury during a flash starts the rise again from zero opacity and replaces the old
// strength.
void InjuryFlash::trigger(double strength)
{
    m_elapsed = 0.0;
    m_strength = strength;
}

void InjuryFlash::update() { m_elapsed += Timer::getFrameStep(); }

double InjuryFlash::getAlpha() const
{
    // Strength 0.01 or less gives k 0, and 0.1 or more gives 1. At 0.055, k is 0.5, the peak 1.0
    // and the fade 0.3 seconds, so 0.27 seconds in the result is 0.5.
    const double k = std::clamp((m_strength - 0.01) / 0.09, 0.0, 1.0);
    const double peak = k + 0.5;
    const double fadeSeconds = 0.2 + 0.2 * k;
    double envelope = 0.0;
    if (m_elapsed < kRiseSeconds)
        envelope = m_elapsed / kRiseSeconds;
    else if (m_elapsed < kHoldUntilSeconds)
        envelope = 1.0;
    else if (m_elapsed < kHoldUntilSeconds + fadeSeconds)
        envelope = 1.0 - (m_elapsed - kHoldUntilSeconds) / fadeSeconds;
    return peak * envelope;
}

void InjuryFlash::draw(int x1, int y1, int x2, int y2) const
{
    const double alpha = getAlpha();
    if (alpha <= 0.0)
        return;
    if (!ImageMaps::hasInstance())
        return;
    ImageMapCellRef* cell = ImageMaps::getInstance()->findCell("injureclear");
    if (!cell || !cell->getImageMap())
        return;
    cell->select();
    ImageMap* map = cell->getImageMap();
    map->setColour(0.7f, 0.1f, 0.3f, static_cast<float>(alpha));
    map->drawCellQuad(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y1),
                      static_cast<float>(x2), static_cast<float>(y2), static_cast<float>(x1), static_cast<float>(y2));
    // The tint is set on the image map itself, so it is put back for later drawing.
    map->resetColour();
}
