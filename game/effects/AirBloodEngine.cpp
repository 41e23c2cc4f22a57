/*
 * Simulates and draws a fixed pool of blood drops that fall through the air, slow down on entering
 * water and spread below its surface. A drop comes from spawn(), is filled in by the caller,
 * starts moving with add() and returns to the free list when it dies, or waits on the left list if
 * it flew out of the area. Surface and column questions go to the owner area if one is set,
 * otherwise to the engine's own flat values.
 */
#include "game/effects/AirBloodEngine.h"

#include "game/effects/WaterArea.h"
#include "game/world/MultiLevelDef.h"

#include "game/app/player/Options.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

constexpr float kStep = 0.01f;
constexpr float kGrowSeconds = 0.06f;
constexpr double kGravity = 2500.0;
constexpr double kNearSurface = 300.0;
constexpr double kEdgeFadeLength = 100.0;
constexpr double kWaterPush = 60.0;
// Entering the water, a fast drop is slowed to about this speed.
constexpr double kEntrySpeed = 100.0;

} // namespace

// Without an engine the depth counts as 0, which means in the air. With one, a depth of 250 gives
// deep, 50 near the surface and -10 in the air.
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

void AirBloodParticle::update()
{
    age += kStep;
    // The lifetime defaults to 0, so a drop added without one dies on its first step. Returning
    // here also keeps the division by lifetime below away from zero.
    if (age > lifetime) {
        dead = true;
        return;
    }
    const float sizeBefore = size;
    // A straight run from startSize to endSize, then steady growth, at 30% speed in the air. From
    // 10 to 20, the size is 15 at age 0.03.
    if (age < kGrowSeconds)
        size = startSize + (age / kGrowSeconds) * (endSize - startSize);
    else
        size += growth * kStep * (state == kInAir ? 0.3f : 1.0f);
    const double grown = size - sizeBefore;
    fade = 1.0f - age / lifetime;
    if (!engine)
        return;

    if (state == kInAir) {
        // y points down: each step gravity adds 25 to the falling speed, then drag takes off 0.3%.
        velocity.y += kGravity * kStep;
        velocity -= velocity * (0.3 * kStep);
        position += velocity * kStep;
        angle += spin * kStep;
        normalizeAngleF(angle);
        const double below = engine->surfaceDepthAt(position);
        if (below > 0.0) {
            sizeScale = 1.0f;
            state = kNearSurface;
            image = AirBloodEngine::kWaterImage;
            depth = below;
            // Entry keeps 25 to 35% of the speed, and what still exceeds 100 is reset to between
            // 70 and 130 in the same direction. A fall at 1000 drops to 250 to 350 first, so it
            // ends at 70 to 130.
            velocity = velocity * randomRange(0.25, 0.35);
            if (velocity.length() > kEntrySpeed) {
                velocity.normalize();
                velocity = velocity * (randomRange(0.7, 1.3) * kEntrySpeed);
            }
            if (engine->hasVisibleEnds()) {
                // Distance to the nearer end. Past the end the drop dies without left set, so it
                // is freed and not handed on; 50 inside gives a fade of 0.5, and less than 30
                // stays at 0.3.
                const double edge = std::min(position.x - engine->getLeft(), engine->getRight() - position.x);
                if (edge < 0.0) {
                    dead = true;
                    return;
                }
                edgeFade = static_cast<float>(std::clamp(edge / kEdgeFadeLength, 0.3, 1.0));
            }
        } else if (!engine->containsNearSurface(position)) {
            // dead takes the drop off the active list, and left sends it to the waiting list
            // instead of the free one.
            dead = true;
            left = true;
        }
        return;
    }

    const double pushY = randomRange(-kWaterPush, kWaterPush);
    const double pushX = randomRange(-kWaterPush, kWaterPush);
    velocity += Vector2(pushX, pushY) * kStep;
    velocity -= velocity * kStep;
    position += velocity * kStep;
    if (state == kNearSurface) {
        const double surface = engine->surfaceHeightAt(position.x);
        depth += velocity.y * kStep;
        // k runs from 0 at the surface to 1 at depth 200, and the pull falls steeply with it: 1 at
        // depth 0, about 0.29 at 12.5 and 0 at 200. Shallow drops ride the waves while deeper ones
        // barely follow them.
        const double k = std::clamp(depth / AirBloodEngine::kDeepWater, 0.0, 1.0);
        const double pull = 1.0 - std::pow(k, 1.0 / 8.0);
        position.y += grown * (1.0 - k);
        depth += grown * k;
        // A drop whose depth is less than its size stops rising, so it does not keep climbing
        // through the surface.
        if (depth < size && velocity.y < 0.0)
            velocity.y = 0.0;
        angle += spin * kStep;
        // Pulled toward its depth below the moving surface, strongly while shallow.
        position.y += pull * (surface + depth - position.y);
        if (position.y - surface > AirBloodEngine::kDeepWater) {
            state = kDeep;
            sizeScale = 1.0f;
            image = AirBloodEngine::kWaterImage;
        }
        return;
    }
    angle += spin * kStep;
    normalizeAngleF(angle);
}

