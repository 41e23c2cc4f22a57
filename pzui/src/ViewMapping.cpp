/*
 * Stores a screen rectangle, scales and offsets for a view mapping; the setters keep the values as
 * given, without checking them.
 */
#include "pzui/ViewMapping.h"

namespace PZUI {

void ViewMapping::setScreenRect(int x, int y, int width, int height)
{
    m_screenX = x;
    m_screenY = y;
    m_screenWidth = width;
    m_screenHeight = height;
}

void ViewMapping::setScaleAndOffset(double scaleX, double scaleY, double offsetX, double offsetY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
}

} // namespace PZUI
