#include "game/effects/WavePoolEngines.h"

#include "game/effects/DriftParticleEngine.h"

WavePoolEngines* WavePoolEngines::s_instance = nullptr;

WavePoolEngines::WavePoolEngines() = default;

WavePoolEngines::~WavePoolEngines() = default;

WavePoolEngines* WavePoolEngines::getInstance()
{
    if (!s_instance)
        s_instance = new WavePoolEngines();
    return s_instance;
}

void WavePoolEngines::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

DriftParticleEngine* WavePoolEngines::acquireDriftEngine()
{
    std::unique_ptr<DriftParticleEngine> engine;
    if (!m_freeDrift.empty()) {
        engine = std::move(m_freeDrift.front());
        m_freeDrift.erase(m_freeDrift.begin());
        engine->recycleAll();
    } else {
        engine = std::make_unique<DriftParticleEngine>();
    }
    m_lentDrift.push_back(std::move(engine));
    return m_lentDrift.back().get();
}

void WavePoolEngines::releaseDriftEngine(DriftParticleEngine* engine)
{
    for (auto it = m_lentDrift.begin(); it != m_lentDrift.end(); ++it) {
        if (it->get() == engine) {
            m_freeDrift.push_back(std::move(*it));
            m_lentDrift.erase(it);
            return;
        }
    }
}
