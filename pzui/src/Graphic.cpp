/*
 * Shows one cell of an image map as a window, at the picture's own size while m_autoSize is set
 * and stretched to the window's rectangle otherwise. The size is read again on each update, so it
 * follows the picture. The map is only referred to, not deleted here.
 */
#include "pzui/Graphic.h"

#include "pzui/ImageMap.h"

namespace PZUI {

Graphic::Graphic() = default;

Graphic::~Graphic() = default;

void Graphic::takeNaturalSize()
{
    if (!m_autoSize || !m_imageMap) {
        return;
    }
    m_imageMap->setCurrentCell(m_cellIndex);
    setWidth(m_imageMap->getCellWidth());
    setHeight(m_imageMap->getCellHeight());
    // Taking the picture's size is not an explicit size: the window keeps following the picture.
    m_autoSize = true;
}

void Graphic::setImage(ImageMap* imageMap, int cellIndex)
{
    m_imageMap = imageMap;
    m_cellIndex = cellIndex;
    takeNaturalSize();
}

void Graphic::update()
{
    Window::update();
    takeNaturalSize();
}

void Graphic::draw()
{
    // Without a map, Window::draw is skipped too; a map that is not loaded skips only the picture.
    if (!m_imageMap) {
        return;
    }
    m_imageMap->setCurrentCell(m_cellIndex);
    // Other users of the map may have left a clip or tint on it, so both are set before drawing.
    m_imageMap->setClip(false, 0, 0, 0, 0);
    m_imageMap->setColour(m_colour[0], m_colour[1], m_colour[2], m_colour[3]);
    if (m_imageMap->isLoaded()) {
        const float alpha = static_cast<float>(getEffectiveAlpha());
        if (m_autoSize) {
            m_imageMap->drawCellClippedFx(getScreenLeft(), getScreenTop(), 0.0f, 1.0f, alpha, false,
                                          false);
        } else {
            m_imageMap->drawCellStretched(static_cast<float>(getScreenLeft()),
                                          static_cast<float>(getScreenTop()),
                                          static_cast<float>(getScreenRight()),
                                          static_cast<float>(getScreenBottom()), alpha, false, false);
        }
    }
    Window::draw();
}

} // namespace PZUI
