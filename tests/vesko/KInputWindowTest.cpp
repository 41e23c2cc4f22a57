#include "KInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "KEvent.h"
#include "KWindowSDL.h"
#include "tests/support/HeadlessWindow.h"

// Last: the X headers define macros that clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

int g_eventX = -1;
int g_eventY = -1;

bool rememberMouseMove(KEvent* event)
{
    if (event->type == kEventMouseMove) {
        g_eventX = event->x;
        g_eventY = event->y;
    }
    return true;
}

// A real X window whose size differs from the game's 320 x 240: the renderer scales the game's
// picture into it, letterboxed, as a full-screen mode of another size does.
class KInputWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_game.isOpen()); }

    SDL_Window* sdlWindow() const { return static_cast<KWindowSDL*>(m_game.window())->getSdlWindow(); }

    // The window, and the renderer with it, learn the new size from the X server's answer: one
    // round trip, then the events it brought.
    void resizeWindow(int width, int height)
    {
        SDL_SetWindowSize(sdlWindow(), width, height);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(sdlWindow(), &info)) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        XSync(info.info.x11.display, False);
        SDL_PumpEvents();
    }

    void movePointerTo(int windowX, int windowY)
    {
        SDL_WarpMouseInWindow(sdlWindow(), windowX, windowY);
        SDL_PumpEvents();
    }

    testsupport::HeadlessWindow m_game{320, 240};
};

TEST_F(KInputWindowTest, PolledPointerIsInGameCoordinatesLikeTheEvents)
{
    struct Case {
        int windowWidth;
        int windowHeight;
        int windowX;
        int windowY;
        int gameX;
        int gameY;
    };
    const Case cases[] = {
        {640, 480, 200, 100, 100, 50},   // twice the game's size
        {640, 480, 639, 479, 319, 239},
        {520, 240, 200, 40, 100, 40},    // wider: 100 pixels of border left and right
        {320, 480, 100, 160, 100, 40},   // taller: 120 pixels of border above and below
        {320, 240, 17, 23, 17, 23},      // the game's own size
    };
    m_game.window()->setEventCallback(rememberMouseMove);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        resizeWindow(c.windowWidth, c.windowHeight);
        movePointerTo(c.windowX, c.windowY);
        int sdlX = 0;
        int sdlY = 0;
        SDL_GetMouseState(&sdlX, &sdlY);
        ASSERT_EQ(sdlX, c.windowX) << "the pointer did not reach the window position";
        ASSERT_EQ(sdlY, c.windowY);
        EXPECT_EQ(KInput::getMouseX(), c.gameX);
        EXPECT_EQ(KInput::getMouseY(), c.gameY);
        m_game.window()->processEvents();
        EXPECT_EQ(g_eventX, c.gameX);
        EXPECT_EQ(g_eventY, c.gameY);
    }
    m_game.window()->setEventCallback(nullptr);
}

TEST_F(KInputWindowTest, CentringPutsThePointerInTheMiddleOfTheGamePicture)
{
    const int sizes[][2] = {{640, 480}, {520, 240}, {320, 480}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
        resizeWindow(size[0], size[1]);
        KInput::centerMouse();
        SDL_PumpEvents();
        int sdlX = 0;
        int sdlY = 0;
        SDL_GetMouseState(&sdlX, &sdlY);
        EXPECT_EQ(sdlX, size[0] / 2);
        EXPECT_EQ(sdlY, size[1] / 2);
        EXPECT_EQ(KInput::getMouseX(), 160);
        EXPECT_EQ(KInput::getMouseY(), 120);
    }
}

} // namespace
