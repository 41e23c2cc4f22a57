/*
 * Works out which part of the level a camera shows for one layer and how it maps to the screen.
 * compute sets the level rectangle, the scales and offsets, and then the matrix, which is derived
 * from them and must be rebuilt whenever they change. The conversion methods go the other way,
 * from pixels back to level units.
 */
#include "game/world/LayerView.h"

#include "game/effects/WaterAreas.h"
#include "game/world/Camera.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"

// Reads the screen height and origin, so the screen rectangle must be set first. A zero height
// gives scale 1 instead of a division by zero.
void LayerView::setVertical(double centreY, double halfHeight)
{
    m_top = centreY - halfHeight;
    m_bottom = centreY + halfHeight;
    const double height = m_bottom - m_top;
    m_scaleY = height != 0.0 ? m_screenHeight / height : 1.0;
    m_offsetY = m_top * m_scaleY - m_screenY;
}

void LayerView::compute(const Camera& camera, double parallaxX, double parallaxY, int screenX, int screenY,
                        int screenWidth, int screenHeight, bool surfaceLock, const LayerDrawState& drawState)
{
    // The zoom is level units per pixel: a screen 800 wide at zoom 2 shows 1600 units, so the
    // scale becomes 0.5.
    const double halfWidth = screenWidth * camera.getZoom() * 0.5;
    const double halfHeight = screenHeight * camera.getZoom() * 0.5;
    const double centreX = camera.getPosition().x * parallaxX;
    const double centreY = camera.getPosition().y * parallaxY;
    m_layerScale = camera.getLayerScale();
    m_drawFlag = camera.getDrawFlag();
    setScreenRect(screenX, screenY, screenWidth, screenHeight);
    m_left = centreX - halfWidth;
    m_right = centreX + halfWidth;
    const double width = m_right - m_left;
    m_scaleX = width != 0.0 ? screenWidth / width : 1.0;
    // Chosen so that x * scale - offset puts the left edge exactly at screenX.
    m_offsetX = m_left * m_scaleX - screenX;
    setVertical(centreY, halfHeight);
    updateTransform();

    // The surface height is measured through the unlocked view, so the matrix must already be
    // built. The view is then shifted vertically by that height and the matrix built again.
    if (surfaceLock && camera.getLevel() && camera.getLevel()->getWaterAreas()) {
        const double surface = camera.getLevel()->getWaterAreas()->getSurfaceViewY(m_transform, drawState);
        setVertical(parallaxY * camera.getPosition().y - surface, halfHeight);
        updateTransform();
    }
}

void LayerView::computeForLayer(const Camera& camera, const Layer& layer, int screenX, int screenY, int screenWidth,
                                int screenHeight, const LayerDrawState& drawState)
{
    compute(camera, layer.getParallaxX(), layer.getParallaxY(), screenX, screenY, screenWidth, screenHeight,
            layer.getHorLock(), drawState);
}

double LayerView::screenToWorldX(double screenX) const
{
    if (m_screenWidth == 0)
        return m_left;
    return (screenX - m_screenX) / m_screenWidth * (m_right - m_left) + m_left;
}

double LayerView::screenToWorldY(double screenY) const
{
    if (m_screenHeight == 0)
        return m_top;
    return (screenY - m_screenY) / m_screenHeight * (m_bottom - m_top) + m_top;
}

double LayerView::pixelsToWorldX(double pixels) const
{
    if (m_screenWidth == 0)
        return 0.0;
    return pixels / m_screenWidth * (m_right - m_left);
}

double LayerView::pixelsToWorldY(double pixels) const
{
    if (m_screenHeight == 0)
        return 0.0;
    return pixels / m_screenHeight * (m_bottom - m_top);
}

// Both axes use m_scaleX. compute derives both scales from the same zoom, so they agree for a
// screen rectangle with no zero side.
void LayerView::updateTransform()
{
    const double centreX = (m_left + m_right) * 0.5;
    const double centreY = (m_top + m_bottom) * 0.5;
    m_transform = Matrix2x3(m_scaleX, 0.0, m_screenX + m_screenWidth * 0.5 - m_scaleX * centreX, 0.0, m_scaleX,
                            m_screenY + m_screenHeight * 0.5 - m_scaleX * centreY);
}
