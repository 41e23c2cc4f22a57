/*
 * Opens an engine window for tests that need no display, and reads back what was drawn to it. The
 * constructor picks the drivers, starts SDL and then creates the window, and the destructor undoes
 * this whether or not opening succeeded. Drawing and reading go through renderer(), so without one
 * clear does nothing and the reads give 0.
 */
#include "tests/support/HeadlessWindow.h"

#include <cstdlib>

#include <SDL.h>

#include "KEngine.h"
#include "KWindowSDL.h"

namespace testsupport {

HeadlessWindow::HeadlessWindow(int width, int height) : m_width(width), m_height(height)
{
    // The drivers must be chosen before SDL_Init reads them. The last argument 0 keeps a value
    // that is already set.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0)
        return;
    m_window = KEngine::createKWindow(0, 0);
    m_open = m_window && m_window->createGameWindow(width, height, -1, true, "headless");
}

HeadlessWindow::~HeadlessWindow()
{
    // Asked before the delete, while m_window can still be compared with a living current window.
    const bool ownsSdl = m_window && KWindowSDL::getCurrent() == m_window;
    delete m_window;
    // A window that never became the game window leaves SDL running; end it here instead.
    if (!ownsSdl)
        SDL_Quit();
}

SDL_Renderer* HeadlessWindow::renderer() const
{
    return m_window ? static_cast<KWindowSDL*>(m_window)->getRenderer() : nullptr;
}

void HeadlessWindow::clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) const
{
    SDL_Renderer* target = renderer();
    if (!target)
        return;
    SDL_SetRenderDrawColor(target, r, g, b, a);
    SDL_RenderClear(target);
}

std::vector<uint32_t> HeadlessWindow::readPixels() const
{
    // Filled with zeros first, so a caller gets width x height entries even when there is no
    // renderer.
    std::vector<uint32_t> pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
    SDL_Renderer* source = renderer();
    if (!source || pixels.empty())
        return pixels;
    SDL_Rect area{0, 0, m_width, m_height};
    // The last argument is the length of a row in bytes, at 4 bytes per ARGB8888 pixel.
    SDL_RenderReadPixels(source, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), m_width * 4);
    return pixels;
}

uint32_t HeadlessWindow::pixelAt(int x, int y) const
{
    SDL_Renderer* source = renderer();
    if (!source || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    uint32_t pixel = 0;
    SDL_Rect area{x, y, 1, 1};
    SDL_RenderReadPixels(source, &area, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel;
}

} // namespace testsupport
