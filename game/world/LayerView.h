#pragma once

#include "pzui/Matrix2x3.h"
#include "pzui/ViewMapping.h"

class Camera;
class Layer;
struct LayerDrawState;

// The world-to-screen mapping of one level layer in one camera: a screen rectangle and, per axis,
// a scale (pixels per world unit) and an offset. A value record, built where it is used.
class LayerView : public PZUI::ViewMapping {
public:
    LayerView() = default;

    // The level rectangle the camera shows for a layer of that parallax, on the screen rectangle;
    // a surface-locked layer keeps its height relative to the visible water surface.
    void compute(const Camera& camera, double parallaxX, double parallaxY, int screenX, int screenY,
                 int screenWidth, int screenHeight, bool surfaceLock, const LayerDrawState& drawState);
    // compute with the layer's parallax and lock.
    void computeForLayer(const Camera& camera, const Layer& layer, int screenX, int screenY, int screenWidth,
                         int screenHeight, const LayerDrawState& drawState);

    double screenToWorldX(double screenX) const;
    double screenToWorldY(double screenY) const;
    // A screen distance in level units; 0 for a view without a screen size.
    double pixelsToWorldX(double pixels) const;
    double pixelsToWorldY(double pixels) const;

    int getScreenWidth() const { return m_screenWidth; }
    int getScreenHeight() const { return m_screenHeight; }
    // Pixels per level unit.
    double getScaleX() const { return m_scaleX; }
    double getScaleY() const { return m_scaleY; }
    double getOffsetX() const { return m_offsetX; }
    double getOffsetY() const { return m_offsetY; }

    // The level rectangle shown, y growing downwards.
    double getWorldLeft() const { return m_left; }
    double getWorldRight() const { return m_right; }
    double getWorldTop() const { return m_top; }
    double getWorldBottom() const { return m_bottom; }
    double getWorldWidth() const { return m_right - m_left; }
    double getWorldHeight() const { return m_bottom - m_top; }
    // The screen rectangle's origin minus the level rectangle's.
    double getOriginOffsetX() const { return m_screenX - m_left; }
    double getOriginOffsetY() const { return m_screenY - m_top; }

    // The camera's layer scale, copied by compute.
    double getLayerScale() const { return m_layerScale; }
    void setLayerScale(double scale) { m_layerScale = scale; }
    // Multiplied into every alpha drawn in the view.
    double getAlpha() const { return m_alpha; }
    void setAlpha(double alpha) { m_alpha = alpha; }
    bool getDrawFlag() const { return m_drawFlag; }
    void setDrawFlag(bool flag) { m_drawFlag = flag; }

    // A level point p is drawn at scaleX x (p - centre) + the screen rectangle's centre.
    const Matrix2x3& getTransform() const { return m_transform; }
    void updateTransform();

private:
    void setVertical(double centreY, double halfHeight);

    double m_left = 0.0;
    double m_right = 0.0;
    double m_top = 0.0;
    double m_bottom = 0.0;
    double m_layerScale = 1.0;
    double m_alpha = 1.0;
    bool m_drawFlag = false;
    Matrix2x3 m_transform;
};
