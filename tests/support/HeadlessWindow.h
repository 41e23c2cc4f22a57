#pragma once

#include <cstdint>
#include <vector>

class KWindow;
struct SDL_Renderer;

namespace testsupport {

// The engine's game window opened under SDL's dummy video driver with the software renderer (and
// the dummy audio driver), unless the environment already names drivers. It is the current window
// for pictures while it lives; destroying it ends SDL, as the game's shutdown does.
class HeadlessWindow {
public:
    explicit HeadlessWindow(int width = 320, int height = 240);
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // False when SDL could not make the window or its renderer.
    bool isOpen() const { return m_open; }
    KWindow* window() const { return m_window; }
    SDL_Renderer* renderer() const;
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Clears the current render target to an opaque colour (bytes).
    void clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) const;
    // Pixels of the current render target as 0xAARRGGBB, row by row (width x height of the
    // window); 0 where they cannot be read.
    std::vector<uint32_t> readPixels() const;
    uint32_t pixelAt(int x, int y) const;

private:
    KWindow* m_window = nullptr;
    bool m_open = false;
    int m_width;
    int m_height;
};

} // namespace testsupport
