#pragma once

#include "KInput.h"
#include "KWindow.h"
#include "game/app/player/Options.h"
#include "game/startup/GameStartup.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Timer.h"
#include "pzui/Transition.h"
#include "pzui/Window.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/UserFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace screentest {

// The whole game as main starts it, on the committed content laid beside the program, under SDL's
// dummy video driver and the software renderer, in a per-user folder of its own. Input goes the way
// a player's does: SDL events pushed into SDL's queue, read by the engine window, translated and
// handed to the GUI manager's dispatch; a frame is the main loop's pass (events, one update, one
// draw). Each read of the clock is 16 ms later, so transitions take as many frames on a busy
// machine as on an idle one.
class RealGame {
public:
    struct Setup {
        // More attributes of the settings' root and of their display element (split screen), and
        // more elements of the settings (a control method).
        std::string root;
        std::string display;
        std::string elements;
        // Runs before this one: a first run watches the pointer for a pen tablet.
        int previousRuns = 3;
        // A game controller of SDL's virtual kind in the first slot, there before the game starts.
        bool pad = false;
    };

    // The screen is full screen, 1024 x 768 as SDL's dummy display is, or the size that
    // ZOLVANE_FRONT_SCREEN gives ("1366x768") for a run on a display of that size.
    static void screenSize(int& width, int& height)
    {
        width = 1024;
        height = 768;
        if (const char* size = std::getenv("ZOLVANE_FRONT_SCREEN"))
            std::sscanf(size, "%dx%d", &width, &height);
    }

    RealGame() : RealGame(Setup()) {}
    explicit RealGame(const Setup& setup)
    {
        Timer::setTickSource(&frameTicks);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        int width = 0;
        int height = 0;
        screenSize(width, height);
        std::ofstream(Paths::getInstance()->getUserFolder() + "options.xml")
            << "<options " << setup.root << "><display width=\"" << width << "\" height=\"" << height
            << "\" depth=\"32\" windowed=\"false\" numruns=\"" << setup.previousRuns << "\" " << setup.display << "/>"
            << setup.elements << "</options>";
        // The headless window never has the keyboard focus, and SDL ignores controllers of unfocused
        // programs.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
            return;
        if (setup.pad) {
            m_padDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
            KInput::rescanJoysticks();
            m_pad = m_padDevice >= 0 ? SDL_JoystickOpen(m_padDevice) : nullptr;
        }
        m_started = initGame();
        if (m_started)
            m_window = Manager::getInstance()->getEngineWindow();
    }

    ~RealGame()
    {
        if (m_pad)
            SDL_JoystickClose(m_pad);
        if (m_padDevice >= 0)
            SDL_JoystickDetachVirtual(m_padDevice);
        if (Manager::hasInstance())
            shutdownGame();
        Timer::setTickSource(nullptr);
    }

    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    bool isStarted() const { return m_started && m_window; }
    bool hasPad() const { return m_pad != nullptr; }

