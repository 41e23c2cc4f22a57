#include "game/effects/LightRaySet.h"

#include "game/app/player/Options.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"
#include "KEngine.h"

#include <cmath>

namespace {

struct RaySlot {
    double spacing;
    double parallaxMin;
    double parallaxMax;
    double alphaFactor;
    double widthFactor;
    double surfaceOffset;
};

// Slots 1 and 2; slot 0 is never made.
const RaySlot kSlots[] = {
    {30.0, 0.5, 1.0, 0.025, 1.0, 5.0},
    {150.0, 1.0, 1.5, 0.035, 1.0, 5.0},
};

// Height above the area's top edge of the point the rays fan out from.
constexpr double kSourceHeight = 1000.0;

} // namespace

std::unique_ptr<LightRaySet> LightRaySet::createSlot(int slot, const WaterEffectBounds& bounds)
{
    if (slot < 1 || slot > 2)
        return nullptr;
    const RaySlot& s = kSlots[slot - 1];
    return std::make_unique<LightRaySet>(bounds, s.spacing, s.parallaxMin, s.parallaxMax, s.alphaFactor,
                                         s.widthFactor, s.surfaceOffset);
}

LightRaySet::LightRaySet(const WaterEffectBounds& bounds, double spacing, double parallaxMin, double parallaxMax,
                         double alphaFactor, double widthFactor, double surfaceOffset)
    : m_bounds(bounds), m_parallaxMin(parallaxMin), m_parallaxMax(parallaxMax), m_alphaFactor(alphaFactor),
      m_widthFactor(widthFactor), m_surfaceOffset(surfaceOffset), m_regionWidth(bounds.stripWidth()),
      m_regionHeight(bounds.stripHeight())
{
    int count = 0;
    if (spacing > 0.0 && m_regionWidth > 0.0)
        count = static_cast<int>(std::floor(m_regionWidth / spacing));
    if (!Options::getInstance()->getLightRayDetail()) {
        count /= 4;
        m_alphaBoost = 2.0f;
    }
    m_active.reserve(static_cast<size_t>(count));
    m_free.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_free.push_back(new LightRay());
    m_cell = ImageMaps::getInstance()->findCell("lightray2");
    if (!m_cell)
        KEngine::logMessage("%s", "water light rays: no cell 'lightray2'; the rays are not drawn");
}

LightRaySet::~LightRaySet()
{
    for (LightRay* ray : m_active)
        delete ray;
    for (LightRay* ray : m_free)
        delete ray;
}

void LightRaySet::respawn(LightRay& ray, const WaterEffectBounds::Region& region, double rayLine, double centreX,
                          double centreY, bool init) const
{
    ray.reset();
    ray.baseAlpha = randomRangeF(0.7f, 1.0f);
    ray.lifetime = randomRangeF(1.1f, 2.2f);
    if (init)
        ray.age = randomRangeF(0.0f, ray.lifetime);
    ray.velocity.set(randomRange(-40.0, 40.0), 0.0);
    ray.position.set(randomRange(region.left, region.right), rayLine);
    ray.width = randomRangeF(120.0f, 140.0f);
    ray.length = randomRangeF(900.0f, 1500.0f);
    ray.parallaxX = randomRange(m_parallaxMin, m_parallaxMax);
    ray.parallaxY = 1.0;
    ray.centre.set(centreX, centreY);
}

void LightRaySet::update(double centreX, double centreY, double line, bool init)
{
    const WaterEffectBounds::Region region = m_bounds.regionAround(centreX, centreY);
    const double rayLine = line + m_surfaceOffset - centreY;

    while (!m_free.empty()) {
        LightRay* ray = m_free.back();
        m_free.pop_back();
        respawn(*ray, region, rayLine, centreX, centreY, init);
        m_active.push_back(ray);
    }

    const Vector2 source(0.0, m_bounds.topLeft.y - kSourceHeight - centreY);
    size_t kept = 0;
    for (LightRay* ray : m_active) {
        ray->update(centreX, centreY, source, region.left, region.right);
        if (ray->dead)
            m_free.push_back(ray);
        else
            m_active[kept++] = ray;
    }
    m_active.resize(kept);

    m_centre.set(centreX, centreY);
}

void LightRaySet::draw(const Matrix2x3& viewTransform, double alpha) const
{
    if (!m_cell)
        return;
    Matrix2x3 transform = viewTransform;
    transform.translate(m_centre);
    const float setAlpha = static_cast<float>(alpha * m_alphaBoost * m_alphaFactor);
    for (const LightRay* ray : m_active)
        ray->draw(m_cell, transform, setAlpha, m_widthFactor);
}
