/*
 * Checks KWindowSDL both as a bare object and as an open window. The bare-object tests read
 * defaults, stub messages, world transforms and fallbacks; the others open a headless window, or
 * create one through KEngine, and compare with what SDL reports. Input is tested by pushing SDL
 * events, calling processEvents and reading the events handed to the callback. The log and event
 * lists are file-wide and emptied before each test, while the current window, white texture and
 * SDL itself are process-wide, so a window left alive would reach into the next test.
 */
#include "KWindowSDL.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "KEngine.h"
#include "KInput.h"
#include "KMatrix4.h"
#include "tests/support/HeadlessWindow.h"

namespace {

std::vector<std::string> g_logLines;
std::vector<KEvent> g_events;

void captureLog(void*, int, SDL_LogPriority, const char* message)
{
    g_logLines.push_back(message);
}

bool recordEvent(KEvent* event)
{
    g_events.push_back(*event);
    return true;
}

class KWindowSDLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_logLines.clear();
        g_events.clear();
        SDL_LogSetOutputFunction(captureLog, nullptr);
        // Vertical sync is a static setting; without this, a test that turns it on would change
        // the windows of later ones.
        KWindow::setVerticalSync(false);
    }
};

void mapPoint(const KWindowSDL& window, float x, float y, float& outX, float& outY)
{
    // Two rows of three: factors for x and y, then the shift.
    const float* w = window.getWorldTransform();
    outX = w[0] * x + w[1] * y + w[2];
    outY = w[3] * x + w[4] * y + w[5];
}

