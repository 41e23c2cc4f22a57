#pragma once

#include <cstdint>

#include "KWindow.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The SDL game window. Besides the KWindow interface it holds the process-wide drawing state that
// pictures use: the current window (the last non-test window created, cleared when it is
// destroyed), its renderer, the 1x1 white texture of untextured fills and the world transform.
class KWindowSDL : public KWindow {
public:
    // testWindow: the temporary window of the acceleration query, which never becomes current,
    // leaves every process-wide object alone and releases only its own window and renderer.
    explicit KWindowSDL(unsigned char creationFlag, bool testWindow = false);
    ~KWindowSDL() override;
    KWindowSDL(const KWindowSDL&) = delete;
    KWindowSDL& operator=(const KWindowSDL&) = delete;

    // Null when no game window exists.
    static KWindowSDL* getCurrent();
    // The current window's renderer and white texture; null without a current window (or when the
    // white texture could not be made).
    static SDL_Renderer* getCurrentRenderer();
    static SDL_Texture* getWhiteTexture();
    // Whether the current window draws through SDL's software renderer.
    static bool isCurrentRendererSoftware();

    SDL_Window* getSdlWindow() const { return m_sdlWindow; }
    SDL_Renderer* getRenderer() const { return m_renderer; }
    // Six floats a, b, c, d, e, f: a point (x, y) maps to (a x + b y + c, d x + e y + f).
    const float* getWorldTransform() const { return m_world; }
    bool isTestWindow() const { return m_testWindow; }
    unsigned char getCreationFlag() const { return m_creationFlag; }
    // Whether this window opened the audio device.
    bool isAudioOpen() const { return m_audioOpened; }
    // The clear colour as r, g, b, a floats.
    const float* getClearColor() const { return m_clearColor; }

    void setIdleTimerDisabled(bool disabled) override;
    void setFixedAspectRatio(bool fixed) override;
    void setRequirements(int first, int second, int third) override;
    int getDesktopWidth() override;
    int getDesktopHeight() override;
    int getDesktopRefreshRate() override;
    bool fitsDesktop(int width, int height) override;
    bool createGameWindow(int width, int height, int depth, bool windowed, const char* title,
                          int unused = 0) override;
    void setHiResPictures(bool hiRes) override;
    bool getHiResPictures() override;
    void setReservedFloat(float value) override;
    float getReservedFloat() override;
    bool setFullscreen(bool fullscreen) override;
    void setTitle(const char* title) override;
    void setReservedScale(float value) override;
    void reservedNoOpA(int value) override;
    void reservedNoOpB(int value) override;
    bool isQuitRequested() override;
    void setQuitRequested(bool quit) override;
    void terminate() override;
    bool hasFocus() override;
    bool isAccelerationAvailable() override;
    bool getReservedFlagA() override;
    void minimize() override;
    void restore() override;
    int getWidth() override;
    int getHeight() override;
    int getReservedIntA() override;
    int getReservedIntB() override;
    int getReservedIntC() override;
    int getReservedConstant() override;
    int getReservedZero() override;
    void copyReservedText(char* buffer, int length) override;
    bool getReservedPair(int& first, int& second) override;
    bool getReservedFlagB() override;
    void reservedNoOpC(int value) override;
    void setTargetFrameRate(int framesPerSecond) override;
    void setFixedRate(bool enabled, int stepMs, int maxStepsPerFrame) override;
    bool isFixedRate() override;
    int getFixedRateStep() override;
    int getFixedRateMaxSteps() override;
    void resetFrameTime() override;
    double getFrameTime() override;
    void setClearColor(float r, float g, float b, float a) override;
    void setWorldView(float x, float y, float angle, float zoom, bool clear) override;
    void resetWorldView() override;
    void setWorldTransform(const KMatrix4& m) override;
    void setClipRect(bool enabled, float x1, float y1, float x2, float y2) override;
    void begin3d(int first, int second, int third) override;
    void set3dMatrix(int first, int second) override;
    void set3dAmbientLight(float r, float g, float b, float a) override;
    void set3dLight(int first, int second) override;
    void set3dMatColor(float r, float g, float b, float a) override;
    void end3d() override;
    void processEvents() override;
    void flipBackBuffer(bool ignored = false) override;
    void setEventCallback(KEventHandler handler) override;
    void setReservedFlagC(bool flag) override;
    bool isActive() override;
    bool saveBackBuffer(const char* path, int kind, int width, int height) override;
    void setPixelShader(KPixelShader* shader) override;
    void forwardToPixelShader(float first, float second) override;
    void enumerateDisplayModes(const KDisplayModeCallback& callback) override;
    bool getReservedFlagD() override;
    void setReservedFlagD(bool flag) override;
    void setFullscreenIfAllowed() override;
    float getReservedOne() override;
    bool isSoftwareRenderer() override;

private:
    void makeWhiteTexture();
    void sendEvent(KEvent& event);

    unsigned char m_creationFlag;
    bool m_testWindow;
    bool m_hiResPictures = false;
    bool m_quitRequested = false;
    bool m_fixedRateEnabled = false;
    int32_t m_fixedRateStep = -1;
    int32_t m_fixedRateMaxSteps = -1;
    int32_t m_targetFrameRate = 0;
    double m_frameTime = 0.0;
    int32_t m_frameCounter = -1;
    float m_clearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    KEventHandler m_eventCallback = nullptr;
    SDL_Window* m_sdlWindow = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_softwareRenderer = false;
    bool m_audioOpened = false;
    int32_t m_width = -1;
    int32_t m_height = -1;
    float m_world[6] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    bool m_fullscreenSwitchAllowed = false;
    bool m_fullscreenSwitched = false;
    bool m_suspended = false;
    bool m_accelerationTestDone = false;
    bool m_accelerationAvailable = false;
    KPixelShader* m_pixelShader = nullptr;

    float m_reservedFloat = 1.0f;
    float m_reservedScale = 1.0f;
    bool m_reservedFlagC = false;
    int32_t m_reservedIntA = 0;
    int32_t m_reservedIntB = 0;
    int32_t m_reservedIntC = -1;
    char m_reservedText[256] = {};
    int32_t m_reservedPairValue = 0;
    bool m_reservedFlagD = false;
};
