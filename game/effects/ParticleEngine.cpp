#include "game/effects/ParticleEngine.h"

#include "pzui/Timer.h"

#include <algorithm>
#include <cstddef>

ParticleEngine::ParticleEngine(PZUI::Window* owner, int particleCount)
    : m_owner(owner)
    , m_particleCount(particleCount > 0 ? particleCount : 0)
    , m_particles(static_cast<std::size_t>(m_particleCount))
{
    m_free.reserve(static_cast<std::size_t>(m_particleCount));
    m_active.reserve(static_cast<std::size_t>(m_particleCount));
    for (int index = m_particleCount - 1; index >= 0; --index) {
        m_free.push_back(index);
    }
}

ParticleEngine::~ParticleEngine() = default;

Particle* ParticleEngine::spawn()
{
    // The particle stays where it is filed until it is added, so one that is never added is lost
    // to nobody.
    int index = -1;
    if (!m_free.empty())
        index = m_free.back();
    else if (!m_active.empty())
        index = m_active.front();
    else
        return nullptr;
    Particle& particle = m_particles[static_cast<std::size_t>(index)];
    particle = Particle();
    return &particle;
}

void ParticleEngine::add(Particle* particle)
{
    if (!particle || m_particles.empty() || particle < &m_particles.front() || particle > &m_particles.back())
        return;
    const int index = static_cast<int>(particle - m_particles.data());
    m_free.erase(std::remove(m_free.begin(), m_free.end(), index), m_free.end());
    m_active.erase(std::remove(m_active.begin(), m_active.end(), index), m_active.end());
    m_active.push_back(index);
}

void ParticleEngine::update()
{
    const double step = Timer::getFrameStep();
    std::vector<int> stillActive;
    stillActive.reserve(m_active.size());
    for (int index : m_active) {
        Particle& particle = m_particles[static_cast<std::size_t>(index)];
        particle.age += step;
        particle.position += particle.velocity * step;
        if (particle.age >= particle.lifetime)
            m_free.push_back(index);
        else
            stillActive.push_back(index);
    }
    m_active.swap(stillActive);
}

void ParticleEngine::draw(LayerView*) {}
