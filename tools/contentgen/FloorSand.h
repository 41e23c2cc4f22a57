#pragma once

#include <string>
#include <vector>

// The sand of the floor under a surface, as its pictures are drawn and the layout lays them. The
// floor is laid as points a step apart along it, and each step carries a piece of sand turned to
// it, a band as deep as the piece: a light rim at its top, a shade that deepens over the first rows
// and then stays plain, the same all across, and grains strewn over it that keep off its sides. So
// pieces side by side join without a seam, also where they are turned a few degrees against each
// other round a bend. A plain fill of the band's deepest shade reaches down under it past the foot
// of any view.
namespace contentgen {

// The length of floor between two of its points, which one piece of sand lies along.
constexpr double kFloorStep = 32.0;

// How a piece of the band meets its neighbour on a side. Every second piece lies in front of its
// neighbours and meets them plainly. One behind meets its neighbour in line with it on a straight
// stretch; over a crest the piece in front covers a wedge of it that widens downward, which its grains
// keep out of; below a dip the two open a wedge under their meeting point, which it fills by running
// on under the piece in front.
enum class SandSide { Straight = 0, Crest = 1, Dip = 2 };
constexpr int kSandSides = 3;

// How far a piece reaches past its step on a side, and how much further where it runs on below a dip.
constexpr int kFloorSandOverhang = 1;
constexpr int kFloorSandRunOn = 18;
// The band's depth, with the clear rows over its top line; drawn a pixel a unit.
constexpr int kFloorSandDepth = 128;
constexpr int kFloorSandClearAbove = 4;
constexpr int kFloorSandHeight = kFloorSandDepth + kFloorSandClearAbove;
// The most a piece turns against its neighbour round a bend, for the wedge a crest covers.
constexpr double kFloorSandMostTurnTangent = 0.123;

// How many pictures there are of a piece with those sides, so that neighbours differ.
constexpr int floorSandVariants(SandSide left, SandSide right)
{
    return left == SandSide::Straight && right == SandSide::Straight ? 8 : 3;
}

// The width the picture of a piece with those sides is drawn at, in units and in its pixels.
constexpr int floorSandWidth(SandSide left, SandSide right)
{
    return static_cast<int>(kFloorStep) + 2 * kFloorSandOverhang + (left == SandSide::Dip ? kFloorSandRunOn : 0) +
           (right == SandSide::Dip ? kFloorSandRunOn : 0);
}

inline std::string floorSandCell(SandSide left, SandSide right, int variant)
{
    return "seabed_sand" + std::to_string(static_cast<int>(left)) + std::to_string(static_cast<int>(right)) + "_" +
           std::to_string(variant + 1);
}

// Every picture of the band.
inline std::vector<std::string> floorSandCells()
{
    std::vector<std::string> cells;
    for (int left = 0; left < kSandSides; ++left) {
        for (int right = 0; right < kSandSides; ++right) {
            const auto l = static_cast<SandSide>(left);
            const auto r = static_cast<SandSide>(right);
            for (int variant = 0; variant < floorSandVariants(l, r); ++variant)
                cells.push_back(floorSandCell(l, r, variant));
        }
    }
    return cells;
}

// The fill under the band: plain pictures two, four and eight times as tall as wide, so that a column
// of any width is filled by pieces of a sane height, which every renderer draws whole.
constexpr const char* kDeepSandCells[] = {"seabed_deep1", "seabed_deep2", "seabed_deep3"};
constexpr int kDeepSandWidths[] = {32, 16, 8};
constexpr int kDeepSandHeight = 64;

} // namespace contentgen
