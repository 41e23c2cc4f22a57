#include "game/world/RectangleElement.h"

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
