// Writes the generated seeds of the fuzz targets: pictures of every kind and layout the codecs
// read, binary records, levels, entity records, skeletons, and copies of the shipped files each
// reader takes.
//
//   fuzz_seed_maker <assets folder> <output folder>
//
// Each target's seeds go to <output folder>/<target>/; tools/fuzz.sh passes them to the target
// beside the hand-written seeds of fuzz/seeds/<target>/.

#include "KImage.h"
#include "fuzz/WorldSeeds.h"
#include "game/app/player/LevelProgress.h"
#include "generic/KImageCodec.h"
#include "generic/KImageHandlerBmp.h"
#include "generic/KImageHandlerJpg.h"
#include "generic/KImageHandlerPng.h"
#include "generic/KImageHandlerTga.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Path.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Set once in main before a maker runs; the seed paths and the temporary files are all built from
// it.
std::string g_output;
// Only ever goes from false to true. A failed seed doesn't stop the run: the other makers carry
// on, and main turns the flag into exit status 1 at the end.
bool g_failed = false;

bool makeFolder(const std::string& path)
{
    // mkdir makes one level only, so the parent must be there already. A folder left by an earlier
    // run gives EEXIST, which counts as success and lets the tool run again over its own output.
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

void writeSeed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    const std::string folder = g_output + "/" + target;
    const std::string path = folder + "/" + name;
    std::ofstream out;
    // When the folder can't be made the stream stays closed, and writing bytes to it sets its
    // error state. The single check after the write thus covers a missing folder, a failed open
    // and a failed write.
    if (makeFolder(folder))
        out.open(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz_seed_maker: cannot write %s\n", path.c_str());
        g_failed = true;
    }
}

// A source that can't be opened is reported and skipped, so one absent file costs one seed and the
// final exit status.
void copySeed(const std::string& target, const std::string& sourcePath, const std::string& name)
{
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz_seed_maker: cannot read %s\n", sourcePath.c_str());
        g_failed = true;
        return;
    }
    writeSeed(target, name, Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// put16 and put32 overwrite bytes in place, low byte first, and don't grow the vector: the header
// must already be long enough to hold the field.
void put16(Bytes& b, size_t at, uint32_t v) { KImageCodec::writeLe16(&b[at], v); }
void put32(Bytes& b, size_t at, uint32_t v) { KImageCodec::writeLe32(&b[at], v); }
// Takes unsigned values so that callers can pass computed ones such as i * 37 & 255 in braces,
// which a list of unsigned char would reject as narrowing. Only the low eight bits of a value are
// kept.
void append(Bytes& b, std::initializer_list<unsigned> values)
{
    for (unsigned v : values)
        b.push_back(static_cast<unsigned char>(v));
}

// A picture with a colour ramp, and alpha from opaque to clear when asked.
void fillPicture(KImage& image, int width, int height, bool alpha)
{
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[static_cast<size_t>(width) * height]);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The ramp reaches both ends: at width 6, x = 0 gives 255, x = 2 gives 153 and x = 5
            // gives 0. A picture one pixel wide divides by 1 instead of 0 and stays opaque.
            const uint32_t a = alpha ? static_cast<uint32_t>(255 - (x * 255) / (width > 1 ? width - 1 : 1)) : 255;
            pixels[y * width + x] = KImageCodec::packPixel((x * 40) & 255, (y * 60) & 255, ((x + y) * 25) & 255, a);
        }
    }
    image.setPixels(width, height, alpha, std::move(pixels));
}

// After a failed encode the caller still gets whatever the buffer holds and writes it; the failure
// shows in the message and the exit status.
Bytes encodeWith(KImageHandler& handler, int width, int height, bool alpha, int quality = 90)
{
    KImage image;
    fillPicture(image, width, height, alpha);
    Bytes out;
    if (!handler.encode(out, &image, quality)) {
        std::fprintf(stderr, "fuzz_seed_maker: an encoder failed\n");
        g_failed = true;
    }
    return out;
}

