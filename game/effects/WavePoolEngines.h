#pragma once

#include <memory>
#include <vector>

class AirBloodEngine;
class AirBubbleEngine;
class DriftParticleEngine;
class FoamEngine;
class WaterArea;

// The pools of water particle engines that the water areas of the running level borrow, so that a
// level start makes no engines once enough have been made. Created on first use, deleted at
// shutdown with every engine it made. Main thread only.
class WavePoolEngines {
public:
    static constexpr int kFoamParticleCount = 2000;
    static constexpr int kAirBloodParticleCount = 500;
    static constexpr int kAirBubbleParticleCount = 1000;

    static WavePoolEngines* getInstance();
    // Frees the pools and every engine in them; nothing happens when none exist.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // The first free engine, emptied of active particles, else a new one; either way lent to the
    // area (which may be null) until released.
    FoamEngine* acquireFoamEngine(WaterArea* area = nullptr);
    AirBloodEngine* acquireAirBloodEngine(WaterArea* area = nullptr);
    AirBubbleEngine* acquireAirBubbleEngine(WaterArea* area = nullptr);
    DriftParticleEngine* acquireDriftEngine(WaterArea* area = nullptr);
    // Back to the free engines; an engine that is not lent (null included) changes nothing.
    void releaseFoamEngine(FoamEngine* engine);
    void releaseAirBloodEngine(AirBloodEngine* engine);
    void releaseAirBubbleEngine(AirBubbleEngine* engine);
    void releaseDriftEngine(DriftParticleEngine* engine);

    int getFreeFoamEngineCount() const { return m_foam.freeCount(); }
    int getLentFoamEngineCount() const { return m_foam.lentCount(); }
    int getFreeAirBloodEngineCount() const { return m_airBlood.freeCount(); }
    int getLentAirBloodEngineCount() const { return m_airBlood.lentCount(); }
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

    Pool<FoamEngine> m_foam;
    Pool<AirBloodEngine> m_airBlood;
    Pool<AirBubbleEngine> m_airBubble;
    Pool<DriftParticleEngine> m_drift;
};
