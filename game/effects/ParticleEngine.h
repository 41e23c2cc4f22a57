#pragma once

#include <vector>

class LayerView;

namespace PZUI {
class Window;
}

// A pool of particles drawn over a window (the GUI manager's two engines draw over the whole
// window tree). This is the part the GUI needs: the pool, its additive flag, one update per GUI
// update and one draw per frame; the particles themselves come with the effects.
class ParticleEngine {
public:
    // Every particle starts free. The owner is not owned.
    ParticleEngine(PZUI::Window* owner, int particleCount);
    virtual ~ParticleEngine();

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
    // Indexes into the pool.
    std::vector<int> m_active;
    std::vector<int> m_free;
};
