#pragma once

#include <functional>
#include <string>
#include <vector>

struct KEvent;
class KWindow;
class MouseCursor;
class FrameRateCounter;
class PlatformServices;
class ParticleEngine;
struct GuiEvent;
struct lua_State;

namespace PZUI {
class Window;
class Transition;
class Tooltip;
class ConsolePrompt;
class Label;
class TextBox;
class TextButton;
} // namespace PZUI

// The process-wide object of the GUI library. It owns the engine window, the root window and the
// shared GUI objects (tooltip, cursor, console, particle engines, frame-rate labels), runs one
// update per fixed step and one draw per presented frame, receives every engine event, and is
// where screens find each other by name and hand over queued transitions.
//
// The engine window is the one made by createEngineWindow before the manager; without one the
// manager runs without a screen (no window is opened, the pointer is not followed and the frame is
// never cleared or presented), which is how the GUI's own tests use it. Main thread only.
class Manager {
public:
    // Everything the GUI library calls in the game: for each update, event and shutdown, and for
    // the library objects that act on the game's data. Game start-up fills it before the first
    // getInstance; an empty member is skipped (a query then answers false, 0, empty or null unless
    // its comment says otherwise).
    struct Services {
        // Update steps 2, 17 and 20, and the event hook that sees every event last.
        std::function<void()> updateSplashAds;
        std::function<void(double step)> updateIntroLoop;
        std::function<void(double step)> updateMusicSystem;
        std::function<void()> resetControllerFrame;
        std::function<void(const GuiEvent& event)> onGameEvent;
        // The developer letterbox preview, 0 (off) to 8.
        std::function<int()> developerDisplayMode;
        // The start-up loading text: drawn in a colour of bytes, deleted when start-up ends.
        std::function<void(int r, int g, int b)> drawStartupLoadingText;
        std::function<void()> deleteStartupLoadingText;
        // The water fill textures, which the destructor frees before the engine window.
        std::function<void()> deleteTileImages;
        // The game window's tip after the control method changed to touch.
        std::function<void()> refreshGameWindowTip;

        // The display check before the game window opens: a mode the display lacks (or a window
        // that failed to open) makes the game choose its default mode, save it and hand the new
        // settings over before the manager reads them again. No check: every mode is available.
        std::function<bool(int width, int height, int depth, bool windowed)> isDisplayModeAvailable;
        std::function<void()> chooseDefaultDisplayMode;
        // The window opened at another size than the settings asked for: the game takes that size
        // as its screen, saves it and hands the new settings over. Not called otherwise.
        std::function<void(int width, int height)> useWindowSize;
        std::function<std::string()> windowTitle;
        // The two particle engines drawn over the window tree: the game makes them (pool size,
        // additive flag) and the manager updates, draws and deletes them through the game. These
        // must not change while the manager lives.
        std::function<ParticleEngine*(PZUI::Window* owner, int particleCount, bool additive)> createParticleEngine;
        std::function<void(ParticleEngine* engine)> updateParticleEngine;
        std::function<void(ParticleEngine* engine)> drawParticleEngine;
        std::function<void(ParticleEngine* engine)> deleteParticleEngine;

        // The input service saw the pointer jump like a finger on a first run: the game switches
        // its controls to touch and saves its settings, before the game window's tip is refreshed.
        std::function<void()> useTouchControls;
        // Whether the developer's path display is on (paths mark the sample they settle on).
        std::function<bool()> showPathDebug;
        // Keys of the string table that the game builds at run time (the unit names), which the
        // unused-string report counts as used.
        std::function<std::vector<std::string>()> runtimeStringKeys;
        // The console's script thread: a new coroutine of the game's script state, and the number of
        // script states made so far (the state is made first when there is none), so that a new
        // state gets a new thread.
        std::function<lua_State*()> newScriptThread;
        std::function<int()> scriptGeneration;
        // Runs the function pushed on a thread of the game's script state under its arguments, as
        // the game runs its own calls into scripts (guarded, inside a protected call); answers as
        // lua_pcall. The console runs no line without it.
        std::function<int(lua_State* thread, int argumentCount, int resultCount)> runScript;
        // The console's "reload" (the active profile's progress files, saved and read again) and
        // "load" (another profile's, by making it the active one).
        std::function<void()> reloadActiveProfile;
        std::function<void(const std::string& profileName)> loadProfile;
    };

    static constexpr int kParticleCount = 600;