// BMP: file header and a BITMAPINFOHEADER of the given layout; the pixel offset follows the
// palette (entries of four bytes) and any bit-field masks.
Bytes bmpHeader(int32_t width, int32_t height, int bits, uint32_t compression, uint32_t paletteEntries,
                uint32_t maskBytes = 0)
{
    // 54 bytes are the 14-byte file header and the 40-byte info header. Fields not set below stay
    // zero, among them the file size at 2 and the image size at 34.
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    // For example, a 1-bit picture with 2 palette entries starts its pixels at 54 + 8 = 62, and
    // the 5-6-5 one with 12 bytes of masks at 66. Callers must append exactly that many bytes
    // before the pixels.
    put32(b, 10, 54 + paletteEntries * 4 + maskBytes);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(width));
    // A negative height marks a top-down picture and is stored in two's complement: -3 becomes
    // 0xFFFFFFFD.
    put32(b, 22, static_cast<uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, static_cast<uint32_t>(bits));
    put32(b, 30, compression);
    put32(b, 46, paletteEntries);
    return b;
}

void appendPalette(Bytes& b, unsigned entries)
{
    // Multiplication binds tighter than &, so each component wraps to a byte: entry 3 is 111, 273
    // & 255 = 17, 39. The fourth byte is the reserved one and stays 0.
    for (unsigned i = 0; i < entries; ++i)
        append(b, {i * 37 & 255, i * 91 & 255, i * 13 & 255, 0});
}

void makeBmpSeeds()
{
    KImageHandlerBmp bmp;
    writeSeed("picture_bmp", "rgb24.bmp", encodeWith(bmp, 7, 5, false));
    writeSeed("picture_bmp", "rgba32.bmp", encodeWith(bmp, 6, 4, true));

    // 1, 4 and 8 bits through a palette, bottom-up and top-down; rows padded to four bytes.
    for (int bits : {1, 4, 8}) {
        // The palette is full, so whatever bit pattern the pixel bytes below form, each index has
        // an entry.
        const unsigned entries = 1u << bits;
        for (int32_t height : {3, -3}) {
            Bytes b = bmpHeader(9, height, bits, 0, entries);
            appendPalette(b, entries);
            // Rounds the row up to whole 32-bit words. Nine pixels take 4 bytes at 1 bit, 8 bytes
            // at 4 bits (36 bits, two words) and 12 bytes at 8 bits.
            const size_t rowBytes = ((9 * static_cast<size_t>(bits) + 31) / 32) * 4;
            // Three rows in both cases: the sign of the height changes their order, not their
            // number.
            for (size_t i = 0; i < rowBytes * 3; ++i)
                b.push_back(static_cast<unsigned char>(i * 29));
            writeSeed("picture_bmp", "palette" + std::to_string(bits) + (height < 0 ? "-topdown" : "") + ".bmp", b);
        }
    }
    // 16 bits, 5-6-5 bit fields, and 32 bits with a zero fourth byte (opaque).
    {
        // Compression 3 announces bit fields. The three little-endian masks that follow are
        // 0xF800, 0x07E0 and 0x001F. Each row is three 2-byte pixels and two bytes of padding, 8
        // in all, and the first row holds pure red, green and blue.
        Bytes b = bmpHeader(3, 2, 16, 3, 0, 12);
        append(b, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0});
        append(b, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0, 0xFF, 0xFF, 0x12, 0x34, 0x56, 0x78, 0, 0});
        writeSeed("picture_bmp", "bitfields16.bmp", b);
    }
    {
        Bytes b = bmpHeader(2, 2, 32, 0, 0);
        append(b, {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 100, 110, 120, 0});
        writeSeed("picture_bmp", "unused-alpha32.bmp", b);
    }
    // RLE8: runs, an absolute run, a delta and end codes; rows of a width that is not a multiple of 4.
    {
        Bytes b = bmpHeader(5, 4, 8, 1, 4);
        appendPalette(b, 4);
        // 5, 1 is a run of five pixels of index 1 and 0, 0 ends the row. 0, 5 opens five literal
        // indexes, 2 3 2 1 3, followed by a zero because an absolute run must fill whole 16-bit
        // words. The closing 0, 1 ends the picture.
        append(b, {5, 1, 0, 0, 0, 5, 2, 3, 2, 1, 3, 0, 0, 2, 1, 1, 2, 2, 0, 0, 4, 3, 0, 1});
        writeSeed("picture_bmp", "rle8.bmp", b);
    }
    // RLE4: runs of alternating nibbles and an absolute run.
    {
        Bytes b = bmpHeader(6, 2, 4, 2, 3);
        appendPalette(b, 3);
        // 6, 0x12 paints 1 2 1 2 1 2. The absolute run 0, 6 packs the indexes 0 1 2 0 1 2 into
        // three bytes, so a fourth, zero byte pads it to an even length. The indexes stay below
        // the 3 palette entries.
        append(b, {6, 0x12, 0, 0, 0, 6, 0x01, 0x20, 0x12, 0, 0, 1});
        writeSeed("picture_bmp", "rle4.bmp", b);
    }
}

