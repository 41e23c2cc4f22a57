#pragma once

#include "game/effects/ScreenRect.h"
#include "game/world/LayerDrawState.h"
#include "pzui/Vector2.h"

#include <memory>
#include <vector>

class AirBloodEngine;
class AirBubbleEngine;
class DriftParticleEngine;
class ElementEntity;
class EntityController;
class ElementWater;
class WaterArea;
class LayerView;
class Level;
class Matrix2x3;

// The water areas of one level, one per water element of its files, in load order; the level owns
// it. It answers what entities, controllers and effects ask about the water at a point: when
// several areas hold the point, the one with the highest resting surface wins. Each area borrows
// four particle engines from the shared pools while its sub-level is current.
class WaterAreas {
public:
    WaterAreas();
    // Gives the engines back.
    virtual ~WaterAreas();

    // Every area takes its pooled engines; the game window calls it for the current sub-level.
    virtual void acquireEngines();
    // Every area gives its pooled engines back; an area may take them again later.
    virtual void releaseEngines();

    // Builds an area from the element: its absolute corners (the first one's y is the resting
    // surface) and its look settings. Keeps no reference to the element. With a level and two
    // views the wave strip spans the level's edges.
    void addWaterArea(const std::shared_ptr<ElementWater>& water, const Level* level = nullptr);
    void clear();
    int getAreaCount() const { return static_cast<int>(m_areas.size()); }
    // Null outside 0..count-1.
    WaterArea* getArea(int index) const;
    // The area holding the point whose surface is highest, the first one on a tie; -1 for none.
    int findAreaIndex(double x, double y) const;

    // One update: every area's waves and engines, the blood drops that left an area handed to
    // the area they are over, then the wave strips follow x (the camera's, or the mean of two).
    void update(const Matrix2x3& viewTransform, double x);
    // Level or sub-level start: the wave strips centred on the view.
    void updateSurfaceView(const Matrix2x3& viewTransform);
    // updateSurfaceView, then 20 updates with the same view and x, so waves and effects do not
    // start flat.
    void warmUp(const Matrix2x3& viewTransform, double x);

    // What stands up out of the water on the layers behind the creatures in the view drawn next, in
    // its screen rectangles: the surface passes draw the water's near face behind it (WaterArea).
    void setUprights(const std::vector<ScreenRect>& uprights) { m_uprights = uprights; }
    const std::vector<ScreenRect>& getUprights() const { return m_uprights; }
    // The water passes of the level draw; alpha is the view's opacity.
    virtual void drawBackdrop(LayerView& view, double alpha, const LayerDrawState& drawState);
    virtual void drawWaterBody(LayerView& view, double alpha, const LayerDrawState& drawState);
    virtual void drawSurfaceBack(LayerView& view, double alpha, const LayerDrawState& drawState);
    virtual void drawParticles(LayerView& view, double alpha);
    virtual void drawSurfaceFront(LayerView& view, double alpha, const LayerDrawState& drawState);
    // The drawn surface line of the first area with a perspective surface; 0 when none.
    virtual double getSurfaceViewY(const Matrix2x3& viewTransform, const LayerDrawState& drawState) const;

    // depthBelowSurface above 0; with no area holding the point, exactly when y > 1000.
    bool isUnderwater(double x, double y) const;
    // y minus the resting surface of the area found, positive below it; y - 1000 without one.
    double depthBelowSurface(double x, double y) const;
    // The same against the wave point under x; y - 1000 without an area.
    double depthBelowWave(double x, double y) const;
    // The top of the band of surface drawn under the horizon of the area found at the point, as a
    // player swimming at the surface sees it (`WaterArea::getSwimmersHorizonY`); false where no area
    // holds the point or the one found draws no surface.
    bool findSwimmersHorizonY(double x, double y, double& horizonY) const;

    // The splash an entity makes entering (strength above 0) or leaving (below 0) the water, and
    // the foam it leaves moving just under the surface; nothing outside every area.
    virtual void createSplash(double x, double y, double strength, double vx, double vy, ElementEntity& entity);
    virtual void emitWake(ElementEntity& entity);
    // The engines of the area found at the point; null without one or while it holds none.
    virtual AirBubbleEngine* getAirBubbleEngineAt(double x, double y) const;
    virtual AirBloodEngine* getAirBloodEngineAt(double x, double y) const;
    DriftParticleEngine* getDriftEngineAt(double x, double y) const;
    // The drift engine under the name the controllers' spray uses.
    DriftParticleEngine* getFoamEngineAt(const Vector2& point) const { return getDriftEngineAt(point.x, point.y); }

    // Whether a water surface lies on the look-ahead of the controller's entity: two rays from its
    // sides along its heading, reaching factor x the mean of its speed and its top speed beyond
    // its front (at least the minimum, at least 1 unit). The nearest crossing ahead is the escape
    // point, and the way out is straight up. False for an entity without a body.
    bool planAvoidWater(const EntityController& controller, double factor, double minimum, Vector2& escapePoint,
                        Vector2& escapeDirection) const;

    WaterAreas(const WaterAreas&) = delete;
    WaterAreas& operator=(const WaterAreas&) = delete;

private:
    const WaterArea* areaAt(double x, double y) const;
    void handOverLeftBlood();

    std::vector<std::unique_ptr<WaterArea>> m_areas;
    std::vector<ScreenRect> m_uprights;
};
