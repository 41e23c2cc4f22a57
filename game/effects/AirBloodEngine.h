#pragma once

#include "pzui/Vector2.h"

#include <vector>

class AirBloodEngine;
class Matrix2x3;
class MultiLevelDef;
class WaterArea;

// One drop of a water area's blood pool: what an entity sets when it sheds it.
struct AirBloodParticle {
    // Where the drop is: in the air above the water, in the water near the surface, or deep.
    static constexpr int kInAir = 0;
    static constexpr int kNearSurface = 1;
    static constexpr int kDeep = 2;

    AirBloodEngine* engine = nullptr;
    // Index into the engine's image table: 3 "particle3" in the water, 12 "airblood4" in the air.
    int image = 0;
    int state = kInAir;
    float sizeScale = 1.0f;
    // Below the surface since the drop entered the water.
    double depth = 0.0;
    Vector2 position;
    Vector2 velocity;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float edgeFade = 1.0f;
    float startSize = 1.0f;
    // The size reached 0.06 s after the start.
    float endSize = 1.0f;
    float size = 1.0f;
    // Per second, after the first 0.06 s.
    float growth = 0.0f;
    float angle = 1.0f;
    // Degrees per second.
    float spin = 0.0f;
    float fade = 1.0f;
    float age = 0.0f;
    float lifetime = 0.0f;
    bool dead = false;
    // Dead because it flew out of its water's column; the water hands it to the one it is over.
    bool left = false;

    // One step of 0.01 s: falling through the air, slowed and clouding near the surface, sinking
    // deep down.
    void update();
    // Takes over a drop handed from another water area, keeping this one's engine.
    void copyFrom(const AirBloodParticle& other);

    // The medium from the depth below its engine's surface: more than 200 deep, below the surface
    // near it, else in the air; with the scale and picture of that medium.
    void updateMedium();
    // Into the running multi-level's current sub-level: position through the previous
    // sub-level's placement, size and velocity by the scale ratio.
    void remapToSubLevel(const MultiLevelDef* multiLevel);
};

// A water area's pool of blood drops: entities take free drops, set them up and add them; each
// update moves them and frees the dead ones, keeping aside those that left the area.
class AirBloodEngine {
public:
    static constexpr int kWaterImage = 3;
    static constexpr int kAirImage = 12;
    static constexpr double kDeepWater = 200.0;

    // The resting surface of the engine's water lies at surfaceY until an owner area is set.
    AirBloodEngine(int dropCount, double surfaceY);

    // A free drop reset to its defaults, or null when every drop is in use.
    AirBloodParticle* spawn();
    // Makes a spawned drop active.
    void add(AirBloodParticle* drop);
    // The area the engine is lent to; its wave surface, column and ends replace the flat
    // surface and the column below. Not owned; null for none.
    void setOwner(const WaterArea* area) { m_owner = area; }
    const WaterArea* getOwner() const { return m_owner; }
    // Below the wave surface of the engine's water, positive downwards.
    double surfaceDepthAt(const Vector2& point) const;
    // The area's column runs from left to right; with visibleEnds, drops entering the water near
    // its ends fade. Without a column the water reaches everywhere.
    void setColumn(double left, double right, bool visibleEnds);
    // Inside the column and no more than 300 above the resting surface.
    bool containsNearSurface(const Vector2& point) const;
    double surfaceHeightAt(double x) const;
    bool hasVisibleEnds() const;
    double getLeft() const;
    double getRight() const;

    // Every active drop through the view transform, at that alpha; nothing while blood is off.
    void draw(const Matrix2x3& viewTransform, double alpha) const;
    // One step of every active drop; the dead ones are free again, or set aside when they left.
    void update();
    // The last drop that left the area, no longer held by it; null when none.
    AirBloodParticle* takeLeftParticle();
    // A drop of this engine, free again; anything else is ignored.
    void releaseParticle(AirBloodParticle* drop);
    int getLeftCount() const { return static_cast<int>(m_leftDrops.size()); }
    // Every drop free again.
    void clear();
    void recycleAll() { clear(); }
    int getActiveCount() const { return static_cast<int>(m_active.size()); }
    // Active drops in the order they were added; null outside 0..count-1.
    const AirBloodParticle* getActive(int index) const;

    AirBloodEngine(const AirBloodEngine&) = delete;
    AirBloodEngine& operator=(const AirBloodEngine&) = delete;

private:
    std::vector<AirBloodParticle> m_drops;
    std::vector<int> m_free;
    std::vector<int> m_active;
    std::vector<int> m_leftDrops;
    const WaterArea* m_owner = nullptr;
    double m_surfaceY;
    double m_left = -1.0e300;
    double m_right = 1.0e300;
    bool m_visibleEnds = false;
};
