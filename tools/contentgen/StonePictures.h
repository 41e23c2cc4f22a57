#pragma once

#include "pzui/Vector2.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace contentgen {

// A stone picture as the game draws it into a level: centred on its place at its width, turned by
// its angle (degrees) and mirrored as asked.
struct DrawnStone {
    std::string cell;
    Vector2 centre;
    double width = 0.0;
    double degrees = 0.0;
    bool flip = false;
};

// The pixels of the stone pictures, of what lies on the rocks far behind and of what stands on the
// seabed, read back from the sheets the game draws them from, so that what sits on a rock sits on what
// a player sees of it, the rock's wall keeps within its picture, nothing on a far rock is drawn much
// lighter than it, and what stands on the floor stands in it on the stretch it rests on.
class StonePictures {
public:
    // The top and bottom of the pixels a player sees (alpha at least a half) in one column of a drawn
    // stone, in level units.
    struct Span {
        double x = 0.0;
        double top = 0.0;
        double bottom = 0.0;
    };
    // The stretch of a picture's lower edge that it stands on, drawn upright about the level's origin:
    // from left to right across, how far its lowest seen pixel lies below the picture's middle, and the
    // lowest seen point of each of its columns, left to right.
    struct Foot {
        double left = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        std::vector<Vector2> points;
    };

    // Reads the cells' pixels from the sheets in the image maps' folder. False, with a message, when a
    // cell or its sheet cannot be read.
    bool read(const std::vector<std::string>& cells);
    // The span of every column the drawn stone covers, one level unit apart, left to right; empty for
    // a cell not read.
    std::vector<Span> spans(const DrawnStone& stone) const;
    // The mean colour (0 to 1 a channel) of the pixels a player sees of the cell; false for a cell not
    // read.
    bool meanColour(const std::string& cell, double rgb[3]) const;
    // How many of the cell's pixels a patch of what a player sees of it spans, drawn at that width
    // (`lightPatchPixels`); 0 for a cell not read.
    int patchSide(const std::string& cell, double width) const;
    // The mean colours of the seen pixels of the squares of the cell `side` pixels across, looked for a
    // quarter of their side apart, that are at least `kLeastSeenOfAPatch` seen, those that no other square
    // outshines in every channel: whatever weighs the channels, the lightest square is among them. Empty
    // for a cell not read; kept for the next call.
    const std::vector<std::array<double, 3>>& lightestPatchColours(const std::string& cell, int side) const;
    // The foot of the picture drawn upright at that width, mirrored as asked: the columns whose lowest
    // seen pixel lies within `rise` level units of the lowest of all. False for a cell not read.
    bool foot(const std::string& cell, double width, bool flip, double rise, Foot& foot) const;

private:
    struct Mask {
        int width = 0;
        int height = 0;
        // Where the stored pixels lie in the picture the game centres: the offsets of the picture's
        // middle from the stored rectangle's corner.
        double middleX = 0.0;
        double middleY = 0.0;
        double pictureWidth = 0.0;
        double pictureHeight = 0.0;
        std::vector<unsigned char> seen;
        double colour[3] = {0.0, 0.0, 0.0};
        // The seen pixels summed from the corner, a count and the three channels, (width + 1) x
        // (height + 1) of them, so that any patch is read at once.
        std::vector<double> sums;
        // Each column's lowest and highest seen row, -1 where it shows nothing.
        std::vector<int> lowest;
        std::vector<int> highest;
    };

    std::map<std::string, Mask> m_masks;
    mutable std::map<std::pair<std::string, int>, std::vector<std::array<double, 3>>> m_lightestPatches;
};

} // namespace contentgen
