#include "game/app/player/Options.h"
#include "game/app/sound/IntroLoop.h"
#include "game/screens/MainMenu.h"
#include "game/startup/FixedStepLoop.h"
#include "game/startup/GameStartup.h"
#include "pzui/GraphicButton.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "pzui/Utilities.h"
#include "pzui/Window.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/support/Deadline.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/UserFolder.h"

#include "KSound.h"
#include "KWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Last: the X headers define macros that clash with names in the headers above, and a type named
// like the GUI's font class, which is renamed while they are read.
#define Font XFont
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Font

namespace {

// The game started as main starts it, in a real X window, on the generated content that the build
// lays beside this test, with a per-user folder of its own. Passes are clocked by hand, one fixed
// step each, so the run does not depend on how fast the machine is.
class BootTest : public ::testing::Test {
protected:
    BootTest()
    {
        // The software renderer draws the same pixels on every machine, and the dummy audio device
        // plays on machines without a sound card.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_folder = Paths::getInstance()->getUserFolder();
    }

    ~BootTest() override
    {
        if (Manager::hasInstance())
            shutdownGame();
    }

    bool boot()
    {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0) {
            ADD_FAILURE() << "SDL could not start: " << SDL_GetError();
            return false;
        }
        TiXmlBase::SetCondenseWhiteSpace(false);
        if (!initGame())
            return false;
        m_window = Manager::getInstance()->getEngineWindow();
        return m_window != nullptr;
    }

    // Runs passes as main does until the window reports a quit request; the hook runs before each
    // pass with the number of updates so far. The number of passes is bounded, so a quit that never
    // takes effect fails instead of hanging.
    int runUntilQuit(int maxPasses, const std::function<void(int updates)>& beforePass)
    {
        uint32_t now = 0;
        int updates = 0;
        FixedStepLoop loop([&now] { return now; },
                           [&updates] {
                               Manager::getInstance()->update();
                               ++updates;
                           },
                           [this] {
                               Manager::getInstance()->draw();
                               m_window->flipBackBuffer(false);
                           });
        for (int pass = 0; pass < maxPasses && !m_window->isQuitRequested(); ++pass) {
            beforePass(updates);
            m_window->processEvents();
            loop.runPass(m_window->getFixedRateStep(), m_window->getFixedRateMaxSteps());
            now += static_cast<uint32_t>(m_window->getFixedRateStep());
        }
        return updates;
    }

    bool fileExists(const std::string& name) const { return std::ifstream(m_folder + name).good(); }

    // The attribute of the root element of a file in the per-user folder; "<unreadable>" when the
    // file does not parse or has no such attribute.
    std::string rootAttribute(const std::string& file, const std::string& name) const
    {
        XmlDocument document;
        std::string value = "<unreadable>";
        if (document.loadFile(m_folder + file))
            document.rootElement().getString(name, value);
        return value;
    }

    static std::string saveFilePrefix() { return hashToDigits("brivogamesinstall", 5); }

    static std::string profileFile(const std::string& name, const char* kind)
    {
        return saveFilePrefix() + hashToDigits(name, 7) + kind + ".xml";
    }

    testsupport::UserFolder m_userFolder;
    std::string m_folder;
    KWindow* m_window = nullptr;
};

// An X server of the test's own, on a screen of one size and without a window manager: a display that
// offers no mode but its own size, as Xvfb does. It ends with the object.
class OwnXServer {
public:
    OwnXServer(int width, int height)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        std::fflush(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            const std::string descriptor = std::to_string(ready[1]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display number once it takes connections.
        const testsupport::Deadline deadline;
        char c = 0;
        while (m_pid > 0 && deadline.readable(ready[0]) && read(ready[0], &c, 1) == 1 && c != '\n')
            m_number += c;
        close(ready[0]);
    }

    ~OwnXServer()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        testsupport::Deadline().reap(m_pid, &status);
    }

    // ":N", or empty when the server did not start.
    std::string display() const { return m_number.empty() ? std::string() : ":" + m_number; }

private:
    pid_t m_pid = -1;
    std::string m_number;
};

// What the screen of the X display shows, as 0xRRGGBB; empty when it cannot be read.
std::vector<uint32_t> screenPixels(const std::string& displayName, int& width, int& height)
{
    std::vector<uint32_t> pixels;
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return pixels;
    const ::Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    width = attributes.width;
    height = attributes.height;
    if (XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap)) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xffffff);
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

