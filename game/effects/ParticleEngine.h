#pragma once

#include "game/effects/Particle.h"

#include <vector>

class LayerView;

namespace PZUI {
class Window;
}

// A pool of particles drawn over a window (the GUI manager's two engines draw over the whole
// window tree) or over a level (the game window's two). Effects take a particle, set it up and add
// it; an added particle lives out its lifetime, one update at a time. Drawing comes with the
// effects.
class ParticleEngine {
public:
    // Every particle starts free. The owner is not owned.
    ParticleEngine(PZUI::Window* owner, int particleCount);
    virtual ~ParticleEngine();

    // A free particle, else the oldest active one taken back; reset to its defaults. Null for an
    // engine without particles.
    Particle* spawn();
    // Makes a spawned particle active (again at the end of the active list when it already was).
    void add(Particle* particle);
    // Advances every active particle by one update and returns the dead ones to the free list.
    virtual void update();
    // Null view: screen pixels.
    virtual void draw(LayerView* view);

    void setAdditive(bool additive) { m_additive = additive; }
    bool isAdditive() const { return m_additive; }
    PZUI::Window* getOwner() const { return m_owner; }
    int getParticleCount() const { return m_particleCount; }
    int getActiveCount() const { return static_cast<int>(m_active.size()); }
    int getFreeCount() const { return static_cast<int>(m_free.size()); }

    ParticleEngine(const ParticleEngine&) = delete;
    ParticleEngine& operator=(const ParticleEngine&) = delete;

private:
    PZUI::Window* m_owner = nullptr;
    int m_particleCount = 0;
    bool m_additive = false;
    std::vector<Particle> m_particles;
    // Indexes into the pool, the active ones oldest first.
    std::vector<int> m_active;
    std::vector<int> m_free;
};