void pushKey(Uint32 type, SDL_Scancode scancode)
{
    // Zeroing leaves the key symbol 0, so the window has only the scancode to go by. SDL_PushEvent
    // copies the event, so a local is enough.
    SDL_Event event;
    memset(&event, 0, sizeof(event));
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

void pushButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event;
    memset(&event, 0, sizeof(event));
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

TEST_F(KWindowSDLTest, NewWindowObjectHoldsItsDefaults)
{
    KWindowSDL window(0);
    EXPECT_EQ(window.getWidth(), -1);
    EXPECT_EQ(window.getFixedRateStep(), -1);
    EXPECT_EQ(window.getFixedRateMaxSteps(), -1);
    EXPECT_FALSE(window.isQuitRequested());
    // 1000 / 60 milliseconds, held before any frame has been timed.
    EXPECT_DOUBLE_EQ(window.getFrameTime(), 16.666666666666668);
    window.resetFrameTime();
    EXPECT_DOUBLE_EQ(window.getFrameTime(), 16.666666666666668);
    EXPECT_FALSE(window.setFullscreen(true));
    EXPECT_FLOAT_EQ(window.getReservedFloat(), 1.0f);
    EXPECT_EQ(window.getReservedIntC(), -1);

    // Filled with 'x' so that zeros at both ends must come from the call.
    char text[4] = {'x', 'x', 'x', 'x'};
    window.copyReservedText(text, 4);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(text[3], '\0');
    int first = 5, second = 5;
    EXPECT_TRUE(window.getReservedPair(first, second));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST_F(KWindowSDLTest, StubsLogTheirMessages)
{
    KWindowSDL window(0);
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // The messages are compared whole, prefix included; those of the 3d calls name KGraphicCocos
    // and that of the shader call KPixelShaderSDL.
    const Case cases[] = {
        {[&] { window.setIdleTimerDisabled(true); }, "!!!KWindowSDL::setIdleTimerDisabled stub."},
        {[&] { window.setFixedAspectRatio(true); }, "!!!KWindowSDL::setFixedAspectRatio stub."},
        {[&] { window.setRequirements(1, 2, 3); }, "!!!KWindowSDL::setRequirements stub."},
        {[&] { window.setTitle("x"); }, "!!!KWindowSDL::setTitle stub."},
        {[&] { window.minimize(); }, "!!!KWindowSDL::minimize stub."},
        {[&] { window.restore(); }, "!!!KWindowSDL::restore stub."},
        {[&] { window.begin3d(0, 0, 0); }, "!!!KGraphicCocos::begin3d stub."},
        {[&] { window.set3dMatrix(0, 0); }, "!!!KGraphicCocos::set3dMatrix stub."},
        {[&] { window.set3dAmbientLight(0, 0, 0, 0); }, "!!!KGraphicCocos::set3dAmbientLight stub."},
        {[&] { window.set3dLight(0, 0); }, "!!!KGraphicCocos::set3dLight stub."},
        {[&] { window.set3dMatColor(0, 0, 0, 0); }, "!!!KGraphicCocos::set3dMatColor stub."},
        {[&] { window.end3d(); }, "!!!KGraphicCocos::end3d stub."},
        {[&] { EXPECT_FALSE(window.saveBackBuffer("x.png", 3, 1, 1)); },
         "!!!KWindowSDL::saveBackBuffer stub."},
        {[&] { window.setPixelShader(nullptr); }, "!!!KPixelShaderSDL::clearPixelShader stub."},
    };
    for (const Case& c : cases) {
        g_logLines.clear();
        c.call();
        ASSERT_EQ(g_logLines.size(), 1u) << c.message;
        EXPECT_EQ(g_logLines[0], c.message);
    }

    g_logLines.clear();
    window.terminate();
    ASSERT_EQ(g_logLines.size(), 1u);
    EXPECT_EQ(g_logLines[0], "!!!KWindowSDL::terminate stub.");
    EXPECT_TRUE(window.isQuitRequested());
}

TEST_F(KWindowSDLTest, PixelShaderReceivesForwardedValuesOnlyWhileSet)
{
    struct Shader : KPixelShader {
        void setParameters(float first, float second) override { calls.push_back(first + second); }
        std::vector<float> calls;
    } shader;
    KWindowSDL window(0);
    window.forwardToPixelShader(1, 2);
    window.setPixelShader(&shader);
    // The message says stub, yet the shader is kept, as the next call shows.
    EXPECT_EQ(g_logLines.back(), "!!!KPixelShaderSDL::setPixelShader stub.");
    window.forwardToPixelShader(1, 2);
    window.setPixelShader(nullptr);
    window.forwardToPixelShader(5, 5);
    // Only the call between setting and clearing arrives: 1 + 2 = 3, with no 10 from the last one.
    EXPECT_EQ(shader.calls, std::vector<float>{3.0f});
}

TEST_F(KWindowSDLTest, WorldViewZoomsTurnsThenMoves)
{
    KWindowSDL window(0);
    float x = 0, y = 0;
    // (1, 0) zoomed by 2 is (2, 0), turned by 90 degrees (0, 2), moved (100, 52). Moving before
    // the zoom would scale the shift too.
    window.setWorldView(100, 50, 90, 2, false);
    mapPoint(window, 1, 0, x, y);
    EXPECT_NEAR(x, 100.0f, 1e-4f);
    EXPECT_NEAR(y, 52.0f, 1e-4f);

    window.resetWorldView();
    mapPoint(window, 3, 4, x, y);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, 4.0f);
}

TEST_F(KWindowSDLTest, WorldTransformTakesTheMatrixWithYUp)
{
    KWindowSDL window(0);
    KMatrix4 move;
    // The matrix has y up and the window y down, so a shift of -30 becomes +30 and y goes to 2 +
    // 30 = 32.
    move.setTranslation(10, -30, 0);
    window.setWorldTransform(move);
    float x = 0, y = 0;
    mapPoint(window, 1, 2, x, y);
    EXPECT_FLOAT_EQ(x, 11.0f);
    EXPECT_FLOAT_EQ(y, 32.0f);

    KMatrix4 scale;
    // Flipping y on both sides cancels out in a scale, so 1 x 3 stays positive.
    scale.setScale(2, 3, 1);
    window.setWorldTransform(scale);
    mapPoint(window, 1, 1, x, y);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 3.0f);
}

