/*
 * Runs the manager with a real engine window and SDL renderer, and judges it by the pixels drawn,
 * the debug log and the events that arrive. A test first sets the display settings and services,
 * then calls start(), because the manager opens its window from them as it is created. Time comes
 * from a counter that step() moves, so fades do not depend on the machine's speed. The pointer
 * tests build on the same fixture and widen the SDL window so that the pointer can leave the
 * game's area.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KInput.h"
#include "KWindow.h"
#include "pzui/DebugLog.h"
#include "pzui/GuiEvent.h"
#include "pzui/GuiSettings.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/MouseCursor.h"
#include "pzui/Paths.h"
#include "pzui/Timer.h"
#include "pzui/Transition.h"
#include "pzui/Window.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

namespace {

// The clock that Timer reads through readTicks. It moves only in step(), by 16 for each update,
// and is not set back between tests, so time never runs backwards.
uint32_t g_ticks = 1000;
uint32_t readTicks() { return g_ticks; }

// A full-screen screen that asks for a cleared background of its colour while it is visible.
class Screen : public PZUI::Window {
public:
    Screen(const std::string& name, double r, double g, double b) : m_r(r), m_g(g), m_b(b)
    {
        setName(name);
        setRelativeSize(1.0, 1.0);
    }
    // The manager forgets the colour at the start of each update, so it is requested every time.
    // The visibility check keeps a hidden screen from overriding the colour of the one on show.
    void update() override
    {
        PZUI::Window::update();
        if (isVisible()) {
            Manager::getInstance()->setClearColour(m_r, m_g, m_b);
        }
    }

private:
    double m_r;
    double m_g;
    double m_b;
};

// The GUI as the game starts it: an engine window under SDL's dummy driver, the settings and then
// the manager, which opens the game window.
class ManagerWindowTest : public ::testing::Test {
protected:
    ManagerWindowTest()
    {
        // The final 0 leaves a value that is already set in the environment as it is.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A constructor cannot use ASSERT_TRUE, so the result is kept and each test asserts it
        // first.
        m_sdlStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
        Timer::setTickSource(readTicks);
        m_debugLogPath = Paths::getInstance()->getUserFolder() + "debugfile.txt";
    }

    ~ManagerWindowTest() override
    {
        // The manager goes first: its teardown still writes to the debug log, so DebugLog must
        // outlast it. The services are then emptied because their functions refer to objects of
        // the test.
        Manager::deleteInstance();
        Manager::setServices(Manager::Services());
        PZUI::GuiSettings::set(PZUI::GuiSettings());
        Timer::deleteInstance();
        Timer::setTickSource(nullptr);
        DebugLog::deleteInstance();
        Paths::deleteInstance();
        // SDL is shut down here only if no engine window is left that still depends on it.
        if (!getCurrentEngineWindow()) {
            SDL_Quit();
        }
    }

    // The settings the game hands over: a display mode of a later run.
    static void useSettings(int width, int height, bool windowed)
    {
        // Windowed modes carry a depth of -1 and full-screen modes 32. Both show up in the
        // availability question and in the log, as in "900x700x-1 windowed".
        PZUI::GuiSettings settings;
        settings.screenWidth = width;
        settings.screenHeight = height;
        settings.windowed = windowed;
        settings.fullscreenDepth = windowed ? -1 : 32;
        settings.numRuns = 3;
        PZUI::GuiSettings::set(settings);
    }

    // The engine window must exist before the manager is created. On failure the result is null,
    // which callers have to assert before using it.
    static Manager* start()
    {
        if (!createEngineWindow()) {
            return nullptr;
        }
        return Manager::getInstance();
    }

    void step(int updates = 1)
    {
        for (int i = 0; i < updates; ++i) {
            g_ticks += 16;
            Manager::getInstance()->update();
        }
    }

    uint32_t pixel(int x, int y) const
    {
        // The pitch of 4 is one ARGB pixel, so opaque blue reads as 0xFF0000FF. Starting from 0
        // keeps a read that writes nothing from passing as opaque black, 0xFF000000.
        uint32_t value = 0;
        SDL_Rect area{x, y, 1, 1};
        SDL_RenderReadPixels(testsupport::currentRenderer(), &area, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        return value;
    }

    // The debug log's texts without their line numbers.
    std::vector<std::string> debugLog() const
    {
        // Each line is cut after its first space, so "12 Delete root" becomes "Delete root"; a
        // line without a space is kept whole. A missing file gives an empty list.
        std::vector<std::string> lines;
        std::ifstream file(m_debugLogPath);
        std::string line;
        while (std::getline(file, line)) {
            const size_t space = line.find(' ');
            lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
        }
        return lines;
    }

    // As a member it is ready before the constructor body asks Paths for the user folder, and it
    // outlives the singletons that the destructor body deletes.
    testsupport::UserFolder m_user;
    bool m_sdlStarted = false;
    std::string m_debugLogPath;
};

TEST_F(ManagerWindowTest, TwoScreensSwitchWithAFadeThroughBlack)
{
    ASSERT_TRUE(m_sdlStarted);
    useSettings(1024, 768, false);
    Manager* manager = start();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->isGameWindowOpen());
    EXPECT_EQ(manager->getScreenWidth(), 1024);
    EXPECT_EQ(manager->getScreenHeight(), 768);
    KWindow* window = manager->getEngineWindow();
    EXPECT_EQ(window->getFixedRateStep(), 16);
    EXPECT_EQ(window->getFixedRateMaxSteps(), 1);

    Screen mainMenu("mainmenu", 0.0, 0.0, 1.0);
    Screen levelSelect("levelselect", 0.0, 1.0, 0.0);
    // Hidden at first, so only the main menu asks for a background and the first frame is blue.
    levelSelect.setVisible(false);
    manager->addWindow(&levelSelect);
    manager->addWindow(&mainMenu);
    ASSERT_EQ(manager->findWindow("mainmenu"), &mainMenu);
    ASSERT_EQ(manager->findWindow("levelselect"), &levelSelect);
    step();
    manager->draw();
    EXPECT_EQ(pixel(500, 400), 0xFF0000FFu) << "the main menu's background";

    // What the leaving screen does to switch.
    auto* fadeOut = new PZUI::Transition();
    // The two fades form a chain. When the first ends, the main menu is hidden and the second
    // passes to the window named as next, which becomes visible with that transition attached.
    fadeOut->setType(PZUI::Transition::kOverlayIn);
    fadeOut->setDuration(0.25);
    auto* fadeIn = new PZUI::Transition();
    fadeIn->setType(PZUI::Transition::kOverlayOut);
    fadeIn->setDuration(0.25);
    fadeOut->setNextTransition(fadeIn);
    fadeOut->setNextWindow(manager->findWindow("levelselect"));
    manager->bringWindowToFront("levelselect");
    levelSelect.setFocusLock(true);
    mainMenu.setTransition(fadeOut);
    mainMenu.setFocusLock(false);

    int hiddenAt = -1;
    int shownAt = -1;
    // At 16 ms an update, a fade of 0.25 s takes about 16 updates and both about 32. The 50
    // updates, 800 ms, leave room for the chain to end and the overlay to go.
    for (int update = 1; update <= 50; ++update) {
        step();
        manager->draw();
        if (hiddenAt < 0 && !mainMenu.isVisible()) {
            hiddenAt = update;
        }
        if (shownAt < 0 && levelSelect.isVisible()) {
            shownAt = update;
            EXPECT_NE(levelSelect.getTransition(), nullptr) << "it arrives under its fade-in";
        }
    }
    ASSERT_GT(hiddenAt, 10) << "the fade-out takes about a quarter of a second";
    EXPECT_EQ(shownAt, hiddenAt) << "the arriving screen starts in the update that hides the leaving one";
    EXPECT_EQ(levelSelect.getTransition(), nullptr);
    EXPECT_EQ(manager->getPendingTransitionCount(), 0);
    EXPECT_EQ(pixel(500, 400), 0xFF00FF00u) << "the level select's background, the overlay gone";

    // An engine event reaches the input state through the window's callback.
    std::vector<int> hooked;
    Manager::Services services;
    services.onGameEvent = [&hooked](const GuiEvent& event) { hooked.push_back(event.type); };
    Manager::setServices(services);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 20;
    press.button.y = 30;
    // processEvents() takes the press from SDL's queue to the window's callback, which feeds the
    // GUI. The step() after it is needed because the left button's state changes only in an
    // update.
    SDL_PushEvent(&press);
    window->processEvents();
    step();
    EXPECT_TRUE(PZUI::Input::getInstance()->isLeftButtonDown());
    EXPECT_EQ(hooked, std::vector<int>{GuiEvent::kButtonDown});

    // Both screens are locals that end before the fixture deletes the manager, so they leave the
    // tree here.
    manager->getRoot()->removeChild(&mainMenu);
    manager->getRoot()->removeChild(&levelSelect);
}

TEST_F(ManagerWindowTest, WithoutARequestTheFrameIsClearedSoTheCursorLeavesNoTrail)
{
    ASSERT_TRUE(m_sdlStarted);
    // The arrow cursor as a red 4 x 4 square.
    testsupport::TempDir graphics;
    const uint8_t red[4] = {255, 0, 0, 255};
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), red, red + 4);
    // 16 pixels of 4 bytes each; the last argument is the length of a row, 4 x 4 = 16 bytes.
    ASSERT_NE(stbi_write_png(graphics.file("cursors.png").c_str(), 4, 4, 4, pixels.data(), 16), 0);
    graphics.writeFile("imagemaps.xml", "<imagemaps><imagemap name=\"cursors\" width=\"4\" height=\"4\">"
                                        "<cell name=\"gui_arrow_cursor\" x1=\"0\" y1=\"0\" x2=\"4\" y2=\"4\"/>"
                                        "</imagemap></imagemaps>");
    ImageMaps::setFolder(graphics.path());
    useSettings(1024, 768, false);
    // useSettings() has no parameter for the cursor, so its result is copied and extended before
    // the manager starts.
    PZUI::GuiSettings settings = PZUI::GuiSettings::current();
    settings.customCursor = true;
    PZUI::GuiSettings::set(settings);
    Manager* manager = start();
    ASSERT_NE(manager, nullptr);

    // Loaded here, not as an always-needed map, so the start-up loading bar does not move.
    ImageMaps::getInstance()->getMap("cursors")->load();

    // No screen is shown yet, as while the game starts.
    MouseCursor* cursor = manager->getMouseCursor();
    cursor->setPosition(100, 100);
    manager->draw();
    ASSERT_EQ(pixel(100, 100), 0xFFFF0000u);
    // Only the cursor moves between the two frames. Without a clear in draw(), the red square
    // would stay at its old place.
    cursor->setPosition(300, 200);
    manager->draw();
    EXPECT_EQ(pixel(300, 200), 0xFFFF0000u);
    EXPECT_EQ(pixel(100, 100), 0xFF000000u) << "the cursor of the last frame is gone";

    // A screen's request still chooses the colour.
    Screen screen("mainmenu", 0.0, 0.0, 1.0);
    manager->addWindow(&screen);
    step();
    manager->draw();
    EXPECT_EQ(pixel(100, 100), 0xFF0000FFu);
    manager->getRoot()->removeChild(&screen);
    // Deleting the manager also deletes ImageMaps. That happens before the folder is changed and
    // while the temporary directory still exists.
    Manager::deleteInstance();
    ImageMaps::setFolder("");
}

TEST_F(ManagerWindowTest, TheLetterboxPreviewDrawsBarsForTheDeveloperMode)
{
    ASSERT_TRUE(m_sdlStarted);
    useSettings(1024, 768, false);
    // Captured by reference, so a new value set between updates reaches the manager without
    // installing the services again.
    int mode = 0;
    Manager::Services services;
    services.developerDisplayMode = [&mode] { return mode; };
    Manager::setServices(services);
    Manager* manager = start();
    ASSERT_NE(manager, nullptr);
    Screen screen("mainmenu", 1.0, 1.0, 1.0);
    manager->addWindow(&screen);

    const uint32_t white = 0xFFFFFFFFu;
    const uint32_t black = 0xFF000000u;
    // Each edge is probed by two neighbouring pixels, one on the bar and one on the picture. The
    // bars are (1024 - 800) / 2 = 112 wide and (768 - 600) / 2 = 84 high.
    struct Probe {
        int x;
        int y;
        uint32_t colour;
    };
    // 800 x 600 inside 1024 x 768: bars left of 112, from 912, above 84 and from 684.
    const Probe modeTwo[] = {{111, 300, black}, {112, 300, white}, {911, 300, white}, {912, 300, black},
                             {500, 83, black},  {500, 84, white},  {500, 683, white}, {500, 684, black}};
    mode = 2;
    step();
    manager->draw();
    for (const Probe& probe : modeTwo) {
        EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
    }

    mode = 1;
    step();
    manager->draw();
    // Black at alpha 0.75 leaves a quarter of the white: 255 x 0.25 = 63.75, so about 64. The
    // tolerance of 2 covers rounding in the blend, and the mask picks the blue channel.
    const uint32_t shaded = pixel(50, 300);
    EXPECT_NEAR(static_cast<int>(shaded & 0xFF), 64, 2) << "a bar at alpha 0.75 over white";
    EXPECT_EQ(pixel(500, 300), white);

    mode = 0;
    step();
    manager->draw();
    EXPECT_EQ(pixel(50, 300), white);
    manager->getRoot()->removeChild(&screen);
}

TEST_F(ManagerWindowTest, TheLoadingBarFillsInTwentyTwoStepsUntilStartupEnds)
{
    ASSERT_TRUE(m_sdlStarted);
    useSettings(1024, 768, false);
    Manager* manager = start();
    ASSERT_NE(manager, nullptr);
    // Each call adds 34 to the fill: 21 x 34 = 714 and 22 x 34 = 748. The 23rd call is still
    // counted, but the fill stays at 748.
    for (int call = 1; call <= 21; ++call) {
        drawLoadingProgress();
    }
    EXPECT_EQ(getLoadingProgressFill(), 714);
    drawLoadingProgress();
    EXPECT_EQ(getLoadingProgressFill(), 748);
    drawLoadingProgress();
    EXPECT_EQ(getLoadingProgressFill(), 748);
    EXPECT_EQ(getLoadingProgressStep(), 23);

    manager->finishStartup();
    drawLoadingProgress();
    EXPECT_EQ(getLoadingProgressStep(), 23) << "nothing is drawn after start-up";
}

// The loading state outlives the manager; a start-up that ran to its end before must leave the next
// one an empty bar that still fills.
TEST_F(ManagerWindowTest, EveryStartupFillsItsLoadingBarFromEmpty)
{
    ASSERT_TRUE(m_sdlStarted);
    useSettings(1024, 768, false);
    // The second start-up is the shorter one, so leftovers would show: continuing after 5 steps
    // would give step 6 and a fill of 204 instead of 1 and 34.
    const struct {
        int frames;
        int fill;
    } startups[] = {{5, 170}, {1, 34}};
    for (const auto& startup : startups) {
        Manager* manager = start();
        ASSERT_NE(manager, nullptr);
        for (int frame = 0; frame < startup.frames; ++frame)
            drawLoadingProgress();
        EXPECT_EQ(getLoadingProgressStep(), startup.frames);
        EXPECT_EQ(getLoadingProgressFill(), startup.fill);
        manager->finishStartup();
        // The manager takes the engine window, and SDL with it.
        Manager::deleteInstance();
        // The next round's start() needs SDL running again before it can create an engine window.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0);
    }
}

TEST_F(ManagerWindowTest, AnUnavailableModeIsReplacedBeforeTheWindowOpens)
{
    ASSERT_TRUE(m_sdlStarted);
    useSettings(900, 700, true);
    std::vector<std::string> asked;
    int defaultsChosen = 0;
    Manager::Services services;
    // Refuses the 900 x 700 windowed mode that was set. The manager then calls
    // chooseDefaultDisplayMode, which replaces the settings, and opens the window from the new
    // ones. The single entry in asked shows that the replacement is not checked again.
    services.isDisplayModeAvailable = [&asked](int width, int height, int depth, bool windowed) {
        asked.push_back(std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth) +
                        (windowed ? " windowed" : ""));
        return width == 1024 && height == 768 && !windowed;
    };
    services.chooseDefaultDisplayMode = [&defaultsChosen] {
        ++defaultsChosen;
        useSettings(1024, 768, false);
    };
    Manager::setServices(services);
    Manager* manager = start();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isGameWindowOpen());
    EXPECT_EQ(asked, std::vector<std::string>{"900x700x-1 windowed"});
    EXPECT_EQ(defaultsChosen, 1);
    EXPECT_FALSE(manager->isWindowed());
    EXPECT_EQ(manager->getScreenWidth(), 1024);
    EXPECT_EQ(manager->getScreenHeight(), 768);

    const std::vector<std::string> lines = debugLog();
    const std::string opened = "CreateGameWindow 1024 768 depth: 32 windowed: false vsync: false";
    EXPECT_NE(std::find(lines.begin(), lines.end(), opened), lines.end()) << opened;
}

TEST_F(ManagerWindowTest, TheDestructorFreesEverythingInItsOrder)
{
    ASSERT_TRUE(m_sdlStarted);
    useSettings(1024, 768, false);
    Manager* manager = start();
    ASSERT_NE(manager, nullptr);
    // On the stack and still in the tree when the manager goes: deleting the root must not delete
    // its children, and the screen is read again afterwards.
    PZUI::Window screen;
    screen.setName("mainmenu");
    manager->addWindow(&screen);
    // No update follows, so the transition is still waiting in the queue when the manager is
    // deleted.
    manager->queueTransition(new PZUI::Transition(), &screen);

    Manager::deleteInstance();
    EXPECT_FALSE(Manager::hasInstance());
    EXPECT_FALSE(PZUI::Input::hasInstance());
    EXPECT_FALSE(ImageMaps::hasInstance());
    EXPECT_EQ(getCurrentEngineWindow(), nullptr);
    EXPECT_EQ(screen.getTransition(), nullptr) << "a pending transition is deleted, its window left alone";

    const std::vector<std::string> expected = {
        "CreateGameWindow 1024 768 depth: 32 windowed: false vsync: false",
        "Init Root Window",
        "Set EngineCallback",
        "Delete root",
        "Delete tooltip",
        "Delete timer",
        "Delete particleEngine",
        "Delete additiveParticleEngine",
        "Delete consolePrompt",
        "Delete updateFrameRateLabel",
        "Delete drawFrameRateLabel",
        "Delete debugInfoBox",
        "Delete okButton",
        "Delete yesButton",
        "Delete noButton",
        "Delete mouseCursor",
        "Delete framerate timers",
        "Delete Fonts Instance",
        "Delete Languages Instance",
        "Delete MultiTouchTracker",
        "Delete TileImages",
        "Delete ImageMaps",
        "Delete AnimationDefs",
        "Delete EggTimers",
        "Delete StringTable",
        "Delete Shapes",
        "Delete window",
        "Delete Input",
        "Delete PZUI::Input",
    };
    // Keeps only the log lines that are expected, in the order of the log. Other lines are
    // ignored, but one that is missing, repeated or out of place makes the comparison fail.
    std::vector<std::string> seen;
    for (const std::string& line : debugLog()) {
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, expected);
}

// A screen that writes the presses and releases that reach it into a shared log.
class RecordingScreen : public PZUI::Window {
public:
    RecordingScreen(const std::string& name, std::vector<std::string>& log) : m_log(log) { setName(name); }

    void mouseDown(int x, int y, int button) override
    {
        m_log.push_back(getName() + " down " + std::to_string(button));
        PZUI::Window::mouseDown(x, y, button);
    }
    void mouseUp(int x, int y, int button) override
    {
        m_log.push_back(getName() + " up");
        PZUI::Window::mouseUp(x, y, button);
    }
    void mouseUpOutside(int x, int y, int button) override
    {
        m_log.push_back(getName() + " up outside");
        PZUI::Window::mouseUpOutside(x, y, button);
    }

private:
    std::vector<std::string>& m_log;
};

// The GUI's 1024 x 768 screen inside a wider SDL window: the renderer shows the game unscaled with
// a border of kBorder window pixels left and right, where the pointer is outside the screen; one
// screen covers all of the game.
class ManagerPointerTest : public ManagerWindowTest {
protected:
    ManagerPointerTest()
    {
        useSettings(1024, 768, false);
        m_manager = start();
        // The tests assert m_manager themselves, and the destructor checks it too.
        if (!m_manager) {
            return;
        }
        SDL_Window* window = testsupport::sdlWindowOf(m_manager->getEngineWindow());
        // Full screen is left first so that the new size applies to the window: 1024 + 2 x 88 =
        // 1200 wide. Pumping lets SDL handle the change before a test moves the pointer.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, 1024 + 2 * kBorder, 768);
        SDL_PumpEvents();
        m_screen.setSize(1024, 768);
        m_manager->addWindow(&m_screen);
        Manager::Services services;
        services.onGameEvent = [this](const GuiEvent& event) {
            m_log.push_back("game event " + std::to_string(event.type));
        };
        Manager::setServices(services);
    }

    ~ManagerPointerTest() override
    {
        // m_screen belongs to this class and is destroyed before the base destructor deletes the
        // manager, so the tree must release it here.
        if (m_manager) {
            m_manager->getRoot()->removeChild(&m_screen);
        }
    }

    // Places the pointer at a position of the game's own pixels (outside 0..1023 it is on the border).
    void movePointer(int x, int y)
    {
        // SDL counts from the window's left edge, so the border is added: 200 becomes 288, and
        // 1100 becomes 1188, inside the 1200 wide window but right of the game. The heights are
        // equal, so y stays.
        SDL_WarpMouseInWindow(testsupport::sdlWindowOf(m_manager->getEngineWindow()), x + kBorder, y);
        SDL_PumpEvents();
    }

    static constexpr int kBorder = 88;

    void button(int type, int number)
    {
        GuiEvent event;
        event.type = type;
        event.button = number;
        dispatchGuiEvent(event);
    }

    Manager* m_manager = nullptr;
    std::vector<std::string> m_log;
    RecordingScreen m_screen{"mainmenu", m_log};
};

TEST_F(ManagerPointerTest, PressAndReleaseInsideReachTheScreenInTheirOwnUpdates)
{
    ASSERT_NE(m_manager, nullptr);
    movePointer(200, 150);
    step();
    ASSERT_EQ(m_manager->getMouseX(), 200);

    // Both arrive between two updates.
    button(GuiEvent::kButtonDown, 1);
    button(GuiEvent::kButtonUp, 1);
    // The hook heard both events at dispatch, as 3 for the press and 2 for the release. The screen
    // gets the press in this update and the release in the next, so a quick click is not lost.
    step();
    EXPECT_TRUE(PZUI::Input::getInstance()->isLeftButtonDown());
    step();
    EXPECT_FALSE(PZUI::Input::getInstance()->isLeftButtonDown());

    const std::vector<std::string> expected = {"game event 3", "game event 2", "mainmenu down 1", "mainmenu up"};
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(m_manager->getMouseCursor()->getX(), 200);
    EXPECT_EQ(m_manager->getMouseCursor()->getY(), 150);
}

TEST_F(ManagerPointerTest, ReleaseOutsideTheScreenIsDeliveredAsSuch)
{
    ASSERT_NE(m_manager, nullptr);
    movePointer(200, 150);
    step();
    button(GuiEvent::kButtonDown, 1);
    step();
    movePointer(1100, 700);
    // This update takes in the new pointer position before the release arrives. The screen that
    // was pressed still gets the release, but through mouseUpOutside.
    step();
    button(GuiEvent::kButtonUp, 1);
    step();
    const std::vector<std::string> expected = {"game event 3", "mainmenu down 1", "game event 2",
                                               "mainmenu up outside"};
    EXPECT_EQ(m_log, expected);
}

TEST_F(ManagerPointerTest, APressOutsideTheScreenIsNeverDelivered)
{
    ASSERT_NE(m_manager, nullptr);
    movePointer(1100, 700);
    step();
    button(GuiEvent::kButtonDown, 1);
    step();
    movePointer(200, 150);
    step();
    button(GuiEvent::kButtonUp, 1);
    // Press and release are handled in separate updates, so two are run to give a late delivery
    // the chance to show. The release lands inside the screen, yet stays undelivered because no
    // press came before it.
    step(2);
    const std::vector<std::string> expected = {"game event 3", "game event 2"};
    EXPECT_EQ(m_log, expected);
    EXPECT_FALSE(m_manager->getRoot()->isPressed());
}

} // namespace