Bytes tgaHeader(int type, int width, int height, int depth, int descriptor)
{
    // The zeroes mean no identification field and no colour map. Colour-mapped seeds must
    // afterwards set the map flag at 1, the entry count at 5 and the bits per entry at 7.
    Bytes b(18, 0);
    b[2] = static_cast<unsigned char>(type);
    put16(b, 12, static_cast<uint32_t>(width));
    put16(b, 14, static_cast<uint32_t>(height));
    b[16] = static_cast<unsigned char>(depth);
    b[17] = static_cast<unsigned char>(descriptor);
    return b;
}

void makeTgaSeeds()
{
    KImageHandlerTga tga;
    writeSeed("picture_tga", "rgb.tga", encodeWith(tga, 7, 5, false));
    writeSeed("picture_tga", "rgba.tga", encodeWith(tga, 6, 4, true));

    // Raw true colour in every orientation, 16, 24 and 32 bits.
    for (int depth : {16, 24, 32}) {
        for (int descriptor : {0x00, 0x10, 0x20, 0x30}) {
            // 0x10 turns the columns right to left and 0x20 the rows top to bottom. The low four
            // bits count the alpha bits, so only the 32-bit pictures add 8; the seed's name leaves
            // that out, as in raw32-48.tga.
            Bytes b = tgaHeader(2, 3, 2, depth, descriptor | (depth == 32 ? 8 : 0));
            // TGA rows have no padding, so the six pixels take exactly 12, 18 or 24 bytes.
            for (int i = 0; i < 3 * 2 * depth / 8; ++i)
                b.push_back(static_cast<unsigned char>(i * 23));
            writeSeed("picture_tga", "raw" + std::to_string(depth) + "-" + std::to_string(descriptor) + ".tga", b);
        }
    }
    // Colour-mapped (raw and run-length), grey (raw and run-length), run-length true colour.
    {
        Bytes b = tgaHeader(1, 3, 1, 8, 0x20);
        b[1] = 1;
        put16(b, 5, 3);
        b[7] = 24;
        // Three palette entries of three bytes each come first, then one index for each of the
        // three pixels.
        append(b, {10, 20, 30, 40, 50, 60, 70, 80, 90, 2, 0, 1});
        writeSeed("picture_tga", "mapped.tga", b);
        Bytes r = tgaHeader(9, 4, 1, 8, 0x20);
        r[1] = 1;
        put16(r, 5, 2);
        r[7] = 24;
        // After two palette entries, 0x82 repeats the next index 3 times (the low seven bits plus
        // one) and 0x00 introduces a single literal index, which makes the row of 4.
        append(r, {1, 2, 3, 4, 5, 6, 0x82, 1, 0x00, 0});
        writeSeed("picture_tga", "mapped-rle.tga", r);
    }
    {
        Bytes b = tgaHeader(3, 2, 2, 8, 0);
        append(b, {0, 80, 160, 255});
        writeSeed("picture_tga", "grey.tga", b);
        Bytes r = tgaHeader(11, 4, 1, 8, 0x20);
        // 0x81 repeats the grey 90 twice and 0x01 is followed by two literal greys, 4 pixels in
        // all.
        append(r, {0x81, 90, 0x01, 10, 200});
        writeSeed("picture_tga", "grey-rle.tga", r);
    }
    {
        Bytes b = tgaHeader(10, 5, 1, 32, 0x28);
        // A run of three copies of one 4-byte pixel, then a packet of two literal pixels, fills
        // the width of 5.
        append(b, {0x82, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12});
        writeSeed("picture_tga", "truecolour-rle.tga", b);
    }
}