bool isLoadingTextColour(uint32_t argb)
{
    const int red = (argb >> 16) & 0xff;
    const int green = (argb >> 8) & 0xff;
    const int blue = argb & 0xff;
    return red >= 0xc0 && green >= 0xa8 && blue <= 0x50;
}

// Loading frames are drawn only by the first start-up of a process; each case runs in its own.
TEST_F(BootTest, TheGameShowsItsLoadingTextPlaysTheIntroRunsAndSavesThePlayerOnQuit)
{
    ASSERT_TRUE(boot());
    Manager* manager = Manager::getInstance();
    ASSERT_TRUE(manager->isGameWindowOpen());
    EXPECT_STRNE(SDL_GetCurrentVideoDriver(), "dummy");

    // The last loading frame is still on screen: the text sits in the band between 80 pixels above
    // the bottom of the game's screen and the progress bar, which starts 40 pixels above it in the
    // same colour. Game pixels are mapped to the renderer's output in case it scales them.
    SDL_Renderer* renderer = testsupport::rendererOf(m_window);
    ASSERT_NE(renderer, nullptr);
    const int screenWidth = Options::getInstance()->getScreenWidth();
    const int screenHeight = Options::getInstance()->getScreenHeight();
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    const int width = static_cast<int>((viewport.x + screenWidth) * scaleX) - static_cast<int>(viewport.x * scaleX);
    const int bandTop = static_cast<int>((viewport.y + screenHeight - 80) * scaleY);
    const int bandHeight = static_cast<int>(38 * scaleY);
    const int left0 = static_cast<int>(viewport.x * scaleX);
    std::vector<uint32_t> band(static_cast<size_t>(width) * bandHeight);
    SDL_Rect area{left0, bandTop, width, bandHeight};
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, band.data(), width * 4), 0);
    int textPixels = 0;
    int left = width;
    int right = -1;
    for (int y = 0; y < bandHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!isLoadingTextColour(band[static_cast<size_t>(y) * width + x]))
                continue;
            ++textPixels;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_GT(textPixels, 300);
    EXPECT_GT(right - left, 60) << "the text is too narrow to be a word";
    EXPECT_NEAR((left + right) / 2.0, width / 2.0, 12.0) << "the text is not centred";
    // Found in the generated strings, not the missing-key marker.
    EXPECT_EQ(StringTable::getInstance()->getText("startgameloading"), "LOADING");

    KSound* intro = IntroLoop::getInstance()->getSound();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->isPlaying());

    // The logo slides (about 400 updates each, none for a missing picture) hand over to the main
    // menu, which fades in and runs for a second before the player quits.
    PZUI::Window* logo = manager->findWindow("logoscreens");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->isVisible());
    constexpr int kMenuUpdates = 60;
    int handedOverAt = -1;
    const int updates = runUntilQuit(1500, [manager, logo, &handedOverAt](int updatesSoFar) {
        if (handedOverAt < 0 && !logo->isVisible())
            handedOverAt = updatesSoFar;
        if (handedOverAt >= 0 && updatesSoFar == handedOverAt + kMenuUpdates)
            manager->quit();
    });
    EXPECT_GT(handedOverAt, 0) << "the logo slides never ended";
    EXPECT_GE(updates, handedOverAt + kMenuUpdates);
    EXPECT_TRUE(m_window->isQuitRequested());
    EXPECT_TRUE(manager->isQuitting());
    EXPECT_TRUE(intro->isPlaying()) << "the menu music loops until the game ends";
    EXPECT_FALSE(manager->findWindow("logoscreens")->isVisible());
    EXPECT_TRUE(manager->findWindow("mainmenu")->isVisible());

    shutdownGame();
    EXPECT_FALSE(Manager::hasInstance());

    const std::string prefix = saveFilePrefix();
    EXPECT_EQ(prefix, "56523");
    EXPECT_EQ(rootAttribute("options.xml", "lih"), prefix);
    EXPECT_EQ(rootAttribute(prefix + "p123.xml", "active"), "Player 1");

    EXPECT_TRUE(fileExists(profileFile("Player 1", "pr")));
    EXPECT_TRUE(fileExists(profileFile("Player 1", "ea")));
    // Nothing was played, so there is no mid-level position to keep.
    EXPECT_FALSE(fileExists(profileFile("Player 1", "ml")));
}

