#pragma once

#include "game/app/player/Options.h"
#include "game/effects/WaterArea.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefs.h"
#include "pzui/Vector2.h"

#include <memory>

// The band of surface the game draws under the horizon, in which whatever is drawn reads as lying on
// or under the water far off, and what flies over it.
namespace contenttest {

// Where the game draws the top of the surface's band (its texture, up to the horizon) over the water
// of the area for a player swimming at the surface about x: a 1366 x 768 screen at the start zoom,
// centred on the surface line. The band grows as the view rises out of the water and shrinks as it
// sinks, so this is the most of it a player in the water sees.
inline double drawnBandTop(const WaterArea& area, double x)
{
    constexpr int kScreenWidth = 1366;
    constexpr int kScreenHeight = 768;
    constexpr double kStartZoom = 0.8;
    // The water finds the middle of the view by the game's view size.
    Options* options = Options::getInstance();
    const int viewWidth = options->getViewWidth();
    const int viewHeight = options->getViewHeight();
    options->setViewWidth(kScreenWidth);
    options->setViewHeight(kScreenHeight);
    Camera camera;
    camera.setPosition(Vector2(x, area.getRestSurfaceY()));
    camera.setZoom(kStartZoom);
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, kScreenWidth, kScreenHeight, false, initDrawRecord());
    bool below = false;
    const double top = area.offsetToSurfaceY(area.computeSurfaceOffset(view.getTransform(), initDrawRecord(), below));
    options->setViewWidth(viewWidth);
    options->setViewHeight(viewHeight);
    return top;
}

// The water area under x whose surface shows; null for none.
inline const WaterArea* surfaceAreaUnder(const Level& level, double x)
{
    const WaterAreas& areas = *level.getWaterAreas();
    for (int index = 0; index < areas.getAreaCount(); ++index) {
        const WaterArea* area = areas.getArea(index);
        if (area->hasSurface() && x > area->getTopLeft().x && x < area->getBottomRight().x)
            return area;
    }
    return nullptr;
}

// How far below its middle the lowest point of the creature's figure (its measured outline) lies,
// posed as it is now.
inline double lowestBelowMiddle(const ElementEntity& creature)
{
    const std::shared_ptr<ShapeDefs>& outline = creature.getOutlineShapes();
    if (!outline || outline->getShapes().empty())
        return 0.5 * creature.getHeight();
    Vector2 top;
    Vector2 bottom;
    double forward = 0.0;
    outline->getExtentsAlong(-creature.getAngle(), creature.getFlipY(), top, bottom, forward);
    Vector2 lowest = bottom * creature.getWidth();
    lowest.rotate(creature.getAngle());
    return lowest.y;
}

} // namespace contenttest
