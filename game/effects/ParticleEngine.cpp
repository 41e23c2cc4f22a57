#include "game/effects/ParticleEngine.h"

#include <cstddef>

ParticleEngine::ParticleEngine(PZUI::Window* owner, int particleCount)
    : m_owner(owner)
    , m_particleCount(particleCount > 0 ? particleCount : 0)
{
    m_free.reserve(static_cast<std::size_t>(m_particleCount));
    for (int index = 0; index < m_particleCount; ++index) {
        m_free.push_back(index);
    }
}

ParticleEngine::~ParticleEngine() = default;

void ParticleEngine::update()
{
    // No particle is ever spawned into the GUI's engines before the effects exist, so every
    // particle stays free.
}

void ParticleEngine::draw(LayerView*) {}
