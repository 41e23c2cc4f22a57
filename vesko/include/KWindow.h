#pragma once

#include <cstdint>
#include <functional>

#include "KEvent.h"
#include "KObjectBase.h"

class KMatrix4;

// One display mode of display 0, as KWindow::enumerateDisplayModes reports it (24 bits as 32).
struct KDisplayMode {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t refreshRate;
};

// Called once per display mode; its answer does not stop the enumeration.
typedef std::function<bool(const KDisplayMode& mode)> KDisplayModeCallback;

// A pixel shader interface the window can hold. The engine has no implementation of it.
class KPixelShader {
public:
    virtual ~KPixelShader() = default;
    virtual void setParameters(float first, float second) = 0;
};

// The one game window: an SDL window and renderer, the audio device, the event pump, the fixed-step
// settings the main loop reads, the world view applied to picture draws, the clear colour and the
// clip rectangle. Made by KEngine::createKWindow; the owner deletes it, which ends all use of SDL.
// Main thread only.
class KWindow : public KObjectBase {
public:
    ~KWindow() override;

    virtual void setIdleTimerDisabled(bool disabled) = 0;
    virtual void setFixedAspectRatio(bool fixed) = 0;
    virtual void setRequirements(int first, int second, int third) = 0;

    // Display 0's desktop mode; 1920, 1080 and 60 when SDL cannot tell.
    virtual int getDesktopWidth() = 0;
    virtual int getDesktopHeight() = 0;
    virtual int getDesktopRefreshRate() = 0;
    // Desktop width >= width and desktop height >= height + 30; true when SDL cannot tell.
    virtual bool fitsDesktop(int width, int height) = 0;

    // Opens the SDL window (windowed or a real full-screen mode), its renderer and the audio
    // device, then becomes the current window. False when the window or the renderer could not be
    // made; a failed audio device only leaves the game silent. depth and the last value are unused.
    // The window may open at another size than asked for (full screen on a display without that
    // mode takes the closest mode): getWidth and getHeight tell the size it has.
    virtual bool createGameWindow(int width, int height, int depth, bool windowed, const char* title,
                                  int unused = 0) = 0;

    virtual void setHiResPictures(bool hiRes) = 0;
    virtual bool getHiResPictures() = 0;
    virtual void setReservedFloat(float value) = 0;
    virtual float getReservedFloat() = 0;
    // False without an SDL window.
    virtual bool setFullscreen(bool fullscreen) = 0;
    virtual void setTitle(const char* title) = 0;
    virtual void setReservedScale(float value) = 0;
    virtual void reservedNoOpA(int value) = 0;
    virtual void reservedNoOpB(int value) = 0;
    // The main loop ends once this is true (the window was closed, or terminate was called).
    virtual bool isQuitRequested() = 0;
    virtual void setQuitRequested(bool quit) = 0;
    virtual void terminate() = 0;
    virtual bool hasFocus() = 0;
    virtual bool isAccelerationAvailable() = 0;
    virtual bool getReservedFlagA() = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    // The size createGameWindow opened the window at; -1 before.
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual int getReservedIntA() = 0;
    virtual int getReservedIntB() = 0;
    virtual int getReservedIntC() = 0;
    virtual int getReservedConstant() = 0;
    virtual int getReservedZero() = 0;
    // Copies at most length bytes and always terminates the buffer at its last byte.
    virtual void copyReservedText(char* buffer, int length) = 0;
    virtual bool getReservedPair(int& first, int& second) = 0;
    virtual bool getReservedFlagB() = 0;
    virtual void reservedNoOpC(int value) = 0;

    virtual void setTargetFrameRate(int framesPerSecond) = 0;
    // The fixed-step settings the main loop reads (the GUI sets true, 16 ms, 1 step per frame).
    virtual void setFixedRate(bool enabled, int stepMs, int maxStepsPerFrame) = 0;
    virtual bool isFixedRate() = 0;
    // -1 until setFixedRate.
    virtual int getFixedRateStep() = 0;
    virtual int getFixedRateMaxSteps() = 0;
    virtual void resetFrameTime() = 0;
    // Milliseconds; one sixtieth of a second, since no frame is ever measured.
    virtual double getFrameTime() = 0;

    virtual void setClearColor(float r, float g, float b, float a) = 0;
    // World transform: zoom and turn (degrees) about the origin, then move by (x, y). With clear
    // true the current render target is also cleared to the clear colour.
    virtual void setWorldView(float x, float y, float angle, float zoom, bool clear) = 0;
    virtual void resetWorldView() = 0;
    // Keeps the 2-D part of m, with the y axis pointing up.
    virtual void setWorldTransform(const KMatrix4& m) = 0;
    // Render-target pixels, not passed through the world transform.
    virtual void setClipRect(bool enabled, float x1, float y1, float x2, float y2) = 0;

    virtual void begin3d(int first, int second, int third) = 0;
    virtual void set3dMatrix(int first, int second) = 0;
    virtual void set3dAmbientLight(float r, float g, float b, float a) = 0;
    virtual void set3dLight(int first, int second) = 0;
    virtual void set3dMatColor(float r, float g, float b, float a) = 0;
    virtual void end3d() = 0;

    // Drains SDL's event queue, updating the key states and sending engine events to the callback.
    virtual void processEvents() = 0;
    virtual void flipBackBuffer(bool ignored = false) = 0;
    // The one callback; replaces any earlier one (null unregisters).
    virtual void setEventCallback(KEventHandler handler) = 0;
    virtual void setReservedFlagC(bool flag) = 0;
    virtual bool isActive() = 0;
    virtual bool saveBackBuffer(const char* path, int kind, int width, int height) = 0;
    // Stores the shader (not owned); null clears it.
    virtual void setPixelShader(KPixelShader* shader) = 0;
    virtual void forwardToPixelShader(float first, float second) = 0;
    virtual void enumerateDisplayModes(const KDisplayModeCallback& callback) = 0;
    virtual bool getReservedFlagD() = 0;
    virtual void setReservedFlagD(bool flag) = 0;
    virtual void setFullscreenIfAllowed() = 0;
    virtual float getReservedOne() = 0;
    // Whether the renderer is SDL's software renderer, which fills a triangle's pixels several times
    // more slowly than it copies or fills a rectangle's; effects may choose their cheaper way to draw.
    virtual bool isSoftwareRenderer() = 0;

    // The vertical sync request that the next createGameWindow uses (set from the options).
    static void setVerticalSync(bool vsync);
    static bool getVerticalSync();
};
