#include "game/effects/WaterAreas.h"

#include "game/world/ElementWater.h"

void WaterAreas::acquireEngines()
{
}

void WaterAreas::releaseEngines()
{
}

void WaterAreas::addWaterArea(const std::shared_ptr<ElementWater>& water)
{
    if (!water)
        return;
    Area area;
    area.topLeft = water->getCorner1Absolute();
    area.bottomRight = water->getCorner2Absolute();
    area.showBackdrop = water->getShowBackdrop();
    area.backdropOption = water->getBackdropOption();
    area.backdropOffset = water->getBackdropOffset();
    area.backdropHeight = water->getBackdropHeight();
    area.showGradient = water->getShowGradient();
    area.gradientDepth = water->getGradientDepth();
    area.showSurface = water->getShowSurface();
    area.surfaceTracking = water->getSurfaceTracking();
    area.surfaceOption = water->getSurfaceOption();
    area.waveSpeed = water->getWaveSpeed();
    area.particleScale = water->getParticleScale();
    area.lightRaysA = water->getLightRaysA();
    area.lightRaysB = water->getLightRaysB();
    area.climate = water->getClimate();
    for (int i = 0; i < 3; ++i)
        area.moteLayers[i] = water->getMoteLayer(i);
    m_areas.push_back(area);
}

void WaterAreas::drawBackdrop(LayerView&, double, const LayerDrawState&) {}

void WaterAreas::drawWaterBody(LayerView&, double, const LayerDrawState&) {}

void WaterAreas::drawSurfaceBack(LayerView&, double, const LayerDrawState&) {}

void WaterAreas::drawParticles(LayerView&, double) {}

void WaterAreas::drawSurfaceFront(LayerView&, double) {}

void WaterAreas::createSplash(double, double, double, double, double, ElementEntity&) {}

void WaterAreas::emitWake(ElementEntity&) {}

AirBubbleEngine* WaterAreas::getAirBubbleEngineAt(double, double) const
{
    return nullptr;
}

double WaterAreas::getSurfaceViewY(const Matrix2x3&, const LayerDrawState&) const
{
    return 0.0;
}

const WaterAreas::Area* WaterAreas::areaAt(double x) const
{
    for (const Area& area : m_areas) {
        if (x >= area.topLeft.x && x <= area.bottomRight.x)
            return &area;
    }
    return nullptr;
}

bool WaterAreas::isUnderwater(double x, double y) const
{
    const Area* area = areaAt(x);
    return area && y > area->topLeft.y;
}

double WaterAreas::depthBelowSurface(double x, double y) const
{
    const Area* area = areaAt(x);
    return area ? y - area->topLeft.y : y - 1000.0;
}