// GIF: a global palette of 4 entries, one image of 4 x 3 in LZW with a minimum code size of 2.
Bytes gifFile(bool interlaced, bool transparent, bool twoFrames)
{
    // In 0x81 the top bit says that a global palette follows and the low three bits give its size,
    // 2 to the power 1 + 1 = 4 entries.
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 3, 0, 0x81, 0, 0};
    append(b, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    const int frames = twoFrames ? 2 : 1;
    for (int frame = 0; frame < frames; ++frame) {
        // 0x09 combines the transparency flag with disposal method 2, restore to background. The
        // delay is 10 hundredths of a second and palette entry 1 is the clear one.
        if (transparent)
            append(b, {0x21, 0xF9, 4, 0x09, 10, 0, 1, 0});
        // The interlace flag changes only where decoded rows land: with three rows the passes
        // place them at 0, 2 and 1. The index data is the same either way.
        append(b, {0x2C, 0, 0, 0, 0, 4, 0, 3, 0, interlaced ? 0x40u : 0u});
        // The twelve indexes 0 1 2 3 / 1 2 3 0 / 2 3 0 1, a clear code before every pair so the
        // codes stay 3 bits wide, then the end code.
        const unsigned indexes[12] = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1};
        // With a minimum code size of 2, code 4 clears the table, 5 ends the data and new entries
        // start at 6. Clearing before each pair keeps the table from growing to 8 entries, where
        // codes would widen to 4 bits.
        std::vector<unsigned> codes;
        for (int i = 0; i < 12; i += 2)
            codes.insert(codes.end(), {4, indexes[i], indexes[i + 1]});
        codes.push_back(5);
        Bytes packed;
        uint32_t bits = 0;
        int count = 0;
        for (unsigned code : codes) {
            // Codes are packed from the lowest bit up: 4, 0, 1 give 4 + (1 << 6) = 0x44 as the
            // first byte. At most 7 bits are left over from a pass, so the accumulator never holds
            // more than 10.
            bits |= code << count;
            count += 3;
            while (count >= 8) {
                packed.push_back(static_cast<unsigned char>(bits & 255));
                bits >>= 8;
                count -= 8;
            }
        }
        // 19 codes of 3 bits are 57 bits, so one bit remains after seven full bytes and needs an
        // eighth.
        if (count > 0)
            packed.push_back(static_cast<unsigned char>(bits & 255));
        b.push_back(2);
        // The data fits one sub-block, whose length byte can state at most 255. The zero pushed
        // after it ends the list of sub-blocks.
        b.push_back(static_cast<unsigned char>(packed.size()));
        b.insert(b.end(), packed.begin(), packed.end());
        b.push_back(0);
    }
    b.push_back(0x3B);
    return b;
}

void makeGifSeeds()
{
    writeSeed("picture_gif", "plain.gif", gifFile(false, false, false));
    writeSeed("picture_gif", "interlaced.gif", gifFile(true, false, false));
    writeSeed("picture_gif", "transparent.gif", gifFile(false, true, false));
    writeSeed("picture_gif", "two-frames.gif", gifFile(false, true, true));
}

