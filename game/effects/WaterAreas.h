#pragma once

#include "pzui/Vector2.h"

#include <memory>
#include <vector>

class AirBubbleEngine;
class ElementEntity;
class ElementWater;
class LayerView;
class Matrix2x3;
struct LayerDrawState;

// The water areas of one level, one per water element of its files; the level owns it. Each area
// borrows four particle engines from the shared pools while its sub-level is current and gives
// them back when the game moves on. So far an area keeps its rectangle and look settings, answers
// depth questions from its resting surface, and draws nothing.
class WaterAreas {
public:
    WaterAreas() = default;
    virtual ~WaterAreas() = default;

    // Every area takes its pooled engines; the game window calls it for the current sub-level.
    virtual void acquireEngines();
    // Every area gives its pooled engines back.
    virtual void releaseEngines();

    // Copies what the area needs from the element: its absolute corners (the first one's y is
    // the resting surface) and its look settings. Keeps no reference to the element.
    void addWaterArea(const std::shared_ptr<ElementWater>& water);
    void clear() { m_areas.clear(); }
    int getAreaCount() const { return static_cast<int>(m_areas.size()); }

    // The water passes of the level draw.
    virtual void drawBackdrop(LayerView& view, double layerScale, const LayerDrawState& drawState);
    virtual void drawWaterBody(LayerView& view, double layerScale, const LayerDrawState& drawState);
    virtual void drawSurfaceBack(LayerView& view, double layerScale, const LayerDrawState& drawState);
    virtual void drawParticles(LayerView& view, double layerScale);
    virtual void drawSurfaceFront(LayerView& view, double layerScale);
    // The surface offset of the first area with a visible surface; 0 when none.
    virtual double getSurfaceViewY(const Matrix2x3& viewTransform, const LayerDrawState& drawState) const;

    // Below the resting surface of the area found at x.
    bool isUnderwater(double x, double y) const;
    // y minus the resting surface of the area found at x, positive below it; y - 1000 without one.
    double depthBelowSurface(double x, double y) const;
    // The same against the wave height at x; the surface does not move yet, so it is the resting one.
    double depthBelowWave(double x, double y) const { return depthBelowSurface(x, y); }

    // The splash an entity makes entering (strength above 0) or leaving (below 0) the water, and
    // the spray it throws moving along the surface. Nothing is shown yet.
    virtual void createSplash(double x, double y, double strength, double vx, double vy, ElementEntity& entity);
    virtual void emitWake(ElementEntity& entity);
    // Null while the areas hold no engines.
    AirBubbleEngine* getAirBubbleEngineAt(double x, double y) const;

    WaterAreas(const WaterAreas&) = delete;
    WaterAreas& operator=(const WaterAreas&) = delete;

private:
    struct Area {
        Vector2 topLeft;
        Vector2 bottomRight;
        bool showBackdrop = false;
        bool backdropOption = false;
        double backdropOffset = 0.0;
        double backdropHeight = 0.0;
        bool showGradient = false;
        double gradientDepth = 0.0;
        bool showSurface = false;
        bool surfaceTracking = false;
        bool surfaceOption = false;
        double waveSpeed = 0.0;
        double particleScale = 0.0;
        bool lightRaysA = false;
        bool lightRaysB = false;
        int climate = 0;
        bool moteLayers[3] = {false, false, false};
    };

    const Area* areaAt(double x) const;

    std::vector<Area> m_areas;
};
