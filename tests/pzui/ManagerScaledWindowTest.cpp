#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KWindow.h"
#include "pzui/Button.h"
#include "pzui/GuiSettings.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "pzui/Window.h"
#include "tests/pzui/WidgetTestSupport.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/UserFolder.h"

// Last: the X headers define macros that clash with names in the headers above, and a type of
// the name of the GUI's fonts, which they get under another name here.
#define Font XFont
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#undef Font

namespace {

uint32_t g_ticks = 1000;
uint32_t readTicks() { return g_ticks; }

// The game as it runs in a real X window: a 320 x 240 game whose picture the renderer scales into
// a window of another size, and two buttons side by side on one screen.
class ManagerScaledWindowTest : public ::testing::Test {
protected:
    ManagerScaledWindowTest()
    {
        Timer::setTickSource(readTicks);
        PZUI::GuiSettings settings;
        settings.screenWidth = 320;
        settings.screenHeight = 240;
        settings.windowed = true;
        settings.fullscreenDepth = -1;
        PZUI::GuiSettings::set(settings);
        m_sdlStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
        if (!m_sdlStarted || !createEngineWindow())
            return;
        m_manager = Manager::getInstance();
        m_screen.setSize(320, 240);
        m_screen.addChild(&m_left);
        m_screen.addChild(&m_right);
        place(m_left, 40, 100);
        place(m_right, 180, 100);
        m_left.setListener(&m_leftHeard);
        m_right.setListener(&m_rightHeard);
        m_manager->addWindow(&m_screen);
    }

    ~ManagerScaledWindowTest() override
    {
        if (m_manager) {
            m_screen.removeChild(&m_left);
            m_screen.removeChild(&m_right);
            m_manager->getRoot()->removeChild(&m_screen);
            Manager::deleteInstance();
        }
        PZUI::GuiSettings::set(PZUI::GuiSettings());
        Timer::setTickSource(nullptr);
        SDL_Quit();
    }

    // A button of 100 x 40 game pixels with its top-left corner there.
    static void place(PZUI::Button& button, int x, int y)
    {
        button.setMargins(x, y);
        button.setSize(100, 40);
    }

    SDL_Window* sdlWindow() const { return testsupport::sdlWindowOf(m_manager->getEngineWindow()); }

    // The window, and the renderer with it, learn the new size from the X server's answer.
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

    // One pass of the main loop: the engine's events, then one update 16 ms later.
    void frame()
    {
        m_manager->getEngineWindow()->processEvents();
        g_ticks += 16;
        m_manager->update();
    }

    void pushButton(Uint32 type, int windowX, int windowY)
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(sdlWindow());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = windowX;
        event.button.y = windowY;
        SDL_PushEvent(&event);
        frame();
    }

    bool m_sdlStarted = false;
    Manager* m_manager = nullptr;
    PZUI::Window m_screen;
    PZUI::Button m_left;
    PZUI::Button m_right;
    widgettest::Recorder m_leftHeard;
    widgettest::Recorder m_rightHeard;

private:
    testsupport::UserFolder m_userFolder;
};

TEST_F(ManagerScaledWindowTest, AClickLandsOnTheButtonUnderThePointer)
{
    ASSERT_TRUE(m_sdlStarted) << SDL_GetError();
    ASSERT_NE(m_manager, nullptr);
    ASSERT_TRUE(m_manager->isGameWindowOpen());
    struct Case {
        const char* name;
        int windowWidth;
        int windowHeight;
        // The middle of the right button, (230, 120) in the game, in window pixels.
        int windowX;
        int windowY;
    };
    const Case cases[] = {
        {"twice the game's size", 640, 480, 460, 240},
        {"wider: 100 pixels of border left and right", 520, 240, 330, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_leftHeard.log.clear();
        m_rightHeard.log.clear();
        resizeWindow(c.windowWidth, c.windowHeight);
        SDL_WarpMouseInWindow(sdlWindow(), c.windowX, c.windowY);
        SDL_PumpEvents();
        frame();
        EXPECT_EQ(m_manager->getMouseX(), 230);
        EXPECT_EQ(m_manager->getMouseY(), 120);

        pushButton(SDL_MOUSEBUTTONDOWN, c.windowX, c.windowY);
        pushButton(SDL_MOUSEBUTTONUP, c.windowX, c.windowY);
        EXPECT_EQ(m_rightHeard.withoutDrags(), (std::vector<std::string>{"pressed", "clicked"}));
        EXPECT_TRUE(m_leftHeard.log.empty());
    }
}

} // namespace
