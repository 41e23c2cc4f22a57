#pragma once

#include "tools/contentgen/MainAxis.h"

#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"

#include "KEngine.h"
#include "KGraphic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// How long a player reads a creature to be: its length as the game draws it.
namespace contenttest {

// The drawn lengths are read at the zoom to a pixel or two: an edge the smoothing fades, the main
// axis a little aslant.
constexpr double kLengthSlackPixels = 2.0;

// The creature's length as the game draws it alone at the zoom, in level units: the reach of its
// opaque pixels along their main axis. 0 when it draws nothing.
inline double drawnLength(ElementEntity& creature, double zoom)
{
    const double reach = std::max({creature.getWidth(), creature.getHeight(), creature.getBoundsSize()});
    const int side = static_cast<int>(std::ceil(1.5 * reach / zoom)) + 8;
    Camera camera;
    camera.setPosition(creature.getPosition());
    camera.setZoom(zoom);
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, side, side, false, initDrawRecord());
    std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
    if (!target || !target->makeRenderTarget(side, side, true, true, false))
        return 0.0;
    target->beginRenderToTarget();
    creature.drawBodyParts(view);
    target->endRenderToTarget();
    uint32_t* pixels = nullptr;
    target->readPixels(&pixels);
    if (!pixels)
        return 0.0;
    std::vector<std::pair<double, double>> opaque;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if ((pixels[static_cast<std::size_t>(y) * side + x] >> 24) > 20)
                opaque.emplace_back(x + 0.5, y + 0.5);
        }
    }
    delete[] pixels;
    return contentgen::reachAlongMainAxis(opaque) * zoom;
}

// A creature turning round is squashed across its length for a moment, which a player reads as the
// turn; one swallowing is drawn with its meal on the way in, which a player sees as a meal, not as a
// longer creature: neither is drawn at the length a player reads its size by.
inline bool isDrawnAtItsLength(const ElementEntity& creature)
{
    return !creature.isBeingSwallowed() && creature.getSwallowedCount() == 0 && !creature.getTurnFlip().active &&
           !creature.getTurnFlip2().active;
}

} // namespace contenttest