void AirBloodParticle::copyFrom(const AirBloodParticle& other)
{
    state = other.state;
    if (state == kInAir) {
        sizeScale = 0.5f;
        image = AirBloodEngine::kAirImage;
    } else {
        sizeScale = 1.0f;
        image = AirBloodEngine::kWaterImage;
    }
    depth = other.depth;
    position = other.position;
    velocity = other.velocity;
    std::copy(std::begin(other.colour), std::end(other.colour), std::begin(colour));
    fade = other.fade;
    edgeFade = other.edgeFade;
    startSize = other.startSize;
    endSize = other.endSize;
    size = other.size;
    growth = other.growth;
    angle = other.angle;
    spin = other.spin;
    age = other.age;
    lifetime = other.lifetime;
    // A drop that left its area arrives with both flags set. They must be cleared before it flies
    // on, or the next engine update removes it again.
    dead = other.dead;
    left = other.left;
}

void AirBloodParticle::remapToSubLevel(const MultiLevelDef* multiLevel)
{
    if (!multiLevel)
        return;
    position = multiLevel->fromPreviousPoint(position);
    // The length of one previous unit is the scale ratio: at 0.5, a speed of 300 becomes 150 and a
    // size of 20 becomes 10.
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
    m_free.reserve(m_drops.size());
    m_active.reserve(m_drops.size());
    m_leftDrops.reserve(m_drops.size());
    // Filled downwards because spawn() takes from the back, so drop 0 goes out first. m_drops is
    // never resized, which keeps the pointers given to callers valid.
    for (int index = static_cast<int>(m_drops.size()) - 1; index >= 0; --index)
        m_free.push_back(index);
}

