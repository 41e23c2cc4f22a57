#include "game/effects/AirBloodEngine.h"

#include "game/app/levels/MultiLevelDef.h"

#include <algorithm>

void AirBloodParticle::updateMedium()
{
    const double below = engine ? engine->surfaceDepthAt(position) : 0.0;
    if (below > AirBloodEngine::kDeepWater) {
        state = kDeep;
        sizeScale = 1.0f;
        image = AirBloodEngine::kWaterImage;
    } else if (below > 0.0) {
        state = kNearSurface;
        sizeScale = 1.0f;
        image = AirBloodEngine::kWaterImage;
        depth = below;
    } else {
        state = kInAir;
        sizeScale = 0.5f;
        image = AirBloodEngine::kAirImage;
    }
}

void AirBloodParticle::remapToSubLevel(const MultiLevelDef* multiLevel)
{
    if (!multiLevel)
        return;
    position = multiLevel->fromPreviousPoint(position);
    velocity = velocity * multiLevel->fromPreviousLength(1.0);
    const float ratio = static_cast<float>(multiLevel->fromPreviousLength(1.0));
    startSize *= ratio;
    endSize *= ratio;
    size *= ratio;
    growth *= ratio;
}

AirBloodEngine::AirBloodEngine(int dropCount, double surfaceY)
    : m_drops(static_cast<std::size_t>(std::max(dropCount, 0)))
    , m_surfaceY(surfaceY)
{
    for (int index = static_cast<int>(m_drops.size()) - 1; index >= 0; --index)
        m_free.push_back(index);
}

AirBloodParticle* AirBloodEngine::spawn()
{
    if (m_free.empty())
        return nullptr;
    AirBloodParticle& drop = m_drops[static_cast<std::size_t>(m_free.back())];
    drop = AirBloodParticle();
    drop.engine = this;
    return &drop;
}

void AirBloodEngine::add(AirBloodParticle* drop)
{
    if (!drop || m_drops.empty() || drop < &m_drops.front() || drop > &m_drops.back())
        return;
    const int index = static_cast<int>(drop - m_drops.data());
    const auto free = std::find(m_free.begin(), m_free.end(), index);
    if (free == m_free.end())
        return;
    m_free.erase(free);
    m_active.push_back(index);
}

void AirBloodEngine::clear()
{
    m_free.insert(m_free.end(), m_active.begin(), m_active.end());
    m_active.clear();
}

const AirBloodParticle* AirBloodEngine::getActive(int index) const
{
    if (index < 0 || index >= getActiveCount())
        return nullptr;
    return &m_drops[static_cast<std::size_t>(m_active[static_cast<std::size_t>(index)])];
}
