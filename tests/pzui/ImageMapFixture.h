#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pzui/DebugLog.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "pzui/Paths.h"
#include "KGraphic.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

namespace imagemaptest {

const uint32_t kRed = 0xFFFF0000;
const uint32_t kBlue = 0xFF0000FF;
const uint32_t kGreen = 0xFF00FF00;
const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kBlack = 0xFF000000;
const uint32_t kClear = 0x00000000;

// Collects what reaches the SDL log while it lives.
class LogCapture {
public:
    LogCapture()
    {
        SDL_LogGetOutputFunction(&m_previous, &m_previousData);
        SDL_LogSetOutputFunction(&LogCapture::record, this);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(m_previous, m_previousData); }
    const std::vector<std::string>& lines() const { return m_lines; }
    int count(const std::string& text) const
    {
        int found = 0;
        for (const std::string& line : m_lines)
            found += line.find(text) != std::string::npos ? 1 : 0;
        return found;
    }

private:
    static void record(void* self, int, SDL_LogPriority, const char* message)
    {
        static_cast<LogCapture*>(self)->m_lines.push_back(message);
    }

    std::vector<std::string> m_lines;
    SDL_LogOutputFunction m_previous = nullptr;
    void* m_previousData = nullptr;
};

// An RGBA picture of 0xAARRGGBB pixels, painted rectangle by rectangle.
class Picture {
public:
    Picture(int width, int height) : m_width(width), m_height(height), m_pixels(width * height, kClear) {}
    void fill(int x1, int y1, int x2, int y2, uint32_t argb)
    {
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                m_pixels[static_cast<size_t>(y * m_width + x)] = argb;
    }
    void writePng(const std::string& path) const
    {
        std::vector<unsigned char> bytes;
        for (uint32_t p : m_pixels)
            bytes.insert(bytes.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                       static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)});
        ASSERT_NE(0, stbi_write_png(path.c_str(), m_width, m_height, 4, bytes.data(), m_width * 4));
    }

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
};

// The sheet most tests draw from, 64 x 32:
//  "fish_a" (0, 0)-(32, 16): red left half, blue right half; stored with crop offsets (4, 4)
//           inside a 48 x 24 image, so the image centre (24, 12) is not the rectangle's centre.
//  "fish_b" (0, 16)-(32, 32): green.
//  "fish_c" (32, 0)-(64, 32): a white 16 x 16 square at (8, 8) inside, transparent around it.
inline void writeFishSheet(const std::string& path)
{
    Picture sheet(64, 32);
    sheet.fill(0, 0, 16, 16, kRed);
    sheet.fill(16, 0, 32, 16, kBlue);
    sheet.fill(0, 16, 32, 32, kGreen);
    sheet.fill(40, 8, 56, 24, kWhite);
    sheet.writePng(path);
}

inline const char* fishMapXml()
{
    return "  <imagemap name=\"fish\" width=\"64\" height=\"32\">\n"
           "    <cell name=\"fish_a\" x1=\"0\" y1=\"0\" x2=\"32\" y2=\"16\" cropoffsetx=\"4\" cropoffsety=\"4\""
           " origwidth=\"48\" origheight=\"24\"/>\n"
           "    <cell name=\"fish_b\" x1=\"0\" y1=\"16\" x2=\"32\" y2=\"32\"/>\n"
           "    <cell name=\"fish_c\" x1=\"32\" y1=\"0\" x2=\"64\" y2=\"32\"/>\n"
           "  </imagemap>\n";
}

// A per-user folder for the debug log, a graphics folder of the test's own and, when asked, a
// headless window to load pictures into. Every singleton the image maps touch is reset afterwards.
class ImageMapFixture : public ::testing::Test {
protected:
    ImageMapFixture()
    {
        ImageMaps::setFolder(m_graphics.path());
    }
    ~ImageMapFixture() override
    {
        ImageMaps::deleteInstance();
        ImageMaps::setFolder("");
        mipmapPictures = true;
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    void writeImageMaps(const std::string& maps) const
    {
        m_graphics.writeFile("imagemaps.xml", "<imagemaps>\n" + maps + "</imagemaps>\n");
    }

    // The fish sheet and its map, loaded, drawn with nearest sampling so block edges stay exact.
    ImageMap* loadFish()
    {
        writeFishSheet(m_graphics.file("fish.png"));
        writeImageMaps(fishMapXml());
        ImageMap* fish = ImageMaps::getInstance()->getMap("fish");
        if (!fish)
            return nullptr;
        fish->load();
        if (fish->getPicture())
            fish->getPicture()->setTextureQuality(false);
        return fish;
    }

    testsupport::UserFolder m_user;
    testsupport::TempDir m_graphics;
};

// As ImageMapFixture, with a 200 x 160 window cleared to black before each test.
class ImageMapDrawFixture : public ImageMapFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_screen.isOpen());
        m_screen.clear(0, 0, 0);
    }
    // Maps must go before the window that owns their textures.
    void TearDown() override { ImageMaps::deleteInstance(); }

    uint32_t pixel(int x, int y) const { return m_screen.pixelAt(x, y); }

    testsupport::HeadlessWindow m_screen{200, 160};
};

} // namespace imagemaptest
