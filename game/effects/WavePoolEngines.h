#pragma once

#include <memory>
#include <vector>

class DriftParticleEngine;

// The pools of water particle engines that the water areas of the running level borrow, so that a
// level start makes no engines once enough have been made. Created on first use, deleted at
// shutdown with every engine it made. So far only the drift engines are pooled. Main thread only.
class WavePoolEngines {
public:
    static WavePoolEngines* getInstance();
    // Frees the pools and every engine in them; nothing happens when none exist.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // The first free engine with no particle active, else a new one; it counts as lent.
    DriftParticleEngine* acquireDriftEngine();
    // Back to the free engines; an engine that is not lent (null included) changes nothing.
    void releaseDriftEngine(DriftParticleEngine* engine);
    int getFreeDriftEngineCount() const { return static_cast<int>(m_freeDrift.size()); }
    int getLentDriftEngineCount() const { return static_cast<int>(m_lentDrift.size()); }

    WavePoolEngines(const WavePoolEngines&) = delete;
    WavePoolEngines& operator=(const WavePoolEngines&) = delete;

private:
    WavePoolEngines();
    ~WavePoolEngines();

    static WavePoolEngines* s_instance;

    std::vector<std::unique_ptr<DriftParticleEngine>> m_freeDrift;
    std::vector<std::unique_ptr<DriftParticleEngine>> m_lentDrift;
};