void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer is the one given to png_set_write_fn, so it must be a Bytes that outlives the
    // writing.
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A PNG through libpng: colour type, bit depth and interlace as given; rows from a ramp.
Bytes libpngFile(int colourType, int bitDepth, bool interlaced, bool withTransparency)
{
    const int width = 5;
    const int height = 4;
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports an error by jumping back here. The partial file
    // is dropped and the caller writes an empty seed, while the flag makes the run fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        g_failed = true;
        return Bytes();
    }
    png_set_write_fn(png, &file, appendPng, nullptr);
    png_set_IHDR(png, info, width, height, bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {200, 10, 100}};
        png_set_PLTE(png, info, palette, 4);
        if (withTransparency) {
            // Two alpha values for four colours: entry 0 is clear, entry 1 about half clear, and
            // the entries without a value count as opaque.
            png_byte alpha[2] = {0, 128};
            png_set_tRNS(png, info, alpha, 2, nullptr);
        }
    } else if (withTransparency) {
        // Without a palette, transparency is a single key colour. Grey pictures take it from gray,
        // RGB ones from red, green and blue, here 1, 0, 0.
        png_color_16 colour = {};
        colour.gray = 1;
        colour.red = 1;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    // The palette, transparency and gamma must all be set before png_write_info, which writes them
    // out ahead of the image data.
    png_set_gAMA(png, info, 0.45455);
    png_write_info(png, info);
    const int channels = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : colourType == PNG_COLOR_TYPE_RGB     ? 3
                         : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                  : 1;
    // Rounds up to whole bytes: five pixels take 1 byte at 1-bit grey, 2 bytes at a 2-bit palette
    // and 30 bytes at 16-bit RGB.
    const size_t rowBytes = (static_cast<size_t>(width) * channels * bitDepth + 7) / 8;
    std::vector<png_byte> rows(rowBytes * height);
    // Palette rows must hold only indexes 0 to 3. At 8 bits a byte is one index; at 2 bits,
    // multiplying by 0x55 repeats the index in all four pixels of the byte, so 2 becomes 0xAA.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<png_byte>(colourType == PNG_COLOR_TYPE_PALETTE ? (i % 4) * (bitDepth == 8 ? 1 : 0x55)
                                                                             : i * 17);
    std::vector<png_bytep> rowPointers(height);
    for (int y = 0; y < height; ++y)
        rowPointers[y] = rows.data() + rowBytes * y;
    // Takes whole rows and makes the seven Adam7 passes itself, so interlaced pictures need no
    // loop here.
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

// The length counts the data alone, but the checksum covers the type and the data, hence the
// remembered position of the type. An IHDR of 13 data bytes states 13 and sums 17. The type must
// have four characters, and the numbers go high byte first.
void appendChunk(Bytes& out, const char* type, const Bytes& data)
{
    const uint32_t length = static_cast<uint32_t>(data.size());
    append(out, {length >> 24, (length >> 16) & 255, (length >> 8) & 255, length & 255});
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uint32_t crc = static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(4 + data.size())));
    append(out, {crc >> 24, (crc >> 16) & 255, (crc >> 8) & 255, crc & 255});
}

