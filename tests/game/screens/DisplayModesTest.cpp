#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "KWindow.h"
#include "game/screens/DisplayModes.h"
#include "pzui/Manager.h"

namespace {

TEST(DisplayModesTest, WithoutAnEngineWindowOnlyTheFullScreenFallbackIsListed)
{
    ASSERT_EQ(getCurrentEngineWindow(), nullptr);
    DisplayModes* modes = DisplayModes::getInstance();
    ASSERT_EQ(modes->getFullscreenModes().size(), 1u);
    const DisplayMode& fallback = modes->getFullscreenModes()[0];
    EXPECT_EQ(fallback.width, 1024);
    EXPECT_EQ(fallback.height, 768);
    EXPECT_FALSE(fallback.has16);
    EXPECT_TRUE(fallback.has32);
    EXPECT_TRUE(modes->getWindowedModes().empty());

    struct Case {
        int width;
        int height;
        int depth;
        bool windowed;
        bool available;
    };
    const Case cases[] = {
        {1024, 768, 32, false, true}, {1024, 768, -1, false, true}, {1024, 768, 16, false, false},
        {1024, 768, 24, false, false}, {1024, 768, 0, false, false}, {1024, 768, 32, true, false},
        {800, 600, 32, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modes->isModeAvailable(c.width, c.height, c.depth, c.windowed), c.available)
            << c.width << "x" << c.height << " depth " << c.depth << (c.windowed ? " windowed" : "");
    }
    DisplayModes::deleteInstance();
}

TEST(DisplayModesTest, TheEngineWindowsModesAreListedWhenTheyFit)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    KWindow* window = createEngineWindow();
    ASSERT_NE(window, nullptr);
    DisplayModes* modes = DisplayModes::getInstance();
    EXPECT_EQ(modes->getDesktopWidth(), window->getDesktopWidth());

    // The dummy display reports its desktop size as its only mode.
    const int width = modes->getDesktopWidth();
    const int height = modes->getDesktopHeight();
    EXPECT_TRUE(modes->isModeAvailable(width, height, -1, false));
    EXPECT_FALSE(modes->isModeAvailable(width, height, -1, true)) << "a window needs 30 pixels to spare";
    for (const DisplayMode& mode : modes->getFullscreenModes()) {
        EXPECT_TRUE(mode.has16 || mode.has32);
        EXPECT_GE(mode.width, 800);
        EXPECT_GE(mode.height, 600);
    }

    DisplayModes::deleteInstance();
    // Never opened: deleting it leaves SDL to us.
    delete window;
    SDL_Quit();
}

} // namespace
