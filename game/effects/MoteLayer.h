#pragma once

#include "game/effects/Mote.h"
#include "game/effects/WaterEffectBounds.h"
#include "pzui/Vector2.h"

#include <memory>
#include <vector>

class ImageMapCellRef;
class Matrix2x3;

// Specks drifting through a water area around the view at one depth of parallax. All motes are
// made at construction; every update respawns the dead ones somewhere in the region around the
// view, so the number of live motes stays constant. Main thread only.
class MoteLayer {
public:
    static constexpr int kKindCount = 3;

    // The layer of kind 0 (far, drawn with the water body), 1 (back surface) or 2 (front surface)
    // with that kind's parameters; moteSize is the water element's mote size. Null for any other
    // kind.
    static std::unique_ptr<MoteLayer> createKind(int kind, const WaterEffectBounds& bounds, double moteSize);

    // Reads the water detail setting: with it off there is a third of the motes, drawn 1.5 times
    // larger. cell is the world size one mote is spread over.
    MoteLayer(const WaterEffectBounds& bounds, double cell, double parallaxX, double parallaxY, float alphaFactor,
              float sizeFactor, double surfaceOffset, double fadeDepth);
    ~MoteLayer();

    // Once per fixed step: (centreX, centreY) the view centre in world units, line the surface line
    // the motes fade in below; init spreads the ages of the respawned motes (level start).
    void update(double centreX, double centreY, double line, bool init);
    void draw(const Matrix2x3& viewTransform, double alpha) const;

    int getMoteCount() const { return static_cast<int>(m_active.size() + m_free.size()); }
    int getActiveCount() const { return static_cast<int>(m_active.size()); }
    int getFreeCount() const { return static_cast<int>(m_free.size()); }
    const Mote& getActiveMote(int index) const { return *m_active[static_cast<size_t>(index)]; }
    const Vector2& getCentre() const { return m_centre; }
    float getSizeFactor() const { return m_sizeFactor; }

    MoteLayer(const MoteLayer&) = delete;
    MoteLayer& operator=(const MoteLayer&) = delete;

private:
    void respawn(Mote& mote, const WaterEffectBounds::Region& region, bool init) const;

    WaterEffectBounds m_bounds;
    Vector2 m_centre;
    double m_parallaxX;
    double m_parallaxY;
    float m_alphaFactor;
    float m_sizeFactor;
    double m_surfaceOffset;
    double m_fadeDepth;
    // Owned; together they hold every mote of the layer.
    std::vector<Mote*> m_active;
    std::vector<Mote*> m_free;
    double m_regionWidth;
    double m_regionHeight;
    // "particle1", shared with the registry; null when the data lacks it (nothing is drawn).
    ImageMapCellRef* m_cell = nullptr;
};
