#pragma once

#include "pzui/Colour.h"

#include <string>

class BinaryReader;

// One key of a colour track: at a time of the animation cycle (0 to 1), a tint multiplied into
// the four corner colours of a bone's picture, and the picture's two scale factors.
class ColourKey {
public:
    // Corners in the order the engine's colour-per-corner draw takes them.
    static constexpr int kTopLeft = 0;
    static constexpr int kTopRight = 1;
    static constexpr int kBottomLeft = 2;
    static constexpr int kBottomRight = 3;
    static constexpr int kCornerCount = 4;

    float time = 0.0f;
    Colour tint;
    Colour corners[kCornerCount];
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    // Time, the two scales, the tint as four bytes, then the corners as four floats each; false
    // with problem set when a number is not finite.
    bool readBinary(BinaryReader& reader, std::string& problem);
};
