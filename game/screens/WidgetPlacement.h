#pragma once

namespace PZUI {
class Window;
} // namespace PZUI

// Places a widget in pixels by its margins from the anchored edges of its parent. A width or height
// below 0 leaves that size as the widget has it (buttons keep their style's height, labels their
// text's size).
void placeWidget(PZUI::Window& widget, int marginX, int marginY, int width, int height, int horizontalAnchor,
                 int verticalAnchor);
