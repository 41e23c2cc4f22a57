#include "game/effects/WaterArea.h"

#include "game/world/LayerDrawState.h"

void WaterArea::drawBackdrop(LayerView&, double, const LayerDrawState&) {}

void WaterArea::drawWaterBody(LayerView&, double, const LayerDrawState&) {}

void WaterArea::drawSurfaceBack(LayerView&, double, const LayerDrawState&) {}

void WaterArea::drawParticles(LayerView&, double) {}

void WaterArea::drawSurfaceFront(LayerView&, double, const LayerDrawState&) {}

void WaterArea::buildSurfaceBand(const LayerView&, int, double, const LayerDrawState&, std::vector<WaterVertex>&) const {}

void WaterArea::buildSurfaceOverlay(const LayerView&, double, const LayerDrawState&, std::vector<WaterVertex>&,
                                    std::vector<WaterVertex>&) const
{
}

void WaterArea::buildFoamLine(const LayerView&, double, bool, const LayerDrawState&, std::vector<WaterVertex>&) const {}

void WaterArea::setTextures(KGraphic* tile, KGraphic* white)
{
    m_tile = tile;
    m_white = white;
    m_texturesSet = true;
}
