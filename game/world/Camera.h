#pragma once

#include "pzui/Vector2.h"

#include <memory>

class InjuryFlash;
class Level;

// One player view's eye on the running level: the level point at the centre of the view and the
// zoom in level units per screen pixel (a larger zoom shows more). Each update it moves by its
// velocity and eases its zoom toward a target, braking near the level's edges, so the view never
// shows more than the level and the screen's safe-area insets. Views of every layer are built
// from it (LayerView::compute). Owned by the game window.
class Camera {
public:
    Camera();
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Mode 0 (a single player) and 1 (two players sharing the screen) choose the zoom
    // accelerations; another value is stored and changes nothing else.
    void setFollowMode(int mode);
    int getFollowMode() const { return m_followMode; }
    // Back to the current mode's zoom-out acceleration (modes 0 and 1 only).
    void resetZoomOutAccel();
    void setZoomOutAccel(double accel) { m_zoomOutAccel = accel; }
    double getZoomOutAccel() const { return m_zoomOutAccel; }
    double getZoomInAccel() const { return m_zoomInAccel; }

    const Vector2& getPosition() const { return m_position; }
    void setPosition(const Vector2& position) { m_position = position; }
    const Vector2& getVelocity() const { return m_velocity; }
    void setVelocity(const Vector2& velocity) { m_velocity = velocity; }
    double getZoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }
    double getTargetZoom() const { return m_targetZoom; }
    void setTargetZoom(double zoom) { m_targetZoom = zoom; }
    double getZoomVelocity() const { return m_zoomVelocity; }
    void setZoomVelocity(double velocity) { m_zoomVelocity = velocity; }
    double getMaxZoomSpeed() const { return m_maxZoomSpeed; }
    // The last update worked toward a smaller zoom.
    bool isZoomingIn() const { return m_zoomingIn; }
    // Handed to every view of this camera for the drawing of sizes.
    double getLayerScale() const { return m_layerScale; }
    void setLayerScale(double scale) { m_layerScale = scale; }
    // The sub-level shown; not owned.
    Level* getLevel() const { return m_level; }
    void setLevel(Level* level) { m_level = level; }
    // Nothing sets it; every view copies it.
    bool getDrawFlag() const { return m_drawFlag; }

    // How far past each of the level's edges a view of one player looks for its creature and
    // around the heads-up panels (level units, 0 or more). The game window eases it from frame to
    // frame so that the view never jumps; a new camera looks no further than the level.
    struct EdgeReach {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
    };
    const EdgeReach& getEdgeReach() const { return m_edgeReach; }
    void setEdgeReach(const EdgeReach& reach) { m_edgeReach = reach; }

    InjuryFlash* getInjuryFlash() const { return m_injuryFlash.get(); }
    void drawInjuryFlash(int x1, int y1, int x2, int y2) const;

    // One frame of motion inside the level's edges (level units, y down). With keepBoxInView the
    // box is brought into the view first; the level's edges win over it. The view index and count
    // say which screen edges are outer edges, whose safe-area insets the view may look into.
    void update(double levelLeft, double levelRight, double levelTop, double levelBottom, bool keepBoxInView,
                double boxLeft, double boxRight, double boxTop, double boxBottom, int viewIndex, int viewCount);

private:
    // The screen size the camera frames: the view size, or a developer preview screen.
    static void referenceSize(int& width, int& height);
    void updateZoom(double widenedWidth, double widenedHeight, int width, int height);

    static constexpr int kFollowModeCount = 2;
    // Per follow mode: zoom-in then zoom-out acceleration.
    double m_modeZoomIn[kFollowModeCount] = {0.2, 0.3};
    double m_modeZoomOut[kFollowModeCount] = {0.2, 0.3};
    Vector2 m_position;
    Vector2 m_velocity;
    double m_zoom = 1.0;
    double m_zoomVelocity = 0.0;
    double m_targetZoom = 1.0;
    double m_maxZoomSpeed = 2.0;
    double m_zoomOutAccel = 0.2;
    double m_zoomInAccel = 0.2;
    bool m_zoomingIn = false;
    int m_followMode = 0;
    double m_layerScale = 1.0;
    Level* m_level = nullptr;
    EdgeReach m_edgeReach;
    std::unique_ptr<InjuryFlash> m_injuryFlash;
    bool m_drawFlag = false;
};
