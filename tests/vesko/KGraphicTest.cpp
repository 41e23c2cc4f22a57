/*
 * Exercises the pictures that KEngine::createKGraphic returns: loading and saving files, textured
 * blits, plain fills and lines, vertex lists and render targets. A test draws into a 200x160
 * headless window, or into a render target, then reads pixels back and compares them with values
 * worked out from the geometry. The shared fixture opens and blackens that window and builds
 * pictures from 0xAARRGGBB lists; a second fixture adds one large sheet for pictures that reach
 * far past the screen. World view, clip rectangle, hi-res flag and the stack of render targets
 * outlast a single draw, so tests that change them put them back by hand, usually before they read
 * pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "KEngine.h"
#include "KGraphic.h"
#include "KGraphicSDL.h"
#include "KVertexList.h"
#include "KWindow.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TempDir.h"

namespace {

// These are opaque 0xAARRGGBB values, the form in which window pixels are read back. kBlack is
// also what the fixture clears the window to, so a check against it means that nothing was drawn
// there.
const uint32_t kRed = 0xFFFF0000;
const uint32_t kGreen = 0xFF00FF00;
const uint32_t kBlue = 0xFF0000FF;
const uint32_t kBlack = 0xFF000000;
const uint32_t kWhite = 0xFFFFFFFF;

// Collects what the engine hands to the SDL log while it lives.
class LogCapture {
public:
    // The present output function and its data are fetched before they are replaced, so that the
    // destructor can put them back. SDL is given the address of this object, which must therefore
    // stay where it is until it is destroyed.
    LogCapture()
    {
        SDL_LogGetOutputFunction(&m_previous, &m_previousData);
        SDL_LogSetOutputFunction(&LogCapture::record, this);
    }
    // Restoring what was found, rather than SDL's default, lets one capture live inside another as
    // long as the inner one ends first.
    ~LogCapture() { SDL_LogSetOutputFunction(m_previous, m_previousData); }
    // Looks for a part of a line, so a test can name just the fixed start of a message and leave
    // out a path that changes with each temporary folder.
    bool contains(const std::string& text) const
    {
        for (const std::string& line : m_lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    // SDL takes a plain function pointer, hence a static function; the object comes back through
    // the data pointer set in the constructor. Category and priority are dropped.
    static void record(void* self, int, SDL_LogPriority, const char* message)
    {
        static_cast<LogCapture*>(self)->m_lines.push_back(message);
    }

    std::vector<std::string> m_lines;
    SDL_LogOutputFunction m_previous = nullptr;
    void* m_previousData = nullptr;
};

// Bytes R, G, B, A in memory, from 0xAARRGGBB.
uint32_t rgbaInMemory(uint32_t argb)
{
    // The casts keep the low eight bits of each shifted value: 0xFF102030 becomes the bytes 10,
    // 20, 30, FF.
    const unsigned char bytes[4] = {static_cast<unsigned char>(argb >> 16),
                                    static_cast<unsigned char>(argb >> 8),
                                    static_cast<unsigned char>(argb),
                                    static_cast<unsigned char>(argb >> 24)};
    uint32_t value;
    // Copying the bytes keeps their order in memory on any machine. On a little-endian one,
    // 0xFF102030 comes out as the number 0xFF302010.
    memcpy(&value, bytes, 4);
    return value;
}

// Gives each test its own blackened window and the makers of test pictures. Pictures held in a
// test's local variables are destroyed before the fixture's members, so the window and the source
// arrays are still there when they go.
class KGraphicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test draws without a
        // window.
        ASSERT_TRUE(m_screen.isOpen());
        m_screen.clear(0, 0, 0);
    }

    // A picture made from 0xAARRGGBB pixels, drawn with nearest sampling so edges stay exact.
    std::unique_ptr<KGraphic> makePicture(int width, int height, const std::vector<uint32_t>& argb)
    {
        // The converted pixels are stored in the fixture, not in a local variable, so their memory
        // stays valid after this method returns. When the outer vector grows, the inner vectors
        // are moved and keep their buffers, so pointers to earlier arrays still hold.
        m_arrays.emplace_back();
        std::vector<uint32_t>& array = m_arrays.back();
        for (uint32_t pixel : argb)
            array.push_back(rgbaInMemory(pixel));
        std::unique_ptr<KGraphic> picture(KEngine::createKGraphic());
        // ASSERT macros need a function that returns void, so the failure is recorded with EXPECT
        // and the null pointer is handed back. If only makePictureFromArray fails, the caller
        // still gets the picture object.
        EXPECT_TRUE(picture);
        if (!picture)
            return picture;
        picture->setTextureQuality(false);
        EXPECT_TRUE(picture->makePictureFromArray(array.data(), width, height, false, false));
        return picture;
    }

    // The stock software renderer maps texture coordinates onto (size - 1) texels, so each colour
    // of a test picture is a block of 16x16 pixels to keep that error far from the points checked.
    std::unique_ptr<KGraphic> blockPicture(int columns, int rows, const std::vector<uint32_t>& colours)
    {
        const int width = columns * kBlock;
        const int height = rows * kBlock;
        std::vector<uint32_t> argb(static_cast<size_t>(width * height));
        // Colours are listed row by row, and there must be columns * rows of them. With two
        // columns, pixel (20, 5) lies in block column 1 of block row 0 and takes colours[1]; pixel
        // (5, 20) takes colours[2].
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                argb[static_cast<size_t>(y * width + x)] =
                    colours[static_cast<size_t>((y / kBlock) * columns + x / kBlock)];
        }
        return makePicture(width, height, argb);
    }

    // Tests write the resulting sizes out as numbers, such as a source rectangle of 32x32 for two
    // by two blocks, so this value cannot change without them.
    static constexpr int kBlock = 16;

    // With one colour throughout there is no inner edge to misplace, so these pictures can be as
    // small as 2x2 and need no blocks.
    std::unique_ptr<KGraphic> solidPicture(int width, int height, uint32_t argb)
    {
        return makePicture(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), argb));
    }

    uint32_t pixel(int x, int y) { return m_screen.pixelAt(x, y); }

    // The size appears again as plain 200 and 160 in tests that walk the window's pixels or draw
    // across its edges.
    testsupport::HeadlessWindow m_screen{200, 160};
    std::vector<std::vector<uint32_t>> m_arrays;
};

// The bytes are packed without padding between rows, so there must be width * height * channels of
// them. A failed assertion leaves only this helper: the failure is recorded, but the calling test
// goes on.
void writePng(const std::string& path, int width, int height, int channels,
              const std::vector<unsigned char>& bytes)
{
    ASSERT_NE(0, stbi_write_png(path.c_str(), width, height, channels, bytes.data(), width * channels));
}

TEST_F(KGraphicTest, PictureFromFileDrawsThroughTheWorldView)
{
    testsupport::TempDir folder;
    // 32x16: top half red, bottom half blue, fully opaque.
    std::vector<unsigned char> bytes;
    // 32 * 8 pixels are the first eight of the sixteen rows, since rows are stored from the top.
    for (int i = 0; i < 32 * 8; ++i)
        bytes.insert(bytes.end(), {255, 0, 0, 255});
    for (int i = 0; i < 32 * 8; ++i)
        bytes.insert(bytes.end(), {0, 0, 255, 255});
    writePng(folder.file("fish.png"), 32, 16, 4, bytes);

    std::unique_ptr<KGraphic> picture(KEngine::createKGraphic());
    ASSERT_TRUE(picture);
    picture->setTextureQuality(false);
    ASSERT_TRUE(picture->loadPicture(folder.file("fish.png").c_str()));
    EXPECT_EQ(32.0f, picture->getWidth());
    EXPECT_EQ(16.0f, picture->getHeight());

    // Moved by (20, 10) and zoomed 1.25 times about the origin: the picture lands at (20, 10) to
    // (60, 30), red above blue.
    m_screen.window()->setWorldView(20, 10, 0, 1.25f, false);
    picture->blitAlphaRectFxF(0, 0, 32, 16, 0, 0, 0, 1, 1);
    m_screen.window()->resetWorldView();

    // Undoing the view shows which texel is expected: (22, 12) comes from ((22 - 20) / 1.25, (12 -
    // 10) / 1.25) = (1.6, 1.6), in the red half. (22, 22) comes from row 9.6, past the change of
    // colour at row 8, which lies at screen row 20.
    EXPECT_EQ(kRed, pixel(22, 12));
    EXPECT_EQ(kRed, pixel(57, 18));
    EXPECT_EQ(kBlue, pixel(22, 22));
    EXPECT_EQ(kBlue, pixel(57, 28));
    // The three empty points lie two pixels outside the left, right and bottom edges, so a wrong
    // offset or zoom shows up even where the colours inside still match.
    EXPECT_EQ(kBlack, pixel(18, 20));
    EXPECT_EQ(kBlack, pixel(62, 20));
    EXPECT_EQ(kBlack, pixel(40, 32));
}

TEST_F(KGraphicTest, LoadingReportsSizeInLogicalUnitsAndRejectsWhatItCannotShow)
{
    testsupport::TempDir folder;
    writePng(folder.file("rgb.png"), 64, 32, 3, std::vector<unsigned char>(64 * 32 * 3, 200));
    writePng(folder.file("grey.png"), 64, 32, 1, std::vector<unsigned char>(64 * 32, 200));
    writePng(folder.file("greyalpha.png"), 64, 32, 2, std::vector<unsigned char>(64 * 32 * 2, 200));
    writePng(folder.file("small.png"), 8, 8, 1, std::vector<unsigned char>(8 * 8, 200));
    folder.writeFile("broken.png", "not a picture");

    // For a case that must not load, width and height are 0: a picture that failed to load reports
    // no size. A null mask selects loadPicture, and a null logLine means the log is not looked at.
    struct Case {
        const char* picture;
        const char* mask;
        bool halfScale;
        bool loads;
        float width;
        float height;
        const char* logLine;
    };
    // The second row shows what half scale does to the reported size: the same 64x32 file counts
    // as 128x64 logical units.
    const Case cases[] = {
        {"rgb.png", nullptr, false, true, 64, 32, nullptr},
        {"rgb.png", nullptr, true, true, 128, 64, nullptr},
        {"grey.png", nullptr, false, false, 0, 0, "Unknown file format: "},
        {"greyalpha.png", nullptr, false, false, 0, 0, "Unknown file format: "},
        {"missing.png", nullptr, false, false, 0, 0, "Loading image failed: "},
        {"broken.png", nullptr, false, false, 0, 0, "Loading image failed: "},
        // A grey picture is a fine mask, and with a mask even a grey picture loads.
        {"rgb.png", "grey.png", false, true, 64, 32, nullptr},
        {"grey.png", "greyalpha.png", false, true, 64, 32, nullptr},
        {"rgb.png", "small.png", false, false, 0, 0, "Image and mask size don't match: "},
        {"rgb.png", "missing.png", false, false, 0, 0, "Loading mask image failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + (c.mask ? std::string(" + ") + c.mask : ""));
        // A fresh capture for each case keeps a message from an earlier file from satisfying a
        // later check.
        LogCapture log;
        std::unique_ptr<KGraphic> picture(KEngine::createKGraphic());
        // Half scale is set before loading, and the size is read afterwards.
        picture->setHalfScale(c.halfScale);
        const std::string path = folder.file(c.picture);
        const bool loaded = c.mask
            ? picture->loadPictureWithMask(path.c_str(), folder.file(c.mask).c_str())
            : picture->loadPicture(path.c_str());
        EXPECT_EQ(c.loads, loaded);
        EXPECT_EQ(c.width, picture->getWidth());
        EXPECT_EQ(c.height, picture->getHeight());
        if (c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine));
        }
    }
}

// stb_image_write may hand over the file in several pieces, so each call appends to what is there.
// The context must point to a vector of unsigned char.
void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// Picture files are sized from their headers before stb_image decodes anything, and a JPEG's
// Huffman tables are checked before stb_image builds them into tables of 256 entries.
TEST_F(KGraphicTest, HostilePictureFilesAreRefusedBeforeDecoding)
{
    testsupport::TempDir folder;
    std::vector<unsigned char> jpeg;
    // The temporary vector of pixels lives until the end of the whole expression, so its data
    // pointer is valid for the entire call.
    ASSERT_NE(0, stbi_write_jpg_to_func(appendBytes, &jpeg, 16, 16, 3,
                                        std::vector<unsigned char>(16 * 16 * 3, 90).data(), 90));
    folder.writeFile("sound.jpg", std::string(jpeg.begin(), jpeg.end()));
    // An extra table for a slot the picture never uses, listing 300 codes of 9 and 10 bits: valid
    // lengths, but more codes than a table holds.
    std::vector<unsigned char> table = {0xFF, 0xC4, 0x01, 0x3F, 0x13};
    // One count is written for each code length from 1 to 16 bits. A count is a single byte and
    // cannot exceed 255, so the 300 codes are split into 255 and 45.
    for (int bits = 1; bits <= 16; ++bits)
        table.push_back(bits == 9 ? 255 : bits == 10 ? 45 : 0);
    table.resize(table.size() + 300, 0x41);
    // The table goes in right after the two-byte marker that opens a JPEG, so it is met before the
    // picture's own tables. The file without it was written first, as sound.jpg, to show that the
    // table alone causes the refusal.
    jpeg.insert(jpeg.begin() + 2, table.begin(), table.end());
    folder.writeFile("overlong-table.jpg", std::string(jpeg.begin(), jpeg.end()));
    // Eleven bytes declaring a screen of 8192 x 6400.
    folder.writeFile("huge.gif", std::string("GIF89a\x00\x20\x00\x19\x00", 11));

    const struct {
        const char* file;
        bool loads;
        const char* logLine;
    } cases[] = {
        {"sound.jpg", true, nullptr},
        {"overlong-table.jpg", false, "Loading image failed: JPEG Huffman table lists more than 256 codes"},
        {"huge.gif", false, "Loading image failed: picture of 8192x6400 is larger than 4096 pixels a side"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        // Measuring starts before the picture object is made, so the growth covers the whole load.
        testsupport::PeakMemory memory;
        ASSERT_TRUE(memory.isMeasuring());
        std::unique_ptr<KGraphic> picture(KEngine::createKGraphic());
        EXPECT_EQ(picture->loadPicture(folder.file(c.file).c_str()), c.loads);
        // The limit is 16 MiB. At even one byte a pixel, a decoded 8192 x 6400 picture would take
        // 52,428,800 bytes, so staying below the limit shows that the size was refused before room
        // was made for the pixels.
        EXPECT_LT(memory.growthBytes(), 16 << 20);
        if (c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine));
        }
    }
}

TEST_F(KGraphicTest, HiResVariantAndMipmapHintAreUsedAtLoad)
{
    testsupport::TempDir folder;
    writePng(folder.file("reef.png"), 16, 8, 3, std::vector<unsigned char>(16 * 8 * 3, 90));
    // The variant has the plain file's name with a prefix and is four times as wide, so the
    // reported width tells which file was read: 64 / 2 = 32 for the variant, 16 for the plain one.
    writePng(folder.file("ipad3res_reef.png"), 64, 32, 3, std::vector<unsigned char>(64 * 32 * 3, 90));
    writePng(folder.file("kelp.png"), 16, 8, 3, std::vector<unsigned char>(16 * 8 * 3, 90));
    writePng(folder.file("kelpmask.png"), 16, 8, 1, std::vector<unsigned char>(16 * 8, 90));

    m_screen.window()->setHiResPictures(true);
    std::unique_ptr<KGraphic> reef(KEngine::createKGraphic());
    ASSERT_TRUE(reef->loadPicture(folder.file("reef.png").c_str()));
    // Twice the pixels at scale 2: the same logical size as the plain file would be.
    EXPECT_EQ(32.0f, reef->getWidth());
    // There is no prefixed file for this name, so the plain one is loaded even with hi-res
    // pictures switched on, and its width of 16 is not halved.
    std::unique_ptr<KGraphic> kelp(KEngine::createKGraphic());
    ASSERT_TRUE(kelp->loadPicture(folder.file("kelp.png").c_str()));
    EXPECT_EQ(16.0f, kelp->getWidth());
    m_screen.window()->setHiResPictures(false);

    // Starting from a known "0" proves that the "1" seen after the next load was set by that load.
    // SDL hints are global, so an earlier value could otherwise pass the check.
    SDL_SetHint("SDL_RENDER_FILTER_MIPMAP", "0");
    std::unique_ptr<KGraphic> mipmapped(KEngine::createKGraphic());
    mipmapped->setMipmapping(true);
    ASSERT_TRUE(mipmapped->loadPicture(folder.file("kelp.png").c_str()));
    EXPECT_STREQ("1", SDL_GetHint("SDL_RENDER_FILTER_MIPMAP"));
    // Mipmapping is still switched on in this object, yet loading with a mask is expected to put
    // the hint back to "0". Using the same object also covers loading over a picture that is
    // already there.
    ASSERT_TRUE(mipmapped->loadPictureWithMask(folder.file("kelp.png").c_str(),
                                               folder.file("kelpmask.png").c_str()));
    EXPECT_STREQ("0", SDL_GetHint("SDL_RENDER_FILTER_MIPMAP"));
    EXPECT_EQ(16.0f, mipmapped->getWidth());
}

TEST_F(KGraphicTest, MaskGivesThePictureItsAlpha)
{
    testsupport::TempDir folder;
    writePng(folder.file("white.png"), 2, 1, 3, {255, 255, 255, 255, 255, 255});
    writePng(folder.file("mask.png"), 2, 1, 1, {255, 0});
    std::unique_ptr<KGraphic> picture(KEngine::createKGraphic());
    ASSERT_TRUE(picture->loadPictureWithMask(folder.file("white.png").c_str(),
                                             folder.file("mask.png").c_str()));
    uint32_t* pixels = nullptr;
    // readPixels allocates the array and hands it to the caller, who frees it with delete[].
    picture->readPixels(&pixels);
    ASSERT_NE(nullptr, pixels);
    // The left pixel is checked whole, the right one only for its alpha, because the colour
    // beneath zero alpha cannot be seen.
    EXPECT_EQ(0xFFFFFFFFu, pixels[0]);
    EXPECT_EQ(0u, pixels[1] >> 24);
    delete[] pixels;
}

TEST_F(KGraphicTest, RotatedAndZoomedBlitsTurnAnticlockwiseAboutTheCentre)
{
    // 10x20: top half red, bottom half blue.
    std::vector<uint32_t> argb(200, kRed);
    // At ten pixels a row, index 100 is the start of row 10, the first row of the lower half.
    for (size_t i = 100; i < 200; ++i)
        argb[i] = kBlue;
    std::unique_ptr<KGraphic> picture = makePicture(10, 20, argb);

    // Each case names one point that must be red, one that must be blue and one just outside the
    // picture, which together fix its direction, size and place.
    struct Case {
        float angle;
        float zoom;
        float centreX, centreY;
        int redX, redY;
        int blueX, blueY;
        int emptyX, emptyY;
    };
    // The points follow from turning about the centre (105, 110). In the second case a red point 8
    // above the centre moves to 8 left of it, (97, 110), and (105, 103) is empty because the
    // turned picture reaches only 5 up from the centre.
    const Case cases[] = {
        // Not turned: the top-left lands on the destination whatever the centre offset.
        {0, 1, 5, 5, 102, 102, 108, 118, 111, 110},
        // A quarter turn anticlockwise about (105, 110): the top goes left, 20 wide and 10 high.
        {90, 1, 0, 0, 97, 110, 113, 110, 105, 103},
        // Twice the size: (85, 100) to (125, 120).
        {90, 2, 0, 0, 87, 110, 123, 110, 105, 98},
        // Half a turn: blue on top.
        {180, 1, 0, 0, 105, 117, 105, 103, 112, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " zoom " << c.zoom);
        m_screen.clear(0, 0, 0);
        picture->blitAlphaRectFxF(0, 0, 10, 20, 100, 100, c.angle, c.zoom, 1, false, false, c.centreX,
                                  c.centreY);
        EXPECT_EQ(kRed, pixel(c.redX, c.redY));
        EXPECT_EQ(kBlue, pixel(c.blueX, c.blueY));
        EXPECT_EQ(kBlack, pixel(c.emptyX, c.emptyY));
    }

    // Scaled first, then turned: 30x10 about (105, 110), turned a quarter to 10 wide and 30 high.
    m_screen.clear(0, 0, 0);
    picture->blitAlphaRectFxZoomXY(0, 0, 10, 20, 100, 100, 90, 3, 0.5f, 1);
    // The result spans (100, 95) to (110, 125). If the turn came before the scaling, the picture
    // would be 60 wide and 5 high, and (105, 97) would stay black.
    EXPECT_EQ(kBlack, pixel(105, 90));
    EXPECT_NE(kBlack, pixel(101, 110));
    EXPECT_NE(kBlack, pixel(105, 97));
    EXPECT_EQ(kBlack, pixel(99, 110));
}

TEST_F(KGraphicTest, AlphaOfTheLastBlitCarriesOverToBlitRectAt)
{
    std::unique_ptr<KGraphic> picture = solidPicture(4, 4, kWhite);
    // The colour bytes are read through the SDL class, so this test relies on the engine creating
    // a KGraphicSDL.
    KGraphicSDL* sdlPicture = static_cast<KGraphicSDL*>(picture.get());

    // Gated draws touch neither the screen nor the alpha byte.
    picture->blitAlphaRectFxF(0, 0, 4, 4, 10, 10, 0, 1, 0);
    picture->blitAlphaRectFxF(0, 0, 4, 4, 10, 10, 0, 0, 1);
    // The first of the two calls asked for alpha 0 and the second for zoom 0. The byte still holds
    // 255, so a blit that is skipped returns before storing its alpha.
    EXPECT_EQ(255, sdlPicture->getBlitColorBytes()[3]);
    EXPECT_EQ(kBlack, pixel(11, 11));

    picture->blitAlphaRectFxF(0, 0, 4, 4, 10, 10, 0, 1, 0.5f);
    // 0.5 * 255 is 127.5, and the fraction is cut off rather than rounded.
    EXPECT_EQ(127, sdlPicture->getBlitColorBytes()[3]);
    m_screen.clear(0, 0, 0);
    // This call takes no alpha argument. White drawn over black at the remembered 127 gives a grey
    // of about 127, whereas a reset alpha would give 255.
    picture->blitRectAt(0, 0, 4, 4, 30, 30);
    const uint32_t drawn = pixel(31, 31);
    EXPECT_NEAR(127, static_cast<int>(drawn & 0xFF), 2);
    EXPECT_EQ(kBlack, pixel(29, 29));
    // The arbitrary quad has no alpha of its own: it keeps the carried-over byte too.
    picture->blitArbitraryQuad(0, 0, 4, 0, 4, 4, 0, 4, 50, 30, 54, 30, 54, 34, 50, 34);
    EXPECT_NEAR(127, static_cast<int>(pixel(51, 31) & 0xFF), 2);

    // The blit colour tints and its alpha scales every later blit's alpha.
    picture->setBlitColor(1, 0, 0, 0.5f);
    m_screen.clear(0, 0, 0);
    // The blit asks for alpha 1, but the blit colour's 0.5 is multiplied in, so red arrives at
    // about 127. Green and blue are multiplied by 0 and vanish.
    picture->blitAlphaRectFxF(0, 0, 4, 4, 30, 30, 0, 1, 1);
    const uint32_t tinted = pixel(31, 31);
    EXPECT_NEAR(127, static_cast<int>((tinted >> 16) & 0xFF), 2);
    EXPECT_EQ(0u, tinted & 0xFFFF);
    picture->resetBlitColor();
    EXPECT_EQ(255, sdlPicture->getBlitColorBytes()[0]);
}

TEST_F(KGraphicTest, MatrixAndQuadBlitsPlaceTheSourceRectangle)
{
    // Red, green / blue, white: 32x32 pixels.
    std::unique_ptr<KGraphic> picture = blockPicture(2, 2, {kRed, kGreen, kBlue, kWhite});

    // Matrix: scale 0.625, move to (20, 20).
    picture->blitMatrix(0, 0, 32, 32, 0.625f, 0, 20, 0, 0.625f, 20, 1);
    // The six matrix numbers run row by row with the offset last in each row. 32 * 0.625 is 20, so
    // the picture covers (20, 20) to (40, 40), each block is 10 pixels wide, and the checked
    // points are the blocks' centres.
    EXPECT_EQ(kRed, pixel(25, 25));
    EXPECT_EQ(kGreen, pixel(35, 25));
    EXPECT_EQ(kBlue, pixel(25, 35));
    EXPECT_EQ(kWhite, pixel(35, 35));

    // Destination corners clockwise from top-left, mirrored left to right.
    m_screen.clear(0, 0, 0);
    picture->blitMatrixQuad(0, 0, 32, 32, 1, 0, 0, 0, 1, 0, 80, 20, 60, 20, 60, 40, 80, 40, 0, 0, 0, 1);
    // The source's top-left corner is sent to (80, 20), the right-hand side, so red shows at x 75
    // and green at x 65. The matrix passed along is the identity and moves nothing.
    EXPECT_EQ(kGreen, pixel(65, 25));
    EXPECT_EQ(kRed, pixel(75, 25));
    EXPECT_EQ(kWhite, pixel(65, 35));

    // Arbitrary quad: render-target pixels, so the world view is not applied.
    m_screen.clear(0, 0, 0);
    m_screen.window()->setWorldView(50, 50, 0, 1, false);
    picture->blitArbitraryQuad(0, 0, 32, 0, 32, 32, 0, 32, 100, 20, 120, 20, 120, 40, 100, 40);
    m_screen.window()->resetWorldView();
    // Had the view been applied, its offset of 50 would have put the quad at (150, 70), and (105,
    // 25) would have stayed black.
    EXPECT_EQ(kRed, pixel(105, 25));
    EXPECT_EQ(kWhite, pixel(115, 35));

    // Corner colours: top-left, top-right, bottom-left, bottom-right over a white picture.
    std::unique_ptr<KGraphic> white = solidPicture(2, 2, kWhite);
    m_screen.clear(0, 0, 0);
    // A 2x2 source scaled by 20 covers (100, 100) to (140, 140). The four colours run row by row,
    // unlike the clockwise order of quad corners.
    white->blitMatrixColors(0, 0, 2, 2, 20, 0, 100, 0, 20, 100, 1,
                            1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1);
    // The colours blend across the picture, and a point one pixel inside a corner is not quite
    // pure, so these checks use limits instead of exact values.
    EXPECT_GT((pixel(101, 101) >> 16) & 0xFF, 0xE0u);
    EXPECT_GT((pixel(138, 101) >> 8) & 0xFF, 0xE0u);
    EXPECT_GT(pixel(101, 138) & 0xFF, 0xE0u);
    EXPECT_LT((pixel(101, 138) >> 16) & 0xFF, 0x20u);
    EXPECT_GT(pixel(138, 138) & 0xFFFFFF, 0xE0E0E0u);
}

TEST_F(KGraphicTest, StretchedBlitMirrorsByFlippingTheDestination)
{
    std::unique_ptr<KGraphic> picture = blockPicture(2, 1, {kRed, kGreen});
    struct Case {
        bool flipX;
        uint32_t left;
        uint32_t right;
    };
    // The 40-pixel-wide destination changes colour at x 30, so x 15 and x 45 are well inside
    // either half, and x 55 is 5 past the right edge.
    for (const Case& c : {Case{false, kRed, kGreen}, Case{true, kGreen, kRed}}) {
        m_screen.clear(0, 0, 0);
        picture->blitStretchRect(0, 0, 32, 16, 10, 10, 50, 20, 1, 0, c.flipX, false);
        EXPECT_EQ(c.left, pixel(15, 15));
        EXPECT_EQ(c.right, pixel(45, 15));
        EXPECT_EQ(kBlack, pixel(55, 15));
    }
}

TEST_F(KGraphicTest, FillsAndWorldLinesFollowTheWorldViewPlainLinesDoNot)
{
    std::unique_ptr<KGraphic> graphic(KEngine::createKGraphic());
    ASSERT_TRUE(graphic);

    // Zoomed by 2: the rectangle (10, 10)-(20, 20) covers (20, 20)-(40, 40).
    m_screen.window()->setWorldView(0, 0, 0, 2, false);
    graphic->drawRect(10, 10, 20, 20, 1, 0, 0, 1);
    // This line ignores the zoom. Zoomed, it would lie at x 200, off the window, and reach down to
    // y 120.
    graphic->drawLine(100, 10, 100, 60, 0, 1, 0, 1);
    // With alpha 0 this rectangle must leave no trace. It would cover (120, 120) to (140, 140),
    // which is why (130, 130) is checked for black.
    graphic->drawRect(60, 60, 70, 70, 1, 1, 1, 0);
    // Unlike drawLine, this one is zoomed: x 70 becomes 140 and y 5 to 20 becomes 10 to 40. Its
    // unzoomed place, (70, 15), must stay black.
    graphic->drawWorldLine(70, 5, 70, 20, 0, 0, 1, 1);
    m_screen.window()->resetWorldView();
    EXPECT_EQ(kRed, pixel(21, 21));
    EXPECT_EQ(kRed, pixel(38, 38));
    EXPECT_EQ(kBlack, pixel(42, 42));
    EXPECT_EQ(kGreen, pixel(100, 30));
    EXPECT_EQ(kBlack, pixel(100, 80));
    EXPECT_EQ(kBlack, pixel(130, 130));
    EXPECT_EQ(kBlue, pixel(140, 30));
    EXPECT_EQ(kBlack, pixel(70, 15));

    // Quad corners clockwise from top-left; the colours come top-left, top-right, bottom-left,
    // bottom-right.
    m_screen.clear(0, 0, 0);
    // Corners and colours are ordered differently: the third corner, (60, 150), takes the fourth
    // colour, white, and the fourth corner, (10, 150), takes the third, blue.
    graphic->drawQuadColors(10, 100, 60, 100, 60, 150, 10, 150,
                            1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_GT((pixel(11, 101) >> 16) & 0xFF, 0xE0u);
    EXPECT_GT((pixel(58, 101) >> 8) & 0xFF, 0xE0u);
    EXPECT_GT(pixel(11, 148) & 0xFF, 0xE0u);
    EXPECT_GT(pixel(58, 148) & 0xFF, 0xE0u);
    EXPECT_GT((pixel(58, 148) >> 16) & 0xFF, 0xE0u);

    // A turned square stays a turned square.
    m_screen.clear(0, 0, 0);
    graphic->drawQuad(150, 100, 170, 120, 150, 140, 130, 120, 1, 1, 1, 1);
    // The shape reaches 20 pixels from (150, 120) along each axis. (133, 103) is 17 away in both
    // directions: inside the bounding box but outside the slanted edge, so it would be white if
    // the box were filled instead.
    EXPECT_EQ(kWhite, pixel(150, 120));
    EXPECT_EQ(kBlack, pixel(133, 103));
    EXPECT_EQ(kBlack, pixel(167, 137));
}

// Returns a signed int so that differences between two channels may go below zero.
int redOf(uint32_t argb)
{
    return static_cast<int>((argb >> 16) & 0xFF);
}

int greenOf(uint32_t argb)
{
    return static_cast<int>((argb >> 8) & 0xFF);
}

// The tests' software renderer gets quads that are rectangles on the screen as rectangle copies and
// fills instead of triangles; what they draw must not change.
TEST_F(KGraphicTest, UnturnedBlitsKeepTheirMirroringTintAndAlphaAndLeaveNoTintBehind)
{
    // Red, green / blue, white, zoomed twice about its centre: (4, 4) to (68, 68).
    std::unique_ptr<KGraphic> picture = blockPicture(2, 2, {kRed, kGreen, kBlue, kWhite});
    struct Case {
        bool flipX;
        bool flipY;
        uint32_t topLeft;
        uint32_t topRight;
        uint32_t bottomLeft;
    };
    // Mirroring left to right swaps the columns, so white comes to the bottom left; mirroring top
    // to bottom swaps the rows, so blue comes to the top left.
    const Case cases[] = {{false, false, kRed, kGreen, kBlue},
                          {true, false, kGreen, kRed, kWhite},
                          {false, true, kBlue, kWhite, kRed},
                          {true, true, kWhite, kBlue, kGreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << ", flipY " << c.flipY);
        // Each case is drawn twice, so that anything the first blit leaves behind is shown not to
        // alter the second.
        for (int time = 0; time < 2; ++time) {
            m_screen.clear(0, 0, 0);
            picture->blitAlphaRectFxF(0, 0, 32, 32, 20, 20, 0, 2, 1, c.flipX, c.flipY);
            EXPECT_EQ(c.topLeft, pixel(10, 10));
            EXPECT_EQ(c.topRight, pixel(60, 10));
            EXPECT_EQ(c.bottomLeft, pixel(10, 60));
            EXPECT_EQ(kBlack, pixel(70, 36));
        }
    }

    // Tinted and half transparent over black; then turned a quarter and untinted.
    m_screen.clear(0, 0, 0);
    picture->setBlitColor(1, 0.5f, 1, 1);
    picture->blitAlphaRectFxF(0, 0, 32, 32, 20, 20, 0, 2, 0.5f, true, false);
    // Half opacity over black turns 255 into about 128. Green is halved again by the tint of 0.5
    // and ends near 64, both in the green block and in the white one.
    EXPECT_NEAR(redOf(pixel(60, 10)), 128, 3) << "red, mirrored to the right";
    EXPECT_NEAR(greenOf(pixel(10, 10)), 64, 3);
    EXPECT_NEAR(redOf(pixel(10, 60)), 128, 3) << "white";
    EXPECT_NEAR(greenOf(pixel(10, 60)), 64, 3);
    picture->resetBlitColor();
    picture->blitAlphaRectFxF(0, 0, 32, 32, 100, 20, 90, 1, 1);
    // The picture is turned about (116, 36). White, at 8 right and 8 below the centre, goes to 8
    // right and 8 above it, (124, 28). Full white also shows that neither the tint nor the half
    // opacity of the blit before remained.
    EXPECT_EQ(kWhite, pixel(124, 28)) << "white turned to the top right, untinted";

    // A mirrored picture drawn again after new pixels shows the new pixels.
    std::vector<uint32_t> swapped(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            swapped[static_cast<size_t>(y * 32 + x)] = rgbaInMemory(x < 16 ? kGreen : kRed);
    }
    ASSERT_TRUE(picture->makePictureFromArray(swapped.data(), 32, 32, false, false));
    m_screen.clear(0, 0, 0);
    // The new pixels have red on the right, so mirrored they show red at the left. The old picture
    // mirrored the same way would show green there.
    picture->blitAlphaRectFxF(0, 0, 32, 32, 20, 20, 0, 2, 1, true, false);
    EXPECT_EQ(kRed, pixel(10, 10));
    EXPECT_EQ(kGreen, pixel(60, 10));
}

TEST_F(KGraphicTest, AnEnlargedPictureAcrossTheWindowsEdgeShowsAsItDoesWhollyInside)
{
    // Four times enlarged: 128 x 128 pixels, its blocks' corners at its centre.
    std::unique_ptr<KGraphic> picture = blockPicture(2, 2, {kRed, kGreen, kBlue, kWhite});
    // The destination is given before zooming, hence the 16, half of the 32-pixel picture. The
    // zoom keeps the centre in place, so the picture reaches 64 pixels from (x, y) to each side.
    // The whole window comes back row by row.
    auto drawCentredAt = [&](int x, int y, bool flipX) {
        m_screen.clear(0, 0, 0);
        picture->blitAlphaRectFxF(0, 0, 32, 32, static_cast<float>(x - 16), static_cast<float>(y - 16), 0, 4, 1,
                                  flipX);
        return m_screen.readPixels();
    };
    // Gives the largest difference among the three colour channels; alpha is left out.
    auto channelGap = [](uint32_t a, uint32_t b) {
        int gap = 0;
        for (int shift : {0, 8, 16})
            gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return gap;
    };
    const int width = 200;
    for (bool flipX : {false, true}) {
        // Centred here the picture spans (36, 16) to (164, 144), wholly inside the window, and
        // serves as the reference for both cut-off positions.
        const std::vector<uint32_t> inside = drawCentredAt(100, 80, flipX);
        // Across the top left corner, then across the bottom right one.
        for (const auto& centre : {std::pair<int, int>{14, 22}, std::pair<int, int>{181, 147}}) {
            SCOPED_TRACE(testing::Message() << "flipX " << flipX << ", centre " << centre.first << ", " << centre.second);
            const std::vector<uint32_t> across = drawCentredAt(centre.first, centre.second, flipX);
            // These offsets lead from a pixel of the cut-off drawing to the same point of the
            // reference. For the centre (14, 22) they are 86 and 58, so window pixel (0, 0) is
            // compared with (86, 58).
            const int dx = 100 - centre.first;
            const int dy = 80 - centre.second;
            int worst = 0;
            // The ranges are the picture's extent cut to the window. This keeps both indexes in
            // bounds, because the matching reference pixels lie within the picture drawn inside.
            for (int y = std::max(0, centre.second - 64); y < std::min(160, centre.second + 64); ++y) {
                for (int x = std::max(0, centre.first - 64); x < std::min(width, centre.first + 64); ++x)
                    worst = std::max(worst, channelGap(across[static_cast<size_t>(y * width + x)],
                                                       inside[static_cast<size_t>((y + dy) * width + x + dx)]));
            }
            EXPECT_LE(worst, 8);
            // The point is 70 pixels from the centre, 6 past the picture's edge, on the side that
            // faces into the window: (84, 22) for the first centre and (111, 147) for the second.
            EXPECT_EQ(kBlack, pixel(centre.first < 100 ? centre.first + 70 : centre.first - 70, centre.second));
        }
    }
}

// A sheet the size of the game's object sheets, magenta but for two cells low on it: a tall one
// of 16 x 160 texels at (574, 1260), where the seabed's fill lies, each texel red with its row in
// green and its column in blue, and a green one of 480 x 480 at (0, 1560).
class LargeOnScreenTest : public KGraphicTest {
protected:
    static constexpr int kSheetWidth = 1024;
    static constexpr int kSheetHeight = 2048;
    // Magenta surrounds both cells, so a texel fetched from the wrong place on the sheet has a
    // colour that neither cell contains.
    static constexpr uint32_t kMagenta = 0xFFFF00FF;
    static constexpr uint32_t kLargeGreen = 0xFF20C020;

    void SetUp() override
    {
        KGraphicTest::SetUp();
        std::vector<uint32_t> argb(static_cast<size_t>(kSheetWidth * kSheetHeight), kMagenta);
        // Row and column are written into the colour, so a drawn pixel tells which texel it came
        // from. Columns give blue 0, 16 and so on up to 240, and rows give green 0 to 159.
        for (int row = 0; row < 160; ++row) {
            for (int column = 0; column < 16; ++column)
                argb[static_cast<size_t>((1260 + row) * kSheetWidth + 574 + column)] =
                    0xFFFF0000u | static_cast<uint32_t>(row) << 8 | static_cast<uint32_t>(column * 16);
        }
        for (int row = 0; row < 480; ++row)
            std::fill_n(argb.begin() + (1560 + row) * kSheetWidth, 480, kLargeGreen);
        m_sheet = makePicture(kSheetWidth, kSheetHeight, argb);
        ASSERT_TRUE(m_sheet);
    }

    // Accepts opaque pixels with full red and a blue that is a multiple of 16. Magenta also has
    // full red, but its blue of 255 leaves 15 and is rejected; black fails on red.
    static bool isTallCell(uint32_t argb) { return (argb & 0xFFFF0000u) == 0xFFFF0000u && (argb & 0xFF) % 16 == 0; }

    // The tall cell enlarged, turned about its centre, which lands on (x, y).
    void drawTallCell(float x, float y, float zoom, float angle)
    {
        // The offsets 8 and 80 are half the 16 x 160 cell. For a centre of (100, 80) the unzoomed
        // destination is (92, 0), and the zoom and the turn both keep that centre.
        m_sheet->blitAlphaRectFxZoomXY(574, 1260, 590, 1420, x - 8, y - 80, angle, zoom, zoom, 1);
    }

    // As a member of the derived class it is destroyed before the base's window and pixel arrays.
    std::unique_ptr<KGraphic> m_sheet;
};

// SDL's software renderer works a triangle's texels out in 32-bit products of its area and a corner's
// texel: a picture large on the screen and drawn from far down its sheet came out partly, from the
// wrong texels, or read past the picture.
TEST_F(LargeOnScreenTest, TallPicturesFromLowOnTheirSheetAreDrawnWholeWithEveryTexelRow)
{
    // Into a picture 256 x 1024 as the seabed's fill is drawn: 256 x 2560 or 1.3 times that, from
    // the top or from row 400 down.
    const int width = 256;
    const int height = 1024;
    // Here top is the target's row at which the enlarged picture begins; the rows above it must
    // stay empty.
    struct Case {
        float zoom;
        int top;
    };
    for (const Case& c : {Case{16.0f, 0}, Case{20.8f, 0}, Case{16.0f, 400}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", top " << c.top);
        std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
        ASSERT_TRUE(target->makeRenderTarget(width, height));
        target->beginRenderToTarget();
        // The centre is chosen so that the picture's top-left corner lands on (0, top). At zoom 16
        // and top 400 it is (128, 1680), and 1680 less half the height of 2560 is 400.
        drawTallCell(8 * c.zoom, c.top + 80 * c.zoom, c.zoom, 0);
        target->endRenderToTarget();
        uint32_t* pixels = nullptr;
        target->readPixels(&pixels);
        ASSERT_NE(nullptr, pixels);
        // The array now has an owner that frees it with delete[] on every way out of the loop
        // body.
        std::unique_ptr<uint32_t[]> owned(pixels);

        int drawn = 0;
        int drawnAbove = 0;
        std::vector<int> rowsOfTexelRow(160, 0);
        int previousTexelRow = -1;
        bool rowsInOrder = true;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t pixel = pixels[y * width + x];
                if (!isTallCell(pixel))
                    continue;
                ++drawn;
                drawnAbove += y < c.top;
            }
            // One column through the middle is enough to follow the texel rows downwards. Their
            // numbers, read from green, must not go back, and each is counted to see how many
            // screen rows it fills.
            const uint32_t middle = pixels[y * width + width / 2];
            if (y >= c.top && isTallCell(middle)) {
                const int texelRow = static_cast<int>((middle >> 8) & 0xFF);
                rowsInOrder = rowsInOrder && texelRow >= previousTexelRow;
                previousTexelRow = texelRow;
                ++rowsOfTexelRow[static_cast<size_t>(texelRow)];
            }
        }
        // With top 400 this asks for 256 * 624 = 159,744 pixels. A hole, or a pixel taken from
        // outside the cell, lowers the count.
        EXPECT_EQ(width * (height - c.top), drawn) << "of the pixels the picture covers";
        EXPECT_EQ(0, drawnAbove);
        EXPECT_TRUE(rowsInOrder);
        // Every texel row wholly in view shows as tall as the zoom makes it: none left out at a seam.
        const int wholeRows = static_cast<int>((height - c.top) / c.zoom);
        // Zoom 16 shows 64 whole texel rows from the top, zoom 20.8 shows 49, and starting at row
        // 400 leaves 39. Each must fill at least 14 or 18 screen rows, two fewer than the whole
        // part of the zoom, which allows for rounding at its edges.
        for (int row = 0; row < wholeRows; ++row)
            EXPECT_GE(rowsOfTexelRow[static_cast<size_t>(row)], static_cast<int>(c.zoom) - 2) << "texel row " << row;
    }
}

TEST_F(LargeOnScreenTest, TurnedAndLargePicturesAndFillsCoverTheWholeWindow)
{
    // Each covers the 200 x 160 window from far beyond its edges.
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::function<bool(uint32_t)> expected;
    };
    // The list is created before the cases because their functions capture it by reference and run
    // later, in the loop.
    std::unique_ptr<KVertexList> strip(KEngine::createKVertexList());
    ASSERT_TRUE(strip);
    // The shapes are centred on the window's middle, (100, 80). The first, for example, spans x
    // from -1180 to 1380 and y from -48 to 208 once turned.
    const Case cases[] = {
        {"the tall picture turned a quarter, 2560 x 256", [&] { drawTallCell(100, 80, 16, 90); }, isTallCell},
        {"the large picture turned 30 degrees, 1440 x 1440",
         [&] { m_sheet->blitAlphaRectFxZoomXY(0, 1560, 480, 2040, -140, -160, 30, 3, 3, 1); },
         [](uint32_t argb) { return argb == kLargeGreen; }},
        {"the tall picture as a vertex list, turned a quarter",
         [&] {
             strip->setVertexCount(4);
             // The corners lie around the origin and go row by row, as the texels do, so that the
             // matrix below can turn and enlarge the cell about its centre.
             const float corners[4][2] = {{-8, -80}, {8, -80}, {-8, 80}, {8, 80}};
             const float texels[4][2] = {{574, 1260}, {590, 1260}, {574, 1420}, {590, 1420}};
             for (int i = 0; i < 4; ++i) {
                 strip->setVertexPosition(i, corners[i][0], corners[i][1]);
                 strip->setVertexColor(i, 1, 1, 1, 1);
                 strip->setVertexTexCoord(i, m_sheet.get(), texels[i][0], texels[i][1]);
             }
             // The matrix gives x = 100 - 16 * y and y = 80 + 16 * x: a quarter turn with a zoom
             // of 16. The corner (-8, -80) goes to (1380, -48).
             m_sheet->drawVertexList(strip.get(), 0, -16, 100, 16, 0, 80);
         },
         isTallCell},
        {"a fill turned an eighth, 42,000 pixels across",
         [&] { m_sheet->drawQuad(100, -30000, 30100, 80, 100, 30160, -29900, 80, 0, 0, 1, 1); },
         [](uint32_t argb) { return argb == kBlue; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_screen.clear(0, 0, 0);
        c.draw();
        const std::vector<uint32_t> pixels = m_screen.readPixels();
        // Every one of the 200 * 160 = 32,000 pixels must pass. The black left by the clear fails
        // each of the tests, so a single gap is noticed.
        EXPECT_EQ(static_cast<long>(pixels.size()), std::count_if(pixels.begin(), pixels.end(), c.expected))
            << "of the window's pixels";
    }
}

TEST_F(KGraphicTest, AxisAlignedFillsGiveEachRowTheColourAtItsCentre)
{
    std::unique_ptr<KGraphic> graphic(KEngine::createKGraphic());
    // The field under is the grey level of the background, used for all three channels and again
    // in the blending sum below.
    struct Case {
        const char* what;
        float topAlpha;
        float bottomAlpha;
        bool topWhite;
        uint8_t under;
    };
    // Over black or white: black to white down 100 rows, the other way, and fading out.
    const Case cases[] = {{"black to white", 1, 1, false, 0},
                          {"white to black", 1, 1, true, 255},
                          {"white fading out over black", 1, 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_screen.clear(c.under, c.under, c.under);
        const float top = c.topWhite ? 1.0f : 0.0f;
        const float bottom = 1.0f - top;
        // The first two colours belong to the upper corners and the last two to the lower ones, so
        // colour and alpha change only from top to bottom.
        graphic->drawQuadColors(10, 20, 60, 20, 60, 120, 10, 120, top, top, top, c.topAlpha, top, top, top,
                                c.topAlpha, bottom, bottom, bottom, c.bottomAlpha, bottom, bottom, bottom,
                                c.bottomAlpha);
        for (int row = 0; row < 100; row += 9) {
            // Half a row is added to reach the row's centre: row 0 lies at 0.005 of the height and
            // row 99 at 0.995, so neither end shows the pure corner colour.
            const float t = (row + 0.5f) / 100.0f;
            const float alpha = c.topAlpha + (c.bottomAlpha - c.topAlpha) * t;
            const float colour = top + (bottom - top) * t;
            // This is ordinary blending over the background. In the fading case, row 45 has t
            // 0.455, so colour and alpha are both 0.545 and the result is 255 * 0.297, about 76.
            const float expected = 255.0f * (colour * alpha) + c.under * (1.0f - alpha);
            EXPECT_NEAR(redOf(pixel(30, 20 + row)), expected, 3) << "row " << row;
        }
        // The fill covers rows 20 to 119 and columns 10 to 59; the right and bottom edges do not
        // belong to it. These four points are the nearest pixels outside each side.
        EXPECT_EQ(c.under, redOf(pixel(30, 19)));
        EXPECT_EQ(c.under, redOf(pixel(30, 120)));
        EXPECT_EQ(c.under, redOf(pixel(9, 60)));
        EXPECT_EQ(c.under, redOf(pixel(60, 60)));
    }
}

TEST_F(KGraphicTest, AClearedTargetTakesTheColourAndOpacityGivenAndTheWindowKeepsDrawing)
{
    std::unique_ptr<KGraphic> canvas(KEngine::createKGraphic());
    ASSERT_TRUE(canvas->makeRenderTarget(8, 8));
    std::unique_ptr<KGraphic> graphic(KEngine::createKGraphic());
    // The target is cleared without a begin or end around it. The next call clears through a
    // picture that was never made a render target.
    canvas->clearRenderTarget(1, 1, 1, 0);
    graphic->clearRenderTarget(1, 0, 0, 1);
    graphic->drawRect(100, 100, 110, 110, 0, 1, 0, 1);
    EXPECT_EQ(kGreen, pixel(105, 105)) << "still drawing to the window";

    // Half-opaque white blended onto clear white stays white and gains half the opacity.
    canvas->beginRenderToTarget();
    // The draw goes through another object yet lands in the canvas, because the target that has
    // been begun applies to drawing as a whole. The quad covers columns 0 to 3 of the 8.
    graphic->drawQuad(0, 0, 4, 0, 4, 8, 0, 8, 1, 1, 1, 0.5f);
    canvas->endRenderToTarget();
    uint32_t* pixels = nullptr;
    canvas->readPixels(&pixels);
    ASSERT_NE(nullptr, pixels);
    // Index 6 is right of the quad and still holds the cleared colour, white with alpha 0, while
    // index 1 lies beneath it.
    EXPECT_EQ(0x00FFFFFFu, pixels[6]);
    EXPECT_NEAR(redOf(pixels[1]), 255, 3);
    EXPECT_NEAR(greenOf(pixels[1]), 255, 3);
    EXPECT_NEAR(static_cast<int>(pixels[1] >> 24), 127, 1);
    delete[] pixels;
}

TEST_F(KGraphicTest, ClipRectangleLimitsEveryDraw)
{
    std::unique_ptr<KGraphic> picture = solidPicture(4, 4, kWhite);
    // The last two numbers are the right and bottom edges, not a width and height: (79, 59) is
    // drawn, while (80, 45) and (60, 60) are not.
    m_screen.window()->setClipRect(true, 40, 30, 80, 60);
    // Both a textured blit and a plain fill try to cover the whole window, so white or red at an
    // outside point would show that one of them escaped the clip.
    picture->blitStretchRect(0, 0, 4, 4, 0, 0, 200, 160, 1);
    picture->drawQuad(0, 0, 200, 0, 200, 160, 0, 160, 1, 0, 0, 1);
    m_screen.window()->setClipRect(false, 0, 0, 0, 0);
    EXPECT_EQ(kRed, pixel(40, 30));
    EXPECT_EQ(kRed, pixel(79, 59));
    EXPECT_EQ(kBlack, pixel(39, 45));
    EXPECT_EQ(kBlack, pixel(80, 45));
    EXPECT_EQ(kBlack, pixel(60, 60));
    EXPECT_EQ(kBlack, pixel(60, 29));
}

TEST_F(KGraphicTest, RenderTargetsStartClearAndNestOnlyOneLevelBack)
{
    std::unique_ptr<KGraphic> outer(KEngine::createKGraphic());
    std::unique_ptr<KGraphic> inner(KEngine::createKGraphic());
    ASSERT_TRUE(outer->makeRenderTarget(16, 8));
    ASSERT_TRUE(inner->makeRenderTarget(8, 8));
    EXPECT_EQ(16.0f, outer->getWidth());

    uint32_t* pixels = nullptr;
    outer->readPixels(&pixels);
    ASSERT_NE(nullptr, pixels);
    for (int i = 0; i < 16 * 8; ++i)
        ASSERT_EQ(0u, pixels[i]) << "pixel " << i;
    delete[] pixels;

    std::unique_ptr<KGraphic> graphic(KEngine::createKGraphic());
    outer->beginRenderToTarget();
    EXPECT_EQ(outer.get(), KGraphicSDL::getCurrentRenderTarget());
    graphic->drawRect(0, 0, 4, 4, 0, 1, 0, 1);
    inner->beginRenderToTarget();
    EXPECT_EQ(inner.get(), KGraphicSDL::getCurrentRenderTarget());
    // This fill is as large as the inner target. Had it gone to the outer one, it would have
    // covered the green that is checked at (1, 1) further down.
    graphic->drawRect(0, 0, 8, 8, 0, 0, 1, 1);
    inner->endRenderToTarget();
    // The outer target stays on the stack, but drawing goes back to the window.
    EXPECT_EQ(outer.get(), KGraphicSDL::getCurrentRenderTarget());
    graphic->drawRect(100, 100, 110, 110, 1, 0, 0, 1);
    outer->endRenderToTarget();
    EXPECT_EQ(nullptr, KGraphicSDL::getCurrentRenderTarget());
    EXPECT_EQ(kRed, pixel(105, 105));

    // A picture that is no render target ignores begin and end.
    graphic->beginRenderToTarget();
    EXPECT_EQ(nullptr, KGraphicSDL::getCurrentRenderTarget());

    outer->readPixels(&pixels);
    ASSERT_NE(nullptr, pixels);
    // Indexes are row * 16 + column. (1, 1) is in the green square and (10, 1) is outside it,
    // where the target is still clear.
    EXPECT_EQ(kGreen, pixels[1 * 16 + 1]);
    EXPECT_EQ(0u, pixels[1 * 16 + 10]);
    delete[] pixels;

    // The target draws like any picture.
    m_screen.clear(0, 0, 0);
    outer->blitAlphaRectFxF(0, 0, 16, 8, 20, 20, 0, 1, 1);
    EXPECT_EQ(kGreen, pixel(21, 21));

    // Only four entries are kept; a deleted picture leaves the stack.
    std::unique_ptr<KGraphic> targets[5];
    // Five targets are begun and none is ended, one more than the stack holds.
    for (std::unique_ptr<KGraphic>& target : targets) {
        target.reset(KEngine::createKGraphic());
        ASSERT_TRUE(target->makeRenderTarget(2, 2));
        target->beginRenderToTarget();
    }
    targets[4].reset();
    EXPECT_EQ(nullptr, KGraphicSDL::getCurrentRenderTarget());
    // The stack is reached without an object and so outlasts this test. It is emptied while the
    // four remaining pictures still exist, so that the next test starts with none.
    KGraphicSDL::resetRenderTargetStack();
}

TEST_F(KGraphicTest, SavedAndReadPixelsKeepTheirColours)
{
    testsupport::TempDir folder;
    std::unique_ptr<KGraphic> picture = makePicture(2, 1, {0xFF102030, 0x80FFFFFF});

    uint32_t* pixels = nullptr;
    picture->copyPixels(&pixels);
    ASSERT_NE(nullptr, pixels);
    EXPECT_EQ(0xFF102030u, pixels[0]);
    EXPECT_EQ(0x80FFFFFFu, pixels[1]);
    delete[] pixels;

    // The last argument selects the format: 3 must give a readable PNG, and 2 is refused below
    // without leaving a file.
    ASSERT_TRUE(picture->savePicture(folder.file("out.png").c_str(), 3));
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb_image return four channels whatever the file holds, so the eight bytes
    // compared below are two whole pixels.
    unsigned char* decoded = stbi_load(folder.file("out.png").c_str(), &width, &height, &channels, 4);
    ASSERT_NE(nullptr, decoded);
    EXPECT_EQ(2, width);
    // The bytes are in R, G, B, A order. The second pixel keeps full white beside its alpha of
    // 0x80, so colours are saved without being multiplied by alpha.
    const std::vector<unsigned char> expected = {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0x80};
    EXPECT_EQ(expected, std::vector<unsigned char>(decoded, decoded + 8));
    stbi_image_free(decoded);

    EXPECT_TRUE(picture->savePicture(folder.file("out.jpg").c_str(), 1));
    EXPECT_TRUE(picture->savePicture(folder.file("out.bmp").c_str(), 0));
    EXPECT_TRUE(folder.exists("out.jpg"));
    EXPECT_FALSE(picture->savePicture(folder.file("out.tga").c_str(), 2));
    EXPECT_FALSE(folder.exists("out.tga"));
    EXPECT_FALSE(picture->savePicture(folder.file("no/such/folder/out.png").c_str(), 3));

    std::unique_ptr<KGraphic> empty(KEngine::createKGraphic());
    // A value that is not null, and is never read through, shows that readPixels itself writes
    // null when there is no picture.
    pixels = reinterpret_cast<uint32_t*>(1);
    empty->readPixels(&pixels);
    EXPECT_EQ(nullptr, pixels);
}

TEST_F(KGraphicTest, AlphaModeSwitchesBetweenAdditiveAndBlending)
{
    std::unique_ptr<KGraphic> picture = solidPicture(2, 2, kWhite);
    SDL_Texture* texture = static_cast<KGraphicSDL*>(picture.get())->getTexture();
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;

    // The mode is changed directly on the texture, without the picture knowing. If setAlphaMode(1)
    // did anything while 1 is already set, this mode would be overwritten.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_MOD);
    picture->setAlphaMode(1);
    SDL_GetTextureBlendMode(texture, &mode);
    EXPECT_EQ(SDL_BLENDMODE_MOD, mode) << "1 is already the mode: nothing changes";

    picture->setAlphaMode(0);
    SDL_GetTextureBlendMode(texture, &mode);
    EXPECT_EQ(SDL_BLENDMODE_ADD, mode);
    picture->setAlphaMode(1);
    SDL_GetTextureBlendMode(texture, &mode);
    EXPECT_EQ(SDL_BLENDMODE_BLEND, mode);
}

TEST_F(KGraphicTest, WrapModeRepeatsTextureCoordinatesOutsideTheUnitRange)
{
    std::unique_ptr<KGraphic> picture = blockPicture(2, 1, {kRed, kGreen});

    // Source rectangle twice the picture's width: u runs 0..2.
    picture->setTextureWrap(1);
    // 64 texels over 80 pixels make each 16-texel block 20 pixels wide, so the four bands start at
    // x 0, 20, 40 and 60 and are checked 5 pixels in.
    picture->blitStretchRect(0, 0, 64, 16, 0, 0, 80, 10, 1);
    const uint32_t repeated[] = {kRed, kGreen, kRed, kGreen};
    for (int band = 0; band < 4; ++band)
        EXPECT_EQ(repeated[band], pixel(band * 20 + 5, 5)) << "band " << band;

    // Without wrapping the part beyond the picture stretches its edge.
    picture->setTextureWrap(0);
    picture->blitStretchRect(0, 0, 64, 16, 0, 20, 80, 30, 1);
    const uint32_t clamped[] = {kRed, kGreen, kGreen, kGreen};
    for (int band = 0; band < 4; ++band)
        EXPECT_EQ(clamped[band], pixel(band * 20 + 5, 25)) << "band " << band;

    // A rotated strip whose coordinates start below 0: -1..1 repeats as red, green, red, green.
    picture->setTextureWrap(1);
    std::unique_ptr<KVertexList> strip(KEngine::createKVertexList());
    ASSERT_TRUE(strip);
    strip->setVertexCount(4);
    const float corners[4][2] = {{0, 0}, {80, 0}, {0, 10}, {80, 10}};
    // Texture coordinates are given in texels of the 32-pixel-wide picture, so -32 to 32 stands
    // for -1 to 1.
    const float u[4] = {-32, 32, -32, 32};
    const float v[4] = {0, 0, 16, 16};
    for (int i = 0; i < 4; ++i) {
        strip->setVertexPosition(i, corners[i][0], corners[i][1]);
        strip->setVertexColor(i, 1, 1, 1, 1);
        strip->setVertexTexCoord(i, picture.get(), u[i], v[i]);
    }
    // A quarter turn anticlockwise, then moved to (100, 120): the strip runs upwards from y 120.
    picture->drawVertexList(strip.get(), 0, 1, 100, -1, 0, 120);
    // A strip point (x, y) lands on (100 + y, 120 - x). The middle line of the strip is therefore
    // at x 105, and the first band is checked at y 115, the last at y 55.
    for (int band = 0; band < 4; ++band)
        EXPECT_EQ(repeated[band], pixel(105, 120 - (band * 20 + 5))) << "band " << band;

    // A wide span draws too; nothing hangs.
    picture->blitStretchRect(0, 0, 3.2e7f, 16, 0, 50, 80, 60, 1);
}

} // namespace
