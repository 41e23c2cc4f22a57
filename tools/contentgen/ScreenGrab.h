#pragma once

#include <string>
#include <vector>

namespace contentgen {

// A picture of the running game's screen, as RGB rows from the top.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Draws one frame as the main loop does and reads back what the renderer holds; false when the
// game has no renderer or the pixels cannot be read.
bool grabScreen(ScreenPicture& picture);
bool writePng(const ScreenPicture& picture, const std::string& path);

} // namespace contentgen
