#pragma once

#include <algorithm>
#include <iterator>
#include <string>

// How what lies behind the plane the creatures swim in shows through the water, shared by the
// generator and the content tests: a player swims in front of it, so it must read as far away at a
// glance, unlike the rocks it meets.
namespace contentgen {

// The share of the water's colour that what lies on a layer of that parallax takes on: none on the
// plane the creatures swim in, half on the nearest layer behind it, all of it at a parallax of 0.45.
inline double hazeBehind(double parallax)
{
    if (parallax >= 1.0)
        return 0.0;
    return std::clamp(0.5 + (0.95 - parallax), 0.5, 1.0);
}

// About how bright the distant pictures are drawn, so that a tint can bring them to the colour of
// the water: a darker one would stay darker than the water whatever its tint.
constexpr double kDistantPictureBrightness = 0.8;
// The most contrast a distant picture keeps of its solid one's, so that nothing far shows the
// shading of what a player meets.
constexpr double kDistantContrast = 0.5;

// How much lighter than the stone it rests on a thing behind may be drawn, by the mean luminance of
// the pixels a player sees of each, tint and all: a pale thing on a dark rock reads as a hole in it or
// a glow, not as something lying there.
constexpr double kMostLighterThanItsRock = 1.2;
// Nor is anything far behind drawn lighter than the water round it (the middle of its climate's
// gradient) by more than that, on the whole or in any patch: a pale sheet or blade in the water reads
// as a glowing shell or a cloud.
constexpr double kMostLighterThanTheWater = kMostLighterThanItsRock;
// Nor anywhere over its body: no patch of what a player sees of it, a square this many level units
// across (ten pixels at the start zoom) wherever at least this share of it is seen, is lighter than
// that either, for a light stripe or blade over a darker body shows as a glow of its own.
constexpr double kLightPatch = 8.0;
constexpr double kLeastSeenOfAPatch = 0.25;

// How many of a picture's pixels a patch spans, drawn at `zoom` level units a pixel, within its stored
// rectangle of width x height pixels.
inline int lightPatchPixels(double zoom, int width, int height)
{
    const double side = zoom > 0.0 ? kLightPatch / zoom : 1.0;
    return std::clamp(static_cast<int>(side + 0.5), 1, std::max(1, std::min(width, height)));
}
// How far apart the pixels of two things resting on the rocks far behind keep, so that no stroke of
// one runs on as part of the other (a blade along an anchor's arm reads as a third, broken arm).
constexpr double kFarThingsApart = 4.0;
// Two pictures of one thing on one layer behind whose widths lie within this factor read as one thing
// drawn twice where they overlap, seen through the haze.
constexpr double kDrawnTwiceWidths = 1.5;

// How bright a colour looks, its channels weighed as the eye weighs them.
inline double luminance(double red, double green, double blue) { return 0.2126 * red + 0.7152 * green + 0.0722 * blue; }

// What is told from other things by its colours alone, which the distance takes: far off, a life ring or
// a tyre reads as a hoop and a buoy as a bell, so none is drawn there.
inline bool toldByItsColoursAlone(const std::string& cell)
{
    return cell == "lifering" || cell == "tyre" || cell == "buoy";
}

// The picture of a thing as it shows further back: pale, flat and soft edged, with no ink.
inline std::string distantPicture(const std::string& cell) { return cell + "_far"; }

// The picture a distant one is made from; the cell itself where it is none.
inline std::string solidPicture(const std::string& cell)
{
    const std::string far = distantPicture("");
    if (cell.size() > far.size() && cell.compare(cell.size() - far.size(), far.size(), far) == 0)
        return cell.substr(0, cell.size() - far.size());
    return cell;
}

// The specks that drift in clouds far behind: plankton, or the water's own where no decoration may
// wear the plankton's picture. Too small to show an edge or shading, they keep their own look, hazed
// and faded by their depth.
constexpr const char* kDriftingSpecks[2][2] = {{"phytoplankton1", "particle1"}, {"phytoplankton2", "particle2"}};

inline bool isDriftingSpeck(const std::string& cell)
{
    return std::any_of(std::begin(kDriftingSpecks), std::end(kDriftingSpecks),
                       [&](const auto& pair) { return cell == pair[0] || cell == pair[1]; });
}

} // namespace contentgen
