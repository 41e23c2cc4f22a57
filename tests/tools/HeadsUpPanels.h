#pragma once

#include "game/play/EatenDisplay.h"
#include "game/play/GameWindow.h"
#include "game/play/LevelStatus.h"
#include "game/play/TimerDisplay.h"
#include "pzui/GraphicButton.h"

#include <vector>

namespace contenttest {

// A rectangle in a view's pixels.
struct ViewRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// The heads-up panels the player sees over the view, in the view's pixels.
inline std::vector<ViewRect> panelsOver(const GameWindow& window, int viewIndex)
{
    int originX = 0;
    int originY = 0;
    window.getViewOrigin(viewIndex, originX, originY);
    std::vector<ViewRect> panels;
    const PZUI::Window* hud[] = {window.getLevelStatus(), window.getTimerDisplay(), window.getEatenDisplay(),
                                 window.getPauseButton()};
    for (const PZUI::Window* panel : hud) {
        // The strip of the last meal is drawn in one view only.
        if (!panel || !panel->isVisible() || (panel == window.getEatenDisplay() && window.getNumViews() > 1))
            continue;
        panels.push_back({static_cast<double>(panel->getScreenLeft() - originX),
                          static_cast<double>(panel->getScreenTop() - originY),
                          static_cast<double>(panel->getScreenRight() - originX),
                          static_cast<double>(panel->getScreenBottom() - originY)});
    }
    return panels;
}

} // namespace contenttest
