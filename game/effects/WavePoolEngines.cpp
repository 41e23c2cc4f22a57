/*
 * Lends particle engines to water areas and keeps returned ones for reuse, with one pool for each
 * of four engine types. An acquire call takes a free engine and empties it, or builds a new one
 * when none is free, then sets the area as its owner. The pools keep ownership throughout: areas
 * hold plain pointers, which they hand back through the matching release call.
 */
#include "game/effects/WavePoolEngines.h"

#include "game/effects/AirBloodEngine.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/DriftParticleEngine.h"
#include "game/effects/FoamEngine.h"
#include "game/effects/WaterArea.h"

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
    // Destroys the lent engines along with the free ones, so areas must not use their engine
    // pointers after this.
    delete s_instance;
    s_instance = nullptr;
}

template <typename Engine>
Engine* WavePoolEngines::Pool<Engine>::reuse()
{
    if (free.empty())
        return nullptr;
    // Takes the engine that has been free longest, as release appends at the back. It is moved out
    // first, so that erase removes only an empty pointer.
    std::unique_ptr<Engine> engine = std::move(free.front());
    free.erase(free.begin());
    return lend(std::move(engine));
}

template <typename Engine>
Engine* WavePoolEngines::Pool<Engine>::lend(std::unique_ptr<Engine> engine)
{
    lent.push_back(std::move(engine));
    // The engine lives on the heap, so this pointer stays valid when the vector grows or the
    // engine moves between the lists.
    return lent.back().get();
}

template <typename Engine>
void WavePoolEngines::Pool<Engine>::release(Engine* engine)
{
    // Looks the engine up by address. Null, or an engine that is not on loan, matches nothing and
    // is ignored, so a second release cannot list it twice.
    for (auto it = lent.begin(); it != lent.end(); ++it) {
        if (it->get() != engine)
            continue;
        free.push_back(std::move(*it));
        lent.erase(it);
        return;
    }
}

DriftParticleEngine* WavePoolEngines::acquireDriftEngine(WaterArea* area)
{
    DriftParticleEngine* engine = m_drift.reuse();
    // Only a reused engine can still hold particles from its last area; a new one skips the
    // emptying.
    if (engine)
        engine->recycleAll();
    else
        engine = m_drift.lend(std::make_unique<DriftParticleEngine>());
    engine->setOwner(area);
    return engine;
}

FoamEngine* WavePoolEngines::acquireFoamEngine(WaterArea* area)
{
    FoamEngine* engine = m_foam.reuse();
    if (engine)
        engine->recycleAll();
    else
        engine = m_foam.lend(std::make_unique<FoamEngine>(kFoamParticleCount));
    engine->setOwner(area);
    return engine;
}

AirBloodEngine* WavePoolEngines::acquireAirBloodEngine(WaterArea* area)
{
    AirBloodEngine* engine = m_airBlood.reuse();
    // The resting surface height goes in when an engine is built, with 0.0 standing in if there is
    // no area.
    if (engine)
        engine->recycleAll();
    else
        engine = m_airBlood.lend(
            std::make_unique<AirBloodEngine>(kAirBloodParticleCount, area ? area->getRestSurfaceY() : 0.0));
    engine->setOwner(area);
    return engine;
}

AirBubbleEngine* WavePoolEngines::acquireAirBubbleEngine(WaterArea* area)
{
    AirBubbleEngine* engine = m_airBubble.reuse();
    if (engine)
        engine->clear();
    else
        engine = m_airBubble.lend(std::make_unique<AirBubbleEngine>(kAirBubbleParticleCount));
    engine->setOwner(area);
    return engine;
}

void WavePoolEngines::releaseFoamEngine(FoamEngine* engine)
{
    m_foam.release(engine);
}

void WavePoolEngines::releaseAirBloodEngine(AirBloodEngine* engine)
{
    m_airBlood.release(engine);
}

void WavePoolEngines::releaseDriftEngine(DriftParticleEngine* engine)
{
    m_drift.release(engine);
}

void WavePoolEngines::releaseAirBubbleEngine(AirBubbleEngine* engine)
{
    m_airBubble.release(engine);
}
