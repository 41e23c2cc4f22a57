/*
 * Derives the sizes of an unrotated rectangle and carries its centre and size to and from XML. The
 * size methods go through the virtual accessors, while the XML pair works on the members directly.
 */
#include "game/world/RectangleElement.h"

#include "pzui/XmlElement.h"

#include <algorithm>
#include <cmath>

double RectangleElement::getBoundsSize() const
{
    return std::max(getRight() - getLeft(), getBottom() - getTop());
}

double RectangleElement::getDiameter() const
{
    const double width = getWidth();
    const double height = getHeight();
    return std::sqrt(width * width + height * height);
}

double RectangleElement::getMaxSize() const
{
    return std::max(getWidth(), getHeight());
}

void RectangleElement::readRectangleXML(const XmlElement& element)
{
    // Defaults go in before the reads, so a record that lacks a value does not keep one from an
    // earlier read.
    m_centre = Vector2();
    element.getDouble("posx", m_centre.x);
    element.getDouble("posy", m_centre.y);
    m_width = 10.0;
    m_height = 10.0;
    element.getDouble("width", m_width);
    element.getDouble("height", m_height);
}

void RectangleElement::writeRectangleXML(XmlElement& element) const
{
    element.setDouble("posx", m_centre.x);
    element.setDouble("posy", m_centre.y);
    element.setDouble("width", m_width);
    element.setDouble("height", m_height);
}
