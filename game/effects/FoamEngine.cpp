/*
 * Simulates and draws the drops and flakes that splashes throw up. A particle flies under gravity
 * until it meets the water, where it is held at the surface, starts riding the waves or dies,
 * depending on its age and its lands flag. spawn takes one off the free list, the caller fills it
 * in and add makes it active; update later frees the dead ones. Each particle points back to its
 * engine, through which it finds the owner's water.
 */
#include "game/effects/FoamEngine.h"

#include "game/effects/WaterArea.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr float kStep = 0.01f;
constexpr float kGravity = 2500.0f;
constexpr float kFadeInSeconds = 0.15f;
// Until then a flake that falls back is put on the surface instead of landing or dying.
constexpr float kSettleSeconds = 0.3f;
constexpr int kImageCount = 29;

} // namespace

void FoamParticle::update()
{
    age += kStep;
    if (lifetime < age) {
        dead = true;
        return;
    }
    // The fade-out follows the whole lifetime, not just its end: at age 0.6 of 1.5 the opacity is
    // 0.6.
    if (!fades)
        opacity = 1.0f;
    else if (age < kFadeInSeconds)
        opacity = age / kFadeInSeconds;
    else
        opacity = std::clamp(1.0f - age / lifetime, 0.0f, 1.0f);

    const WaterArea* area = engine ? engine->getOwner() : nullptr;
    // A rider's height comes from the waves alone. This branch returns early, so riders do not
    // grow and die only when their lifetime runs out.
    if (riding) {
        position += velocity * kStep;
        angle += spin * kStep;
        normalizeAngleF(angle);
        position.y = area ? area->surfaceHeightAt(position.x) : 0.0;
        return;
    }

    velocity.y += kGravity * kStep;
    position += velocity * kStep;
    angle += spin * kStep;
    // One turn is enough as long as the spin stays under 360 degrees per step: 181 becomes -179.
    if (angle < -180.0f)
        angle += 360.0f;
    else if (angle > 180.0f)
        angle -= 360.0f;
    // Positive means under water, as y grows downwards; without an area the surface is the line y
    // = 0.
    const double below = area ? area->surfaceDepthAt(position) : position.y;
    if (below > 0.0) {
        if (age <= kSettleSeconds) {
            // Only the position is corrected and the velocity stays, so a drop thrown from just
            // below the surface can still fly out.
            position.y -= below;
        } else if (lands) {
            riding = true;
            // Landing drops the vertical speed and halves the sideways speed, which then carries
            // the flake along the waves.
            velocity.y = 0.0;
            velocity.x *= 0.5;
            position.y -= below;
        } else {
            opacity = 0.0f;
            dead = true;
        }
    }
    // The age test spares young particles that are still faint from fading in.
    if (opacity < 0.01f && age > kSettleSeconds)
        dead = true;
    size += growth * kStep;
}

FoamEngine::FoamEngine(int particleCount)
    : m_particles(static_cast<std::size_t>(std::max(particleCount, 0)))
{
    m_free.reserve(m_particles.size());
    m_active.reserve(m_particles.size());
    for (FoamParticle& particle : m_particles) {
        particle.engine = this;
        m_free.push_back(&particle);
    }
}

FoamParticle* FoamEngine::spawn()
{
    if (m_free.empty())
        return nullptr;
    FoamParticle* particle = m_free.back();
    m_free.pop_back();
    *particle = FoamParticle();
    // The reset above clears the engine pointer; without this line add would refuse the particle
    // and update would find no water.
    particle->engine = this;
    return particle;
}

void FoamEngine::add(FoamParticle* particle)
{
    if (particle && particle->engine == this)
        m_active.push_back(particle);
}

void FoamEngine::update()
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        FoamParticle* particle = m_active[i];
        particle->update();
        if (particle->dead)
            m_free.push_back(particle);
        else
            m_active[kept++] = particle;
    }
    m_active.resize(kept);
}

void FoamEngine::recycleAll()
{
    m_free.insert(m_free.end(), m_active.begin(), m_active.end());
    m_active.clear();
}

void FoamEngine::draw(const Matrix2x3& viewTransform, double alpha) const
{
    if (m_active.empty() || !ImageMaps::hasInstance())
        return;
    // Built once: a lookup by a fresh string would allocate on every draw.
    static const std::array<std::string, 6> kNames = {"particle5", "foammid6", "foammid7",
                                                      "foammid8",  "foammid9", "foammid10"};
    // The table is indexed by image number, and slots without a picture stay null, so particles
    // using them are skipped below.
    std::array<const ImageMapCellRef*, kImageCount> cells{};
    cells[kDropImage] = ImageMaps::getInstance()->findCell(kNames[0]);
    // Image 17 takes name 1, "foammid6", and image 21 takes name 5, "foammid10"; name 0 is the
    // drop.
    for (int kind = kFirstFlakeImage; kind <= kLastFlakeImage; ++kind)
        cells[static_cast<std::size_t>(kind)] =
            ImageMaps::getInstance()->findCell(kNames[static_cast<std::size_t>(kind - kFirstFlakeImage + 1)]);
    const double viewScale = viewTransform.getScale();
    for (const FoamParticle* particle : m_active) {
        // Guards the table lookup, since a particle whose image was not set still has -1.
        if (particle->image < 0 || particle->image >= kImageCount)
            continue;
        const ImageMapCellRef* cell = cells[static_cast<std::size_t>(particle->image)];
        ImageMap* map = ImageMapCellRef::selectCell(cell);
        const int width = ImageMapCellRef::cellWidth(cell);
        if (!map || width <= 0)
            continue;
        if (particle->additive)
            map->setAdditiveBlend();
        const Vector2 at = viewTransform.transform(particle->position);
        map->setColour(particle->colour[0], particle->colour[1], particle->colour[2], particle->colour[3]);
        // Size is a width in world units: size 12 in a cell 48 wide at view scale 2 draws at zoom
        // 0.5.
        map->drawCellCentred(static_cast<float>(at.x), static_cast<float>(at.y), particle->angle,
                             static_cast<float>(viewScale * particle->size / width),
                             static_cast<float>(alpha * particle->opacity), false, false);
        map->resetColour();
        if (particle->additive)
            map->setNormalBlend();
    }
}