    // Creates the manager on first use.
    static Manager* getInstance();
    // Runs the destructor, frees the manager and forgets it. The screens must be gone already.
    static void deleteInstance();
    // Whether a manager exists, without making one (shutdown code must not create it again).
    static bool hasInstance();
    static void setServices(const Services& services);
    static const Services& getServices();

    // One fixed step.
    void update();
    // One frame, before the engine presents it.
    void draw();

    // Exact, case-sensitive match among the root's direct children; null when none.
    PZUI::Window* findWindow(const std::string& name) const;
    void addWindow(PZUI::Window* window);
    // Takes effect after the root's next update.
    void bringWindowToFront(const std::string& name);
    void queueBringToFront(PZUI::Window* window);
    // The next update gives the transition (owned until then) to the window. A pair is formed only
    // when both exist; a transition without a window is deleted.
    void queueTransition(PZUI::Transition* transition, PZUI::Window* window);
    int getPendingTransitionCount() const { return static_cast<int>(m_pendingTransitions.size()); }

    PZUI::Window* getRoot() const { return m_root; }
    PZUI::Tooltip* getTooltip() const { return m_tooltip; }
    MouseCursor* getMouseCursor() const { return m_mouseCursor; }
    ParticleEngine* getParticleEngine() const { return m_particleEngine; }
    ParticleEngine* getAdditiveParticleEngine() const { return m_additiveParticleEngine; }
    PZUI::ConsolePrompt* getConsolePrompt() const { return m_consolePrompt; }
    PlatformServices* getPlatformServices() const { return m_platformServices; }
    // The window named "gamewindow" (a GameWindow), cached by finishStartup; null before.
    PZUI::Window* getGameWindow() const { return m_gameWindow; }
    PZUI::Window* getLogoScreens() const { return m_logoScreens; }
    PZUI::Window* getOptionsWindow() const { return m_optionsWindow; }
    // The owned engine window; null when the manager runs without a screen.
    KWindow* getEngineWindow() const { return m_window; }
    // Whether the engine window's game window was opened (false after both attempts failed).
    bool isGameWindowOpen() const { return m_windowOpen; }

    // While the console prompt is open, every event goes to it instead of the window tree.
    bool isConsoleOpen() const;
    void setConsoleOpen(bool open);

    int getScreenWidth() const { return m_width; }
    int getScreenHeight() const { return m_height; }
    int getScreenDepth() const { return m_depth; }
    bool isWindowed() const { return m_windowed; }
    bool getVsync() const { return m_vsync; }
    // The pointer of the current update, in window pixels.
    int getMouseX() const { return m_mouseX; }
    int getMouseY() const { return m_mouseY; }
    int screenToVirtualX(int x) const;
    int screenToVirtualY(int y) const;

    // A screen that wants its background cleared to a colour asks for it in every update; without
    // a request the frame is cleared to the default colour.
    void setClearColour(double r, double g, double b);
    void resetClearColour();
    bool isClearColourRequested() const { return m_clearColourRequested; }

    void markGameActive() { m_gameActiveThisFrame = true; }
    bool isActive() const { return m_active; }
    void setMenuChoiceFlag(bool flag) { m_menuChoiceFlag = flag; }
    bool usesDirectX() const { return false; }

    // Hides both frame-rate labels when the update label is shown, else shows both.
    void toggleFrameRateLabels();
    PZUI::Label* getUpdateFrameRateLabel() const { return m_updateFrameRateLabel; }
    PZUI::Label* getDrawFrameRateLabel() const { return m_drawFrameRateLabel; }

    // Events are dropped from now on and the engine window is asked to end the main loop.
    void quit();
    bool isQuitting() const { return m_quitting; }

    // Once, after every screen exists: ends the loading phase and caches three screens.
    void finishStartup();
    // Opens the maker's more-games page in the browser; with no address set, logs one line instead.
    void openMoreGamesPage();
    // The address of that page, a configuration value: empty (the default) for none.
    static void setMoreGamesAddress(const std::string& address);
    static const std::string& getMoreGamesAddress();

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

private:
    Manager();
    ~Manager();

    void readDisplaySettings();
    void openGameWindow();
    // The game's default display mode, then the settings read again.
    void useDefaultDisplayMode();
    // The screen is the size the window opened at, whatever was asked for.
    void useOpenedWindowSize();
    ParticleEngine* makeParticleEngine(bool additive);
    static void deleteParticleEngine(ParticleEngine*& engine);
    void createSharedWidgets();
    PZUI::Label* makeFrameRateLabel(int marginY);
    PZUI::TextButton* makeSharedButton(int width, const char* captionKey);
    void dispatchMouse();
    void drawLetterbox();
    void deleteLibrarySingletons();
    static void resetUIScale();
    // Start-up loading frames: each manager's start-up fills the bar from empty, and finishStartup
    // ends it; the picture goes before the engine window.
    static void beginLoadingProgress();
    static void endLoadingProgress();
    static void deleteLoadingPicture();

