#pragma once

#include <algorithm>
#include <string>

// How what lies behind the plane the creatures swim in shows through the water, shared by the
// generator and the content tests: a player swims in front of it, so it must read as far away at a
// glance, unlike the rocks it meets.
namespace contentgen {

// The share of the water's colour that a stone on a layer of that parallax takes on: none on the
// plane the creatures swim in, half on the nearest layer behind it, all of it at a parallax of 0.45.
inline double hazeBehind(double parallax)
{
    if (parallax >= 1.0)
        return 0.0;
    return std::clamp(0.5 + (0.95 - parallax), 0.5, 1.0);
}

// About how bright the distant pictures of stones are drawn, so that a tint can bring them to the
// colour of the water.
constexpr double kDistantPictureBrightness = 0.8;

// How much of its opacity a thing other than a stone on an outcrop behind loses for each share of
// the water's colour it takes on, so that its ink edge fades into the water too.
constexpr float kDistantFade = 0.6f;

// The picture of a stone as it shows further back: pale, flat and soft edged, with no ink.
inline std::string distantStone(const std::string& cell) { return cell + "_far"; }

} // namespace contentgen
