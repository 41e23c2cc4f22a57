#include "KWindowSDL.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/HeadlessWindow.h"

// Last: the X headers define macros that clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct ScreenColour {
    int r;
    int g;
    int b;
};

// What the X server shows of the window at one point: what a player sees, not what the renderer
// holds.
ScreenColour shownAt(SDL_Window* window, int x, int y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {-1, -1, -1};
    Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return {-1, -1, -1};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const ScreenColour colour{static_cast<int>((pixel & image->red_mask) >> 16),
                              static_cast<int>((pixel & image->green_mask) >> 8),
                              static_cast<int>(pixel & image->blue_mask)};
    XDestroyImage(image);
    return colour;
}

void fill(SDL_Renderer* renderer, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
    const SDL_Rect rect{x, y, w, h};
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
    SDL_RenderFillRect(renderer, &rect);
}

} // namespace

// Without a graphics card, showing each frame of the software renderer through an OpenGL texture
// cost more than drawing most of it; on X11 the frame goes to the window's own picture instead.
TEST(KWindowScreenTest, ASoftwareFrameReachesTheX11WindowWithoutATextureBetween)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        GTEST_SKIP() << "no X display can be opened: run it under xvfb-run, as CTest does";
    XCloseDisplay(display);
    testsupport::HeadlessWindow game(320, 240);
    ASSERT_TRUE(game.isOpen());
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    auto* window = static_cast<KWindowSDL*>(game.window());
    ASSERT_TRUE(window->isSoftwareRenderer());
    SDL_Window* sdlWindow = window->getSdlWindow();
    // SDL keeps the texture it would show the frames through on the window under this name.
    EXPECT_EQ(SDL_GetWindowData(sdlWindow, "_SDL_WindowTextureData"), nullptr);

    // Two frames, so that the second is known to replace the first on the screen.
    const ScreenColour first[] = {{200, 30, 30}, {30, 30, 200}};
    const ScreenColour second[] = {{20, 160, 60}, {240, 220, 40}};
    for (const ScreenColour* frame : {first, second}) {
        fill(game.renderer(), 0, 0, 160, 240, static_cast<Uint8>(frame[0].r), static_cast<Uint8>(frame[0].g),
             static_cast<Uint8>(frame[0].b));
        fill(game.renderer(), 160, 0, 160, 240, static_cast<Uint8>(frame[1].r), static_cast<Uint8>(frame[1].g),
             static_cast<Uint8>(frame[1].b));
        window->flipBackBuffer(true);
        SDL_PumpEvents();
        const ScreenColour left = shownAt(sdlWindow, 40, 120);
        const ScreenColour right = shownAt(sdlWindow, 280, 120);
        EXPECT_EQ(left.r, frame[0].r);
        EXPECT_EQ(left.g, frame[0].g);
        EXPECT_EQ(left.b, frame[0].b);
        EXPECT_EQ(right.r, frame[1].r);
        EXPECT_EQ(right.g, frame[1].g);
        EXPECT_EQ(right.b, frame[1].b);
    }
    EXPECT_EQ(SDL_GetWindowData(sdlWindow, "_SDL_WindowTextureData"), nullptr);
}
