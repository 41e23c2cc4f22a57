#pragma once

#include <memory>
#include <vector>

class AirBubbleEngine;
class DriftParticleEngine;
class WaterArea;

// The pools of water particle engines that the water areas of the running level borrow, so that a
// level start makes no engines once enough have been made. Created on first use, deleted at
// shutdown with every engine it made. Pooled so far: drift and air-bubble engines. Main thread only.
class WavePoolEngines {
public:
    static constexpr int kAirBubbleParticleCount = 1000;

    static WavePoolEngines* getInstance();
    // Frees the pools and every engine in them; nothing happens when none exist.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // The first free engine, emptied of active particles, else a new one; either way lent to the
    // area (which may be null) until released.
    DriftParticleEngine* acquireDriftEngine(WaterArea* area = nullptr);
    AirBubbleEngine* acquireAirBubbleEngine(WaterArea* area = nullptr);
    // Back to the free engines; an engine that is not lent (null included) changes nothing.
    void releaseDriftEngine(DriftParticleEngine* engine);
    void releaseAirBubbleEngine(AirBubbleEngine* engine);

    int getFreeDriftEngineCount() const { return m_drift.freeCount(); }
    int getLentDriftEngineCount() const { return m_drift.lentCount(); }
    int getFreeAirBubbleEngineCount() const { return m_airBubble.freeCount(); }
    int getLentAirBubbleEngineCount() const { return m_airBubble.lentCount(); }

    WavePoolEngines(const WavePoolEngines&) = delete;
    WavePoolEngines& operator=(const WavePoolEngines&) = delete;

private:
    // One kind's free and lent engines, in the order they came in.
    template <typename Engine>
    struct Pool {
        std::vector<std::unique_ptr<Engine>> free;
        std::vector<std::unique_ptr<Engine>> lent;

        // The first free engine, taken out of the free list; null when none is free.
        Engine* reuse();
        Engine* lend(std::unique_ptr<Engine> engine);
        void release(Engine* engine);
        int freeCount() const { return static_cast<int>(free.size()); }
        int lentCount() const { return static_cast<int>(lent.size()); }
    };

    WavePoolEngines();
    ~WavePoolEngines();

    static WavePoolEngines* s_instance;

    Pool<DriftParticleEngine> m_drift;
    Pool<AirBubbleEngine> m_airBubble;
};