    KWindow* m_window = nullptr;
    bool m_windowOpen = false;
    PZUI::Window* m_root = nullptr;
    PZUI::Window* m_gameWindow = nullptr;
    PZUI::Window* m_logoScreens = nullptr;
    PZUI::Window* m_optionsWindow = nullptr;
    int m_previousMouseX = 0;
    int m_previousMouseY = 0;
    int m_mouseX = 0;
    int m_mouseY = 0;
    bool m_previousLeftButton = false;
    bool m_leftButton = false;
    int m_width = 0;
    int m_height = 0;
    int m_depth = -1;
    bool m_vsync = false;
    bool m_windowed = true;
    std::string m_windowTitle;
    bool m_clearColourRequested = false;
    double m_clearRed = 0.0;
    double m_clearGreen = 0.0;
    double m_clearBlue = 0.0;
    bool m_quitting = false;
    bool m_active = false;
    bool m_gameActiveThisFrame = false;
    bool m_gameActivePreviousFrame = false;
    PZUI::Label* m_updateFrameRateLabel = nullptr;
    PZUI::Label* m_drawFrameRateLabel = nullptr;
    PZUI::TextBox* m_debugInfoBox = nullptr;
    PZUI::TextButton* m_okButton = nullptr;
    PZUI::TextButton* m_yesButton = nullptr;
    PZUI::TextButton* m_noButton = nullptr;
    MouseCursor* m_mouseCursor = nullptr;
    FrameRateCounter* m_updateRateCounter = nullptr;
    FrameRateCounter* m_drawRateCounter = nullptr;
    PlatformServices* m_platformServices = nullptr;
    PZUI::Tooltip* m_tooltip = nullptr;
    ParticleEngine* m_particleEngine = nullptr;
    ParticleEngine* m_additiveParticleEngine = nullptr;
    PZUI::ConsolePrompt* m_consolePrompt = nullptr;
    std::vector<PZUI::Transition*> m_pendingTransitions;
    std::vector<PZUI::Window*> m_pendingWindows;
    bool m_menuChoiceFlag = false;

    static Manager* s_instance;
    static Services s_services;
};

// Makes a new engine window (kind 0) the current one; start-up calls it before the manager. The
// manager takes it over; null when the engine cannot make one.
KWindow* createEngineWindow();
// The engine window createEngineWindow made last (also once the manager owns it); null when none.
KWindow* getCurrentEngineWindow();
// Deletes the engine window createEngineWindow made while no manager has taken it over (the manager
// deletes its own), so that none is left behind to be taken by the next manager; nothing otherwise.
// For tests that look at an engine window without a manager.
void deleteEngineWindow();

// Registered with the engine window: translates the event and dispatches it. Always true.
bool EngineCallback(KEvent* event);
// Buttons to the input state, then to the console or the window tree, then to the game's hook.
// Ignored while no manager exists or it is quitting.
void dispatchGuiEvent(const GuiEvent& event);

// True while no manager exists, else whether the engine window has focus.
bool isGameWindowActive();

// The default GUI colour (black): background dimming and the default transition overlay.
double defaultColourRed();
double defaultColourGreen();
double defaultColourBlue();

// Insets of the screen's unsafe edges in pixels (0 on the desktop) and the UI scale (1.0).
void setSafeAreaInsets(int left, int top, int right, int bottom);
int getSafeAreaLeft();
int getSafeAreaTop();
int getSafeAreaRight();
int getSafeAreaBottom();
double getUIScale();
// floor(inset x UI scale + 0.5).
int getScaledSafeAreaLeft();
int getScaledSafeAreaTop();
int getScaledSafeAreaRight();
int getScaledSafeAreaBottom();
// At least 10 pixels: the scaled inset plus 10.
int getSafeLeftMargin();
int getSafeTopMargin();
int getSafeRightMargin();
int getSafeBottomMargin();

// One start-up loading frame, drawn and presented at once; nothing once start-up has finished.
// Twenty-two calls fill the bar.
void drawLoadingProgress();
// Calls made so far, and the fill of the last bar drawn in pixels (0..748).
int getLoadingProgressStep();
int getLoadingProgressFill();
