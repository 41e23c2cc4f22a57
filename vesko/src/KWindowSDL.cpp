/*
 * Opens the game's SDL window, renderer and audio device, turns SDL's input into KEvents, and
 * holds the world transform, clip and clear settings for drawing. createGameWindow does the setup
 * and, for a window that is not a test window, publishes the object in g_currentWindow, which the
 * static getters read; the destructor takes the same steps back. A frame then drains input with
 * processEvents, sets a world view, draws, and is shown by flipBackBuffer. Input passes through
 * KInput's key state before it reaches the single registered callback, while a quit request only
 * raises a flag that the caller has to poll.
 */
#include "KWindowSDL.h"

#include <climits>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "KEngine.h"
#include "KGraphicSDL.h"
#include "KInput.h"
#include "KMatrix4.h"
#include "KMiscTools.h"

namespace {

KWindowSDL* g_currentWindow = nullptr;
// Belongs to the renderer of the current window, since SDL textures cannot be shared between
// renderers. It is therefore made anew for each new game window and destroyed before that renderer
// goes.
SDL_Texture* g_whiteTexture = nullptr;
// Kept outside the window object because it has to be known before the renderer is created.
bool g_verticalSync = false;

const float kDegreesToRadians = 0.0174533f;

uint8_t colourByte(float value)
{
    if (value >= 1.0f)
        return 255;
    if (value <= 0.0f)
        return 0;
    // The factor just below 256 gives the 256 byte values nearly equal shares of the range and
    // keeps the product under 256: 0.5 gives 127.9995, cut to 127, and 0.999 gives 255.7, cut to
    // 255.
    return static_cast<uint8_t>(value * 255.999f);
}

// SDL numbers the buttons left 1, middle 2, right 3, while KEvent receives left 1, right 2, middle
// 3, so the value cannot be passed through. Further buttons give 0, and their events are still
// sent.
int mouseButtonFromSdl(int button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

} // namespace

KWindow::~KWindow() = default;

// Only stores the wish. createGameWindow reads it for the SDL hint and the renderer flags, so a
// change has no effect on a window that is already open.
void KWindow::setVerticalSync(bool vsync)
{
    g_verticalSync = vsync;
}

bool KWindow::getVerticalSync()
{
    return g_verticalSync;
}

KWindowSDL::KWindowSDL(unsigned char creationFlag, bool testWindow)
    : m_creationFlag(creationFlag), m_testWindow(testWindow)
{
}

// Release runs from the dependent objects to what they depend on: texture, renderer, window,
// audio, then the libraries. SDL_Quit has to come last because the calls before it still need SDL
// running.
KWindowSDL::~KWindowSDL()
{
    // Cleared first, so that nothing sent through sendEvent during the teardown can reach a
    // handler.
    m_eventCallback = nullptr;
    // Only the window that became the game window owns the process-wide objects: deleting a
    // window whose creation failed (or the acceleration probe) must not tear down the live one.
    const bool ownsProcessState = !m_testWindow && g_currentWindow == this;
    // The answer was stored in a local because this block clears g_currentWindow, and the library
    // shutdown at the end still needs it. A window that a newer one has replaced also gets false
    // here and releases only its own renderer, window and audio open.
    if (ownsProcessState) {
        KInput::shutdown();
        KMiscTools::setRendererWindow(nullptr);
        g_currentWindow = nullptr;
        if (g_whiteTexture)
            SDL_DestroyTexture(g_whiteTexture);
        g_whiteTexture = nullptr;
    }
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    if (m_sdlWindow)
        SDL_DestroyWindow(m_sdlWindow);
    m_sdlWindow = nullptr;
    // SDL_mixer counts opens; each window gives back its own so the device really closes.
    if (m_audioOpened)
        Mix_CloseAudio();
    m_audioOpened = false;
    if (ownsProcessState) {
        Mix_Quit();
        SDL_Quit();
    }
}

KWindowSDL* KWindowSDL::getCurrent()
{
    return g_currentWindow;
}

SDL_Renderer* KWindowSDL::getCurrentRenderer()
{
    return g_currentWindow ? g_currentWindow->m_renderer : nullptr;
}

SDL_Texture* KWindowSDL::getWhiteTexture()
{
    return g_whiteTexture;
}

bool KWindowSDL::isCurrentRendererSoftware()
{
    return g_currentWindow && g_currentWindow->m_softwareRenderer;
}

bool KWindowSDL::isSoftwareRenderer()
{
    return m_softwareRenderer;
}

void KWindowSDL::setIdleTimerDisabled(bool)
{
    KEngine::logMessage("!!!KWindowSDL::setIdleTimerDisabled stub.");
}

void KWindowSDL::setFixedAspectRatio(bool)
{
    KEngine::logMessage("!!!KWindowSDL::setFixedAspectRatio stub.");
}

void KWindowSDL::setRequirements(int, int, int)
{
    KEngine::logMessage("!!!KWindowSDL::setRequirements stub.");
}

// Asks display 0 anew on every call. If SDL cannot answer, this and the next two methods together
// describe a 1920 x 1080 desktop at 60 Hz, so callers always get a usable size.
int KWindowSDL::getDesktopWidth()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        KEngine::logMessage("SDL_GetDesktopDisplayMode failed: %s", SDL_GetError());
        return 1920;
    }
    return mode.w;
}

