#pragma once

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KGraphic.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "pzui/Shapes.h"
#include "tests/pzui/GuiFixture.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TempDir.h"

namespace widgettest {

const uint32_t kBlack = 0xFF000000;
const uint32_t kRed = 0xFFFF0000;
const uint32_t kGreen = 0xFF00FF00;
const uint32_t kBlue = 0xFF0000FF;
const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kYellow = 0xFFFFFF00;
const uint32_t kCyan = 0xFF00FFFF;
const uint32_t kMagenta = 0xFFFF00FF;

inline int redOf(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
inline int greenOf(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
inline int blueOf(uint32_t pixel) { return pixel & 0xFF; }

// One named cell of a test sheet: a solid block of colour.
struct SheetCell {
    std::string name;
    int width;
    int height;
    uint32_t argb;
};

// A GUI fixture with a 320 x 240 headless screen cleared to black and a graphics folder of its
// own. writeSheet must run before the first widget is made: widgets look their cells up once.
class WidgetDrawFixture : public guitest::GuiFixture {
protected:
    // A registry left by an earlier test would hold another folder's maps.
    WidgetDrawFixture()
    {
        ImageMaps::deleteInstance();
        ImageMaps::setFolder(m_graphics.path());
    }
    ~WidgetDrawFixture() override { ImageMaps::setFolder(""); }

    void SetUp() override
    {
        ASSERT_TRUE(m_screen.isOpen());
        m_screen.clear(0, 0, 0);
    }
    // Pictures go before the renderer that owns them.
    void TearDown() override
    {
        ImageMaps::deleteInstance();
        Shapes::deleteInstance();
    }

    // Packs the cells side by side (one transparent column between them) into one always-needed
    // map, loaded and sampled without filtering so block edges stay exact.
    void writeSheet(const std::vector<SheetCell>& cells)
    {
        int width = 0;
        int height = 1;
        for (const SheetCell& cell : cells) {
            width += cell.width + 1;
            height = std::max(height, cell.height);
        }
        std::vector<unsigned char> bytes(static_cast<size_t>(width * height * 4), 0);
        std::string xml = "<imagemaps>\n  <imagemap name=\"widgets\" alwaysneeded=\"true\" width=\"" +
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
        ASSERT_NE(0, stbi_write_png(m_graphics.file("widgets.png").c_str(), width, height, 4,
                                    bytes.data(), width * 4));
        m_graphics.writeFile("imagemaps.xml", xml);
        ImageMap* map = ImageMaps::getInstance()->getMap("widgets");
        ASSERT_NE(nullptr, map);
        map->load();
        ASSERT_TRUE(map->isLoaded());
        map->getPicture()->setTextureQuality(false);
    }

    uint32_t pixel(int x, int y) const { return m_screen.pixelAt(x, y); }
    void clearScreen() const { m_screen.clear(0, 0, 0); }

    testsupport::TempDir m_graphics;
    testsupport::HeadlessWindow m_screen{320, 240};
};

} // namespace widgettest
