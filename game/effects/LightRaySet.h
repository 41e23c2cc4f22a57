#pragma once

#include "game/effects/LightRay.h"
#include "game/effects/WaterEffectBounds.h"
#include "pzui/Vector2.h"

#include <memory>
#include <vector>

class ImageMapCellRef;
class Matrix2x3;

// Soft beams of light hanging below a water area's surface around the view, fanning out from a
// point far above the water. All rays are made at construction; every update respawns the dead
// ones at a random place along the surface, so the number of live rays stays constant. Main
// thread only.
class LightRaySet {
public:
    // The set of slot 1 (far rays, back surface) or 2 (near rays, front surface) with that slot's
    // parameters; null for any other slot (slot 0 is never made).
    static std::unique_ptr<LightRaySet> createSlot(int slot, const WaterEffectBounds& bounds);

    // One ray per spacing units of the region's width. Reads the light-ray detail setting: with it
    // off there is a quarter of the rays, drawn twice as strong.
    LightRaySet(const WaterEffectBounds& bounds, double spacing, double parallaxMin, double parallaxMax,
                double alphaFactor, double widthFactor, double surfaceOffset);
    ~LightRaySet();

    // Once per fixed step: (centreX, centreY) the view centre in world units, line the surface the
    // rays hang from; init spreads the ages of the respawned rays (level start).
    void update(double centreX, double centreY, double line, bool init);
    // Through the light canvas when that is worth it, else ray by ray.
    void draw(const Matrix2x3& viewTransform, double alpha) const;
    // The rays drawn small into the light canvas, which is then spread over the view, when within
    // the view they cover the pixels of their bounding box well over once on average; false
    // (nothing drawn) when they do not, or without a canvas or a cell.
    bool drawThroughCanvas(const Matrix2x3& viewTransform, double alpha) const;
    void drawEachRay(const Matrix2x3& viewTransform, double alpha) const;

    int getRayCount() const { return static_cast<int>(m_active.size() + m_free.size()); }
    int getActiveCount() const { return static_cast<int>(m_active.size()); }
    int getFreeCount() const { return static_cast<int>(m_free.size()); }
    const LightRay& getActiveRay(int index) const { return *m_active[static_cast<size_t>(index)]; }
    const Vector2& getCentre() const { return m_centre; }
    float getAlphaBoost() const { return m_alphaBoost; }

    LightRaySet(const LightRaySet&) = delete;
    LightRaySet& operator=(const LightRaySet&) = delete;

private:
    void respawn(LightRay& ray, const WaterEffectBounds::Region& region, double rayLine, double centreX,
                 double centreY, bool init) const;

    WaterEffectBounds m_bounds;
    Vector2 m_centre;
    double m_parallaxMin;
    double m_parallaxMax;
    double m_alphaFactor;
    double m_widthFactor;
    double m_surfaceOffset;
    // Owned; together they hold every ray of the set.
    std::vector<LightRay*> m_active;
    std::vector<LightRay*> m_free;
    double m_regionWidth;
    double m_regionHeight;
    float m_alphaBoost = 1.0f;
    // "lightray2", shared with the registry; null when the data lacks it (nothing is drawn).
    ImageMapCellRef* m_cell = nullptr;
};