int KWindowSDL::getDesktopHeight()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        KEngine::logMessage("SDL_GetDesktopDisplayMode failed: %s", SDL_GetError());
        return 1080;
    }
    return mode.h;
}

int KWindowSDL::getDesktopRefreshRate()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        KEngine::logMessage("SDL_GetDesktopDisplayMode failed: %s", SDL_GetError());
        return 60;
    }
    // SDL reports 0 for a display whose rate it does not know, and that 0 is passed on; the
    // fallback of 60 covers only a failed query.
    return mode.refresh_rate;
}

bool KWindowSDL::fitsDesktop(int width, int height)
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        KEngine::logMessage("SDL_GetDesktopDisplayMode failed: %s", SDL_GetError());
        // An unknown desktop counts as large enough, so a failed query does not rule out any size.
        return true;
    }
    // The height needs 30 pixels to spare: on a 1920 x 1080 desktop 1920 x 1050 fits and 1920 x
    // 1051 does not. The sum is done in long long so that a height near INT_MAX cannot overflow.
    return mode.w >= width && static_cast<long long>(mode.h) >= static_cast<long long>(height) + 30;
}

// Returns false when the window or the renderer cannot be made; whatever was created by then stays
// in the members until the destructor releases it. Missing audio is not a failure.
bool KWindowSDL::createGameWindow(int width, int height, int, bool windowed, const char* title, int)
{
    // Full screen takes the display's mode closest to the size asked for, as SDL picks it. SDL then
    // reports the mode's size, but without a window manager the window itself keeps the size it was
    // made with and shows a cut piece of the picture: it is made at the mode's size instead.
    SDL_DisplayMode wanted{};
    // Format and refresh rate stay zero, which SDL takes as the desktop's own values when it looks
    // for the closest mode.
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    // SDL returns null when no mode is large enough, and the requested size is then kept. If 800 x
    // 600 is asked for and 1024 x 768 is the closest mode, the window, m_width and m_height all
    // become 1024 x 768.
    if (!windowed && SDL_GetClosestDisplayMode(0, &wanted, &closest) && (closest.w != width || closest.h != height)) {
        KEngine::logMessage("The display has no %d x %d mode; the game goes full screen at %d x %d", width, height,
                            closest.w, closest.h);
        width = closest.w;
        height = closest.h;
    }
    m_width = width;
    m_height = height;

    // Has to precede SDL_CreateRenderer, which reads the hint. SDL_SetHint returns false when an
    // environment variable already fixes the value, and creation then goes on with that value.
    if (!SDL_SetHint(SDL_HINT_RENDER_VSYNC, g_verticalSync ? "1" : "0"))
        KEngine::logMessage(g_verticalSync ? "failed to enable vsync" : "failed to disable vsync");

    const Uint32 windowFlags = SDL_WINDOW_SHOWN | (windowed ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN));
    m_sdlWindow = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED,
                                   SDL_WINDOWPOS_UNDEFINED, width, height, windowFlags);
    if (!m_sdlWindow) {
        KEngine::logMessage("Window could not be created! SDL_Error: %s\n", SDL_GetError());
        return false;
    }
    int openedWidth = 0;
    int openedHeight = 0;
    SDL_GetWindowSize(m_sdlWindow, &openedWidth, &openedHeight);
    if (openedWidth > 0 && openedHeight > 0 && (openedWidth != width || openedHeight != height)) {
        KEngine::logMessage("The window asked for at %d x %d opened at %d x %d", width, height, openedWidth,
                            openedHeight);
        // The locals change together with the members because the logical size set further down
        // uses them. If they differed, drawing coordinates would no longer match getWidth and
        // getHeight.
        m_width = width = openedWidth;
        m_height = height = openedHeight;
    }

    // SDL shows the software renderer's frames through an OpenGL texture unless told otherwise.
    // Without a graphics card that is an upload and a window-sized draw by the software rasteriser
    // every frame (about 6 ms at 1366 x 768 on two cores); an X11 window's own shared-memory picture
    // shows the same pixels for a tenth of that. Elsewhere (Wayland) the texture is the only way.
    // A value the player sets in the environment still wins.
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    if (videoDriver && std::strcmp(videoDriver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 rendererFlags =
        SDL_RENDERER_ACCELERATED | (g_verticalSync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    m_renderer = SDL_CreateRenderer(m_sdlWindow, -1, rendererFlags);
    if (!m_renderer) {
        KEngine::logMessage("Renderer could not be created! SDL Error: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    // Judged by the renderer SDL actually gave, not by the flags asked for, since environment
    // settings can influence the choice. A failed info query counts as not software.
    m_softwareRenderer = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The game draws in its own pixels; should the window change its size later (a window manager's
    // choice), the renderer scales them into it, letterboxed.
    SDL_RenderSetLogicalSize(m_renderer, width, height);

    // Without an audio device the game still runs, silently.
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) < 0)
        KEngine::logMessage("SDL_mixer could not initialize! SDL_mixer Error: %s\n", SDL_GetError());
    else
        m_audioOpened = true;

    // A test window stops here with its own window, renderer and audio open, before any
    // process-wide object is touched.
    if (m_testWindow)
        return true;

    // Reached only once the window and renderer exist, so a failed creation leaves the previous
    // current window in place.
    g_currentWindow = this;
    makeWhiteTexture();
    KGraphicSDL::resetRenderTargetStack();
    KInput::initialize(this);
    KMiscTools::setRendererWindow(m_renderer);
    return true;
}

// Untextured fills can then use the same textured drawing path, with the colour supplied by
// modulation or vertices. On failure g_whiteTexture stays null, and createGameWindow still
// succeeds.
void KWindowSDL::makeWhiteTexture()
{
    if (g_whiteTexture)
        SDL_DestroyTexture(g_whiteTexture);
    g_whiteTexture = nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        KEngine::logMessage("Creating surface failed: %s", SDL_GetError());
        return;
    }
    *static_cast<Uint32*>(surface->pixels) = 0xFFFFFFFFu;
    // The texture takes its own copy of the pixel, so the surface can be freed right away whether
    // or not this succeeds.
    g_whiteTexture = SDL_CreateTextureFromSurface(m_renderer, surface);
    SDL_FreeSurface(surface);
    if (!g_whiteTexture) {
        KEngine::logMessage("Unable to create white texture! SDL Error: %s\n", SDL_GetError());
        return;
    }
    SDL_SetTextureScaleMode(g_whiteTexture, SDL_ScaleModeNearest);
}

void KWindowSDL::setHiResPictures(bool hiRes)
{
    m_hiResPictures = hiRes;
}

bool KWindowSDL::getHiResPictures()
{
    return m_hiResPictures;
}

void KWindowSDL::setReservedFloat(float value)
{
    m_reservedFloat = value;
}

float KWindowSDL::getReservedFloat()
{
    return m_reservedFloat;
}

bool KWindowSDL::setFullscreen(bool fullscreen)
{
    if (!m_sdlWindow)
        return false;
    // SDL returns 0 on success. m_width, m_height and the renderer's logical size are left alone,
    // so the game goes on drawing in the same coordinates and SDL scales the result.
    return SDL_SetWindowFullscreen(m_sdlWindow, fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN) : 0u) == 0;
}

void KWindowSDL::setTitle(const char*)
{
    KEngine::logMessage("!!!KWindowSDL::setTitle stub.");
}

void KWindowSDL::setReservedScale(float value)
{
    m_reservedScale = value;
}

void KWindowSDL::reservedNoOpA(int) {}

void KWindowSDL::reservedNoOpB(int) {}

bool KWindowSDL::isQuitRequested()
{
    return m_quitRequested;
}

void KWindowSDL::setQuitRequested(bool quit)
{
    m_quitRequested = quit;
}

// Closes nothing itself: the window lives on until the loop that polls isQuitRequested ends and
// the object is destroyed.
void KWindowSDL::terminate()
{
    KEngine::logMessage("!!!KWindowSDL::terminate stub.");
    setQuitRequested(true);
}

bool KWindowSDL::hasFocus()
{
    return true;
}

bool KWindowSDL::isAccelerationAvailable()
{
    if (!m_accelerationTestDone) {
        KWindowSDL probe(0, true);
        probe.createGameWindow(800, 600, -1, true, "_vesko_test_opengl_acceleration");
        m_accelerationAvailable = probe.m_accelerationAvailable;
        // Set whatever the outcome, so that later calls on this object do not open another window.
        // The probe has already been destroyed at the end of this block, or is about to be, and
        // gives back only what it opened itself.
        m_accelerationTestDone = true;
    }
    return m_accelerationAvailable;
}

bool KWindowSDL::getReservedFlagA()
{
    return false;
}

void KWindowSDL::minimize()
{
    KEngine::logMessage("!!!KWindowSDL::minimize stub.");
}

void KWindowSDL::restore()
{
    KEngine::logMessage("!!!KWindowSDL::restore stub.");
}

int KWindowSDL::getWidth()
{
    return m_width;
}

int KWindowSDL::getHeight()
{
    return m_height;
}

int KWindowSDL::getReservedIntA()
{
    return m_reservedIntA;
}

int KWindowSDL::getReservedIntB()
{
    return m_reservedIntB;
}

int KWindowSDL::getReservedIntC()
{
    return m_reservedIntC;
}

int KWindowSDL::getReservedConstant()
{
    return -1;
}

int KWindowSDL::getReservedZero()
{
    return 0;
}

// A null buffer or a length below 1 leaves everything untouched.
void KWindowSDL::copyReservedText(char* buffer, int length)
{
    if (!buffer || length <= 0)
        return;
    strncpy(buffer, m_reservedText, static_cast<size_t>(length));
    // strncpy writes no terminator when the text fills the buffer. With length 4 the text abcde is
    // first copied as abcd, and this line turns it into abc.
    buffer[length - 1] = '\0';
}

bool KWindowSDL::getReservedPair(int& first, int& second)
{
    first = m_reservedPairValue;
    second = m_reservedPairValue;
    return true;
}

bool KWindowSDL::getReservedFlagB()
{
    return false;
}

void KWindowSDL::reservedNoOpC(int) {}

void KWindowSDL::setTargetFrameRate(int framesPerSecond)
{
    m_targetFrameRate = framesPerSecond;
}

// The three values are stored together and not checked. Step and maximum read as -1 until the
// first call.
void KWindowSDL::setFixedRate(bool enabled, int stepMs, int maxStepsPerFrame)
{
    m_fixedRateEnabled = enabled;
    m_fixedRateStep = stepMs;
    m_fixedRateMaxSteps = maxStepsPerFrame;
}

bool KWindowSDL::isFixedRate()
{
    return m_fixedRateEnabled;
}

int KWindowSDL::getFixedRateStep()
{
    return m_fixedRateStep;
}

int KWindowSDL::getFixedRateMaxSteps()
{
    return m_fixedRateMaxSteps;
}

// Puts both fields back to their values at construction, so getFrameTime returns its default
// again.
void KWindowSDL::resetFrameTime()
{
    m_frameCounter = -1;
    m_frameTime = 0.0;
}

double KWindowSDL::getFrameTime()
{
    // Zero means that no time has been measured; the caller then gets 1000 / 60, about 16.67
    // milliseconds, and never a zero it might divide by.
    if (m_frameTime > 0.0)
        return m_frameTime;
    return 1000.0 / 60.0;
}

void KWindowSDL::setClearColor(float r, float g, float b, float a)
{
    m_clearColor[0] = r;
    m_clearColor[1] = g;
    m_clearColor[2] = b;
    m_clearColor[3] = a;
}

// Builds a scale and rotation followed by a shift to (x, y), with the angle in degrees. For x 100,
// y 50, angle 90 and zoom 2 the six values are about 0, -2, 100, 2, 0, 50, so the point (10, 0)
// lands at (100, 70). As y points down, positive angles turn clockwise on the screen.
void KWindowSDL::setWorldView(float x, float y, float angle, float zoom, bool clear)
{
    const float radians = angle * kDegreesToRadians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m_world[0] = zoom * c;
    m_world[1] = -zoom * s;
    m_world[2] = x;
    m_world[3] = zoom * s;
    m_world[4] = zoom * c;
    m_world[5] = y;
    // The transform is stored even without a renderer; only the clearing needs one.
    // SDL_RenderClear fills the whole current target and ignores the clip rectangle.
    if (clear && m_renderer) {
        SDL_SetRenderDrawColor(m_renderer, colourByte(m_clearColor[0]), colourByte(m_clearColor[1]),
                               colourByte(m_clearColor[2]), colourByte(m_clearColor[3]));
        SDL_RenderClear(m_renderer);
    }
}

void KWindowSDL::resetWorldView()
{
    setWorldView(0.0f, 0.0f, 0.0f, 1.0f, false);
}

void KWindowSDL::setWorldTransform(const KMatrix4& m)
{
    // The matrix keeps y pointing up; the screen's y points down.
    m_world[0] = m[0];
    // Flipping y on the way in and on the way out negates the entries that mix x and y, and the y
    // shift. The y scale m[5] is flipped twice and keeps its sign. An upward shift of 30 in m[13]
    // becomes -30, which is up on the screen.
    m_world[1] = -m[4];
    m_world[2] = m[12];
    m_world[3] = -m[1];
    m_world[4] = m[5];
    m_world[5] = -m[13];
}

// The corners are taken in the renderer's logical pixels; m_world is not applied to them. The
// rectangle stays in force until the next call.
void KWindowSDL::setClipRect(bool enabled, float x1, float y1, float x2, float y2)
{
    if (!m_renderer)
        return;
    if (!enabled) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    SDL_Rect rect;
    rect.x = static_cast<int>(x1);
    rect.y = static_cast<int>(y1);
    // The size is cut from the difference, not from the cut corners: x1 10.6 and x2 20.4 give x 10
    // and w 9, which covers columns 10 to 18.
    rect.w = static_cast<int>(x2 - x1);
    rect.h = static_cast<int>(y2 - y1);
    SDL_RenderSetClipRect(m_renderer, &rect);
}

void KWindowSDL::begin3d(int, int, int)
{
    KEngine::logMessage("!!!KGraphicCocos::begin3d stub.");
}

void KWindowSDL::set3dMatrix(int, int)
{
    KEngine::logMessage("!!!KGraphicCocos::set3dMatrix stub.");
}

void KWindowSDL::set3dAmbientLight(float, float, float, float)
{
    KEngine::logMessage("!!!KGraphicCocos::set3dAmbientLight stub.");
}

void KWindowSDL::set3dLight(int, int)
{
    KEngine::logMessage("!!!KGraphicCocos::set3dLight stub.");
}

void KWindowSDL::set3dMatColor(float, float, float, float)
{
    KEngine::logMessage("!!!KGraphicCocos::set3dMatColor stub.");
}

void KWindowSDL::end3d()
{
    KEngine::logMessage("!!!KGraphicCocos::end3d stub.");
}

// Without a handler the event is dropped, but KInput's key state has been updated by then and
// stays correct.
void KWindowSDL::sendEvent(KEvent& event)
{
    if (m_eventCallback)
        m_eventCallback(&event);
}

// Empties SDL's queue completely, so one call may invoke the handler many times. It also keeps the
// window responsive, since SDL gathers system events while polling.
void KWindowSDL::processEvents()
{
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent)) {
        KEvent event;
        // Each event starts from zero, so fields that do not apply to its type read as 0 and not
        // as leftovers.
        memset(&event, 0, sizeof(event));
        switch (sdlEvent.type) {
        case SDL_QUIT:
            setQuitRequested(true);
            break;
        case SDL_KEYDOWN: {
            const int scancode = sdlEvent.key.keysym.scancode;
            const int keyCode = KInput::scancodeToKeyCode(scancode);
            // The state changes before the handler runs, so a handler that asks KInput sees the
            // key as down. It also lets the shift test below count a shift key that is itself
            // being pressed.
            KInput::setKeyDown(keyCode, true);
            bool isCharacter = false;
            event.type = kEventKeyDown;
            event.scancode = scancode;
            event.keyCode = keyCode;
            // The key event carries the character without shift, whatever is held, so that a key
            // gives the same value when pressed and released. The typed character follows in an
            // event of its own.
            event.character =
                static_cast<uint8_t>(KInput::keyCodeToChar(keyCode, false, isCharacter));
            sendEvent(event);
            const bool shift = KInput::isKeyDown(kKeyLeftShift) || KInput::isKeyDown(kKeyRightShift);
            const char typed = KInput::keyCodeToChar(keyCode, shift, isCharacter);
            // This flag comes from the second lookup, the one with shift applied. Keys that
            // produce no character send the key event alone. SDL's repeats of a held key pass
            // through here too and yield further characters.
            if (isCharacter) {
                KEvent characterEvent;
                memset(&characterEvent, 0, sizeof(characterEvent));
                characterEvent.type = kEventChar;
                characterEvent.character = static_cast<uint8_t>(typed);
                sendEvent(characterEvent);
            }
            break;
        }
        case SDL_KEYUP: {
            const int scancode = sdlEvent.key.keysym.scancode;
            const int keyCode = KInput::scancodeToKeyCode(scancode);
            KInput::setKeyDown(keyCode, false);
            bool isCharacter = false;
            event.type = kEventKeyUp;
            event.scancode = scancode;
            event.keyCode = keyCode;
            event.character =
                static_cast<uint8_t>(KInput::keyCodeToChar(keyCode, false, isCharacter));
            sendEvent(event);
            break;
        }
        case SDL_MOUSEMOTION:
            event.type = kEventMouseMove;
            // With a logical size set on the renderer, SDL already converts mouse positions to it,
            // so these match drawing coordinates even when the window is scaled.
            event.x = sdlEvent.motion.x;
            event.y = sdlEvent.motion.y;
            sendEvent(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.type = sdlEvent.type == SDL_MOUSEBUTTONDOWN ? kEventMouseDown : kEventMouseUp;
            event.x = sdlEvent.button.x;
            event.y = sdlEvent.button.y;
            event.button = mouseButtonFromSdl(sdlEvent.button.button);
            sendEvent(event);
            break;
        case SDL_MOUSEWHEEL: {
            int amount = sdlEvent.wheel.y;
            // The event stores 16 bits. Without the limits an amount of 40000 would wrap to -25536
            // and scroll the other way; with them it becomes 32767.
            if (amount > SHRT_MAX)
                amount = SHRT_MAX;
            if (amount < SHRT_MIN)
                amount = SHRT_MIN;
            event.type = kEventWheel;
            event.wheel = static_cast<int16_t>(amount);
            sendEvent(event);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // Controllers may come and go while the game runs. The list is rebuilt in both cases,
            // and no event goes to the handler.
            KInput::rescanJoysticks();
            break;
        default:
            break;
        }
    }
}

void KWindowSDL::flipBackBuffer(bool)
{
    // SDL does not promise to keep the back buffer's contents after presenting, so each frame has
    // to be drawn in full.
    if (m_renderer)
        SDL_RenderPresent(m_renderer);
}

// There is one handler at a time: a new one replaces the old, and null stops delivery.
void KWindowSDL::setEventCallback(KEventHandler handler)
{
    m_eventCallback = handler;
}

void KWindowSDL::setReservedFlagC(bool flag)
{
    m_reservedFlagC = flag;
}

bool KWindowSDL::isActive()
{
    return !m_suspended && hasFocus();
}

bool KWindowSDL::saveBackBuffer(const char*, int, int, int)
{
    KEngine::logMessage("!!!KWindowSDL::saveBackBuffer stub.");
    return false;
}

void KWindowSDL::setPixelShader(KPixelShader* shader)
{
    // Only the pointer is kept and the destructor does not delete it, so the caller owns the
    // shader and must pass null here before destroying it.
    m_pixelShader = shader;
    if (shader)
        KEngine::logMessage("!!!KPixelShaderSDL::setPixelShader stub.");
    else
        KEngine::logMessage("!!!KPixelShaderSDL::clearPixelShader stub.");
}

void KWindowSDL::forwardToPixelShader(float first, float second)
{
    if (m_pixelShader)
        m_pixelShader->setParameters(first, second);
}

// Calls back once per mode of display 0, during this call. Sizes can repeat with different refresh
// rates. If SDL reports an error the count is negative and the loop does not run.
void KWindowSDL::enumerateDisplayModes(const KDisplayModeCallback& callback)
{
    if (!callback)
        return;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode sdlMode;
        if (SDL_GetDisplayMode(0, i, &sdlMode) != 0)
            continue;
        KDisplayMode mode;
        mode.width = sdlMode.w;
        mode.height = sdlMode.h;
        const int bits = static_cast<int>(SDL_BITSPERPIXEL(sdlMode.format));
        // SDL counts only the colour bits of formats such as XRGB8888 and says 24, although a
        // pixel takes 32. Other depths, such as 16 for RGB565, stay as they are.
        mode.bitsPerPixel = bits == 24 ? 32 : bits;
        mode.refreshRate = sdlMode.refresh_rate;
        callback(mode);
    }
}

bool KWindowSDL::getReservedFlagD()
{
    return m_reservedFlagD;
}

void KWindowSDL::setReservedFlagD(bool flag)
{
    m_reservedFlagD = flag;
}

void KWindowSDL::setFullscreenIfAllowed()
{
    if (!m_fullscreenSwitchAllowed)
        return;
    setFullscreen(false);
    m_fullscreenSwitched = true;
}

float KWindowSDL::getReservedOne()
{
    return 1.0f;
}
