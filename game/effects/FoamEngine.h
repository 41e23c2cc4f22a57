#pragma once

#include "pzui/Vector2.h"

#include <vector>

class FoamEngine;
class Matrix2x3;
class WaterArea;

// One drop or flake of a water area's foam pool: thrown by splashes, riding the waves as wake.
struct FoamParticle {
    FoamEngine* engine = nullptr;
    // Index into the engine's image table: 5 "particle5" drops, 17 to 21 the foam flakes.
    int image = -1;
    Vector2 position;
    Vector2 velocity;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Computed by each update.
    float opacity = 1.0f;
    // World units.
    float size = 1.0f;
    // Size units per second.
    float growth = 0.0f;
    // Degrees, kept within -180..180.
    float angle = 1.0f;
    // Degrees per second.
    float spin = 0.0f;
    // Moves along the wave surface instead of flying.
    bool riding = false;
    // Fades in over 0.15 s and out over its lifetime.
    bool fades = true;
    // Rides on when it falls back into the water late instead of vanishing.
    bool lands = false;
    float age = 0.0f;
    float lifetime = 0.0f;
    bool additive = false;
    bool dead = false;

    void setImage(int kind) { image = kind; }
    // One step of 0.01 s against the surface of the engine's area (flat at y = 0 without one).
    void update();
};

// A water area's pool of splash drops and foam, lent to it by WavePoolEngines. Every particle is
// made with the engine; a spawn that finds none free fails rather than taking a live one.
class FoamEngine {
public:
    static constexpr int kParticleCount = 2000;
    static constexpr int kDropImage = 5;
    static constexpr int kFirstFlakeImage = 17;
    static constexpr int kLastFlakeImage = 21;

    explicit FoamEngine(int particleCount = kParticleCount);

    // A reset particle from the back of the free list, or null when none is free. The caller
    // fills it and adds it.
    FoamParticle* spawn();
    void add(FoamParticle* particle);
    // One step of every active particle; the dead ones become free.
    void update();
    // Every active particle through the view transform, at that alpha.
    void draw(const Matrix2x3& viewTransform, double alpha) const;
    void recycleAll();

    // The area whose surface the particles ride; not owned.
    void setOwner(const WaterArea* area) { m_owner = area; }
    const WaterArea* getOwner() const { return m_owner; }

    int getActiveCount() const { return static_cast<int>(m_active.size()); }
    int getParticleCount() const { return static_cast<int>(m_particles.size()); }
    // Oldest first.
    const std::vector<FoamParticle*>& getActive() const { return m_active; }

    FoamEngine(const FoamEngine&) = delete;
    FoamEngine& operator=(const FoamEngine&) = delete;

private:
    const WaterArea* m_owner = nullptr;
    std::vector<FoamParticle> m_particles;
    std::vector<FoamParticle*> m_active;
    std::vector<FoamParticle*> m_free;
};
