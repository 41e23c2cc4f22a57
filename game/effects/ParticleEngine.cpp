/*
 * Runs a fixed pool of particles by index: the storage never grows, and an index moves between the
 * free list, the active list and a loose state in which it is in neither. An effect calls spawn,
 * fills in the particle and passes it to add; update then ages it and files it as free once it is
 * dead. While update walks the active list, entries are blanked to -1 instead of erased, and
 * m_walking tells spawn and unlistActive to do so. A burst goes through the same spawn and add in
 * the middle of that walk.
 */
#include "game/effects/ParticleEngine.h"

#include "game/world/LayerView.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace {

constexpr int kBurstChildren = 5;
constexpr double kBurstSpreadDegrees = 72.0;
// The jitter goes either way, so two neighbouring children 72 degrees apart can close in to 72 - 2
// * 28.8 = 14.4 degrees but never swap places.
constexpr double kBurstJitterDegrees = 28.8;
constexpr double kChildLifetime = 0.1;
constexpr double kChildSizeScale = 0.6;
constexpr float kChildAlphaScale = 0.7f;

// Cell names by image index; empty where no picture exists.
constexpr std::array<const char*, 10> kImageCells = {"particle1", "particle1", "particle2", "particle3", "",
                                                     "particle5", "", "", "", "particle5black"};

} // namespace

ParticleEngine::ParticleEngine(PZUI::Window* owner, int particleCount)
    : m_owner(owner)
    , m_particleCount(particleCount > 0 ? particleCount : 0)
    , m_particles(static_cast<std::size_t>(m_particleCount))
    , m_filed(static_cast<std::size_t>(m_particleCount), Filed::Free)
{
    m_free.reserve(static_cast<std::size_t>(m_particleCount));
    // Room for the holes that burst children leave behind during one update.
    m_active.reserve(static_cast<std::size_t>(m_particleCount) * 2);
    // Filled from the highest index down because spawn takes from the back: the first particle
    // handed out is number 0.
    for (int index = m_particleCount - 1; index >= 0; --index) {
        m_free.push_back(index);
        m_particles[static_cast<std::size_t>(index)].engine = this;
    }
}

ParticleEngine::~ParticleEngine() = default;

int ParticleEngine::indexOf(const Particle* particle) const
{
    // The range test must come before the subtraction, which is only meaningful for a pointer into
    // this pool.
    if (!particle || m_particles.empty() || particle < &m_particles.front() || particle > &m_particles.back())
        return -1;
    return static_cast<int>(particle - m_particles.data());
}

// The search can start at m_oldestSlot during a walk because only holes lie before it. Erasing
// there would shift later entries under the walk and make it skip one, hence the -1.
void ParticleEngine::unlistActive(int index)
{
    const std::size_t first = m_walking ? m_oldestSlot : 0;
    auto it = std::find(m_active.begin() + static_cast<std::ptrdiff_t>(first), m_active.end(), index);
    if (it == m_active.end())
        return;
    if (m_walking)
        *it = -1;
    else
        m_active.erase(it);
}

Particle* ParticleEngine::spawn()
{
    int index = -1;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else if (m_walking) {
        // The oldest live entry is the first one that is not a hole. The position is kept between
        // calls, so the holes passed here are not scanned again in this update.
        while (m_oldestSlot < m_active.size() && m_active[m_oldestSlot] < 0)
            ++m_oldestSlot;
        // Only holes are left: the whole pool is loose, spawned but not yet added, and there is
        // nothing to take back.
        if (m_oldestSlot == m_active.size())
            return nullptr;
        index = m_active[m_oldestSlot];
        m_active[m_oldestSlot] = -1;
    } else if (!m_active.empty()) {
        index = m_active.front();
        m_active.erase(m_active.begin());
    } else {
        return nullptr;
    }
    m_filed[static_cast<std::size_t>(index)] = Filed::Loose;
    Particle& particle = m_particles[static_cast<std::size_t>(index)];
    // Assigning a fresh Particle wipes the engine pointer as well, so it has to be set again.
    particle = Particle();
    particle.engine = this;
    return &particle;
}

void ParticleEngine::add(Particle* particle)
{
    const int index = indexOf(particle);
    assert(index >= 0 && "particle of another engine");
    if (index < 0)
        return;
    Filed& filed = m_filed[static_cast<std::size_t>(index)];
    // The old entry goes first, so an index is never listed twice. Without this a particle added
    // again would be advanced twice per update.
    if (filed == Filed::Active)
        unlistActive(index);
    else if (filed == Filed::Free)
        m_free.erase(std::remove(m_free.begin(), m_free.end(), index), m_free.end());
    filed = Filed::Active;
    m_active.push_back(index);
}

void ParticleEngine::recycleAll()
{
    assert(!m_walking && "recycled during its own update");
    if (m_walking)
        return;
    for (int index : m_active) {
        m_free.push_back(index);
        m_filed[static_cast<std::size_t>(index)] = Filed::Free;
    }
    m_active.clear();
    // A particle spawned and never added would otherwise stay out of both lists for good.
    for (std::size_t index = 0; index < m_filed.size(); ++index) {
        if (m_filed[index] != Filed::Loose)
            continue;
        m_free.push_back(static_cast<int>(index));
        m_filed[index] = Filed::Free;
    }
}

