/*
 * Fills the region around the view centre with a fixed pool of drifting motes. An update first
 * respawns the motes in the free list, then steps the active ones and moves those that died back
 * to the free list, where they wait for the next update. Positions are relative to the centre that
 * update stores last, so drawing adds that same centre to the view transform.
 */
#include "game/effects/MoteLayer.h"

#include "game/app/player/Options.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"
#include "KEngine.h"

#include <cassert>
#include <cmath>

namespace {

struct MoteKind {
    // Side of the square, in world units, that gets one mote on average.
    double cell;
    double parallax;
    float alphaFactor;
    // Times the element's mote size.
    float sizeFactor;
    double surfaceOffset;
    double fadeDepth;
};

const MoteKind kKinds[MoteLayer::kKindCount] = {
    {150.0, 0.5, 0.15f, 0.75f, 0.0, 100.0},
    {200.0, 1.0, 0.25f, 1.0f, 20.0, 100.0},
    {300.0, 2.0, 0.15f, 2.0f, 20.0, 100.0},
};

int moteCount(double regionWidth, double regionHeight, double cell)
{
    // The negated comparisons also turn away NaN, and a cell of 0 never reaches the division.
    if (!(cell > 0.0) || !(regionWidth > 0.0) || !(regionHeight > 0.0))
        return 0;
    // A region of 1000 by 500 with cell 200 gives 2.5 * 5 = 12.5, so 13 motes; rounding up leaves
    // even a tiny region with one.
    return static_cast<int>(std::ceil((regionHeight / cell) * (regionWidth / cell)));
}

} // namespace

std::unique_ptr<MoteLayer> MoteLayer::createKind(int kind, const WaterEffectBounds& bounds, double moteSize)
{
    if (kind < 0 || kind >= kKindCount)
        return nullptr;
    const MoteKind& k = kKinds[kind];
    return std::make_unique<MoteLayer>(bounds, k.cell, k.parallax, k.parallax, k.alphaFactor,
                                       static_cast<float>(k.sizeFactor * moteSize), k.surfaceOffset, k.fadeDepth);
}

MoteLayer::MoteLayer(const WaterEffectBounds& bounds, double cell, double parallaxX, double parallaxY,
                     float alphaFactor, float sizeFactor, double surfaceOffset, double fadeDepth)
    : m_bounds(bounds), m_parallaxX(parallaxX), m_parallaxY(parallaxY), m_alphaFactor(alphaFactor),
      m_sizeFactor(sizeFactor), m_surfaceOffset(surfaceOffset), m_fadeDepth(fadeDepth),
      m_regionWidth(bounds.stripWidth()), m_regionHeight(bounds.stripHeight())
{
    assert(fadeDepth > 0.0);
    int count = moteCount(m_regionWidth, m_regionHeight, cell);
    if (!Options::getInstance()->getWaterDetail()) {
        // A third, rounded up: 13 motes become 5, and 1 stays 1. The larger size makes up for part
        // of the lost cover.
        count = (count + 2) / 3;
        m_sizeFactor *= 1.5f;
    }
    // Either list may hold the whole pool, so both get room for it and updates need not allocate.
    m_active.reserve(static_cast<size_t>(count));
    m_free.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_free.push_back(new Mote());
    m_cell = ImageMaps::getInstance()->findCell("particle1");
    if (!m_cell)
        KEngine::logMessage("%s", "water motes: no cell 'particle1'; the motes are not drawn");
}

MoteLayer::~MoteLayer()
{
    for (Mote* mote : m_active)
        delete mote;
    for (Mote* mote : m_free)
        delete mote;
}

void MoteLayer::respawn(Mote& mote, const WaterEffectBounds::Region& region, bool init) const
{
    mote.reset();
    mote.baseAlpha = randomRangeF(0.7f, 1.0f);
    mote.lifetime = randomRangeF(4.0f, 8.0f);
    // Without random ages, motes spawned together at the start would all fade in at the same
    // moment.
    if (init)
        mote.age = randomRangeF(0.0f, mote.lifetime);
    mote.velocity.set(randomRange(10.0, 40.0), 0.0);
    mote.velocity.setAngle(randomRange(0.0, 360.0));
    const double x = randomRange(region.left, region.right);
    const double y = randomRange(region.top, region.bottom);
    mote.position.set(x, y);
    mote.size = randomRangeF(10.0f, 15.0f);
    // Nearer motes (larger depth) move more with the camera and look larger.
    const double depth = randomRange(0.5, 1.0);
    mote.parallaxX = depth * m_parallaxX;
    mote.parallaxY = depth * m_parallaxY;
    // The square root softens the effect on size: depth 0.5 halves the parallax but leaves about
    // 0.71 of the size.
    mote.size *= static_cast<float>(std::sqrt(depth));
}

void MoteLayer::update(double centreX, double centreY, double line, bool init)
{
    // Taken before m_centre is overwritten at the end of the update; afterwards the camera move
    // would be lost.
    const Vector2 delta(centreX - m_centre.x, centreY - m_centre.y);
    const WaterEffectBounds::Region region = m_bounds.regionAround(centreX, centreY);
    const double fadeLine = line + m_surfaceOffset - centreY;

    while (!m_free.empty()) {
        Mote* mote = m_free.back();
        m_free.pop_back();
        respawn(*mote, region, init);
        m_active.push_back(mote);
    }

    const Vector2 regionMin(region.left, region.top);
    const Vector2 regionMax(region.right, region.bottom);
    // A depth of 0 would make the fade a step; a very steep slope does that without dividing by 0.
    const double inverseFadeDepth = m_fadeDepth > 0.0 ? 1.0 / m_fadeDepth : 1e9;
    // Survivors are packed to the front in place: kept never passes the element being read, so no
    // unread pointer is overwritten, and the resize drops only leftovers. Each mote stays in
    // exactly one list, which the destructor relies on.
    size_t kept = 0;
    for (Mote* mote : m_active) {
        mote->update(delta, regionMin, regionMax, fadeLine, inverseFadeDepth);
        if (mote->dead)
            m_free.push_back(mote);
        else
            m_active[kept++] = mote;
    }
    m_active.resize(kept);

    m_centre.set(centreX, centreY);
}

void MoteLayer::draw(const Matrix2x3& viewTransform, double alpha) const
{
    if (!m_cell)
        return;
    Matrix2x3 transform = viewTransform;
    transform.translate(m_centre);
    const float layerAlpha = static_cast<float>(alpha) * m_alphaFactor;
    for (const Mote* mote : m_active)
        mote->draw(m_cell, transform, layerAlpha, m_sizeFactor);
}
