/*
 * Checks how the modes a display reports become two lists, one for full screen and one for
 * windowed play, and which sizes and depths isModeAvailable then accepts. The list is a singleton
 * built from a KWindow: two tests pass a fake display to createInstance, the other two let
 * getInstance work from the engine window, absent or real. Every test ends with deleteInstance,
 * since the next one needs a list built from its own window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "KWindow.h"
#include "game/screens/DisplayModes.h"
#include "pzui/Manager.h"
#include "tests/support/EngineAccess.h"

namespace {

// The last field is 60 throughout, so two modes of one size differ by their depth alone.
KDisplayMode reported(int width, int height, int bits) { return KDisplayMode{width, height, bits, 60}; }

TEST(DisplayModesTest, ReportedModesMergeByDepthWithinTheSizeLimits)
{
    std::vector<KDisplayMode> modes = {
        reported(1024, 768, 8),    reported(1024, 768, 16),   reported(1024, 768, 32),
        reported(1280, 720, 8),    reported(1280, 720, 32),   reported(640, 480, 32),
        reported(4096, 2304, 32),  reported(3840, 2160, 32),  reported(4096, 2160, 32),
        reported(800, 600, 16),    reported(1920, 1080, 32),  reported(1920, 1200, 32),
        reported(1680, 1050, 32),  reported(1024, 768, 32),
    };
    // Enough further sizes to fill both lists; past 100 entries new sizes are dropped.
    for (int i = 0; i < 100; ++i) {
        // The modes above hold 8 usable full-screen sizes, so 92 of these fit, up to 892 x 601.
        // Four of the 8 also fit as windows, which leaves room for 96 there.
        modes.push_back(reported(801 + i, 601, 32));
    }
    // Both lists are full by now, but 800 x 600 already has a 16-bit entry, so this adds a depth
    // to it and is not dropped.
    modes.push_back(reported(800, 600, 32));
    const std::unique_ptr<KWindow> display = testsupport::makeFakeDisplay(1920, 1080, modes);
    DisplayModes* list = DisplayModes::createInstance(display.get());

    const DisplayMode& first = list->getFullscreenModes().front();
    EXPECT_EQ(first.width, 1024);
    EXPECT_TRUE(first.has16 && first.has32) << "one entry for every depth of a size";
    EXPECT_EQ(list->getFullscreenModes().size(), 100u);
    EXPECT_EQ(list->getWindowedModes().size(), 100u);

    struct Case {
        int width;
        int height;
        int depth;
        bool fullscreen;
        bool windowed;
    };
    // Depth -1 accepts whichever depth a size has. 1680 x 1050 passes as a window because 1050 +
    // 30 is exactly the desktop's 1080. 4096 x 2304 is too high, while 2160 lines pass at the same
    // width.
    const Case cases[] = {
        {1280, 720, 32, true, true},    {1280, 720, 16, false, false},  {640, 480, -1, false, false},
        {4096, 2304, -1, false, false}, {3840, 2160, 32, true, false},  {4096, 2160, 32, true, false},
        {800, 600, 16, true, true},     {800, 600, 32, true, true},     {1920, 1080, 32, true, false},
        {1920, 1200, 32, true, false},  {1680, 1050, 32, true, true},   {1024, 768, 24, false, false},
        {801, 601, 32, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list->isModeAvailable(c.width, c.height, c.depth, false), c.fullscreen)
            << c.width << "x" << c.height << " depth " << c.depth;
        EXPECT_EQ(list->isModeAvailable(c.width, c.height, c.depth, true), c.windowed)
            << c.width << "x" << c.height << " depth " << c.depth << " windowed";
    }
    const DisplayMode& lastFullscreen = list->getFullscreenModes().back();
    // The last size kept is 892 x 601; 893 x 601 was reported too, but after the list was full.
    EXPECT_FALSE(list->isModeAvailable(lastFullscreen.width + 1, 601, 32, false)) << "the 101st size";
    DisplayModes::deleteInstance();
}

TEST(DisplayModesTest, WithNoUsableModeASmallDesktopFallsBackTo800x600)
{
    // 640 x 480 is too small and the other mode has 8 bits, so neither is listed. The fallback
    // goes into the full-screen list alone, although an 800 x 600 window would have room on this
    // desktop.
    const std::unique_ptr<KWindow> display =
        testsupport::makeFakeDisplay(1000, 700, {reported(640, 480, 32), reported(1000, 700, 8)});
    DisplayModes* list = DisplayModes::createInstance(display.get());
    ASSERT_EQ(list->getFullscreenModes().size(), 1u);
    EXPECT_EQ(list->getFullscreenModes()[0].width, 800);
    EXPECT_EQ(list->getFullscreenModes()[0].height, 600);
    EXPECT_TRUE(list->isModeAvailable(800, 600, 32, false));
    EXPECT_FALSE(list->isModeAvailable(800, 600, 16, false));
    EXPECT_TRUE(list->getWindowedModes().empty());
    DisplayModes::deleteInstance();
}

TEST(DisplayModesTest, WithoutAnEngineWindowOnlyTheFullScreenFallbackIsListed)
{
    // An engine window left by another test would supply its own modes in place of the fallback.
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
    // Depth 0 is no wildcard as -1 is: it fails like 16 and 24, because the fallback has 32 bits
    // alone.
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
    // The drivers must be chosen before SDL_Init reads them; the 0 keeps a value already set in
    // the environment.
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

    // The list goes first, then the window it was built from, then SDL.
    DisplayModes::deleteInstance();
    // Never opened: deleting it leaves SDL to us.
    deleteEngineWindow();
    SDL_Quit();
}

} // namespace
