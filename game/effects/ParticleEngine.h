#pragma once

#include "game/effects/Particle.h"

#include <cstddef>
#include <vector>

class LayerView;
class MultiLevelDef;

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

    // A free particle, else the oldest active one taken back; reset to its defaults and filed
    // nowhere until it is added. Null for an engine without particles. Safe while updating: a
    // burst's children may take back any active particle, the bursting one included.
    Particle* spawn();
    Particle* spawnParticle() { return spawn(); }
    // Makes a spawned particle active (again at the end of the active list when it already was).
    void add(Particle* particle);
    // Every particle free again, as when a level starts over.
    void recycleAll();
    void clear() { recycleAll(); }
    // Every active particle into the multi-level's new current sub-level.
    void remapToSubLevel(const MultiLevelDef* multiLevel);
    // Advances every active particle by one update, oldest first, and returns the dead ones to the
    // free list. Children born of a burst are appended and advanced in the same update.
    virtual void update();
    // Null view: screen pixels.
    virtual void draw(LayerView* view);

    void setAdditive(bool additive) { m_additive = additive; }
    bool isAdditive() const { return m_additive; }
    PZUI::Window* getOwner() const { return m_owner; }
    int getParticleCount() const { return m_particleCount; }
    int getActiveCount() const { return static_cast<int>(m_active.size()); }
    int getFreeCount() const { return static_cast<int>(m_free.size()); }
    // The active particles, oldest first; null outside 0..count-1.
    const Particle* getActiveParticle(int index) const;

    ParticleEngine(const ParticleEngine&) = delete;
    ParticleEngine& operator=(const ParticleEngine&) = delete;

    // Game seconds per update, whatever the time scale.
    static constexpr double kStepSeconds = 0.01;

private:
    enum class Filed : unsigned char { Free, Active, Loose };

    int indexOf(const Particle* particle) const;
    // Takes the active entry of index out, leaving a hole while the update walks the list.
    void unlistActive(int index);
    void burstFrom(const Particle& parent);

    PZUI::Window* m_owner = nullptr;
    int m_particleCount = 0;
    bool m_additive = false;
    std::vector<Particle> m_particles;
    // Indexes into the pool, the active ones oldest first.
    // During an update, taken particles leave -1 holes so the walk's positions stay valid.
    std::vector<int> m_active;
    std::vector<int> m_free;
    std::vector<Filed> m_filed;
    bool m_walking = false;
    // While walking, no live entry lies before this position.
    std::size_t m_oldestSlot = 0;
};
