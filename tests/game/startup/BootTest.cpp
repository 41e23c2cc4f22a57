#include "game/app/player/Options.h"
#include "game/app/sound/IntroLoop.h"
#include "game/startup/FixedStepLoop.h"
#include "game/startup/GameStartup.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "pzui/Utilities.h"
#include "pzui/Window.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/UserFolder.h"

#include "KSound.h"
#include "KWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Last: the X headers define macros that clash with names in the headers above, and a type named
// like the GUI's font class, which is renamed while they are read.
#define Font XFont
#include <SDL_syswm.h>
#include <X11/Xlib.h>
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

} // namespace