TEST_F(KWindowSDLTest, CreationMakesTheCurrentWindowAndEndsSdlWhenDeleted)
{
    {
        // The inner block ends the window's life before the checks below, which need its
        // destructor to have run.
        testsupport::HeadlessWindow headless(200, 100);
        ASSERT_TRUE(headless.isOpen());
        KWindowSDL* window = static_cast<KWindowSDL*>(headless.window());
        EXPECT_EQ(KWindowSDL::getCurrent(), window);
        EXPECT_EQ(KWindowSDL::getCurrentRenderer(), window->getRenderer());
        EXPECT_NE(KWindowSDL::getWhiteTexture(), nullptr);
        EXPECT_EQ(window->getWidth(), 200);
        EXPECT_EQ(window->getHeight(), 100);
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_VSYNC), "0");
        EXPECT_EQ(SDL_GetWindowFlags(window->getSdlWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
        EXPECT_TRUE(window->isAudioOpen());
    }
    EXPECT_EQ(KWindowSDL::getCurrent(), nullptr);
    EXPECT_EQ(KWindowSDL::getWhiteTexture(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

TEST_F(KWindowSDLTest, FullScreenAndVsyncRequestsReachSdl)
{
    // The final 0 keeps values already set from outside. This test creates its window through
    // KEngine, so it picks the drivers and starts SDL itself.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0);
    // Set before createGameWindow, which passes it on as an SDL hint for the renderer.
    KWindow::setVerticalSync(true);
    KWindow* window = KEngine::createKWindow(0, 0);
    // The false argument asks for full screen.
    ASSERT_TRUE(window->createGameWindow(640, 480, 32, false, "full"));
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_VSYNC), "1");
    SDL_Window* sdlWindow = static_cast<KWindowSDL*>(window)->getSdlWindow();
    EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_TRUE(window->setFullscreen(false));
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);
    // Deleting the window also shuts down SDL, which was started above.
    delete window;
}

