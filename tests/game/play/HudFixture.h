#pragma once

#include "game/app/levels/UnitConverter.h"
#include "game/play/StarDisplay.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/HeadlessWindow.h"

#include "KGraphic.h"
#include "pzui/ImageMap.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "pzui/Window.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hudtest {

const uint32_t kBlack = 0xFF000000;
const uint32_t kRed = 0xFFFF0000;
const uint32_t kGreen = 0xFF00FF00;
const uint32_t kBlue = 0xFF0000FF;
const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kYellow = 0xFFFFFF00;
const uint32_t kGrey = 0xFF404040;
const uint32_t kMagenta = 0xFFFF00FF;
const uint32_t kCyan = 0xFF00FFFF;

inline int redOf(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
inline int greenOf(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
inline int blueOf(uint32_t pixel) { return pixel & 0xFF; }

// One named cell of the test sheet: a solid block of colour.
struct SheetCell {
    std::string name;
    int width;
    int height;
    uint32_t argb;
};

// Every picture the display draws, each a block of its own colour.
inline std::vector<SheetCell> hudCells()
{
    return {
        {"eatendisplay_left", 10, 40, kRed},
        {"eatendisplay_middle", 20, 40, kGreen},
        {"eatendisplay_right", 10, 40, kBlue},
        {"growthbar_back", 220, 60, 0xFF202020},
        {"growthbar_progress_bar_left", 4, 10, kWhite},
        {"growthbar_progress_bar_middle", 8, 10, kWhite},
        {"growthbar_progress_bar_right", 4, 10, kWhite},
        {"timer", 100, 40, 0xFF303030},
        {"starempty", 16, 16, kGrey},
        {"starfull", 16, 16, kYellow},
        {"deadlywarning", 20, 20, kMagenta},
        {"injureclear", 8, 8, kWhite},
        {"reticle", 8, 8, kCyan},
        {"helperarrow", 16, 8, kWhite},
        {"helperarrowback", 16, 8, kWhite},
    };
}

// The clock the timer reads here: it moves only when a test steps it.
inline uint32_t& fakeTicks()
{
    static uint32_t ticks = 1000;
    return ticks;
}

inline uint32_t readFakeTicks() { return fakeTicks(); }

// A running game (the GUI manager holding a game window) over a headless 640 x 480 screen, a
// level world's singletons, the fixed frame step of 0.016 s, and a parent window over the whole
// screen for the display's windows. writeSheet must run before the first display window is made:
// they look their pictures up once.
class HudFixture : public worldtest::WorldFixture {
protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;
    static constexpr int kStepMs = 16;

    HudFixture()
    {
        Timer::setTickSource(readFakeTicks);
        Options* options = Options::getInstance();
        options->setViewWidth(kScreenWidth);
        options->setViewHeight(kScreenHeight);
        m_hud.setName("hudparent");
        m_hud.setRelativePositionFlags(false, false);
        m_hud.setRelativeSizeFlags(false, false);
        m_hud.setSize(kScreenWidth, kScreenHeight);
        Manager::getInstance()->getRoot()->addChild(&m_hud);
    }

    ~HudFixture() override
    {
        for (const auto& window : m_windows)
            m_hud.removeChild(window.get());
        m_windows.clear();
        Manager::getInstance()->getRoot()->removeChild(&m_hud);
        StarDisplay::deleteInstance();
        UnitConverter::deleteInstance();
        Timer::setTickSource(nullptr);
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_screen.isOpen());
        m_screen.clear(0, 0, 0);
    }
    // Pictures go before the renderer that owns them.
    void TearDown() override
    {
        StarDisplay::deleteInstance();
        ImageMaps::deleteInstance();
    }

    // The cells packed side by side into one always-needed map, loaded and sampled without
    // filtering so block edges stay exact.
    void writeSheet(const std::vector<SheetCell>& cells = hudCells())
    {
        int width = 0;
        int height = 1;
        for (const SheetCell& cell : cells) {
            width += cell.width + 1;
            height = std::max(height, cell.height);
        }
        std::vector<unsigned char> bytes(static_cast<size_t>(width * height * 4), 0);
        std::string xml = "<imagemaps>\n  <imagemap name=\"hud\" alwaysneeded=\"true\" width=\"" +
                          std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n";
        int x = 0;
        for (const SheetCell& cell : cells) {
            for (int row = 0; row < cell.height; ++row) {
                for (int column = 0; column < cell.width; ++column) {
                    unsigned char* p = &bytes[static_cast<size_t>((row * width + x + column) * 4)];
                    p[0] = static_cast<unsigned char>(cell.argb >> 16);
                    p[1] = static_cast<unsigned char>(cell.argb >> 8);
                    p[2] = static_cast<unsigned char>(cell.argb);
                    p[3] = static_cast<unsigned char>(cell.argb >> 24);
                }
            }
            xml += "    <cell name=\"" + cell.name + "\" x1=\"" + std::to_string(x) + "\" y1=\"0\" x2=\"" +
                   std::to_string(x + cell.width) + "\" y2=\"" + std::to_string(cell.height) + "\"/>\n";
            x += cell.width + 1;
        }
        xml += "  </imagemap>\n</imagemaps>\n";
        // The game window's making may have read the empty folder already.
        ImageMaps::deleteInstance();
        ASSERT_NE(0, stbi_write_png(m_graphics.file("hud.png").c_str(), width, height, 4, bytes.data(), width * 4));
        m_graphics.writeFile("imagemaps.xml", xml);
        ImageMap* map = ImageMaps::getInstance()->getMap("hud");
        ASSERT_NE(nullptr, map);
        map->load();
        ASSERT_TRUE(map->isLoaded());
        map->getPicture()->setTextureQuality(false);
    }

    // A display window made now, a child of the parent window until the fixture goes.
    template <class T, class... Args>
    T& add(Args&&... args)
    {
        auto window = std::make_unique<T>(std::forward<Args>(args)...);
        T& made = *window;
        m_hud.addChild(window.get());
        m_windows.push_back(std::move(window));
        return made;
    }

    // An empty registry: every cell is missing.
    void writeNoSheet()
    {
        ImageMaps::deleteInstance();
        m_graphics.writeFile("imagemaps.xml", "<imagemaps>\n</imagemaps>\n");
    }

    // Manager updates, 16 ms apart: the frame time that transitions and bars ease by.
    void step(int updates = 1)
    {
        for (int i = 0; i < updates; ++i) {
            fakeTicks() += kStepMs;
            Manager::getInstance()->update();
        }
    }

    uint32_t pixel(int x, int y) const { return m_screen.pixelAt(x, y); }
    void clearScreen() const { m_screen.clear(0, 0, 0); }

    testsupport::HeadlessWindow m_screen{kScreenWidth, kScreenHeight};
    playtest::RunningGame m_game;
    PZUI::Window m_hud;
    std::vector<std::unique_ptr<PZUI::Window>> m_windows;
};

} // namespace hudtest