void ParticleEngine::remapToSubLevel(const MultiLevelDef* multiLevel)
{
    for (int index : m_active) {
        if (index >= 0)
            m_particles[static_cast<std::size_t>(index)].remapToSubLevel(multiLevel);
    }
}

const Particle* ParticleEngine::getActiveParticle(int index) const
{
    if (index < 0 || index >= getActiveCount())
        return nullptr;
    return &m_particles[static_cast<std::size_t>(m_active[static_cast<std::size_t>(index)])];
}

void ParticleEngine::update()
{
    m_walking = true;
    m_oldestSlot = 0;
    // Indexes, not iterators: bursts append children (walked in this same pass) and may take back
    // any entry, the bursting particle's own included.
    for (std::size_t slot = 0; slot < m_active.size(); ++slot) {
        // The size is read anew on each pass of the loop, which is how children appended by a
        // burst still get their first step in this update.
        const int index = m_active[slot];
        if (index < 0)
            continue;
        Particle& particle = m_particles[static_cast<std::size_t>(index)];
        if (particle.update(kStepSeconds)) {
            // A copy: the first child may be this very particle, reset.
            const Particle parent = particle;
            burstFrom(parent);
        }
        // The slot no longer holds this index when a child took the bursting particle back. It is
        // then live again under a new entry at the end, and freeing it here would put it in both
        // lists.
        if (m_active[slot] != index || !particle.dead)
            continue;
        m_active[slot] = -1;
        m_free.push_back(index);
        m_filed[static_cast<std::size_t>(index)] = Filed::Free;
    }
    // The holes are closed only now that no position in the list is in use any more; the order of
    // the survivors, oldest first, is kept.
    m_active.erase(std::remove(m_active.begin(), m_active.end(), -1), m_active.end());
    m_walking = false;
    m_oldestSlot = 0;
}

// Children keep the default burst = false, so a burst does not set off another. With a lifetime of
// 0.1 and steps of 0.01 they last about ten updates.
void ParticleEngine::burstFrom(const Particle& parent)
{
    const double baseDegrees = randomRange(0.0, 360.0);
    for (int i = 0; i < kBurstChildren; ++i) {
        const double direction = baseDegrees + kBurstSpreadDegrees * i
            + randomRange(-kBurstJitterDegrees, kBurstJitterDegrees);
        Particle* child = spawn();
        if (!child)
            continue;
        child->image = parent.image;
        // One factor for all three channels keeps the tint until a channel reaches 1: at 1.5, a
        // channel of 0.4 becomes 0.6 while 0.8 stops at 1.
        const double brighten = randomRange(1.0, 2.0);
        for (int c = 0; c < 3; ++c) {
            double channel = parent.colour[c] * brighten;
            child->colour[c] = static_cast<float>(clampDouble(channel, 0.0, 1.0));
        }
        child->colour[3] = parent.colour[3] * kChildAlphaScale;
        child->opacity = parent.opacity;
        child->growth = parent.growth;
        child->angle = parent.angle;
        child->spin = parent.spin;
        child->additive = parent.additive;
        child->lifetime = kChildLifetime;
        child->position = parent.position;
        child->size = parent.size * kChildSizeScale;
        // Subtracting whole turns brings the direction into 0 to 360: 432 becomes 72, and -15
        // becomes 345 because floor rounds down to -1.
        child->velocity.setPolar(randomRange(150.0, 300.0), direction - 360.0 * std::floor(direction / 360.0));
        add(child);
    }
}

void ParticleEngine::draw(LayerView* view)
{
    if (m_active.empty() || !ImageMaps::hasInstance())
        return;
    // Looked up per draw, not kept: the registry's references die with ImageMaps::clear.
    std::array<ImageMapCellRef*, kImageCells.size()> cells{};
    const ImageMaps* maps = ImageMaps::getInstance();
    for (std::size_t kind = 0; kind < kImageCells.size(); ++kind) {
        if (kImageCells[kind][0] != '\0')
            cells[kind] = maps->findCell(kImageCells[kind]);
    }
    for (int index : m_active) {
        const Particle& particle = m_particles[static_cast<std::size_t>(index)];
        if (particle.image < 0 || particle.image >= static_cast<int>(cells.size()))
            continue;
        ImageMap* map = ImageMapCellRef::selectCell(cells[static_cast<std::size_t>(particle.image)]);
        const double cellWidth = map ? map->getCellWidthF() : 0.0;
        // Covers both a missing picture and an empty cell, and guards the division by the width
        // below.
        if (cellWidth <= 0.0)
            continue;
        double x = particle.position.x;
        double y = particle.position.y;
        double size = particle.size;
        if (view) {
            x = view->toScreenX(x);
            y = view->toScreenY(y);
            size = view->scaleX(size);
        }
        if (particle.additive)
            map->setAdditiveBlend();
        map->setColour(particle.colour[0], particle.colour[1], particle.colour[2], particle.colour[3]);
        // The size is a width, turned into a scale of the cell: size 30 on a cell 60 wide draws at
        // 0.5.
        map->drawCellCentred(static_cast<float>(x), static_cast<float>(y), static_cast<float>(particle.angle),
                             static_cast<float>(size / cellWidth), static_cast<float>(particle.opacity), false, false);
        map->resetColour();
        if (particle.additive)
            map->setNormalBlend();
    }
}
