#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <cstdint>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KInput.h"
#include "game/app/ads/SplashAds.h"
#include "game/app/player/Options.h"
#include "game/app/player/Profiles.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "pzui/Window.h"
#include "tests/pzui/GuiFixture.h"

namespace screentest {

// Loads the texts into the string table, as the language file would (a TrueType font rasterises
// only the characters the table holds, so this goes before the fonts are made).
inline void loadStrings(const std::vector<std::pair<std::string, std::string>>& texts)
{
    std::string xml = "<Workbook><Worksheet><Table>";
    for (const auto& text : texts)
        xml += "<Row><Cell><Data>" + text.first + "</Data></Cell><Cell><Data>" + text.second + "</Data></Cell></Row>";
    xml += "</Table></Worksheet></Workbook>";
    testsupport::TempDir folder;
    folder.writeFile("strings.xml", xml);
    ASSERT_TRUE(StringTable::getInstance()->loadFile(folder.file("strings.xml")));
}

// A picture of one colour (0xAARRGGBB) with a strip of another colour down its left `stripWidth`
// columns, written as `name`.png with the chunk list `name`.xml that the game reads pictures by.
inline void writePicture(const testsupport::TempDir& folder, const std::string& name, int width, int height,
                         uint32_t argb, int stripWidth = 0, uint32_t stripArgb = 0)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = x < stripWidth ? stripArgb : argb;
            unsigned char* p = &bytes[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(colour >> 16);
            p[1] = static_cast<unsigned char>(colour >> 8);
            p[2] = static_cast<unsigned char>(colour);
            p[3] = static_cast<unsigned char>(colour >> 24);
        }
    }
    ASSERT_NE(0, stbi_write_png(folder.file(name + ".png").c_str(), width, height, 4, bytes.data(), width * 4));
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    folder.writeFile(name + ".xml", "<picture width=\"" + w + "\" height=\"" + h + "\"><file name=\"" + name +
                                        "\"><chunk srcX1=\"0\" srcY1=\"0\" srcX2=\"" + w + "\" srcY2=\"" + h +
                                        "\" dstX=\"0\" dstY=\"0\"/></file></picture>");
}

// A game controller of SDL's virtual kind in the first slot; needs an open (headless) window.
class VirtualPad {
public:
    VirtualPad()
    {
        // The headless window never has the keyboard focus, and SDL ignores controllers of unfocused apps.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        m_device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        KInput::rescanJoysticks();
        m_joystick = m_device >= 0 ? SDL_JoystickOpen(m_device) : nullptr;
    }
    ~VirtualPad()
    {
        if (m_joystick)
            SDL_JoystickClose(m_joystick);
        if (m_device >= 0)
            SDL_JoystickDetachVirtual(m_device);
        KInput::rescanJoysticks();
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool isAttached() const { return m_joystick != nullptr; }
    // Button 0 is A.
    void setButton(int button, bool down)
    {
        SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0);
        SDL_GameControllerUpdate();
    }

private:
    int m_device = -1;
    SDL_Joystick* m_joystick = nullptr;
};

// A GUI manager without a screen, the settings of a chosen screen size, a clock that moves 16 ms
// per update, and the engine log captured. Screens added through addScreen start hidden as start-up
// leaves them and are removed and deleted before the singletons go.
class ScreenFixture : public guitest::GuiFixture {
protected:
    ScreenFixture()
    {
        Options::Services services;
        services.desktopWidth = 1920;
        services.desktopHeight = 1080;
        services.isModeAvailable = [](int, int, int, bool) { return true; };
        Options::setServices(services);
    }

    ~ScreenFixture() override
    {
        deleteScreens();
        Manager::deleteInstance();
        PZUI::Input::deleteInstance();
        SplashAds::deleteInstance();
        MusicSystem::deleteInstance();
        IntroLoop::deleteInstance();
        Profiles::deleteInstance();
        Options::deleteInstance();
        Options::setServices(Options::Services());
    }

    // The settings of a screen of that size (windowed) and of that many earlier runs, then the
    // manager that reads them.
    void useScreen(int width, int height, int previousRuns = 0)
    {
        std::ofstream(Paths::getInstance()->getUserFolder() + "options.xml")
            << "<options><display width=\"" << width << "\" height=\"" << height
            << "\" depth=\"32\" windowed=\"true\" numruns=\"" << previousRuns << "\"/></options>";
        Options* options = Options::getInstance();
        ASSERT_EQ(options->getScreenWidth(), width);
        ASSERT_EQ(options->getScreenHeight(), height);
        Manager* manager = Manager::getInstance();
        ASSERT_EQ(manager->getScreenWidth(), width);
        ASSERT_EQ(manager->getScreenHeight(), height);
    }

    // Hidden, then added to the root as start-up does; deleted by the fixture.
    template <class T>
    T* addScreen(T* screen)
    {
        screen->setVisible(false);
        Manager::getInstance()->addWindow(screen);
        m_screens.emplace_back(screen);
        return screen;
    }

    // A press and release of the left button at a screen point, through the root window.
    static void click(int x, int y)
    {
        PZUI::Window* root = Manager::getInstance()->getRoot();
        root->mouseDown(x, y, 1);
        root->mouseUp(x, y, 1);
    }

    static int screenX(const PZUI::Window& window) { return window.getScreenLeft() + window.getWidth() / 2; }
    static int screenY(const PZUI::Window& window) { return window.getScreenTop() + window.getHeight() / 2; }

    // Steps until the window has no transition (at most `limit` updates); the updates it took.
    int stepUntilSettled(const PZUI::Window& window, int limit = 500)
    {
        int updates = 0;
        while (window.getTransition() && updates < limit) {
            step();
            ++updates;
        }
        return updates;
    }

    static std::string readOptionsFile()
    {
        std::ifstream in(Paths::getInstance()->getUserFolder() + "options.xml");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool logged(const std::string& text) const { return m_log.count(text) > 0; }

    // Removes and deletes the screens now, for tests whose pictures must go before their window.
    void removeScreens() { deleteScreens(); }

    testsupport::LogCapture m_log;

private:
    void deleteScreens()
    {
        if (!Manager::hasInstance()) {
            m_screens.clear();
            return;
        }
        PZUI::Window* root = Manager::getInstance()->getRoot();
        for (auto& screen : m_screens)
            root->removeChild(screen.get());
        m_screens.clear();
    }

    std::vector<std::unique_ptr<PZUI::Window>> m_screens;
};

} // namespace screentest