// The premultiplied B, G, R, A variant: a CgBI chunk first and image data as raw deflate.
Bytes cgbiFile()
{
    // Each row is a filter byte and three 4-byte pixels, 13 bytes. The first row is unfiltered,
    // with no colour above its alpha, as premultiplying requires. The second uses the Sub filter,
    // so each byte adds the one four before it: 1 2 3 4, then 6 8 10 12, then 15 18 21 24.
    const Bytes rows = {0, 50, 100, 128, 128, 0, 0, 255, 255, 0, 0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(out, "CgBI", Bytes{0x50, 0x00, 0x20, 0x06});
    appendChunk(out, "IHDR", Bytes{0, 0, 0, 3, 0, 0, 0, 2, 8, 6, 0, 0, 0});
    z_stream z;
    // zlib reads the allocator fields during initialisation, and null there selects its own
    // allocator.
    std::memset(&z, 0, sizeof(z));
    // The negative window size asks for raw deflate, with neither the zlib header nor its trailing
    // checksum.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // Far more room than 26 bytes of input can need, so a single Z_FINISH call completes the
    // stream. The buffer is then cut to the bytes produced.
    Bytes raw(1024);
    z.next_in = const_cast<unsigned char*>(rows.data());
    z.avail_in = static_cast<uInt>(rows.size());
    z.next_out = raw.data();
    z.avail_out = static_cast<uInt>(raw.size());
    deflate(&z, Z_FINISH);
    raw.resize(z.total_out);
    deflateEnd(&z);
    appendChunk(out, "IDAT", raw);
    appendChunk(out, "IEND", Bytes());
    return out;
}

void makePngSeeds()
{
    KImageHandlerPng png;
    writeSeed("picture_png", "rgb.png", encodeWith(png, 7, 5, false));
    writeSeed("picture_png", "rgba.png", encodeWith(png, 6, 4, true));
    writeSeed("picture_png", "palette-trns.png", libpngFile(PNG_COLOR_TYPE_PALETTE, 8, false, true));
    writeSeed("picture_png", "palette2-interlaced.png", libpngFile(PNG_COLOR_TYPE_PALETTE, 2, true, false));
    writeSeed("picture_png", "grey1.png", libpngFile(PNG_COLOR_TYPE_GRAY, 1, false, false));
    writeSeed("picture_png", "grey16-trns.png", libpngFile(PNG_COLOR_TYPE_GRAY, 16, false, true));
    writeSeed("picture_png", "grey-alpha.png", libpngFile(PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, false));
    writeSeed("picture_png", "rgb16-interlaced.png", libpngFile(PNG_COLOR_TYPE_RGB, 16, true, true));
    writeSeed("picture_png", "rgba16.png", libpngFile(PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false));
    writeSeed("picture_png", "cgbi.png", cgbiFile());
}

struct JpegSink {
    // Must stay the first member: libjpeg hands the callbacks a pointer to the manager, and they
    // cast it back to the whole sink.
    jpeg_destination_mgr manager;
    Bytes* out;
    unsigned char buffer[4096];
};

void sinkInit(j_compress_ptr cinfo)
{
    JpegSink* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->manager.next_output_byte = sink->buffer;
    sink->manager.free_in_buffer = sizeof(sink->buffer);
}

boolean sinkEmpty(j_compress_ptr cinfo)
{
    JpegSink* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    // libjpeg calls this when the buffer is full, and the whole buffer has to be taken whatever
    // the manager's counters say. Returning TRUE lets compression go on; FALSE would suspend it.
    sink->out->insert(sink->out->end(), sink->buffer, sink->buffer + sizeof(sink->buffer));
    sinkInit(cinfo);
    return TRUE;
}

void sinkTerm(j_compress_ptr cinfo)
{
    JpegSink* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    // Saves the tail that never filled the buffer: with 3396 bytes still free, the first 700 are
    // copied. jpeg_finish_compress makes this call, so without it the end of the file would be
    // lost.
    sink->out->insert(sink->out->end(), sink->buffer, sink->buffer + sizeof(sink->buffer) - sink->manager.free_in_buffer);
}

// A JPEG through libjpeg: grey or colour, progressive or not, with restart markers when asked.
Bytes libjpegFile(bool grey, bool progressive, int restartRows, bool fullChroma)
{
    // Neither side is a multiple of 8, so the right and bottom blocks are only partly covered by
    // the picture.
    const int width = 19;
    const int height = 11;
    Bytes out;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // Must be set before jpeg_create_compress, which may already report errors. The standard
    // handler prints the message and exits the process, so no call below checks for failure.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    JpegSink sink;
    sink.out = &out;
    sink.manager.init_destination = sinkInit;
    sink.manager.empty_output_buffer = sinkEmpty;
    sink.manager.term_destination = sinkTerm;
    cinfo.dest = &sink.manager;
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Picks its defaults from the input colour space, which must therefore be set first, and
    // overwrites the other settings, so quality, progression, restarts and sampling have to follow
    // it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 50, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    // Counts rows of coding blocks, not of pixels; 0 writes no restart markers. At full chroma the
    // 11 lines make two such rows, so a value of 1 puts one marker between them.
    cinfo.restart_in_rows = restartRows;
    // The colour default stores chroma at half size both ways; factors of 1 throughout keep it at
    // full size. Grey has a single component, so there is nothing to change.
    if (fullChroma && !grey) {
        for (int c = 0; c < 3; ++c) {
            cinfo.comp_info[c].h_samp_factor = 1;
            cinfo.comp_info[c].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * cinfo.input_components);
    // jpeg_write_scanlines advances next_scanline, which ends the loop and also shifts the ramp by
    // 13 from line to line.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>(i * 9 + cinfo.next_scanline * 13);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out;
}

void makeJpegSeeds()
{
    KImageHandlerJpg jpg;
    writeSeed("picture_jpeg", "ours.jpg", encodeWith(jpg, 9, 7, false, 75));
    writeSeed("picture_jpeg", "colour.jpg", libjpegFile(false, false, 0, false));
    writeSeed("picture_jpeg", "colour-444-restarts.jpg", libjpegFile(false, false, 1, true));
    writeSeed("picture_jpeg", "grey.jpg", libjpegFile(true, false, 0, false));
    writeSeed("picture_jpeg", "progressive.jpg", libjpegFile(false, true, 0, false));
    writeSeed("picture_jpeg", "grey-progressive.jpg", libjpegFile(true, true, 1, false));
}

// The shipped pictures go through stb_image, which also reads the other kinds.
void makeStbSeeds(const std::string& assets)
{
    copySeed("picture_stb", assets + "/built/graphics/gui.png", "gui.png");
    copySeed("picture_stb", assets + "/editabledirect/fonts/button50.png", "button50.png");
    writeSeed("picture_stb", "palette-trns.png", libpngFile(PNG_COLOR_TYPE_PALETTE, 8, false, true));
    writeSeed("picture_stb", "grey-alpha.png", libpngFile(PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, false));
    writeSeed("picture_stb", "colour.jpg", libjpegFile(false, false, 1, false));
    writeSeed("picture_stb", "progressive.jpg", libjpegFile(false, true, 0, false));
    KImageHandlerBmp bmp;
    writeSeed("picture_stb", "rgb24.bmp", encodeWith(bmp, 7, 5, false));
    KImageHandlerTga tga;
    writeSeed("picture_stb", "rgba.tga", encodeWith(tga, 6, 4, true));
    writeSeed("picture_stb", "transparent.gif", gifFile(false, true, false));
}

// Binary reader seeds: the reads to make (one byte each, after their count), then the file.
void makeBinarySeeds()
{
    // The writer works on a path, so the record goes through a temporary file that is read back
    // and removed.
    const std::string path = g_output + "/binary.tmp";
    BinaryWriter writer;
    if (!writer.open(path)) {
        g_failed = true;
        return;
    }
    writer.writeBool(true);
    writer.writeInt(-7);
    const float single = 1.5f;
    int32_t singleBits = 0;
    // The float is written as the integer with the same bits, 0x3FC00000 for 1.5; memcpy copies
    // them without converting the value.
    std::memcpy(&singleBits, &single, sizeof single);
    writer.writeInt(singleBits);
    writer.writeDouble(-2.25);
    writer.writeByte(200);
    writer.writeString("reef");
    // The count that belongs to the three 4-byte items after it.
    writer.writeInt(3);
    writer.writeInt(10);
    writer.writeInt(20);
    writer.writeInt(30);
    // Closing comes before reading back, so that buffered bytes have reached the file.
    writer.close();
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    // Bool, int, float, double, byte, string, then a count of 4-byte items.
    Bytes seed = {7, 0, 1, 2, 3, 4, 5, 6 + 4 * 8};
    // The list ahead of the file starts with 7, the number of reads, and its order must match the
    // writes above. Its last entry packs two numbers, read 6 and item size 4, as 6 + 4 * 8 = 38.
    seed.insert(seed.end(), file.begin(), file.end());
    writeSeed("binary_reader", "every-read.bin", seed);
}

// Spline path seeds as the level files hold them: a point count, then six doubles a point.
void makePathSeeds()
{
    // Each point is three coordinate pairs, the six doubles of its record. The loop ends on the
    // position where it began.
    const struct {
        const char* name;
        std::vector<PZUI::SplinePoint> points;
    } paths[] = {
        {"line.bin", {{{0, 0}, {0, 0}, {10, 0}}, {{100, 0}, {-10, 0}, {0, 0}}}},
        {"curve.bin",
         {{{0, 0}, {0, 0}, {50, 80}}, {{200, 40}, {-60, 30}, {60, -30}}, {{300, -100}, {-20, -20}, {0, 0}}}},
        {"loop.bin", {{{0, 0}, {-30, 0}, {30, 0}}, {{60, 60}, {0, -30}, {0, 30}}, {{0, 0}, {30, 0}, {-30, 0}}}},
    };
    for (const auto& entry : paths) {
        // Going through Path's own writer keeps the seeds in step with the format if that changes.
        PZUI::Path path;
        for (const PZUI::SplinePoint& point : entry.points)
            path.addPoint(point);
        const std::string file = g_output + "/path.tmp";
        BinaryWriter writer;
        // Ends the function, so the paths after this one get no seed either.
        if (!writer.open(file)) {
            g_failed = true;
            return;
        }
        path.writeBinary(writer);
        writer.close();
        std::ifstream in(file, std::ios::binary);
        writeSeed("spline_path", entry.name, Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        std::remove(file.c_str());
    }
}

// A progress file whose times carry their right check values, as the game writes them.
void makeProgressSeeds()
{
    std::string text = "<levelprogress highscoreprofileid=\"7\" highscorename=\"Ann\" lastplayedlevel=\"crab1\">\n";
    const struct {
        const char* name;
        const char* difficulty;
        int time;
    } records[] = {{"crab1", "hard", 61000}, {"plankton1", "veryeasy", 12345}, {"dino3", "veryhard", 0}};
    // The check value is computed from the very name and time put into the record, so the two
    // can't drift apart. The last record covers a time of 0.
    for (const auto& record : records) {
        text += std::string("    <level name=\"") + record.name + "\" gameversion=\"1\" difficulty=\"" +
                record.difficulty + "\" numplayers=\"1\" deadly=\"false\" completed=\"true\" time=\"" +
                std::to_string(record.time) + "\" tc=\"" +
                std::to_string(LevelProgress::computeCheckValue(record.name, record.time)) + "\" />\n";
    }
    text += "</levelprogress>\n";
    writeSeed("level_progress", "checked.xml", Bytes(text.begin(), text.end()));
}

void copyShippedFiles(const std::string& assets)
{
    // The same file serves two targets, the reader of its own format and the general XML reader.
    copySeed("image_maps", assets + "/built/graphics/imagemaps.xml", "imagemaps.xml");
    copySeed("xml_document", assets + "/built/graphics/imagemaps.xml", "imagemaps.xml");
    copySeed("string_table", assets + "/editabledirect/strings/english_strings.xml", "english_strings.xml");
    copySeed("sound_effects", assets + "/built/sounds/soundeffects.xml", "soundeffects.xml");
    copySeed("xml_document", assets + "/built/sounds/soundeffects.xml", "soundeffects.xml");
    copySeed("picture_png", assets + "/editabledirect/fonts/title42.png", "title42.png");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seed_maker <assets folder> <output folder>\n");
        return 2;
    }
    const std::string assets = argv[1];
    g_output = argv[2];
    // Has to come before the makers, since writeSeed adds only the target's folder below this one
    // and the temporary files go straight into it.
    if (!makeFolder(g_output)) {
        std::fprintf(stderr, "fuzz_seed_maker: cannot make %s\n", g_output.c_str());
        return 1;
    }
    makeBmpSeeds();
    makeTgaSeeds();
    makeGifSeeds();
    makePngSeeds();
    makeJpegSeeds();
    makeStbSeeds(assets);
    makeBinarySeeds();
    makePathSeeds();
    makeProgressSeeds();
    copyShippedFiles(assets);
    // The world seeds arrive as strings; this converts them, so they share the folders and the
    // error handling of the others.
    makeWorldSeeds([](const std::string& target, const std::string& name, const std::string& bytes) {
        writeSeed(target, name, Bytes(bytes.begin(), bytes.end()));
    });
    return g_failed ? 1 : 0;
}
