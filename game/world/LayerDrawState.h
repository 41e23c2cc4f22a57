#pragma once

class Camera;

// The small record that level play hands down every level draw and view computation: whether a
// sub-level transition is being drawn and for which side. The level world reads only the two flags
// (its particle pass) and otherwise passes it on.
struct LayerDrawState {
    bool inTransition = false;
    double progress = 0.0;
    bool isCurrentSubLevel = false;
    double scaleRatio = 1.0;
    const Camera* currentCamera = nullptr;
    const Camera* previousCamera = nullptr;
};

// The record of a draw outside any transition.
inline LayerDrawState initDrawRecord()
{
    return LayerDrawState();
}
