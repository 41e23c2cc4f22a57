#pragma once

#include <cstdint>
#include <string>

// A clickable rectangle of the advertisement picture, in the picture's pixels.
struct SplashButton {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    // 1 only closes the page; 0 opens url (then the game ends and shutdown opens it).
    int32_t closes = 1;
    std::string url;
};
