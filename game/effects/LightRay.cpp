/*
 * Moves one beam of light by fixed steps and draws it as a textured quadrilateral. A step shifts
 * the beam against the camera, lets it sway, turns it away from the source and sets alpha from its
 * age; drawing multiplies that alpha by the caller's factor. A beam past its lifetime only marks
 * itself dead, and its owner must reset and refill it before the next step.
 */
#include "game/effects/LightRay.h"

#include "game/effects/WaterEffectBounds.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"

#include <algorithm>

namespace {

constexpr double kStepSeconds = 0.01;

} // namespace

void LightRay::reset()
{
    parallaxX = 1.0;
    parallaxY = 1.0;
    baseAlpha = 1.0f;
    alpha = 1.0f;
    width = 1.0f;
    length = 1.0f;
    age = 0.0f;
    lifetime = 0.0f;
    dead = false;
}

void LightRay::update(double centreX, double centreY, const Vector2& source, double regionLeft, double regionRight)
{
    // Positions are relative to the view centre: when that moves 10 to the right, parallax 1
    // shifts the beam by -10 and so keeps it fixed in the world.
    const Vector2 shift(-parallaxX * (centreX - centre.x), -parallaxY * (centreY - centre.y));
    age += static_cast<float>(kStepSeconds);
    if (age > lifetime) {
        dead = true;
        centre.set(centreX, centreY);
        return;
    }
    velocity.x += randomRange(-30.0, 30.0) * kStepSeconds;
    position.x += velocity.x * kStepSeconds * parallaxX;
    position.y += velocity.y * kStepSeconds * parallaxY;
    position += shift;
    position.x = WaterEffectBounds::wrapInto(position.x, regionLeft, regionRight);
    // y grows downwards, hence the minus: straight below the source atan2 gives -90 and the angle
    // is 0; as far right of it as below, 45.
    angle = static_cast<float>(atan2Degrees(-(position.y - source.y), position.x - source.x) + 90.0);

    // Half a second of fading at each end: with a lifetime of 2, the fade is 0.5 at ages 0.25 and
    // 1.75.
    float fade = 1.0f;
    if (age < 0.5f)
        fade = 2.0f * age;
    else if (age >= lifetime - 0.5f)
        fade = std::clamp(2.0f * (lifetime - age), 0.0f, 1.0f);
    alpha = fade * baseAlpha;
    centre.set(centreX, centreY);
}

void LightRay::getCorners(const Matrix2x3& viewTransform, double widthFactor, Vector2 (&corners)[4]) const
{
    // widthFactor scales the length as well as the width.
    const double scale = viewTransform.getScale();
    const double w = scale * width * widthFactor;
    const double h = scale * length * widthFactor;
    // Corners about the top middle, turned with the beam; they stay in world units, so the matrix
    // scales them once more.
    corners[0].set(-w / 2.0, 0.0);
    corners[1].set(w / 2.0, 0.0);
    corners[2].set(w / 2.0, h);
    corners[3].set(-w / 2.0, h);
    for (Vector2& corner : corners) {
        corner.rotate(angle);
        corner += position;
    }
}

void LightRay::draw(const ImageMapCellRef* cell, const Matrix2x3& viewTransform, float alphaFactor,
                    double widthFactor) const
{
    ImageMap* map = ImageMapCellRef::selectCell(cell);
    if (!map)
        return;
    Vector2 corners[4];
    getCorners(viewTransform, widthFactor, corners);
    const int index = map->getCurrentCell();
    if (index < 0 || index >= map->getCellCount())
        return;
    const ImageMapCell& source = map->getCell(index);
    map->resetColour();
    const Matrix2x3& m = viewTransform;
    map->drawCellMatrixF(source.x1, source.y1, source.x2, source.y2, m.m00, m.m01, m.m02, m.m10, m.m11, m.m12,
                         corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x, corners[2].y,
                         corners[3].x, corners[3].y, 1.0, 1.0, 1.0, alphaFactor * alpha);
}
