#include "game/screens/WidgetPlacement.h"

#include "pzui/Window.h"

void placeWidget(PZUI::Window& widget, int marginX, int marginY, int width, int height, int horizontalAnchor,
                 int verticalAnchor)
{
    widget.setRelativePositionFlags(false, false);
    widget.setRelativeSizeFlags(false, false);
    widget.setMargins(marginX, marginY);
    if (width >= 0)
        widget.setWidth(width);
    if (height >= 0)
        widget.setHeight(height);
    widget.setAnchors(horizontalAnchor, verticalAnchor);
}
