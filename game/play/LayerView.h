#pragma once

#include "pzui/ViewMapping.h"

// The world-to-screen mapping of one level layer in one camera: a screen rectangle and, per axis,
// a scale (pixels per world unit) and an offset. A value record, built where it is used.
class LayerView : public PZUI::ViewMapping {
public:
    LayerView() = default;
};
