#pragma once

#include "pzui/Vector2.h"

class Level;

// One player view's eye on the running level: the level point at the centre of the view and the
// zoom in level units per screen pixel (a larger zoom shows more). Views of every layer are built
// from it (LayerView::compute). Owned by the game window.
class Camera {
public:
    Camera() = default;

    const Vector2& getPosition() const { return m_position; }
    void setPosition(const Vector2& position) { m_position = position; }
    const Vector2& getVelocity() const { return m_velocity; }
    void setVelocity(const Vector2& velocity) { m_velocity = velocity; }
    double getZoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }
    double getTargetZoom() const { return m_targetZoom; }
    void setTargetZoom(double zoom) { m_targetZoom = zoom; }
    // Handed to every view of this camera for the drawing of sizes.
    double getLayerScale() const { return m_layerScale; }
    void setLayerScale(double scale) { m_layerScale = scale; }
    // The sub-level shown; not owned.
    Level* getLevel() const { return m_level; }
    void setLevel(Level* level) { m_level = level; }
    // Nothing sets it; every view copies it.
    bool getDrawFlag() const { return m_drawFlag; }
    // 0 follows one creature, 1 keeps two creatures sharing the view in sight.
    void setFollowMode(int mode) { m_followMode = mode; }
    int getFollowMode() const { return m_followMode; }
    void setZoomVelocity(double velocity) { m_zoomVelocity = velocity; }
    double getZoomVelocity() const { return m_zoomVelocity; }
    void setZoomOutAccel(double accel) { m_zoomOutAccel = accel; }
    double getZoomOutAccel() const { return m_zoomOutAccel; }

private:
    Vector2 m_position;
    Vector2 m_velocity;
    double m_zoom = 1.0;
    double m_targetZoom = 1.0;
    double m_layerScale = 1.0;
    Level* m_level = nullptr;
    bool m_drawFlag = false;
    int m_followMode = 0;
    double m_zoomVelocity = 0.0;
    double m_zoomOutAccel = 0.0;
};