    // One pass of the main loop: the events SDL holds, one update, one draw.
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            m_window->processEvents();
            Manager::getInstance()->update();
            Manager::getInstance()->draw();
            m_window->flipBackBuffer(false);
        }
    }

    // Turns a comic's pages with `turn` while it shows; false, and a failure, when it still shows after
    // `limit` turns.
    static bool turnPages(const PZUI::Window* comic, const std::function<void()>& turn, int limit = 100)
    {
        for (int turns = 0; isSettled(comic); ++turns) {
            if (turns == limit) {
                ADD_FAILURE() << "the comic still shows after " << limit << " turns of its pages";
                return false;
            }
            turn();
        }
        return true;
    }

    // Frames until the condition holds, at most `limit`; whether it held.
    bool runUntil(const std::function<bool()>& condition, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            frame();
        }
        return condition();
    }

    // Shown and settled: visible with no transition of its own.
    static bool isSettled(const PZUI::Window* window)
    {
        return window && window->isVisible() && !window->getTransition();
    }
    static bool isGone(const PZUI::Window* window)
    {
        return window && !window->isVisible() && !window->getTransition();
    }
    bool settle(const PZUI::Window* window, int limit = 600)
    {
        return runUntil([window] { return isSettled(window); }, limit);
    }

    template <class T = PZUI::Window>
    static T* screen(const std::string& name)
    {
        return dynamic_cast<T*>(Manager::getInstance()->findWindow(name));
    }

    // A key as SDL reports it: pressed (and released when `release`), each read by the next frame.
    void keyDown(SDL_Scancode scancode) { pushKey(SDL_KEYDOWN, scancode); }
    void keyUp(SDL_Scancode scancode) { pushKey(SDL_KEYUP, scancode); }
    void tapKey(SDL_Scancode scancode)
    {
        keyDown(scancode);
        frame();
        keyUp(scancode);
        frame();
    }
    // Text typed one key after another, as on a US keyboard: shifted keys with a shift key held.
    void type(const std::string& text)
    {
        for (char c : text) {
            bool shifted = false;
            const SDL_Scancode scancode = scancodeOf(c, shifted);
            if (shifted)
                keyDown(SDL_SCANCODE_LSHIFT);
            tapKey(scancode);
            if (shifted) {
                keyUp(SDL_SCANCODE_LSHIFT);
                frame();
            }
        }
    }

    // A button of the controller pressed for one frame and released in the next (0 is A, 6 Start).
    void tapPad(int button)
    {
        SDL_JoystickSetVirtualButton(m_pad, button, 1);
        SDL_GameControllerUpdate();
        frame();
        SDL_JoystickSetVirtualButton(m_pad, button, 0);
        SDL_GameControllerUpdate();
        frame();
    }
    static constexpr int kPadA = 0;
    static constexpr int kPadStart = 6;

    // The pointer put where a player moves it, in the game's pixels.
    void pointAt(int x, int y)
    {
        SDL_WarpMouseInWindow(testsupport::sdlWindowOf(m_window), x, y);
        SDL_PumpEvents();
    }
    // A press and release of the left button where the pointer is, each read by its own frame.
    void clickHere()
    {
        pushButton(SDL_MOUSEBUTTONDOWN);
        frame();
        pushButton(SDL_MOUSEBUTTONUP);
        frame();
    }
    void clickAt(int x, int y)
    {
        pointAt(x, y);
        frame();
        clickHere();
    }
    // A click on the middle of a widget as it stands on the screen.
    void clickOn(const PZUI::Window* widget)
    {
        ASSERT_NE(widget, nullptr);
        clickAt(widget->getScreenLeft() + widget->getWidth() / 2, widget->getScreenTop() + widget->getHeight() / 2);
    }

    // The screen as the renderer holds it after a draw, as 0xAARRGGBB, row by row.
    std::vector<uint32_t> readScreen(int& width, int& height) const
    {
        std::vector<uint32_t> pixels;
        SDL_Renderer* renderer = testsupport::rendererOf(m_window);
        if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0)
            return pixels;
        pixels.resize(static_cast<size_t>(width) * height);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
            pixels.clear();
        return pixels;
    }

    // When ZOLVANE_FRONT_SHOTS names a folder, the screen as a player sees it now is saved there as
    // `name`.png, for a look by eye; nothing otherwise.
    void shoot(const std::string& name)
    {
        const char* folder = std::getenv("ZOLVANE_FRONT_SHOTS");
        if (!folder || !*folder)
            return;
        Manager::getInstance()->draw();
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels = readScreen(width, height);
        m_window->flipBackBuffer(false);
        if (pixels.empty())
            return;
        std::vector<unsigned char> rgb(pixels.size() * 3);
        for (size_t i = 0; i < pixels.size(); ++i) {
            rgb[3 * i] = static_cast<unsigned char>(pixels[i] >> 16);
            rgb[3 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
            rgb[3 * i + 2] = static_cast<unsigned char>(pixels[i]);
        }
        const std::string path = std::string(folder) + "/" + std::to_string(width) + "x" + std::to_string(height) +
                                 "-" + name + ".png";
        stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
    }

    KWindow* engineWindow() const { return m_window; }

private:
    static uint32_t frameTicks()
    {
        static uint32_t ticks = 0;
        return ticks += 16;
    }

    static SDL_Scancode scancodeOf(char c, bool& shifted)
    {
        shifted = (c >= 'A' && c <= 'Z') || c == '(' || c == ')' || c == '!';
        if (c >= 'a' && c <= 'z')
            return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
        if (c >= 'A' && c <= 'Z')
            return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A'));
        if (c == '0' || c == ')')
            return SDL_SCANCODE_0;
        if (c == '(')
            return SDL_SCANCODE_9;
        if (c == '!')
            return SDL_SCANCODE_1;
        if (c >= '1' && c <= '9')
            return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
        if (c == '=')
            return SDL_SCANCODE_EQUALS;
        if (c == '`')
            return SDL_SCANCODE_GRAVE;
        return SDL_SCANCODE_SPACE;
    }

    void pushKey(uint32_t type, SDL_Scancode scancode)
    {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        event.key.windowID = SDL_GetWindowID(testsupport::sdlWindowOf(m_window));
        SDL_PushEvent(&event);
    }

    void pushButton(uint32_t type)
    {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        event.button.windowID = SDL_GetWindowID(testsupport::sdlWindowOf(m_window));
        SDL_PushEvent(&event);
    }

    testsupport::UserFolder m_userFolder;
    int m_padDevice = -1;
    SDL_Joystick* m_pad = nullptr;
    bool m_started = false;
    KWindow* m_window = nullptr;
};

} // namespace screentest
