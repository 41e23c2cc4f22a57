#pragma once

namespace PZUI {

// The world-to-screen mapping that drawing through a view needs: a screen rectangle and, per axis,
// a scale (pixels per world unit) and an offset. A value record; the game's layer views derive
// from it and compute it from their camera.
class ViewMapping {
public:
    ViewMapping() = default;

    void setScreenRect(int x, int y, int width, int height);
    void setScaleAndOffset(double scaleX, double scaleY, double offsetX, double offsetY);

    // x times the horizontal scale minus the horizontal offset.
    double toScreenX(double worldX) const { return worldX * m_scaleX - m_offsetX; }
    double toScreenY(double worldY) const { return worldY * m_scaleY - m_offsetY; }
    // A world distance in screen pixels (radii, widths).
    double scaleX(double distance) const { return distance * m_scaleX; }
    double scaleY(double distance) const { return distance * m_scaleY; }

    int getScreenX() const { return m_screenX; }
    int getScreenY() const { return m_screenY; }
    int screenRight() const { return m_screenX + m_screenWidth; }
    int screenBottom() const { return m_screenY + m_screenHeight; }

protected:
    int m_screenX = 0;
    int m_screenY = 0;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_offsetX = 1.0;
    double m_offsetY = 1.0;
};

} // namespace PZUI
