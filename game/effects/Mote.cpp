/*
 * Steps and draws one drifting speck. A step ages it, moves it, wraps it into the region and
 * recomputes alpha from age and depth for the next draw; past its lifetime it only sets dead and
 * leaves the respawn to its owner.
 */
#include "game/effects/Mote.h"

#include "game/effects/WaterEffectBounds.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"

#include <algorithm>

namespace {

constexpr double kStepSeconds = 0.01;

} // namespace

void Mote::reset()
{
    parallaxX = 1.0;
    parallaxY = 1.0;
    baseAlpha = 1.0f;
    alpha = 1.0f;
    size = 1.0f;
    age = 0.0f;
    lifetime = 0.0f;
    dead = false;
}

void Mote::update(const Vector2& delta, const Vector2& regionMin, const Vector2& regionMax, double fadeLine,
                  double inverseFadeDepth)
{
    age += static_cast<float>(kStepSeconds);
    if (age > lifetime) {
        dead = true;
        return;
    }
    velocity.x += randomRange(-30.0, 30.0) * kStepSeconds;
    velocity.y += randomRange(-30.0, 30.0) * kStepSeconds;
    // Parallax scales the drift too. At parallax 2 a camera move of 10 shifts the mote by -20, so
    // it slides past faster than the world does.
    position.x += velocity.x * kStepSeconds * parallaxX - parallaxX * delta.x;
    position.y += velocity.y * kStepSeconds * parallaxY - parallaxY * delta.y;
    position.x = WaterEffectBounds::wrapInto(position.x, regionMin.x, regionMax.x);
    position.y = WaterEffectBounds::wrapInto(position.y, regionMin.y, regionMax.y);

    float fade = 1.0f;
    if (age < 1.0f)
        fade = age;
    else if (age >= lifetime - 1.0f)
        fade = std::clamp(lifetime - age, 0.0f, 1.0f);
    // With inverseFadeDepth 0.01, a mote 25 below fadeLine gets 0.25; at or above the line it is
    // invisible.
    const double depthFade = std::clamp((position.y - fadeLine) * inverseFadeDepth, 0.0, 1.0);
    alpha = static_cast<float>(depthFade) * fade * baseAlpha;
}

void Mote::draw(const ImageMapCellRef* cell, const Matrix2x3& viewTransform, float alphaFactor, float sizeFactor) const
{
    ImageMap* map = ImageMapCellRef::selectCell(cell);
    if (!map)
        return;
    const double cellWidth = map->getCellWidthF();
    if (!(cellWidth > 0.0))
        return;
    map->resetColour();
    const Vector2 p = viewTransform.transform(position);
    // size is the drawn width in world units: size 12 with sizeFactor 1 at view scale 2 on a cell
    // 32 wide needs zoom 0.75.
    const double zoom = viewTransform.getScale() * size * sizeFactor / cellWidth;
    map->drawCellCentred(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f, static_cast<float>(zoom),
                         alphaFactor * alpha, false, false);
}