TEST_F(KWindowSDLTest, AWindowWithoutAudioStillOpens)
{
    // The final 1 overrides the current driver. The dummy driver must be put back afterwards,
    // since the environment is shared by later tests in the process.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        testsupport::HeadlessWindow headless;
        EXPECT_TRUE(headless.isOpen());
        EXPECT_FALSE(static_cast<KWindowSDL*>(headless.window())->isAudioOpen());
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bool logged = false;
    // Only the beginning is compared, because SDL's own error text follows it; rfind from position
    // 0 tests for a prefix.
    for (const std::string& line : g_logLines)
        logged = logged || line.rfind("SDL_mixer could not initialize! SDL_mixer Error: ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(KWindowSDLTest, AFailedWindowLeavesTheGameWindowAlone)
{
    testsupport::HeadlessWindow headless;
    ASSERT_TRUE(headless.isOpen());
    g_logLines.clear();

    KWindow* failed = KEngine::createKWindow(0, 0);
    // 20000 pixels a side is more than SDL allows for a window, which makes the creation fail.
    EXPECT_FALSE(failed->createGameWindow(20000, 20000, -1, true, "too big"));
    ASSERT_FALSE(g_logLines.empty());
    EXPECT_EQ(g_logLines[0].rfind("Window could not be created! SDL_Error: ", 0), 0u);
    // Deleting a window that failed must not clear the current one, free the white texture or shut
    // SDL down.
    delete failed;

    EXPECT_EQ(KWindowSDL::getCurrent(), headless.window());
    EXPECT_NE(KWindowSDL::getWhiteTexture(), nullptr);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    // The acceleration probe is another window that must leave the game window current.
    EXPECT_FALSE(headless.window()->isAccelerationAvailable());
    EXPECT_FALSE(headless.window()->isAccelerationAvailable());
    EXPECT_EQ(KWindowSDL::getCurrent(), headless.window());
}

TEST_F(KWindowSDLTest, ClipRectangleIsTruncatedAndSwitchable)
{
    testsupport::HeadlessWindow headless;
    ASSERT_TRUE(headless.isOpen());
    // The arguments are edges. Width and height are truncated after subtracting: 70.0 - 20.2 =
    // 49.8 gives 49, where truncated edges would give 70 - 20 = 50.
    headless.window()->setClipRect(true, 10.7f, 20.2f, 110.9f, 70.0f);
    SDL_Rect rect;
    SDL_RenderGetClipRect(headless.renderer(), &rect);
    EXPECT_EQ(rect.x, 10);
    EXPECT_EQ(rect.y, 20);
    EXPECT_EQ(rect.w, 100);
    EXPECT_EQ(rect.h, 49);
    headless.window()->setClipRect(false, 0, 0, 0, 0);
    EXPECT_FALSE(SDL_RenderIsClipEnabled(headless.renderer()));
}

TEST_F(KWindowSDLTest, WorldViewClearUsesTheClearColourBytes)
{
    testsupport::HeadlessWindow headless(16, 16);
    ASSERT_TRUE(headless.isOpen());
    headless.clear(0, 0, 255);
    // Clamped, then truncated to bytes: 1.5 gives FF, 0.5 gives 7F, -1 gives 00.
    headless.window()->setClearColor(1.5f, 0.5f, -1.0f, 1.0f);
    // The last argument decides on clearing; false leaves the blue from before.
    headless.window()->setWorldView(0, 0, 0, 1, false);
    EXPECT_EQ(headless.pixelAt(3, 3), 0xFF0000FFu);
    headless.window()->setWorldView(0, 0, 0, 1, true);
    EXPECT_EQ(headless.pixelAt(3, 3), 0xFFFF7F00u);
}

TEST_F(KWindowSDLTest, DesktopQueriesAndDisplayModes)
{
    testsupport::HeadlessWindow headless;
    ASSERT_TRUE(headless.isOpen());
    KWindow* window = headless.window();
    const int width = window->getDesktopWidth();
    const int height = window->getDesktopHeight();
    ASSERT_GT(width, 0);
    // 30 rows of the desktop height are held back: height - 30 fits, one more does not.
    EXPECT_TRUE(window->fitsDesktop(width, height - 30));
    EXPECT_FALSE(window->fitsDesktop(width, height - 29));
    EXPECT_FALSE(window->fitsDesktop(width + 1, 0));

    std::vector<KDisplayMode> modes;
    window->enumerateDisplayModes([&](const KDisplayMode& mode) {
        modes.push_back(mode);
        // Returning false keeps the enumeration going, as the full count below requires.
        return false;
    });
    ASSERT_EQ(static_cast<int>(modes.size()), SDL_GetNumDisplayModes(0));
    for (int i = 0; i < static_cast<int>(modes.size()); ++i) {
        SDL_DisplayMode sdlMode;
        ASSERT_EQ(SDL_GetDisplayMode(0, i, &sdlMode), 0);
        const int bits = static_cast<int>(SDL_BITSPERPIXEL(sdlMode.format));
        EXPECT_EQ(modes[i].bitsPerPixel, bits == 24 ? 32 : bits);
        EXPECT_EQ(modes[i].width, sdlMode.w);
    }
}

TEST_F(KWindowSDLTest, DesktopQueriesFallBackWithoutVideo)
{
    // SDL video is not running, so each query logs one failure and falls back: three fixed values
    // and a fitsDesktop that accepts even 100000 x 100000, four lines in all.
    KWindowSDL window(0);
    EXPECT_EQ(window.getDesktopWidth(), 1920);
    EXPECT_EQ(window.getDesktopHeight(), 1080);
    EXPECT_EQ(window.getDesktopRefreshRate(), 60);
    EXPECT_TRUE(window.fitsDesktop(100000, 100000));
    ASSERT_EQ(g_logLines.size(), 4u);
    EXPECT_EQ(g_logLines[0].rfind("SDL_GetDesktopDisplayMode failed: ", 0), 0u);
}

TEST_F(KWindowSDLTest, KeyEventsCarryCodesAndCharacters)
{
    testsupport::HeadlessWindow headless;
    ASSERT_TRUE(headless.isOpen());
    KWindow* window = headless.window();
    // Drains events left by opening the window before the callback is set, so that g_events holds
    // just the pushed ones.
    window->processEvents();
    window->setEventCallback(recordEvent);

    struct Expected {
        int type;
        char character;
        int keyCode;
    };
    struct Case {
        std::vector<std::pair<Uint32, SDL_Scancode>> keys;
        std::vector<Expected> events;
    };
    // The cases run in order on one window: right shift goes down in the second and up in the
    // third, so only the second gives 'A'. A key down sends type 6 and, for the letter and digit
    // keys here, type 5 with shift applied and key code 0; a key up sends type 7. Keys without a
    // character carry '?'.
    const Case cases[] = {
        {{{SDL_KEYDOWN, SDL_SCANCODE_A}}, {{6, 'a', 25}, {5, 'a', 0}}},
        {{{SDL_KEYDOWN, SDL_SCANCODE_RSHIFT}, {SDL_KEYDOWN, SDL_SCANCODE_A}},
         {{6, '?', 6}, {6, 'a', 25}, {5, 'A', 0}}},
        {{{SDL_KEYUP, SDL_SCANCODE_RSHIFT}, {SDL_KEYDOWN, SDL_SCANCODE_2}},
         {{7, '?', 6}, {6, '2', 53}, {5, '2', 0}}},
        {{{SDL_KEYDOWN, SDL_SCANCODE_RETURN}}, {{6, '?', 7}}},
        {{{SDL_KEYDOWN, SDL_SCANCODE_PAGEUP}, {SDL_KEYUP, SDL_SCANCODE_PAGEUP}},
         {{6, '?', 107}, {7, '?', 107}}},
        {{{SDL_KEYUP, SDL_SCANCODE_A}}, {{7, 'a', 25}}},
    };
    for (const Case& c : cases) {
        g_events.clear();
        for (const auto& key : c.keys)
            pushKey(key.first, key.second);
        window->processEvents();
        ASSERT_EQ(g_events.size(), c.events.size());
        for (size_t i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(g_events[i].type, c.events[i].type) << i;
            EXPECT_EQ(g_events[i].character, static_cast<uint8_t>(c.events[i].character)) << i;
            EXPECT_EQ(g_events[i].keyCode, c.events[i].keyCode) << i;
            EXPECT_EQ(g_events[i].x, 0);
            EXPECT_EQ(g_events[i].reserved1, 0);
        }
    }
    EXPECT_EQ(g_events.back().scancode, SDL_SCANCODE_A);
}

TEST_F(KWindowSDLTest, KeyStatesFollowEventsEvenWithoutACallback)
{
    testsupport::HeadlessWindow headless;
    ASSERT_TRUE(headless.isOpen());
    // With no callback set, processEvents still has to update the key states.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_PAGEDOWN);
    headless.window()->processEvents();
    EXPECT_TRUE(KInput::isKeyDown(kKeyLeft));
    // Page Down is held too, yet the entry for unknown keys stays clear.
    EXPECT_FALSE(KInput::isKeyDown(kKeyUnknown));
    pushKey(SDL_KEYUP, SDL_SCANCODE_LEFT);
    headless.window()->processEvents();
    EXPECT_FALSE(KInput::isKeyDown(kKeyLeft));
}

TEST_F(KWindowSDLTest, MouseAndWheelEvents)
{
    testsupport::HeadlessWindow headless;
    ASSERT_TRUE(headless.isOpen());
    KWindow* window = headless.window();
    window->processEvents();
    window->setEventCallback(recordEvent);

    SDL_Event motion;
    memset(&motion, 0, sizeof(motion));
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 12;
    motion.motion.y = 34;
    SDL_PushEvent(&motion);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 6);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 7, 8);
    SDL_Event wheel;
    memset(&wheel, 0, sizeof(wheel));
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);
    window->processEvents();

    struct Expected {
        int type, x, y, button;
    };
    // Buttons are renumbered: SDL counts middle as 2 and right as 3, here right is 2 and middle 3.
    // The extra button X1 becomes 0. Type 3 is a press and type 2 a release.
    const Expected expected[] = {
        {1, 12, 34, 0}, {3, 1, 2, 1}, {2, 3, 4, 2}, {3, 5, 6, 3}, {3, 7, 8, 0}, {11, 0, 0, 0},
    };
    ASSERT_EQ(g_events.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(g_events[i].type, expected[i].type) << i;
        EXPECT_EQ(g_events[i].x, expected[i].x) << i;
        EXPECT_EQ(g_events[i].y, expected[i].y) << i;
        EXPECT_EQ(g_events[i].button, expected[i].button) << i;
    }
    EXPECT_EQ(g_events[5].wheel, -2);
}

TEST_F(KWindowSDLTest, QuitRequestSetsTheFlagWithoutAnEvent)
{
    testsupport::HeadlessWindow headless;
    ASSERT_TRUE(headless.isOpen());
    KWindow* window = headless.window();
    window->processEvents();
    window->setEventCallback(recordEvent);
    SDL_Event quit;
    memset(&quit, 0, sizeof(quit));
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Still false: the pushed event takes effect only in processEvents, and sends nothing to the
    // callback.
    EXPECT_FALSE(window->isQuitRequested());
    window->processEvents();
    EXPECT_TRUE(window->isQuitRequested());
    EXPECT_TRUE(g_events.empty());
}

} // namespace
