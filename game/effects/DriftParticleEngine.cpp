/*
 * Simulates and draws a fixed pool of short-lived specks drifting in water. spawn takes a particle
 * out of both lists, the caller fills it in, and add puts it at the end of the active list, which
 * therefore stays oldest first. update ages, jitters and moves the particles and works out the
 * opacity that draw uses later.
 */
#include "game/effects/DriftParticleEngine.h"

#include "game/effects/WaterArea.h"
#include "game/world/LayerView.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Utilities.h"

#include <algorithm>

namespace {

// Seconds over which a particle fades in at its start and out at its end.
constexpr float kFadeIn = 0.05f;
constexpr float kFadeOut = 0.24f;
// Units per second squared of random drift.
constexpr double kJitter = 100.0;
// Game seconds per update, whatever the time scale.
constexpr double kStepSeconds = 0.01;

} // namespace

DriftParticleEngine::DriftParticleEngine(int particleCount)
    : m_particles(static_cast<std::size_t>(std::max(particleCount, 0)))
{
    m_free.reserve(m_particles.size());
    m_active.reserve(m_particles.size());
    // The lists hold pointers into m_particles, so that vector must not be resized after this.
    for (DriftParticle& particle : m_particles)
        m_free.push_back(&particle);
}

DriftParticle* DriftParticleEngine::spawn()
{
    DriftParticle* particle = nullptr;
    if (!m_free.empty()) {
        particle = m_free.back();
        m_free.pop_back();
    } else if (!m_active.empty()) {
        // With none free, the oldest live particle is cut short. Until add is called, the returned
        // particle is in neither list, so one that is never added is lost to the pool.
        particle = m_active.front();
        m_active.erase(m_active.begin());
    } else {
        return nullptr;
    }
    *particle = DriftParticle();
    return particle;
}

void DriftParticleEngine::add(DriftParticle* particle)
{
    // There is no check for duplicates: pass each spawned particle once, or it would be stepped
    // twice per update.
    if (particle)
        m_active.push_back(particle);
}

void DriftParticleEngine::recycleAll()
{
    m_free.insert(m_free.end(), m_active.begin(), m_active.end());
    m_active.clear();
}

void DriftParticleEngine::update(double surfaceY)
{
    const double step = kStepSeconds;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        DriftParticle* particle = m_active[i];
        particle->age += static_cast<float>(step);
        if (particle->lifetime < particle->age) {
            particle->dead = true;
            m_free.push_back(particle);
            continue;
        }
        // Random pushes change the velocity, not the position, so they build up into a smooth
        // wander.
        const double jitterY = randomRange(-kJitter, kJitter);
        const double jitterX = randomRange(-kJitter, kJitter);
        particle->velocity += Vector2(jitterX, jitterY) * step;
        particle->position += particle->velocity * step;
        float fade = 1.0f;
        if (particle->age < kFadeIn) {
            // Fade-in is tested first, so it wins in very short lives. At the other end, a
            // lifetime of 1 at age 0.9 gives 0.1 / 0.24, about 0.42.
            fade = particle->age / kFadeIn;
        } else if (particle->age >= particle->lifetime - kFadeOut) {
            fade = (particle->lifetime - particle->age) / kFadeOut;
            fade = std::min(std::max(fade, 0.0f), 1.0f);
        }
        // With the surface at 0, y = 50 gives half strength. Above the surface the particle is
        // invisible but lives on.
        double depth = (particle->position.y - surfaceY) / kFadeDepth;
        clampDouble(depth, 0.0, 1.0);
        particle->opacity = static_cast<float>(depth) * fade * particle->baseOpacity;
        m_active[kept++] = particle;
    }
    m_active.resize(kept);
}

void DriftParticleEngine::update()
{
    update(m_owner ? m_owner->getRestSurfaceY() : 0.0);
}

void DriftParticleEngine::draw(const LayerView& view, double passAlpha) const
{
    if (m_active.empty() || !ImageMaps::hasInstance())
        return;
    // Looked up per draw, not kept: the registry's references die with ImageMaps::clear.
    const ImageMapCellRef* cell = ImageMaps::getInstance()->findCell("particle1");
    for (const DriftParticle* particle : m_active) {
        // The default image is -1, so a particle stays unseen until the spawner calls setImage(0).
        if (particle->image != 0)
            continue;
        ImageMap* map = ImageMapCellRef::selectCell(cell);
        const double cellWidth = map ? map->getCellWidthF() : 0.0;
        // All particles share this one cell, so without it there is nothing left to draw.
        if (cellWidth <= 0.0)
            return;
        if (particle->additive)
            map->setAdditiveBlend();
        map->setColour(particle->colour[0], particle->colour[1], particle->colour[2], particle->colour[3]);
        map->drawCellCentred(static_cast<float>(view.toScreenX(particle->position.x)),
                             static_cast<float>(view.toScreenY(particle->position.y)), particle->angle,
                             static_cast<float>(view.scaleX(particle->size) / cellWidth),
                             static_cast<float>(passAlpha * particle->opacity), false, false);
        map->resetColour();
        // The blend mode belongs to the shared map and must go back to normal before the next
        // particle.
        if (particle->additive)
            map->setNormalBlend();
    }
}