TEST_F(BootTest, ClosingTheWindowEndsTheLoopAndTheGameStillSaves)
{
    ASSERT_TRUE(boot());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(testsupport::sdlWindowOf(m_window), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    const ::Window xWindow = info.info.x11.window;

    // What a window manager sends when the player clicks the close button.
    const int updates = runUntilQuit(1000, [display, xWindow](int updatesSoFar) {
        if (updatesSoFar != 120)
            return;
        XEvent close = {};
        close.xclient.type = ClientMessage;
        close.xclient.window = xWindow;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, xWindow, False, NoEventMask, &close);
        XFlush(display);
    });
    EXPECT_TRUE(m_window->isQuitRequested());
    EXPECT_GE(updates, 120);
    EXPECT_LT(updates, 1000);

    shutdownGame();
    EXPECT_TRUE(fileExists("options.xml"));
    EXPECT_TRUE(fileExists(saveFilePrefix() + "p123.xml"));
}

// A first start goes full screen at the game's default mode, which a display without a window manager
// may lack: the window then takes the display's own size, the game lays its screens out for that size,
// and the settings keep it. What the player sees is the whole picture the game drew, every button of
// the main menu on it, Exit included.
TEST_F(BootTest, OnAScreenWithoutTheDefaultModeTheMenuFillsTheScreenWhole)
{
    const struct {
        int width;
        int height;
    } screens[] = {{1280, 720}, {1024, 600}, {2560, 1440}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        OwnXServer server(screen.width, screen.height);
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", server.display().c_str(), 1);
        testsupport::UserFolder user;
        Paths::deleteInstance();
        m_folder = user.gameFolder();

        ASSERT_TRUE(boot());
        Manager* manager = Manager::getInstance();
        auto* menu = dynamic_cast<MainMenu*>(manager->findWindow("mainmenu"));
        ASSERT_NE(menu, nullptr);
        // The player presses keys through the logo slides until the menu has come in and settled.
        int menuUpdates = 0;
        runUntilQuit(2000, [this, manager, menu, &menuUpdates](int updates) {
            if (menu->isVisible() && !menu->getTransition() && ++menuUpdates == 30)
                manager->quit();
            if (!menu->isVisible() && updates % 20 == 0) {
                for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                    SDL_Event event{};
                    event.type = type;
                    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
                    event.key.keysym.sym = SDLK_SPACE;
                    event.key.windowID = SDL_GetWindowID(testsupport::sdlWindowOf(m_window));
                    SDL_PushEvent(&event);
                }
            }
        });
        ASSERT_EQ(menuUpdates, 30) << "the main menu never settled";

        EXPECT_EQ(Options::getInstance()->getScreenWidth(), screen.width);
        EXPECT_EQ(Options::getInstance()->getScreenHeight(), screen.height);
        for (PZUI::GraphicButton* button :
             {menu->getTwoPlayerButton(), menu->getPlayButton(), menu->getOptionsButton(), menu->getExitButton()}) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_GE(button->getScreenLeft(), 0);
            EXPECT_GE(button->getScreenTop(), 0);
            EXPECT_LE(button->getScreenLeft() + button->getWidth(), screen.width);
            EXPECT_LE(button->getScreenTop() + button->getHeight(), screen.height);
        }

        int shownWidth = 0;
        int shownHeight = 0;
        const std::vector<uint32_t> shown = screenPixels(server.display(), shownWidth, shownHeight);
        ASSERT_EQ(shownWidth, screen.width);
        ASSERT_EQ(shownHeight, screen.height);
        std::vector<uint32_t> drawn(shown.size());
        SDL_Renderer* renderer = testsupport::rendererOf(m_window);
        SDL_Rect whole{0, 0, screen.width, screen.height};
        ASSERT_EQ(SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_ARGB8888, drawn.data(), screen.width * 4), 0);
        size_t differing = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            differing += shown[i] != (drawn[i] & 0xffffff);
        EXPECT_EQ(differing, 0u) << "pixels of the screen that are not the game's picture";

        shutdownGame();
        XmlDocument options;
        ASSERT_TRUE(options.loadFile(m_folder + "options.xml"));
        XmlElement root = options.rootElement();
        root.resetIteration();
        XmlElement display = root.nextChildElement("display");
        int width = 0;
        int height = 0;
        bool windowed = true;
        display.getInt("width", width);
        display.getInt("height", height);
        display.getBool("windowed", windowed);
        EXPECT_EQ(width, screen.width);
        EXPECT_EQ(height, screen.height);
        EXPECT_FALSE(windowed);
    }
}

} // namespace
