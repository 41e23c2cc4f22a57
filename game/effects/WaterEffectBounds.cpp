#include "game/effects/WaterEffectBounds.h"

#include <algorithm>
#include <cmath>

namespace {

// One axis of the region: the box [low, high] kept inside [areaLow, areaHigh] with the strip's span.
void fitAxis(double low, double high, double areaLow, double areaHigh, double span, double& outLow, double& outHigh)
{
    if (low < areaLow) {
        outLow = areaLow;
        outHigh = areaLow + span;
    } else if (high > areaHigh) {
        outHigh = areaHigh;
        outLow = areaHigh - span;
    } else {
        outLow = low;
        outHigh = high;
    }
}

} // namespace

double WaterEffectBounds::stripWidth() const
{
    return std::min(viewSpanWidth, bottomRight.x - topLeft.x);
}

double WaterEffectBounds::stripHeight() const
{
    return std::min(viewSpanHeight, bottomRight.y - topLeft.y);
}

WaterEffectBounds::Region WaterEffectBounds::regionAround(double centreX, double centreY) const
{
    Region region;
    fitAxis(centreX - viewSpanWidth / 2.0, centreX + viewSpanWidth / 2.0, topLeft.x, bottomRight.x, stripWidth(),
            region.left, region.right);
    fitAxis(centreY - viewSpanHeight / 2.0, centreY + viewSpanHeight / 2.0, topLeft.y, bottomRight.y, stripHeight(),
            region.top, region.bottom);
    region.left -= centreX;
    region.right -= centreX;
    region.top -= centreY;
    region.bottom -= centreY;
    return region;
}

double WaterEffectBounds::wrapInto(double value, double low, double high)
{
    const double width = high - low;
    if (!(width > 0.0))
        return value;
    // Whole widths rather than one: after a camera jump wider than the region a single width
    // would leave the item outside the view for several updates.
    if (value < low)
        return value + width * std::ceil((low - value) / width);
    if (value > high)
        return value - width * std::ceil((value - high) / width);
    return value;
}
