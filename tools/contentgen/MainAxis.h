#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace contentgen {

// How far a figure's points reach along the way they spread the most (its main axis), and across
// it, each point one unit wide and deep; 0 for none. The axis is found without the C library's angles,
// so that every machine measures the same.
struct MainAxisSpread {
    double along = 0.0;
    double across = 0.0;
    double axisX = 1.0;
    double axisY = 0.0;
    double lowest = 0.0;
};

inline MainAxisSpread spreadAlongMainAxis(const std::vector<std::pair<double, double>>& points)
{
    if (points.empty())
        return {};
    double meanX = 0.0;
    double meanY = 0.0;
    for (const auto& at : points) {
        meanX += at.first;
        meanY += at.second;
    }
    meanX /= static_cast<double>(points.size());
    meanY /= static_cast<double>(points.size());
    double xx = 0.0;
    double yy = 0.0;
    double xy = 0.0;
    for (const auto& at : points) {
        xx += (at.first - meanX) * (at.first - meanX);
        yy += (at.second - meanY) * (at.second - meanY);
        xy += (at.first - meanX) * (at.second - meanY);
    }
    // The eigenvector of the larger eigenvalue of the points' spread.
    const double half = 0.5 * (xx - yy);
    const double larger = 0.5 * (xx + yy) + std::sqrt(half * half + xy * xy);
    double alongX = 1.0;
    double alongY = 0.0;
    if (xy != 0.0) {
        alongX = larger - yy;
        alongY = xy;
    } else if (yy > xx) {
        alongX = 0.0;
        alongY = 1.0;
    }
    const double norm = std::sqrt(alongX * alongX + alongY * alongY);
    alongX /= norm;
    alongY /= norm;
    double lowest = 1e18;
    double highest = -1e18;
    double nearest = 1e18;
    double farthest = -1e18;
    for (const auto& at : points) {
        const double along = at.first * alongX + at.second * alongY;
        lowest = std::min(lowest, along);
        highest = std::max(highest, along);
        const double across = at.second * alongX - at.first * alongY;
        nearest = std::min(nearest, across);
        farthest = std::max(farthest, across);
    }
    return {highest - lowest + 1.0, farthest - nearest + 1.0, alongX, alongY, lowest};
}

// How far a figure's points reach along its main axis: the length a player reads a creature by.
inline double reachAlongMainAxis(const std::vector<std::pair<double, double>>& points)
{
    return spreadAlongMainAxis(points).along;
}

} // namespace contentgen
