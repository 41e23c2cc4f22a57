/*
 * Tests image decoding and encoding on files built in memory, by the engine's own encoders, by
 * test writers, or byte by byte. The bytes go through KImage::decodeImage and the resulting pixels
 * are compared with values packed by rgba. Failure tests put a LogCapture in place just before the
 * call, because a refused file must produce exactly one log line and leave the image as it was.
 * The larger sets of damaged files come from functions returning BadInput lists, which one loop
 * per list then decodes.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "KImage.h"
#include "generic/KImageHandlerBmp.h"
#include "generic/KImageHandlerGif.h"
#include "generic/KImageHandlerJpg.h"
#include "generic/KImageHandlerPng.h"
#include "generic/KImageHandlerTga.h"
#include "tests/support/GifWriter.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/PeakMemory.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Packs a pixel the way KImage stores it, red in the lowest byte and alpha in the highest:
// rgba(64, 128, 255) is 0xFFFF8040. Arguments are not masked, so a value above 255 spills into the
// next channel.
uint32_t rgba(unsigned r, unsigned g, unsigned b, unsigned a = 255)
{
    return r | (g << 8) | (b << 16) | (uint32_t(a) << 24);
}

// Collects what the engine log receives, so a failure can be checked for its one line.
class LogCapture {
public:
    // SDL keeps one output function for the whole process, with this object as its argument.
    // Captures must therefore not overlap in time: the destructor of either one clears the
    // function for both.
    LogCapture() { SDL_LogSetOutputFunction(&LogCapture::collect, this); }
    ~LogCapture() { SDL_LogSetOutputFunction(nullptr, nullptr); }
    std::vector<std::string> lines;

private:
    static void collect(void* self, int, SDL_LogPriority, const char* message)
    {
        // The message is copied into a string because SDL's text buffer is valid only during the
        // callback.
        static_cast<LogCapture*>(self)->lines.push_back(message);
    }
};

// Builds a repeatable picture whose pixels depend only on their position. With colours at 0 the
// channels follow x and y; otherwise the running pixel index modulo colours picks the value and
// the alpha byte is 255. With 2 colours, for instance, pixels alternate between (0, 0, 200) and
// (9, 5, 200). A 1x1 picture with alpha gets alpha 1, which still counts as having alpha.
void fillPicture(KImage& image, int width, int height, bool alpha, int colours = 0)
{
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[size_t(width) * height]);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned r = (x * 37 + y * 11) & 0xFF;
            const unsigned g = (y * 53) & 0xFF;
            const unsigned b = (x * y * 7) & 0xFF;
            // Alpha is never 0 throughout: a 32-bit BMP with no alpha at all reads as opaque.
            uint32_t p = rgba(r, g, b, alpha ? (x * 29 + y * 3 + 1) & 0xFF : 255);
            if (colours > 0)
                p = rgba((x + y * width) % colours * 9, (x + y * width) % colours * 5, 200);
            pixels[size_t(y) * width + x] = p;
        }
    }
    // The image takes over the buffer, so pixels is empty after this call.
    image.setPixels(width, height, alpha, std::move(pixels));
}

// A smooth picture, so a lossy codec stays close to it.
void fillGradient(KImage& image, int width, int height)
{
    // Red grows with x and green with y while blue stays at 128. At width 64, neighbouring columns
    // differ by 3 or 4 levels and the last one reaches 63 * 255 / 64 = 251.
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[size_t(width) * height]);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = rgba(x * 255 / width, y * 255 / height, 128);
    image.setPixels(width, height, false, std::move(pixels));
}

// A failed encode is recorded as a test failure but does not stop the caller, which goes on with
// whatever bytes were written. A fatal ASSERT cannot be used here, because it needs a function
// that returns void.
Bytes encodeWith(KImageHandler& handler, const KImage& image, int quality = 90)
{
    Bytes out;
    EXPECT_TRUE(handler.encode(out, &image, quality));
    return out;
}

// Every kind without a case of its own, unknown numbers included, ends up with the GIF handler.
std::unique_ptr<KImageHandler> handlerOf(int kind)
{
    switch (kind) {
    case KImage::kKindBmp: return std::unique_ptr<KImageHandler>(new KImageHandlerBmp());
    case KImage::kKindJpg: return std::unique_ptr<KImageHandler>(new KImageHandlerJpg());
    case KImage::kKindTga: return std::unique_ptr<KImageHandler>(new KImageHandlerTga());
    case KImage::kKindPng: return std::unique_ptr<KImageHandler>(new KImageHandlerPng());
    default: return std::unique_ptr<KImageHandler>(new KImageHandlerGif());
    }
}

// A file of that kind; GIF files come from the test writer, as the game cannot write them.
Bytes encodeAs(int kind, const KImage& image)
{
    if (kind != KImage::kKindGif)
        return encodeWith(*handlerOf(kind), image);
    Bytes out;
    EXPECT_TRUE(testsupport::writeGif(image, out));
    return out;
}

// Sizes are compared first, since the loop indexes both buffers by the size of a. The comparison
// covers all 32 bits, alpha included. A failing ASSERT leaves just this helper, so the calling
// test keeps running.
void expectSamePixels(const KImage& a, const KImage& b)
{
    ASSERT_EQ(a.getWidth(), b.getWidth());
    ASSERT_EQ(a.getHeight(), b.getHeight());
    for (int i = 0; i < a.getWidth() * a.getHeight(); ++i)
        ASSERT_EQ(a.getPixels()[i], b.getPixels()[i]) << "pixel " << i;
}

TEST(KImage, KindComesFromTheLastExtensionWithoutCase)
{
    // The kind numbers are written out so that a renumbering of the constants shows up here. What
    // follows the last dot decides: "a.b.tga" is a TGA, while "gif.txt" is nothing known. The
    // spelling "jpeg" is not accepted, only "jpg".
    const struct {
        const char* name;
        int kind;
    } cases[] = {
        {"pics/splash.bmp", 0}, {"AD.JPG", 1},     {"a.b.tga", 2},  {"x.Png", 3}, {"anim.gif", 4},
        {"photo.jpeg", -1},     {"no_extension", -1}, {"gif.txt", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KImage::getImageKind(c.name), c.kind) << c.name;
    // Kind numbers just outside 0 to 4 must be refused whatever the data holds.
    KImage image;
    const unsigned char data[] = {1, 2, 3};
    EXPECT_FALSE(image.decodeImage(5, data, sizeof(data)));
    EXPECT_FALSE(image.decodeImage(-1, data, sizeof(data)));
}

TEST(KImage, LosslessFormatsRoundTrip)
{
    const struct {
        int kind;
        bool alpha;
        int colours;
    } cases[] = {
        {KImage::kKindBmp, false, 0}, {KImage::kKindBmp, true, 0}, {KImage::kKindTga, false, 0},
        {KImage::kKindTga, true, 0},  {KImage::kKindPng, false, 0}, {KImage::kKindPng, true, 0},
        {KImage::kKindGif, false, 2}, {KImage::kKindGif, false, 200},
    };
    // Odd widths exercise row padding; the large GIF refills its code table several times.
    const int sizes[][2] = {{1, 1}, {7, 5}, {301, 203}};
    // Eight format rows times three sizes make 24 round trips. The trace names the combination,
    // because a mismatch in expectSamePixels reports only a pixel index.
    for (const auto& c : cases) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " alpha " << c.alpha << " size " << size[0]);
            KImage original;
            fillPicture(original, size[0], size[1], c.alpha, c.colours);
            const Bytes file = encodeAs(c.kind, original);
            KImage decoded;
            ASSERT_TRUE(decoded.decodeImage(c.kind, file.data(), file.size()));
            // The alpha flag has to survive the trip as well as the pixels: an opaque picture must
            // not come back marked as having alpha.
            EXPECT_EQ(decoded.hasAlpha(), c.alpha);
            expectSamePixels(original, decoded);
        }
    }
}

TEST(KImage, JpegRoundTripStaysCloseAndOpaque)
{
    KImage original;
    fillGradient(original, 64, 48);
    KImageHandlerJpg jpg;
    const Bytes high = encodeWith(jpg, original, 95);
    // The second encoding serves only to show that the quality argument has an effect: lower
    // quality must give a smaller file.
    const Bytes low = encodeWith(jpg, original, 10);
    EXPECT_LT(low.size(), high.size());
    KImage decoded;
    ASSERT_TRUE(decoded.decodeImage(KImage::kKindJpg, high.data(), high.size()));
    ASSERT_EQ(decoded.getWidth(), 64);
    ASSERT_EQ(decoded.getHeight(), 48);
    EXPECT_FALSE(decoded.hasAlpha());
    for (int i = 0; i < 64 * 48; ++i) {
        const uint32_t a = original.getPixels()[i];
        const uint32_t b = decoded.getPixels()[i];
        // Shifts 0, 8 and 16 visit red, green and blue. Each may drift by up to 12 levels through
        // the lossy codec. Alpha is left out here and checked exactly below, as JPEG stores none
        // and the decoder must fill in 255.
        for (int shift = 0; shift < 24; shift += 8)
            ASSERT_NEAR(int((a >> shift) & 0xFF), int((b >> shift) & 0xFF), 12) << "pixel " << i;
        ASSERT_EQ(b >> 24, 255u);
    }
}

TEST(KImage, GifCannotHoldMoreThan256Colours)
{
    KImage image;
    // Asks for one colour index more than the 256 entries a GIF colour table can hold. The 1600
    // pixels are enough for the index to run through all 257 values several times.
    fillPicture(image, 40, 40, false, 257);
    Bytes out;
    EXPECT_FALSE(testsupport::writeGif(image, out));
    // A refusal must not leave a half-written file behind.
    EXPECT_TRUE(out.empty());
}

TEST(KImage, GifEncodingFailsWithOneLogLine)
{
    KImage image;
    fillPicture(image, 4, 4, false, 2);
    // Starting the capture after the picture is made limits the count to what encode itself logs.
    LogCapture log;
    Bytes out;
    EXPECT_FALSE(KImageHandlerGif().encode(out, &image, 0));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "GIF: encoding isn't supported");
}

// A BMP file header followed by an info header of the given size.
Bytes bmpHeader(int width, int height, int bits, uint32_t compression, uint32_t infoSize = 40,
                uint32_t paletteEntries = 0)
{
    // The buffer holds at least 54 bytes even when infoSize claims fewer, because the fields
    // written below reach up to byte 49. With infoSize 20, a buffer of 34 bytes would be overrun.
    Bytes b(14 + (infoSize < 40 ? 40 : infoSize), 0);
    b[0] = 'B';
    b[1] = 'M';
    // The offset follows the claimed sizes: three palette entries give 14 + 40 + 12 = 66. Neither
    // palette nor pixels are added here, so the caller has to append them in that order.
    const uint32_t offset = 14 + infoSize + paletteEntries * 4;
    // These copies use the host's byte order, which matches the little-endian BMP fields only on a
    // little-endian machine.
    std::memcpy(&b[10], &offset, 4);
    std::memcpy(&b[14], &infoSize, 4);
    std::memcpy(&b[18], &width, 4);
    std::memcpy(&b[22], &height, 4);
    b[26] = 1;
    b[28] = static_cast<unsigned char>(bits);
    std::memcpy(&b[30], &compression, 4);
    std::memcpy(&b[46], &paletteEntries, 4);
    return b;
}

TEST(KImage, BmpLayouts)
{
    // 3x2, 24 bits, bottom-up: the last stored row is the top row; each row is 9 bytes plus 3 of padding.
    for (uint32_t infoSize : {40u, 64u}) {
        // Pixel data starts at byte 54 for the 40-byte info header and at 78 for the 64-byte one,
        // so a decoder that assumed a fixed header size would read the second file wrongly.
        Bytes b = bmpHeader(3, 2, 24, 0, infoSize);
        const unsigned char rows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
        b.insert(b.end(), rows, rows + sizeof(rows));
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindBmp, b.data(), b.size())) << infoSize;
        EXPECT_FALSE(image.hasAlpha());
        // Pixels are stored as blue, green, red. The second stored row starts with 10, 11, 12 and
        // becomes the top row, so the first pixel is rgba(12, 11, 10).
        EXPECT_EQ(image.getPixels()[0], rgba(12, 11, 10));
        EXPECT_EQ(image.getPixels()[2], rgba(18, 17, 16));
        EXPECT_EQ(image.getPixels()[3], rgba(3, 2, 1));
    }

    // 1-bit, two palette entries, top-down (negative height).
    {
        Bytes b = bmpHeader(10, -1, 1, 0, 40, 2);
        const unsigned char palette[] = {0, 0, 0, 0, 255, 128, 64, 0};
        b.insert(b.end(), palette, palette + 8);
        // Ten one-bit pixels need two bytes, padded to four. The highest bit comes first: 0xA0 is
        // 10100000, so pixels 0 and 2 use palette entry 1, and 0x40 is 01000000, which sets pixel
        // 9.
        const unsigned char row[] = {0xA0, 0x40, 0, 0};
        b.insert(b.end(), row, row + 4);
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindBmp, b.data(), b.size()));
        EXPECT_EQ(image.getPixels()[0], rgba(64, 128, 255));
        EXPECT_EQ(image.getPixels()[1], rgba(0, 0, 0));
        EXPECT_EQ(image.getPixels()[2], rgba(64, 128, 255));
        EXPECT_EQ(image.getPixels()[9], rgba(64, 128, 255));
    }

    // 16-bit 5-6-5 bit fields.
    {
        Bytes b = bmpHeader(2, 1, 16, 3);
        const uint32_t masks[] = {0xF800, 0x07E0, 0x001F};
        b.insert(b.end(), reinterpret_cast<const unsigned char*>(masks), reinterpret_cast<const unsigned char*>(masks) + 12);
        // The three masks sit between the info header and the pixels, 12 bytes that bmpHeader does
        // not count. The offset therefore has to move from 54 to 66, or the masks would be read as
        // pixels.
        const uint32_t offset = uint32_t(b.size());
        std::memcpy(&b[10], &offset, 4);
        const unsigned char row[] = {0x00, 0xF8, 0xE0, 0x07};
        b.insert(b.end(), row, row + 4);
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindBmp, b.data(), b.size()));
        // The first pixel is 0xF800, five red bits at their maximum of 31, and 31 << 3 is 248. The
        // second is 0x07E0, six green bits at 63, and 63 << 2 is 252.
        EXPECT_EQ(image.getPixels()[0], rgba(248, 0, 0));
        EXPECT_EQ(image.getPixels()[1], rgba(0, 252, 0));
    }
}

// A bit-field BMP of one row of the pixels, bits 16 or 32, with masks red, green, blue.
Bytes bitFieldBmp(int bits, const uint32_t (&masks)[3], const std::vector<uint32_t>& pixels)
{
    Bytes b = bmpHeader(static_cast<int>(pixels.size()), 1, bits, 3);
    const auto* maskBytes = reinterpret_cast<const unsigned char*>(masks);
    b.insert(b.end(), maskBytes, maskBytes + 12);
    const uint32_t offset = uint32_t(b.size());
    std::memcpy(&b[10], &offset, 4);
    for (uint32_t pixel : pixels) {
        // Writes the low byte first. For 16-bit pixels two bytes are stored and anything above bit
        // 15 is dropped.
        for (int i = 0; i < bits / 8; ++i)
            b.push_back(static_cast<unsigned char>(pixel >> (8 * i)));
    }
    b.resize((b.size() + 3) / 4 * 4, 0);
    return b;
}

// Bit-field masks place each channel anywhere in the pixel, as one run of bits: narrower channels
// are scaled to the full range (the 16-bit 5-5-5 and 5-6-5 layouts are shifted up), wider ones keep
// their top 8 bits. An empty mask or one beyond the pixel is refused.
TEST(KImage, BmpBitFieldsWithAnyContiguousMasks)
{
    // In the first row, 0x12560340 splits into 0x12 for red, 0x034 for green after a shift by 4,
    // and 0x56 for blue. In the 10-bit row green is 0x200, and dropping two bits leaves 0x80.
    // Four-bit values are multiplied by 17, so 8 reads 136. The 5-5-5 row in 16 bits is shifted
    // instead, so 31 reads 248 and 16 reads 128.
    const struct {
        const char* what;
        int bits;
        uint32_t masks[3];
        uint32_t pixels[2];
        bool decodes;
        uint32_t first;
        uint32_t second;
    } cases[] = {
        {"8-8-8 at odd places", 32, {0xFF000000, 0x00000FF0, 0x00FF0000}, {0x12560340, 0xFF000FF0}, true,
         rgba(0x12, 0x34, 0x56), rgba(255, 255, 0)},
        {"10-10-10", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, {0x3FF80004, 0x00000000}, true,
         rgba(255, 0x80, 1), rgba(0, 0, 0)},
        {"4-4-4 in 16 bits", 16, {0x0F00, 0x00F0, 0x000F}, {0x0F81, 0x0010}, true, rgba(255, 136, 17),
         rgba(0, 17, 0)},
        {"5-5-5 in 16 bits", 16, {0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0x4210}, true, rgba(248, 248, 248),
         rgba(128, 128, 128)},
        {"empty mask", 32, {0x00FF0000, 0, 0x000000FF}, {0, 0}, false, 0, 0},
        {"mask past 16 bits", 16, {0x1F0000, 0x07E0, 0x001F}, {0, 0}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes b = bitFieldBmp(c.bits, c.masks, {c.pixels[0], c.pixels[1]});
        KImage image;
        LogCapture log;
        ASSERT_EQ(image.decodeImage(KImage::kKindBmp, b.data(), b.size()), c.decodes);
        // A refused file has no pixels to compare, so the loop moves on after checking its single
        // log line.
        if (!c.decodes) {
            EXPECT_EQ(log.lines.size(), 1u);
            continue;
        }
        EXPECT_FALSE(image.hasAlpha());
        EXPECT_EQ(image.getPixels()[0], c.first);
        EXPECT_EQ(image.getPixels()[1], c.second);
    }
}

// However narrow a channel, zero reads 0 and its full value 255: a one-bit white is white, not
// grey. Between them a value reads value * 255 / full, rounded.
TEST(KImage, BmpNarrowBitFieldChannelsSpanTheWholeRange)
{
    // Worked values: three bits holding 3 give 3 * 255 / 7 = 109.3, read as 109, and five bits
    // holding 16 give 131.6, read as 132. The same five-bit 16 in the 16-bit 5-5-5 layout above
    // reads 128, so the two rules must stay apart. One bit has no middle value, so its full value
    // stands in.
    const struct {
        int bits;
        uint32_t middle;
        unsigned middleReads;
    } widths[] = {{1, 1, 255},  {2, 1, 85},   {3, 3, 109},  {4, 8, 136},
                  {5, 16, 132}, {6, 32, 130}, {7, 64, 129}, {8, 128, 128}};
    for (const auto& w : widths) {
        SCOPED_TRACE(w.bits);
        const uint32_t full = (1u << w.bits) - 1;
        // Red above green above blue, each w.bits wide, in a 32-bit pixel.
        const uint32_t masks[3] = {full << (2 * w.bits), full << w.bits, full};
        const auto pixel = [&w](uint32_t r, uint32_t g, uint32_t b) {
            return r << (2 * w.bits) | g << w.bits | b;
        };
        // Zero, full and middle rotate through the channels, so that red, green and blue each meet
        // all three values.
        const Bytes b =
            bitFieldBmp(32, masks, {pixel(0, full, w.middle), pixel(full, w.middle, 0), pixel(w.middle, 0, full)});
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindBmp, b.data(), b.size()));
        EXPECT_EQ(image.getPixels()[0], rgba(0, 255, w.middleReads));
        EXPECT_EQ(image.getPixels()[1], rgba(255, w.middleReads, 0));
        EXPECT_EQ(image.getPixels()[2], rgba(w.middleReads, 0, 255));
    }
}

TEST(KImage, BmpRunLengthMethods)
{
    // RLE8 4x3: a run, an end of line, a delta, an absolute run of 3 (padded), end of bitmap. Rows are
    // bottom-up, and what no code reaches keeps palette entry 0.
    {
        Bytes b = bmpHeader(4, 3, 8, 1, 40, 3);
        const unsigned char palette[] = {9, 9, 9, 0, 0, 0, 255, 0, 0, 255, 0, 0};
        b.insert(b.end(), palette, palette + sizeof(palette));
        // Trace: 3,1 paints three red pixels in the bottom row; 0,0 moves up to the middle row;
        // 0,2,1,1 skips one to the right and one up, to the second pixel of the top row; 0,3 then
        // copies 2, 1, 2 as green, red, green, with a zero byte to keep the length even; 0,1 ends
        // the bitmap.
        const unsigned char codes[] = {3, 1, 0, 0, 0, 2, 1, 1, 0, 3, 2, 1, 2, 0, 0, 1};
        b.insert(b.end(), codes, codes + sizeof(codes));
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindBmp, b.data(), b.size()));
        const uint32_t bg = rgba(9, 9, 9), red = rgba(255, 0, 0), green = rgba(0, 255, 0);
        const uint32_t expected[12] = {bg, green, red, green, bg, bg, bg, bg, red, red, red, bg};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(image.getPixels()[i], expected[i]) << i;
    }
    // RLE4 3x1: a run of three alternating nibbles.
    {
        Bytes b = bmpHeader(3, 1, 4, 2, 40, 2);
        const unsigned char palette[] = {0, 0, 255, 0, 255, 0, 0, 0};
        b.insert(b.end(), palette, palette + sizeof(palette));
        // One byte holds two palette indexes, high nibble first. A run of 3 with 0x10 therefore
        // gives entries 1, 0, 1, which are blue, red, blue.
        const unsigned char codes[] = {3, 0x10, 0, 1};
        b.insert(b.end(), codes, codes + sizeof(codes));
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindBmp, b.data(), b.size()));
        EXPECT_EQ(image.getPixels()[0], rgba(0, 0, 255));
        EXPECT_EQ(image.getPixels()[1], rgba(255, 0, 0));
        EXPECT_EQ(image.getPixels()[2], rgba(0, 0, 255));
    }
}

// Common tools write RLE8 rows whose width is not a multiple of 4 with padding pixels inside the
// runs, past the end of the row, then an end of line: those pixels are dropped, and each row stays
// in place.
TEST(KImage, BmpRunLengthRowsPaddedInsideTheirRuns)
{
    Bytes b = bmpHeader(3, 2, 8, 1, 40, 4);
    const unsigned char palette[] = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    b.insert(b.end(), palette, palette + sizeof(palette));
    // Bottom row: a run of 4 red; top row: an absolute run green, blue, green and one padding pixel.
    const unsigned char codes[] = {4, 1, 0, 0, 0, 4, 2, 3, 2, 0, 0, 0, 0, 1};
    b.insert(b.end(), codes, codes + sizeof(codes));
    KImage image;
    ASSERT_TRUE(image.decodeImage(KImage::kKindBmp, b.data(), b.size()));
    const uint32_t red = rgba(255, 0, 0), green = rgba(0, 255, 0), blue = rgba(0, 0, 255);
    const uint32_t expected[6] = {green, blue, green, red, red, red};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(image.getPixels()[i], expected[i]) << i;
}

// Many writers leave the fourth byte of 32-bit pixels at 0: with no alpha anywhere the picture is
// opaque; one non-zero alpha byte makes every byte count.
TEST(KImage, Bmp32BitAlphaCountsOnlyWhenAnyIsSet)
{
    // Plain 32-bit files and bit-field files must follow the same rule, so both compressions
    // appear with and without alpha. In the last two rows the first pixel keeps alpha 0, and its
    // colour is kept too.
    const struct {
        uint32_t compression;
        unsigned secondAlpha;
        bool hasAlpha;
        uint32_t first;
        uint32_t second;
    } cases[] = {
        {0, 0, false, rgba(30, 20, 10, 255), rgba(60, 50, 40, 255)},
        {3, 0, false, rgba(30, 20, 10, 255), rgba(60, 50, 40, 255)},
        {0, 128, true, rgba(30, 20, 10, 0), rgba(60, 50, 40, 128)},
        {3, 128, true, rgba(30, 20, 10, 0), rgba(60, 50, 40, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "compression " << c.compression << " alpha " << c.secondAlpha);
        Bytes b = bmpHeader(2, 1, 32, c.compression);
        if (c.compression == 3) {
            // These masks leave the top byte outside red, green and blue, and the decoder is still
            // expected to treat it as alpha.
            const uint32_t masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
            b.insert(b.end(), reinterpret_cast<const unsigned char*>(masks),
                     reinterpret_cast<const unsigned char*>(masks) + 12);
            const uint32_t offset = uint32_t(b.size());
            std::memcpy(&b[10], &offset, 4);
        }
        const unsigned char row[] = {10, 20, 30, 0, 40, 50, 60, static_cast<unsigned char>(c.secondAlpha)};
        b.insert(b.end(), row, row + sizeof(row));
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindBmp, b.data(), b.size()));
        EXPECT_EQ(image.hasAlpha(), c.hasAlpha);
        EXPECT_EQ(image.getPixels()[0], c.first);
        EXPECT_EQ(image.getPixels()[1], c.second);
    }
}

// Width and height are written as one byte each, so they must stay below 256. Cases that need more
// set the high bytes 13 and 15 themselves. Image ID, colour map and pixels are left to the caller.
Bytes tgaHeader(int type, int width, int height, int depth, int descriptor)
{
    Bytes b(18, 0);
    b[2] = static_cast<unsigned char>(type);
    b[12] = static_cast<unsigned char>(width);
    b[14] = static_cast<unsigned char>(height);
    b[16] = static_cast<unsigned char>(depth);
    b[17] = static_cast<unsigned char>(descriptor);
    return b;
}

TEST(KImage, TgaOrientationAndRunLength)
{
    // Top-down (0x20) and right-to-left (0x10) rows of 2x2 raw pixels B, G, R.
    const unsigned char raw[] = {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
    // The stored pixels carry 1, 2, 3, 4 in their first byte, which is blue; topLeftRed is
    // compared with that channel. With bottom-up rows (0x00) the second stored row is on top, so
    // the corner is 3. With 0x30 the top row also runs from right to left, so it is 2.
    const struct {
        int descriptor;
        unsigned topLeftRed;
    } orientations[] = {{0x20, 1}, {0x00, 3}, {0x30, 2}, {0x10, 4}};
    for (const auto& o : orientations) {
        Bytes b = tgaHeader(2, 2, 2, 24, o.descriptor);
        b.insert(b.end(), raw, raw + sizeof(raw));
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindTga, b.data(), b.size()));
        EXPECT_EQ(image.getPixels()[0], rgba(0, 0, o.topLeftRed)) << o.descriptor;
    }

    // Type 10: a repeated packet and a raw packet fill a 3-pixel row of 32-bit pixels.
    Bytes b = tgaHeader(10, 3, 1, 32, 0x20);
    // The high bit of a packet byte marks a repeat and the low seven bits hold the count minus
    // one. So 0x81 repeats one pixel twice, and 0x00 announces a single raw pixel. Bytes run blue,
    // green, red, alpha.
    const unsigned char packets[] = {0x81, 1, 2, 3, 4, 0x00, 5, 6, 7, 8};
    b.insert(b.end(), packets, packets + sizeof(packets));
    KImage image;
    ASSERT_TRUE(image.decodeImage(KImage::kKindTga, b.data(), b.size()));
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_EQ(image.getPixels()[1], rgba(3, 2, 1, 4));
    EXPECT_EQ(image.getPixels()[2], rgba(7, 6, 5, 8));

    // 8-bit pixels through a 24-bit colour map, and grey levels without one.
    Bytes mapped = tgaHeader(1, 2, 1, 8, 0x20);
    // Byte 1 announces a colour map, byte 5 its two entries and byte 7 their 24 bits. The last two
    // bytes of the data below are the pixels, indexes 1 and 0, so the second entry appears first.
    mapped[1] = 1;
    mapped[5] = 2;
    mapped[7] = 24;
    const unsigned char map[] = {10, 20, 30, 40, 50, 60, 1, 0};
    mapped.insert(mapped.end(), map, map + sizeof(map));
    ASSERT_TRUE(image.decodeImage(KImage::kKindTga, mapped.data(), mapped.size()));
    EXPECT_EQ(image.getPixels()[0], rgba(60, 50, 40));
    EXPECT_EQ(image.getPixels()[1], rgba(30, 20, 10));
    Bytes grey = tgaHeader(3, 1, 1, 8, 0);
    grey.push_back(77);
    ASSERT_TRUE(image.decodeImage(KImage::kKindTga, grey.data(), grey.size()));
    EXPECT_EQ(image.getPixels()[0], rgba(77, 77, 77));
}

// A 1-pixel-wide GIF of ten rows, each its own colour.
Bytes tenRowGif(KImage& original)
{
    // Red runs from 0 to 180 in steps of 20, so a misplaced row can be told by its colour alone.
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[10]);
    for (int y = 0; y < 10; ++y)
        pixels[y] = rgba(y * 20, 0, 0);
    original.setPixels(1, 10, false, std::move(pixels));
    return encodeAs(KImage::kKindGif, original);
}

TEST(KImage, GifInterlacedRowsAndBackground)
{
    KImage original;
    Bytes file = tenRowGif(original);
    // Position of the descriptor's flag byte: 13 bytes of header, a 16-entry colour table of 48
    // bytes, then 9 bytes into the descriptor, 70 in all. The check for 0x2C confirms that the
    // writer put the descriptor right after the table.
    const size_t descriptorFlags = 13 + 3 * 16 + 9;
    ASSERT_EQ(file[descriptorFlags - 9], 0x2C);

    // Stored rows of an interlaced image land in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    Bytes interlaced = file;
    // Sets only the interlace flag and leaves the row data as written, so stored row n must now
    // appear at the position that order[n] names. The passes for ten rows are 0, 8, then 4, then
    // 2, 6, then the odd rows.
    interlaced[descriptorFlags] |= 0x40;
    KImage image;
    ASSERT_TRUE(image.decodeImage(KImage::kKindGif, interlaced.data(), interlaced.size()));
    const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int stored = 0; stored < 10; ++stored)
        EXPECT_EQ(image.getPixels()[order[stored]], original.getPixels()[stored]) << stored;

    // A logical screen larger than the image: the rest is the background colour (index 3 here).
    Bytes wide = file;
    // Bytes 6 and 8 are the low bytes of the screen's width and height, and byte 11 is the
    // background index. Comparing index 3 with row 3 relies on the writer numbering its colours in
    // order of appearance.
    wide[6] = 4;
    wide[8] = 12;
    wide[11] = 3;
    ASSERT_TRUE(image.decodeImage(KImage::kKindGif, wide.data(), wide.size()));
    ASSERT_EQ(image.getWidth(), 4);
    ASSERT_EQ(image.getHeight(), 12);
    EXPECT_EQ(image.getPixels()[0], original.getPixels()[0]);
    EXPECT_EQ(image.getPixels()[1], original.getPixels()[3]);
    // Pixel 44 is the start of the last row, below the ten-row image, while pixel 1 above lies to
    // its right; both must be background.
    EXPECT_EQ(image.getPixels()[11 * 4], original.getPixels()[3]);
}

// The same GIF with its colour table moved from the header to the image descriptor.
Bytes withLocalColourTableOnly(const Bytes& gif)
{
    // The low three bits of the flags give the table size: a value of 3 means 2^4 = 16 entries, or
    // 48 bytes. The code expects the image descriptor directly after the table, with no extension
    // block in between.
    const size_t tableBytes = 3 * (size_t(1) << ((gif[10] & 7) + 1));
    const size_t descriptorAt = 13 + tableBytes;
    Bytes out(gif.begin(), gif.begin() + 13);
    // Drops the global table flag and the size bits and keeps the other bits of the byte.
    out[10] = gif[10] & 0x70;
    out.insert(out.end(), gif.begin() + descriptorAt, gif.begin() + descriptorAt + 10);
    // The last byte copied is the descriptor's flag byte. It is replaced as a whole, which
    // announces a local table of the old global size and clears the interlace flag.
    out.back() = static_cast<unsigned char>(0x80 | (gif[10] & 7));
    out.insert(out.end(), gif.begin() + 13, gif.begin() + descriptorAt);
    out.insert(out.end(), gif.begin() + descriptorAt + 10, gif.end());
    return out;
}

// Tiny pictures hold fewer bytes after their colour table than larger ones; a table where a
// single image needs it (in its descriptor) is as good as one in the header.
TEST(KImage, TinyGifWithOnlyALocalColourTableDecodes)
{
    for (int size = 1; size <= 4; ++size) {
        SCOPED_TRACE(size);
        KImage original;
        // One colour per pixel, from 1 up to 16, so the table grows along with the picture.
        fillPicture(original, size, size, false, size * size);
        const Bytes file = withLocalColourTableOnly(encodeAs(KImage::kKindGif, original));
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindGif, file.data(), file.size()));
        expectSamePixels(image, original);

        // Cut inside the table, it is still refused.
        const size_t tableEnd = 13 + 10 + 3 * (size_t(1) << ((file[13 + 9] & 7) + 1));
        for (size_t length = 13 + 10; length < tableEnd; ++length) {
            KImage cut;
            LogCapture log;
            ASSERT_FALSE(cut.decodeImage(KImage::kKindGif, file.data(), length)) << length;
            // The exact message is checked, so the decoder has to look at the table's length
            // before it goes on to the image data.
            ASSERT_EQ(log.lines, std::vector<std::string>{"GIF: file is too short for its local colour table"});
        }
    }
}

TEST(KImage, GreyJpegGivesEqualChannels)
{
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        const Bytes file = testsupport::writeGreyJpeg(16, 8, progressive);
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindJpg, file.data(), file.size()));
        ASSERT_EQ(image.getWidth(), 16);
        for (int i = 0; i < 16 * 8; ++i) {
            const uint32_t p = image.getPixels()[i];
            ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF);
            ASSERT_EQ(p & 0xFF, (p >> 16) & 0xFF);
            // The expected level is four times the column plus the row: index 17 is column 1, row
            // 1, and reads 5. JPEG loss may move it by up to 8, but the three channels have to
            // stay identical.
            ASSERT_NEAR(int(p & 0xFF), (i % 16) * 4 + i / 16, 8) << i;
        }
    }
}

// Write callback for libpng. It appends to the Bytes whose address was given to png_set_write_fn,
// so that vector must outlive the writing.
void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

TEST(KImage, PalettedPngWithTransparencyGetsAlpha)
{
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point. setjmp then returns a non-zero value
    // and the assertion ends the test.
    ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
    png_set_write_fn(png, &file, appendPng, nullptr);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{10, 20, 30}, {40, 50, 60}};
    png_set_PLTE(png, info, palette, 2);
    // Only palette entry 0 gets an alpha value. Entries beyond the end of a tRNS chunk count as
    // opaque, which is why the second pixel is expected to have alpha 255.
    png_byte alpha[1] = {0};
    png_set_tRNS(png, info, alpha, 1, nullptr);
    png_write_info(png, info);
    png_byte row[2] = {0, 1};
    png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);

    KImage image;
    ASSERT_TRUE(image.decodeImage(KImage::kKindPng, file.data(), file.size()));
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_EQ(image.getPixels()[0], rgba(10, 20, 30, 0));
    EXPECT_EQ(image.getPixels()[1], rgba(40, 50, 60, 255));
}

// Appends one PNG chunk: big-endian length, four-letter type, data and checksum. The length covers
// the data alone, while the checksum covers type and data. The start of the type is kept as an
// index because the inserts may reallocate the vector.
void appendChunk(Bytes& out, const char* type, const Bytes& data)
{
    const uint32_t length = uint32_t(data.size());
    const unsigned char be[4] = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                                 static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    out.insert(out.end(), be, be + 4);
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uint32_t crc = uint32_t(crc32(0, out.data() + typeAt, uInt(4 + data.size())));
    const unsigned char c[4] = {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                                static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    out.insert(out.end(), c, c + 4);
}

// The premultiplied B, G, R, A variant: a CgBI chunk first and image data as raw deflate.
Bytes cgbiPng(const Bytes& filteredRows, int width, int height, int level = 9)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(out, "CgBI", Bytes{0x50, 0x00, 0x20, 0x06});
    // Size fields are filled through their lowest byte, so width and height must stay below 256.
    // The 8 and 6 stand for eight bits per channel and colour with alpha.
    Bytes header = {0, 0, 0, static_cast<unsigned char>(width), 0, 0, 0, static_cast<unsigned char>(height), 8, 6, 0, 0, 0};
    appendChunk(out, "IHDR", header);
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    // Negative window bits make zlib write raw deflate, without its header and checksum.
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // Compression runs in a single call and its result is not checked, so the rows must compress
    // into 1024 bytes.
    Bytes raw(1024);
    z.next_in = const_cast<unsigned char*>(filteredRows.data());
    z.avail_in = uInt(filteredRows.size());
    z.next_out = raw.data();
    z.avail_out = uInt(raw.size());
    deflate(&z, Z_FINISH);
    raw.resize(z.total_out);
    deflateEnd(&z);
    appendChunk(out, "IDAT", raw);
    appendChunk(out, "IEND", Bytes());
    return out;
}

TEST(KImage, CgbiPngIsSwappedAndUnpremultiplied)
{
    // One row, filter 0: B, G, R, A premultiplied.
    const Bytes rows = {0, 50, 100, 128, 128, 0, 0, 255, 255, 0, 0, 0, 0};
    const Bytes file = cgbiPng(rows, 3, 1);
    KImage image;
    ASSERT_TRUE(image.decodeImage(KImage::kKindPng, file.data(), file.size()));
    EXPECT_TRUE(image.hasAlpha());
    // Dividing by alpha 128 with integer arithmetic gives red 128 * 255 / 128 = 255, green 100 *
    // 255 / 128 = 199 and blue 50 * 255 / 128 = 99.
    EXPECT_EQ(image.getPixels()[0], rgba(255, 199, 99, 128));
    EXPECT_EQ(image.getPixels()[1], rgba(255, 0, 0, 255));
    EXPECT_EQ(image.getPixels()[2], rgba(0, 0, 0, 0));

    LogCapture log;
    // One filter byte and one pixel make 5 bytes where a row of three pixels needs 13. The decode
    // must fail with one log line, and the picture from the earlier decode must still be there.
    const Bytes shortRows = {0, 50, 100, 128, 128};
    const Bytes damaged = cgbiPng(shortRows, 3, 1);
    EXPECT_FALSE(image.decodeImage(KImage::kKindPng, damaged.data(), damaged.size()));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(image.getPixels()[1], rgba(255, 0, 0, 255));
}

// The bytes libpng writes for these rows with the given filter on every row, made into a CgBI file:
// a CgBI chunk first and the image data without its zlib header and checksum.
Bytes cgbiFromLibpng(const Bytes& bytes, int width, int height, int colourType, int filter, bool interlaced)
{
    Bytes plain;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Bytes();
    }
    png_set_write_fn(png, &plain, appendPng, nullptr);
    png_set_IHDR(png, info, width, height, 8, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, filter);
    png_write_info(png, info);
    // The row length is derived from the total, so bytes must hold exactly height rows of equal
    // size, without filter bytes. libpng adds those. It also does not know that the colours are in
    // blue, green, red order and stores them as given.
    const size_t rowBytes = bytes.size() / height;
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(const_cast<png_bytep>(bytes.data() + y * rowBytes));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);

    Bytes zlibData;
    Bytes out(plain.begin(), plain.begin() + 8);
    appendChunk(out, "CgBI", Bytes{0x50, 0x00, 0x20, 0x06});
    // Twelve bytes are the length, type and checksum around each chunk's data. Chunks other than
    // IHDR and IDAT are dropped, and appendChunk computes new checksums for those that are kept.
    for (size_t at = 8; at + 12 <= plain.size();) {
        const uint32_t length = (uint32_t(plain[at]) << 24) | (plain[at + 1] << 16) | (plain[at + 2] << 8) | plain[at + 3];
        const std::string type(plain.begin() + at + 4, plain.begin() + at + 8);
        const Bytes data(plain.begin() + at + 8, plain.begin() + at + 8 + length);
        if (type == "IDAT")
            zlibData.insert(zlibData.end(), data.begin(), data.end());
        else if (type == "IHDR")
            appendChunk(out, "IHDR", data);
        at += 12 + length;
    }
    // The image data may be spread over several IDAT chunks, with the two-byte zlib header in the
    // first and the four-byte checksum in the last, so both can be cut off only after joining
    // them.
    appendChunk(out, "IDAT", Bytes(zlibData.begin() + 2, zlibData.end() - 4));
    appendChunk(out, "IEND", Bytes());
    return out;
}

// Every alpha with colours of every level, through each row filter and the layouts CgBI files come
// in: colours are divided by alpha (c x 255 / a, at most 255) and kept where alpha is 0.
TEST(KImage, CgbiPngOfEveryFilterAndLayoutIsSwappedAndUnpremultiplied)
{
    const int size = 256;
    Bytes bgra;
    Bytes bgr;
    std::vector<uint32_t> expectedAlpha;
    std::vector<uint32_t> expectedOpaque;
    // The row number is the alpha and the column sets the colours, so each alpha from 0 to 255
    // meets each level of blue and red in one 256x256 picture.
    for (int a = 0; a < size; ++a) {
        for (int x = 0; x < size; ++x) {
            const unsigned b = x;
            const unsigned g = (x * 7 + a) & 0xFF;
            const unsigned r = 255 - x;
            bgra.insert(bgra.end(), {static_cast<unsigned char>(b), static_cast<unsigned char>(g),
                                     static_cast<unsigned char>(r), static_cast<unsigned char>(a)});
            bgr.insert(bgr.end(), {static_cast<unsigned char>(b), static_cast<unsigned char>(g),
                                   static_cast<unsigned char>(r)});
            // Colour 100 at alpha 200 gives 127, with the fraction dropped. Colour 200 at alpha
            // 100 would give 510 and is held at 255. Alpha 0 is handled apart to avoid dividing by
            // zero.
            auto divided = [a](unsigned c) { return a == 0 ? c : std::min(255u, c * 255 / a); };
            expectedAlpha.push_back(rgba(divided(r), divided(g), divided(b), a));
            expectedOpaque.push_back(rgba(r, g, b));
        }
    }
    const struct {
        const char* what;
        int colourType;
        int filter;
        bool interlaced;
    } cases[] = {
        {"no filter", PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_NONE, false},
        {"sub", PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_SUB, false},
        {"up", PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_UP, false},
        {"average", PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_AVG, false},
        {"paeth", PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_PAETH, false},
        {"every filter, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, PNG_ALL_FILTERS, true},
        {"opaque, every filter", PNG_COLOR_TYPE_RGB, PNG_ALL_FILTERS, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool alpha = c.colourType == PNG_COLOR_TYPE_RGB_ALPHA;
        const Bytes file = cgbiFromLibpng(alpha ? bgra : bgr, size, size, c.colourType, c.filter, c.interlaced);
        KImage image;
        LogCapture log;
        ASSERT_TRUE(image.decodeImage(KImage::kKindPng, file.data(), file.size()));
        // The streamed text is evaluated only when the check fails, and then there is at least one
        // line to show.
        EXPECT_TRUE(log.lines.empty()) << log.lines[0];
        EXPECT_EQ(image.hasAlpha(), alpha);
        ASSERT_EQ(image.getWidth(), size);
        ASSERT_EQ(image.getHeight(), size);
        const std::vector<uint32_t>& expected = alpha ? expectedAlpha : expectedOpaque;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(image.getPixels()[i], expected[i]) << "x " << i % size << " y " << i / size;
    }
}

// The CgBI path inflates the image data itself, so it checks the chunks' checksums as libpng would.
TEST(KImage, CgbiPngWithDamagedImageDataIsRefused)
{
    const Bytes rows = {0, 50, 100, 128, 128, 0, 0, 255, 255, 0, 0, 0, 0};
    // Stored without compression, so a damaged byte still inflates, to a wrong colour.
    Bytes file = cgbiPng(rows, 3, 1, 0);
    // Offset of the image data: the signature takes 8 bytes, the CgBI chunk 12 + 4, the IHDR chunk
    // 12 + 13, and the IDAT length and type 8, which makes 57.
    const size_t imageDataAt = 8 + 16 + 25 + 8;
    ASSERT_EQ(std::memcmp(&file[imageDataAt - 4], "IDAT", 4), 0);
    KImage image;
    ASSERT_TRUE(image.decodeImage(KImage::kKindPng, file.data(), file.size()));
    // The changed byte is the first pixel's green value, 100 turned into 36. The deflate stream
    // stays valid, so the chunk checksum is what reveals the damage.
    file[imageDataAt + 5 + 2] ^= 0x40; // past the stored block's header and the row's filter byte
    KImage damaged;
    LogCapture log;
    EXPECT_FALSE(damaged.decodeImage(KImage::kKindPng, file.data(), file.size()));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(damaged.getPixels(), nullptr);
}

// One file that must be refused. The text names it in the test trace, and kind selects the
// decoder.
struct BadInput {
    const char* what;
    int kind;
    Bytes data;
};

// Many cases carry extra bytes behind the header, so that a plain lack of data does not hide the
// fault they are meant to show.
std::vector<BadInput> malformedInputs()
{
    std::vector<BadInput> cases;
    cases.push_back({"empty BMP", KImage::kKindBmp, Bytes()});
    cases.push_back({"BMP without signature", KImage::kKindBmp, Bytes(60, 'x')});
    {
        Bytes b = bmpHeader(20000, 2, 24, 0);
        // Two rows of 60000 bytes need 120000, so there is plenty of data and the width alone has
        // to cause the refusal.
        b.resize(b.size() + 200000);
        cases.push_back({"BMP wider than the cap", KImage::kKindBmp, b});
    }
    {
        // This height has no positive counterpart in 32 bits, so turning it into a row count by
        // negation would overflow.
        Bytes b = bmpHeader(4, int(0x80000000u), 24, 0);
        cases.push_back({"BMP with the most negative height", KImage::kKindBmp, b});
    }
    {
        // At three bytes per pixel a row would take 6442450941 bytes, more than 32 bits can hold.
        Bytes b = bmpHeader(0x7FFFFFFF, 1, 24, 0);
        cases.push_back({"BMP whose row size overflows 32 bits", KImage::kKindBmp, b});
    }
    {
        Bytes b = bmpHeader(2, 2, 24, 0);
        const uint32_t offset = 1000000;
        std::memcpy(&b[10], &offset, 4);
        b.resize(b.size() + 16);
        cases.push_back({"BMP pixel offset past the end", KImage::kKindBmp, b});
    }
    {
        // 200 palette entries need 800 bytes, while the whole file has 62.
        Bytes b = bmpHeader(2, 2, 8, 0, 40, 200);
        b.resize(b.size() + 8);
        cases.push_back({"BMP palette longer than the file", KImage::kKindBmp, b});
    }
    {
        Bytes b = bmpHeader(2, 2, 7, 0);
        b.resize(b.size() + 64);
        cases.push_back({"BMP of 7 bits", KImage::kKindBmp, b});
    }
    {
        Bytes b = bmpHeader(2, 2, 24, 1);
        b.resize(b.size() + 64);
        cases.push_back({"BMP RLE8 at 24 bits", KImage::kKindBmp, b});
    }
    {
        Bytes b = bmpHeader(2, 2, 24, 9);
        b.resize(b.size() + 64);
        cases.push_back({"BMP unknown compression", KImage::kKindBmp, b});
    }
    {
        Bytes b = bmpHeader(4, 4, 8, 1, 40, 1);
        // The first four zeros fill the single palette entry. Then 0,0 ends a line, and 0,200
        // announces 200 literal pixels with one byte left.
        const unsigned char codes[] = {0, 0, 0, 0, 0, 0, 0, 200, 1};
        b.insert(b.end(), codes, codes + sizeof(codes));
        cases.push_back({"BMP RLE8 absolute run past the data", KImage::kKindBmp, b});
    }
    {
        Bytes b = bmpHeader(4, 4, 16, 3);
        // The red mask 0xF00F has a gap in the middle, so it cannot be read as one run of bits.
        const uint32_t masks[] = {0xF00F, 0xF0, 0xF00};
        b.insert(b.end(), reinterpret_cast<const unsigned char*>(masks), reinterpret_cast<const unsigned char*>(masks) + 12);
        b.resize(b.size() + 64);
        cases.push_back({"BMP with a bit-field mask in two runs", KImage::kKindBmp, b});
    }
    {
        Bytes b = bmpHeader(2, 2, 24, 0, 20);
        b.resize(b.size() + 64);
        cases.push_back({"BMP with a 20-byte info header", KImage::kKindBmp, b});
    }
    cases.push_back({"TGA shorter than its header", KImage::kKindTga, Bytes(17, 0)});
    {
        Bytes b = tgaHeader(2, 2, 2, 24, 0);
        // The ID field is said to take 200 bytes, but the file ends right after the 18-byte
        // header.
        b[0] = 200;
        cases.push_back({"TGA shorter than its ID field", KImage::kKindTga, b});
    }
    {
        Bytes b = tgaHeader(1, 2, 2, 8, 0);
        b[1] = 1;
        // 65535 map entries of three bytes would need 196605 bytes, and none follow.
        b[5] = 0xFF;
        b[6] = 0xFF;
        b[7] = 24;
        cases.push_back({"TGA colour map longer than the file", KImage::kKindTga, b});
    }
    {
        Bytes b = tgaHeader(1, 2, 2, 8, 0);
        b[1] = 1;
        b[5] = 1;
        b[7] = 16;
        b.resize(b.size() + 16);
        cases.push_back({"TGA 16-bit colour map", KImage::kKindTga, b});
    }
    {
        Bytes b = tgaHeader(2, 2, 2, 12, 0);
        b.resize(b.size() + 64);
        cases.push_back({"TGA of 12 bits", KImage::kKindTga, b});
    }
    {
        Bytes b = tgaHeader(2, 0, 2, 24, 0);
        cases.push_back({"TGA of width 0", KImage::kKindTga, b});
    }
    {
        Bytes b = tgaHeader(10, 2, 1, 24, 0);
        // 0x82 repeats a pixel three times in a row that is only two pixels wide.
        const unsigned char packet[] = {0x82, 1, 2, 3};
        b.insert(b.end(), packet, packet + sizeof(packet));
        cases.push_back({"TGA packet crossing the end of a row", KImage::kKindTga, b});
    }
    {
        Bytes b = tgaHeader(10, 4, 4, 24, 0);
        // 0x03 announces four raw pixels, 12 bytes, but just three bytes follow.
        const unsigned char packet[] = {0x03, 1, 2, 3};
        b.insert(b.end(), packet, packet + sizeof(packet));
        cases.push_back({"TGA raw packet past the data", KImage::kKindTga, b});
    }
    {
        Bytes b = tgaHeader(2, 0, 0, 24, 0);
        // With these high bytes set, both sides measure 0x5000, or 20480 pixels.
        b[13] = 0x50;
        b[15] = 0x50;
        cases.push_back({"TGA taller and wider than the cap", KImage::kKindTga, b});
    }
    cases.push_back({"GIF of 12 bytes", KImage::kKindGif, Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0}});
    {
        // The flags 0x87 promise a global table of 256 entries, or 768 bytes, in a file of 100.
        Bytes b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0};
        b.resize(100);
        cases.push_back({"GIF global table longer than the file", KImage::kKindGif, b});
    }
    {
        Bytes b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
        cases.push_back({"GIF trailer before any image", KImage::kKindGif, b});
    }
    {
        Bytes b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x99, 0, 0};
        cases.push_back({"GIF unknown block", KImage::kKindGif, b});
    }
    {
        Bytes b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 1, 0, 0, 8, 2, 0x4C, 0x01, 0, 0x3B};
        cases.push_back({"GIF image wider than the cap", KImage::kKindGif, b});
    }
    {
        // GIF codes are at most 12 bits long. A starting size of 12 would already need 13-bit
        // codes, so it has to be refused.
        Bytes b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 12, 1, 0, 0, 0x3B};
        cases.push_back({"GIF with LZW code size 12", KImage::kKindGif, b});
    }
    {
        Bytes b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x21, 0xF9, 200, 1, 2};
        cases.push_back({"GIF extension past the end", KImage::kKindGif, b});
    }
    cases.push_back({"JPEG of noise", KImage::kKindJpg, Bytes(300, 0x55)});
    {
        Bytes b = testsupport::writeGreyJpeg(8, 8, false);
        // The frame header's height and width (SOF0 follows the tables of a default file).
        for (size_t i = 0; i + 8 < b.size(); ++i) {
            // Height and width are big-endian and start 5 and 7 bytes after the marker. Changing
            // their high bytes turns 8 into 0x7F08, which is 32520.
            if (b[i] == 0xFF && b[i + 1] == 0xC0) {
                b[i + 5] = 0x7F;
                b[i + 7] = 0x7F;
                break;
            }
        }
        cases.push_back({"JPEG larger than the cap", KImage::kKindJpg, b});
    }
    cases.push_back({"PNG signature only", KImage::kKindPng, Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}});
    {
        KImage big;
        fillPicture(big, 3, 3, false);
        Bytes b = encodeWith(*handlerOf(KImage::kKindPng), big);
        // IHDR width 0x00010000, with its checksum mended so only the size is wrong.
        b[16 + 1] = 0x01;
        b[16 + 3] = 0x00;
        // The checksum covers the four type bytes and 13 header bytes from offset 12 on, and is
        // stored at offset 29.
        const uint32_t crc = uint32_t(crc32(0, b.data() + 12, 17));
        b[29] = static_cast<unsigned char>(crc >> 24);
        b[30] = static_cast<unsigned char>(crc >> 16);
        b[31] = static_cast<unsigned char>(crc >> 8);
        b[32] = static_cast<unsigned char>(crc);
        cases.push_back({"PNG wider than the cap", KImage::kKindPng, b});
    }
    {
        Bytes rows(1 + 4 * 3, 0);
        Bytes b = cgbiPng(rows, 3, 1);
        b[8 + 16 + 8 + 7] = 200;
        cases.push_back({"CgBI PNG whose header promises more rows", KImage::kKindPng, b});
    }
    return cases;
}

TEST(KImage, MalformedInputsFailWithOneLogLine)
{
    for (const BadInput& c : malformedInputs()) {
        SCOPED_TRACE(c.what);
        KImage image;
        // The image starts out with a picture, so that the checks below can tell whether a failed
        // decode has touched it.
        fillPicture(image, 2, 2, false);
        const uint32_t before = image.getPixels()[0];
        LogCapture log;
        // Empty input is passed as a null pointer with length 0, since an empty vector promises
        // nothing about the pointer it returns.
        EXPECT_FALSE(image.decodeImage(c.kind, c.data.empty() ? nullptr : c.data.data(), c.data.size()));
        EXPECT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines.back());
        EXPECT_EQ(image.getWidth(), 2);
        EXPECT_EQ(image.getPixels()[0], before);
    }
}

TEST(KImage, JpegLackingOnlyItsEndMarkerDecodes)
{
    // The sizes lie below, on and just above a multiple of JPEG's 8-pixel blocks. Success and
    // dimensions are checked, not pixel values.
    for (int size : {7, 16, 33}) {
        SCOPED_TRACE(size);
        KImage original;
        fillPicture(original, size, size, false);
        const Bytes file = encodeWith(*handlerOf(KImage::kKindJpg), original);
        ASSERT_GT(file.size(), 2u);
        ASSERT_EQ(file[file.size() - 2], 0xFF);
        ASSERT_EQ(file[file.size() - 1], 0xD9);
        KImage image;
        ASSERT_TRUE(image.decodeImage(KImage::kKindJpg, file.data(), file.size() - 2));
        EXPECT_EQ(image.getWidth(), size);
        EXPECT_EQ(image.getHeight(), size);
    }
}

TEST(KImage, EveryTruncationOfAFileFails)
{
    // What a file may lose at its end and still be whole: BMP the last row's padding, GIF its
    // trailer, block terminator and the byte holding only its end code, JPEG its end marker.
    const struct {
        int kind;
        size_t optionalTail;
        // JPEG is tried at every seventh length, which keeps down the number of decodes for this
        // format.
        size_t step;
    } cases[] = {
        {KImage::kKindBmp, 3, 1}, {KImage::kKindTga, 0, 1}, {KImage::kKindGif, 3, 1},
        {KImage::kKindPng, 0, 1}, {KImage::kKindJpg, 2, 7},
    };
    for (const auto& c : cases) {
        KImage original;
        fillPicture(original, 7, 5, c.kind != KImage::kKindGif && c.kind != KImage::kKindJpg,
                    c.kind == KImage::kKindGif ? 30 : 0);
        const Bytes file = encodeAs(c.kind, original);
        // Without this check the unsigned subtraction in the loop condition could wrap around to a
        // huge bound.
        ASSERT_GT(file.size(), c.optionalTail);
        for (size_t length = 0; length < file.size() - c.optionalTail; length += c.step) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " length " << length << " of " << file.size());
            // Decoding from a copy of just the kept bytes means that the rest of the file does not
            // lie in memory behind the cut.
            Bytes cut(file.begin(), file.begin() + length);
            KImage image;
            LogCapture log;
            ASSERT_FALSE(image.decodeImage(c.kind, cut.data(), cut.size()));
            ASSERT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines[0]);
            // The image was new, so a failed decode must leave it without pixels, not with the
            // rows read before the cut.
            ASSERT_EQ(image.getPixels(), nullptr);
        }
    }
}

std::vector<BadInput> tinyFilesDeclaringHugePictures()
{
    std::vector<BadInput> cases;
    // A 16000 x 16000 screen around a 1 x 1 image.
    cases.push_back({"29-byte GIF", KImage::kKindGif,
                     Bytes{'G', 'I', 'F', '8', '9', 'a', 0x80, 0x3E, 0x80, 0x3E, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0,
                           1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B}});
    {
        // 16000 x 16000 and at once the end of the bitmap.
        Bytes b = bmpHeader(16000, 16000, 8, 1, 40, 1);
        // Four zeros are the one palette entry, and 0,1 ends the bitmap, which brings the file to
        // 54 + 6 = 60 bytes. A full picture would take 16000 * 16000 * 4 bytes, about 1 GB.
        const unsigned char rest[] = {0, 0, 0, 0, 0, 1};
        b.insert(b.end(), rest, rest + sizeof(rest));
        cases.push_back({"60-byte RLE BMP", KImage::kKindBmp, b});
    }
    {
        Bytes b = tgaHeader(10, 0, 0, 24, 0);
        // The little-endian pair 0xA0, 0x0F is 4000. The single packet repeats one pixel 128
        // times, while the picture has 16 million.
        b[12] = 0xA0;
        b[13] = 0x0F;
        b[14] = 0xA0;
        b[15] = 0x0F;
        const unsigned char packet[] = {0xFF, 1, 2, 3};
        b.insert(b.end(), packet, packet + sizeof(packet));
        cases.push_back({"22-byte RLE TGA of 4000 x 4000", KImage::kKindTga, b});
    }
    {
        Bytes b = testsupport::writeGreyJpeg(8, 8, true);
        for (size_t i = 0; i + 8 < b.size(); ++i) {
            // 0xC2 marks a progressive frame. Its height and width are overwritten with 0x0FA0, or
            // 4000, high byte first.
            if (b[i] == 0xFF && b[i + 1] == 0xC2) {
                b[i + 5] = 0x0F;
                b[i + 6] = 0xA0;
                b[i + 7] = 0x0F;
                b[i + 8] = 0xA0;
                break;
            }
        }
        cases.push_back({"progressive JPEG of 4000 x 4000", KImage::kKindJpg, b});
    }
    {
        KImage one;
        fillPicture(one, 1, 1, false);
        const Bytes whole = encodeWith(*handlerOf(KImage::kKindPng), one);
        // Signature and header, then a text chunk that claims 1 GiB and holds 16 bytes.
        Bytes b(whole.begin(), whole.begin() + 33);
        const unsigned char chunk[] = {0x40, 0, 0, 0, 't', 'E', 'X', 't'};
        b.insert(b.end(), chunk, chunk + sizeof(chunk));
        b.resize(b.size() + 16, 'x');
        cases.push_back({"57-byte PNG with a chunk of 1 GiB", KImage::kKindPng, b});
    }
    {
        Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The filtered rows would take 4000 * 12001 bytes, about 48 MB. Deflate expands by a
        // factor of roughly 1000 at best, so 12 bytes can yield around 12 KB.
        appendChunk(b, "IHDR", Bytes{0, 0, 0x0F, 0xA0, 0, 0, 0x0F, 0xA0, 8, 2, 0, 0, 0});
        appendChunk(b, "IDAT", Bytes{0x78, 0x9C, 0x63, 0x60, 0x18, 0x05, 0, 0, 0, 0, 0, 0});
        appendChunk(b, "IEND", Bytes());
        cases.push_back({"PNG of 4000 x 4000 with 12 bytes of image data", KImage::kKindPng, b});
    }
    return cases;
}

// Before anything is allocated for the pixels, the declared size is held against the size cap and
// against what the bytes present could hold.
TEST(KImage, TinyFilesDeclaringHugePicturesAllocateNothing)
{
    for (const BadInput& c : tinyFilesDeclaringHugePictures()) {
        SCOPED_TRACE(c.what);
        KImage image;
        LogCapture log;
        // Measuring starts after the image and the capture exist, so the growth comes from the
        // decode.
        testsupport::PeakMemory memory;
        ASSERT_TRUE(memory.isMeasuring());
        EXPECT_FALSE(image.decodeImage(c.kind, c.data.data(), c.data.size()));
        // The limit is 16 MiB. The smallest of the large pictures, 4000x4000 at four bytes per
        // pixel, would need 64 million bytes, and the text chunk 1 GiB, so reserving either would
        // exceed it.
        EXPECT_LT(memory.growthBytes(), 16 << 20);
        EXPECT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines.back());
        EXPECT_EQ(image.getPixels(), nullptr);
    }
}

} // namespace