AirBloodParticle* AirBloodEngine::spawn()
{
    if (m_free.empty())
        return nullptr;
    // The drop stays on the free list until add(), so a second spawn() before that returns the
    // same drop and wipes what was set.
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

void AirBloodEngine::setColumn(double left, double right, bool visibleEnds)
{
    m_left = left;
    m_right = right;
    m_visibleEnds = visibleEnds;
}

bool AirBloodEngine::containsNearSurface(const Vector2& point) const
{
    if (m_owner)
        return m_owner->containsNearSurface(point.x, point.y);
    return point.x > m_left && point.x < m_right && surfaceDepthAt(point) >= -kNearSurface;
}

double AirBloodEngine::surfaceDepthAt(const Vector2& point) const
{
    return m_owner ? m_owner->surfaceDepthAt(point) : point.y - m_surfaceY;
}

double AirBloodEngine::surfaceHeightAt(double x) const
{
    return m_owner ? m_owner->surfaceHeightAt(x) : m_surfaceY;
}

bool AirBloodEngine::hasVisibleEnds() const
{
    return m_owner ? m_owner->hasVisibleEnds() : m_visibleEnds;
}

double AirBloodEngine::getLeft() const
{
    return m_owner ? m_owner->getTopLeft().x : m_left;
}

double AirBloodEngine::getRight() const
{
    return m_owner ? m_owner->getBottomRight().x : m_right;
}

void AirBloodEngine::update()
{
    // Compacts in place: kept never passes the read position, so survivors keep their order and no
    // index is overwritten before it is read.
    std::size_t kept = 0;
    for (const int index : m_active) {
        AirBloodParticle& drop = m_drops[static_cast<std::size_t>(index)];
        drop.update();
        if (!drop.dead)
            m_active[kept++] = index;
        else if (drop.left)
            m_leftDrops.push_back(index);
        else
            m_free.push_back(index);
    }
    m_active.resize(kept);
}

void AirBloodEngine::draw(const Matrix2x3& viewTransform, double alpha) const
{
    if (!Options::getInstance()->getBlood())
        return;
    static const std::string kWaterName = "particle3";
    static const std::string kAirName = "airblood4";
    const ImageMapCellRef* waterCell = ImageMaps::getInstance()->findCell(kWaterName);
    const ImageMapCellRef* airCell = ImageMaps::getInstance()->findCell(kAirName);
    const double viewScale = viewTransform.getScale();
    for (const int index : m_active) {
        const AirBloodParticle& drop = m_drops[static_cast<std::size_t>(index)];
        const ImageMapCellRef* cell = drop.image == kWaterImage ? waterCell : drop.image == kAirImage ? airCell : nullptr;
        ImageMap* map = ImageMapCellRef::selectCell(cell);
        const int width = ImageMapCellRef::cellWidth(cell);
        if (!map || width <= 0)
            continue;
        const Vector2 at = viewTransform.transform(drop.position);
        // Size 32 on a cell 64 wide, with scale 0.5 and view scale 1, gives a zoom of 0.25.
        const double zoom = drop.sizeScale * viewScale * drop.size / width;
        map->setColour(drop.colour[0], drop.colour[1], drop.colour[2], drop.colour[3]);
        map->drawCellCentred(static_cast<float>(at.x), static_cast<float>(at.y), drop.angle, static_cast<float>(zoom),
                             static_cast<float>(drop.edgeFade * drop.fade * alpha), false, false);
        // The sheet is shared with every other particle picture: leave it untinted.
        map->resetColour();
    }
}

AirBloodParticle* AirBloodEngine::takeLeftParticle()
{
    if (m_leftDrops.empty())
        return nullptr;
    AirBloodParticle& drop = m_drops[static_cast<std::size_t>(m_leftDrops.back())];
    // The drop is now on no list and keeps its values for copying. Even clear() does not bring it
    // back; releaseParticle() must.
    m_leftDrops.pop_back();
    return &drop;
}

void AirBloodEngine::releaseParticle(AirBloodParticle* drop)
{
    if (!drop || m_drops.empty() || drop < &m_drops.front() || drop > &m_drops.back())
        return;
    const int index = static_cast<int>(drop - m_drops.data());
    // A drop already free or still flying stays where it is.
    if (std::find(m_free.begin(), m_free.end(), index) != m_free.end() ||
        std::find(m_active.begin(), m_active.end(), index) != m_active.end())
        return;
    // A drop still waiting comes off that list first, so that it is never both waiting and free.
    m_leftDrops.erase(std::remove(m_leftDrops.begin(), m_leftDrops.end(), index), m_leftDrops.end());
    m_free.push_back(index);
}

void AirBloodEngine::clear()
{
    m_free.insert(m_free.end(), m_active.begin(), m_active.end());
    m_active.clear();
    // Drops waiting to be handed over would otherwise never come back.
    m_free.insert(m_free.end(), m_leftDrops.begin(), m_leftDrops.end());
    m_leftDrops.clear();
}

const AirBloodParticle* AirBloodEngine::getActive(int index) const
{
    if (index < 0 || index >= getActiveCount())
        return nullptr;
    return &m_drops[static_cast<std::size_t>(m_active[static_cast<std::size_t>(index)])];
}
