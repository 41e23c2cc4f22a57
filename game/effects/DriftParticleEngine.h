#pragma once

#include "pzui/Vector2.h"

#include <vector>

class LayerView;
class WaterArea;

// One particle of the fine drift and spray a creature stirs up in the water.
struct DriftParticle {
    Vector2 position;
    Vector2 velocity;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Set by the spawner; the shown opacity fades it by depth and age.
    float baseOpacity = 1.0f;
    float opacity = 1.0f;
    float size = 1.0f;
    float angle = 1.0f;
    float age = 0.0f;
    float lifetime = 0.0f;
    bool additive = false;
    bool dead = false;
    // Index into the engine's image table; only 0 ("particle1") exists.
    int image = -1;

    void setImage(int index) { image = index; }
};

// A water area's pool of drift particles, lent to it by WavePoolEngines. Every particle is made
// with the engine; spawning takes a free one, else the oldest active one.
class DriftParticleEngine {
public:
    static constexpr int kParticleCount = 200;
    // Below the surface by this much the drift shows at full strength.
    static constexpr double kFadeDepth = 100.0;

    explicit DriftParticleEngine(int particleCount = kParticleCount);

    // A particle reset to its defaults: a free one, else the oldest active one taken out of the
    // active list. Null only for an engine without particles. The caller fills it and adds it.
    DriftParticle* spawn();
    void add(DriftParticle* particle);
    // Every active particle becomes free.
    void recycleAll();
    // One update of every active particle against the surface line; the dead ones become free.
    void update(double surfaceY);
    // The same against the resting surface of the owner area (y = 0 without one).
    void update();
    // Every active particle through the view; passAlpha multiplies each one's opacity.
    void draw(const LayerView& view, double passAlpha) const;

    // The area the engine was last lent to; not owned.
    void setOwner(WaterArea* area) { m_owner = area; }
    WaterArea* getOwner() const { return m_owner; }

    int getActiveCount() const { return static_cast<int>(m_active.size()); }
    int getParticleCount() const { return static_cast<int>(m_particles.size()); }
    // Oldest first.
    const std::vector<DriftParticle*>& getActive() const { return m_active; }

    DriftParticleEngine(const DriftParticleEngine&) = delete;
    DriftParticleEngine& operator=(const DriftParticleEngine&) = delete;

private:
    WaterArea* m_owner = nullptr;
    std::vector<DriftParticle> m_particles;
    std::vector<DriftParticle*> m_active;
    std::vector<DriftParticle*> m_free;
};
