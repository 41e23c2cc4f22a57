/*
 * Decodes BMP files from memory into KImage pixels and encodes a KImage as an uncompressed BMP.
 * decode reads the headers and palette into a BmpLayout, checks size and offsets, then lets the
 * compression field choose one of three pixel decoders. Those rely on these checks, so they must
 * not run on a layout that decode has not completed. Each allocates its own buffer, and the image
 * is changed only at the end, once decoding has succeeded. encode goes the other way and needs no
 * layout.
 */
#include "generic/KImageHandlerBmp.h"

#include <cstring>

#include "KEngine.h"
#include "KImage.h"
#include "generic/KImageCodec.h"

using namespace KImageCodec;

namespace {

const size_t kFileHeaderBytes = 14;
const size_t kInfoHeaderBytes = 40;
const size_t kCoreHeaderBytes = 12;

// Filled by decode before a pixel decoder sees it. By then width and height are at least 1, the
// sign of the stored height has moved into topDown, and pixelOffset is less than length, so length
// - pixelOffset cannot wrap. The data is borrowed from the caller.
struct BmpLayout {
    const unsigned char* data;
    size_t length;
    size_t pixelOffset;
    int32_t width;
    int32_t height;
    bool topDown;
    int bitCount;
    uint32_t palette[256];
};

// Maps a row in file order to its place in the top-down output. With a height of 4, stored row 0
// of a bottom-up file lands in row 3. The caller keeps storedRow below the height, since nothing
// is checked here.
inline uint32_t* rowPointer(uint32_t* pixels, const BmpLayout& bmp, int64_t storedRow)
{
    const int64_t row = bmp.topDown ? storedRow : bmp.height - 1 - storedRow;
    return pixels + row * bmp.width;
}

// Many writers leave the fourth byte of 32-bit pixels unused, as 0 everywhere: such a picture is
// opaque, as every common reader takes it, not wholly transparent.
void opaqueWhenAlphaUnused(uint32_t* pixels, uint64_t count, bool& hasAlpha)
{
    if (!hasAlpha)
        return;
    // A single pixel with non-zero alpha is enough to keep the channel as it was stored.
    for (uint64_t i = 0; i < count; ++i) {
        if (pixelAlpha(pixels[i]) != 0)
            return;
    }
    // Alpha is known to be 0 in each pixel here, so OR-ing in the top byte sets it to exactly 255.
    for (uint64_t i = 0; i < count; ++i)
        pixels[i] |= 0xFF000000u;
    hasAlpha = false;
}

// Handles compression 0. The depth is checked first because the size arithmetic and the row loop
// below both depend on it.
bool decodeUncompressed(const BmpLayout& bmp, std::unique_ptr<uint32_t[]>& out, bool& hasAlpha)
{
    const int bits = bmp.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        KEngine::logMessage("BMP: unsupported bit depth of %d for uncompressed data", bits);
        return false;
    }
    const uint64_t rowBits = static_cast<uint64_t>(bmp.width) * bits;
    // Rows are padded to whole 4-byte units. A 24-bit row of 3 pixels has 72 bits, and (72 + 31) /
    // 32 * 4 gives 12 bytes; two such rows need 12 + 9 = 21 bytes.
    const uint64_t stride = (rowBits + 31) / 32 * 4;
    // The last row's padding is often left out by writers, so only its pixel bytes are required.
    const uint64_t needed = stride * (bmp.height - 1) + (rowBits + 7) / 8;
    // Checking the whole extent once, before allocating, lets the loops below read source bytes
    // without further tests.
    if (needed > bmp.length - bmp.pixelOffset) {
        KEngine::logMessage("BMP: file is too short for its %dx%d pixels", bmp.width, bmp.height);
        return false;
    }
    out = allocatePixels("BMP", bmp.width, bmp.height);
    if (!out)
        return false;
    uint32_t* pixels = out.get();
    hasAlpha = bits == 32;
    const int32_t width = bmp.width;
    for (int64_t y = 0; y < bmp.height; ++y) {
        const unsigned char* src = bmp.data + bmp.pixelOffset + y * stride;
        uint32_t* dst = rowPointer(pixels, bmp, y);
        switch (bits) {
        case 1:
            // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 and shifts it
            // right by 5.
            for (int32_t x = 0; x < width; ++x)
                dst[x] = bmp.palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            // Even columns take the high half of the byte and odd columns the low half, so a byte
            // of 0xA3 gives entries 10 and 3.
            for (int32_t x = 0; x < width; ++x)
                dst[x] = bmp.palette[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
            break;
        case 8:
            for (int32_t x = 0; x < width; ++x)
                dst[x] = bmp.palette[src[x]];
            break;
        case 16:
            for (int32_t x = 0; x < width; ++x, src += 2) {
                // Five bits each for red, green and blue from the top down; the highest bit is
                // ignored. Full intensity becomes 31 << 3 = 248.
                const uint32_t v = readLe16(src);
                dst[x] = packPixel(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
            }
            break;
        case 24:
            // The file stores blue first, so the bytes are picked in reverse to give the red-first
            // order of packPixel.
            for (int32_t x = 0; x < width; ++x, src += 3)
                dst[x] = packPixel(src[2], src[1], src[0]);
            break;
        default:
            for (int32_t x = 0; x < width; ++x, src += 4)
                dst[x] = packPixel(src[2], src[1], src[0], src[3]);
            break;
        }
    }
    opaqueWhenAlphaUnused(pixels, static_cast<uint64_t>(width) * bmp.height, hasAlpha);
    return true;
}

// Run-length data of 8 (RLE8) or 4 (RLE4) bits per pixel. Every write is checked against the
// picture, and every read against the data. A few bytes may legitimately cover the whole picture
// (an end of bitmap leaves the rest at palette entry 0), so only the size cap bounds the pixels.
bool decodeRunLength(const BmpLayout& bmp, std::unique_ptr<uint32_t[]>& out, bool fourBits)
{
    out = allocatePixels("BMP", bmp.width, bmp.height);
    if (!out)
        return false;
    uint32_t* pixels = out.get();
    const uint64_t total = static_cast<uint64_t>(bmp.width) * bmp.height;
    // Deltas, short rows and an early end of bitmap all leave pixels unwritten, and the allocated
    // buffer is uninitialised, so it is filled before any run is read.
    for (uint64_t i = 0; i < total; ++i)
        pixels[i] = bmp.palette[0];

    const unsigned char* p = bmp.data + bmp.pixelOffset;
    const unsigned char* end = bmp.data + bmp.length;
    int64_t x = 0;
    int64_t y = 0;
    // Writers pad rows whose width is not a multiple of 4 with pixels inside the runs, past the end
    // of the row; those are dropped, and the row's end-of-line code moves on to the next row.
    auto put = [&](unsigned index) {
        // Checking both coordinates here covers runs that are too long as well as deltas that jump
        // outside the picture.
        if (x < bmp.width && y < bmp.height)
            rowPointer(pixels, bmp, y)[x] = bmp.palette[index];
        // x advances even for a dropped pixel, so later pixels of the same row are dropped too
        // instead of wrapping to the next row.
        ++x;
    };

    // Moving past the last row also ends the picture, so data without an explicit end of bitmap is
    // accepted once every row has been closed.
    while (y < bmp.height) {
        if (end - p < 2) {
            KEngine::logMessage("BMP: run-length data ends before the end of the bitmap");
            return false;
        }
        const unsigned count = p[0];
        const unsigned value = p[1];
        p += 2;
        // A non-zero first byte is a repeat count. In RLE4 the two halves of the value alternate,
        // so the bytes 05 A3 give A, 3, A, 3, A.
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(fourBits ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        // After a zero count the second byte is a command: 0 ends the row, 1 ends the bitmap, 2 is
        // a delta, and 3 or more is the length of an absolute run.
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (end - p < 2) {
                KEngine::logMessage("BMP: run-length data ends inside a delta");
                return false;
            }
            // A delta moves right and down from the current position without returning to column
            // 0. The pixels it skips keep the fill colour.
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            // Absolute runs are padded to an even number of bytes. Five RLE4 pixels take (5 + 1) /
            // 2 = 3 bytes, so 4 are consumed; forgetting the padding byte would put every later
            // code out of step.
            const size_t bytes = fourBits ? (value + 1) / 2 : value;
            const size_t padded = bytes + (bytes & 1);
            if (static_cast<size_t>(end - p) < padded) {
                KEngine::logMessage("BMP: run-length data ends inside an absolute run");
                return false;
            }
            for (unsigned i = 0; i < value; ++i)
                put(fourBits ? ((i & 1) ? (p[i >> 1] & 0x0F) : (p[i >> 1] >> 4)) : p[i]);
            p += padded;
        }
    }
    return true;
}

// Where one colour channel lies in a bit-field pixel, and how its value becomes 8 bits: wider
// channels keep their top 8 bits; narrower ones are scaled so that their full value is 255, except
// in the 16-bit 5-5-5 and 5-6-5 layouts, which are shifted up (to 248 at most) as they always were
// and as uncompressed 16-bit pixels are.
struct ChannelField {
    uint32_t mask;
    int shift;
    int bits;
    bool shiftedUp;
};

// False unless the mask is one run of set bits within the pixel.
bool describeField(uint32_t mask, int pixelBits, ChannelField& field)
{
    // The test for bits above the pixel is skipped at 32 bits because shifting a 32-bit value by
    // 32 is undefined. Rejecting 0 also guarantees that the loop below finds a set bit.
    if (mask == 0 || (pixelBits < 32 && (mask >> pixelBits) != 0))
        return false;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // With the low zeros removed, one unbroken run has the form 2^n - 1, so adding 1 clears every
    // bit of it. 0x07E0 gives shift 5 and run 0x3F, and 0x3F & 0x40 is 0; a mask with a gap leaves
    // a bit over.
    const uint32_t run = mask >> shift;
    if ((run & (run + 1)) != 0)
        return false;
    int bits = 0;
    // The limit of 32 stops the loop for a mask that covers the whole pixel, before the shift
    // becomes undefined.
    while (bits < 32 && ((run >> bits) & 1) != 0)
        ++bits;
    field = ChannelField{mask, shift, bits, false};
    return true;
}

// Turns one channel of a pixel into 0 to 255. It needs a field accepted by describeField: a width
// of 0 bits would make the divisor below zero.
inline uint32_t fieldValue(uint32_t pixel, const ChannelField& field)
{
    const uint32_t value = (pixel & field.mask) >> field.shift;
    if (field.bits >= 8)
        return value >> (field.bits - 8);
    if (field.shiftedUp)
        return value << (8 - field.bits);
    const uint32_t full = (1u << field.bits) - 1;
    // Adding half the divisor rounds to nearest. A 5-bit value of 16 gives (4080 + 15) / 31 = 132,
    // and the full value 31 gives exactly 255.
    return (value * 255 + full / 2) / full;
}

// Handles compression 3, where the file itself says which bits hold each colour. The masks are
// validated before any pixel is read, since fieldValue depends on their shape.
bool decodeBitFields(const BmpLayout& bmp, std::unique_ptr<uint32_t[]>& out, bool& hasAlpha)
{
    const int bits = bmp.bitCount;
    if (bits != 16 && bits != 32) {
        KEngine::logMessage("BMP: unsupported bit depth of %d for bitfields method", bits);
        return false;
    }
    // The masks start at byte 54, right after the first 40 bytes of the info header, so the file
    // must hold at least 66 bytes.
    const size_t masksAt = kFileHeaderBytes + kInfoHeaderBytes;
    if (bmp.length < masksAt + 12) {
        KEngine::logMessage("BMP: file is too short for its bit-field masks");
        return false;
    }
    const uint32_t red = readLe32(bmp.data + masksAt);
    const uint32_t green = readLe32(bmp.data + masksAt + 4);
    const uint32_t blue = readLe32(bmp.data + masksAt + 8);
    ChannelField fields[3];
    if (!describeField(red, bits, fields[0]) || !describeField(green, bits, fields[1]) ||
        !describeField(blue, bits, fields[2])) {
        KEngine::logMessage("BMP: unsupported bit-field masks %08X %08X %08X", red, green, blue);
        return false;
    }
    // Both layouts need the lowest five bits for blue; red and green must then match as a pair.
    // Any other 16-bit layout is scaled to the full range.
    const bool classic16 =
        bits == 16 && blue == 0x001F && ((red == 0x7C00 && green == 0x03E0) || (red == 0xF800 && green == 0x07E0));
    for (ChannelField& field : fields)
        field.shiftedUp = classic16;
    const uint64_t rowBytes = static_cast<uint64_t>(bmp.width) * (bits / 8);
    // Rows are padded to 4 bytes as in uncompressed data, so three 16-bit pixels take 6 bytes but
    // a stride of 8. The last row again needs only its pixel bytes.
    const uint64_t stride = (rowBytes + 3) / 4 * 4;
    if (stride * (bmp.height - 1) + rowBytes > bmp.length - bmp.pixelOffset) {
        KEngine::logMessage("BMP: file is too short for its %dx%d pixels", bmp.width, bmp.height);
        return false;
    }
    out = allocatePixels("BMP", bmp.width, bmp.height);
    if (!out)
        return false;
    uint32_t* pixels = out.get();
    // Only the usual 8-8-8 layout in the low three bytes takes alpha from the fourth.
    hasAlpha = bits == 32 && red == 0x00FF0000 && green == 0x0000FF00 && blue == 0x000000FF;
    for (int64_t y = 0; y < bmp.height; ++y) {
        const unsigned char* src = bmp.data + bmp.pixelOffset + y * stride;
        uint32_t* dst = rowPointer(pixels, bmp, y);
        for (int32_t x = 0; x < bmp.width; ++x) {
            const uint32_t v = bits == 16 ? readLe16(src + 2 * x) : readLe32(src + 4 * x);
            dst[x] = packPixel(fieldValue(v, fields[0]), fieldValue(v, fields[1]), fieldValue(v, fields[2]),
                               hasAlpha ? v >> 24 : 255);
        }
    }
    opaqueWhenAlphaUnused(pixels, static_cast<uint64_t>(bmp.width) * bmp.height, hasAlpha);
    return true;
}

} // namespace

// Returns false with a logged reason on any failure and leaves the image as it was. The order
// matters: header fields first, then the size check, then the palette, then the pixels.
bool KImageHandlerBmp::decode(const unsigned char* data, size_t length, KImage* image)
{
    // The minimum of 18 bytes covers the signature, the pixel offset at byte 10 and the header
    // size at byte 14, which are read before any further length check.
    if (!data || !image || length < kFileHeaderBytes + 4 || data[0] != 'B' || data[1] != 'M') {
        KEngine::logMessage("BMP: not a bitmap file, or too short");
        return false;
    }
    BmpLayout bmp;
    bmp.data = data;
    bmp.length = length;
    bmp.pixelOffset = readLe32(data + 10);

    const uint32_t headerSize = readLe32(data + kFileHeaderBytes);
    size_t paletteAt = 0;
    size_t paletteEntryBytes = 4;
    uint32_t colorsUsed = 0;
    int64_t height = 0;
    uint32_t compression = 0;
    if (headerSize == kCoreHeaderBytes) {
        if (length < kFileHeaderBytes + kCoreHeaderBytes) {
            KEngine::logMessage("BMP: file is too short for its header");
            return false;
        }
        // The 12-byte header stores unsigned 16-bit sizes, so its height is never negative and its
        // rows are always bottom-up. Its palette entries take 3 bytes, without the fourth one used
        // by longer headers.
        bmp.width = static_cast<int32_t>(readLe16(data + 18));
        height = static_cast<int64_t>(readLe16(data + 20));
        bmp.bitCount = static_cast<int>(readLe16(data + 24));
        paletteAt = kFileHeaderBytes + kCoreHeaderBytes;
        paletteEntryBytes = 3;
    } else if (headerSize >= kInfoHeaderBytes) {
        if (length < kFileHeaderBytes + kInfoHeaderBytes) {
            KEngine::logMessage("BMP: file is too short for its header");
            return false;
        }
        bmp.width = static_cast<int32_t>(readLe32(data + 18));
        // The height is read as signed because a negative value marks rows stored from the top
        // down.
        height = static_cast<int32_t>(readLe32(data + 22));
        bmp.bitCount = static_cast<int>(readLe16(data + 28));
        compression = readLe32(data + 30);
        colorsUsed = readLe32(data + 46);
        paletteAt = kFileHeaderBytes + static_cast<size_t>(headerSize);
    } else {
        KEngine::logMessage("BMP: unsupported info header size of %u", headerSize);
        return false;
    }
    bmp.topDown = height < 0;
    // Negating in 64 bits is well defined even for the lowest 32-bit value, whose positive
    // counterpart does not fit in 32 bits.
    if (height < 0)
        height = -height;

    // This must come before the height is narrowed to 32 bits. It also rejects a width whose top
    // bit is set, which is negative by now.
    if (!checkSize("BMP", bmp.width, height))
        return false;
    bmp.height = static_cast<int32_t>(height);

    if (bmp.pixelOffset >= length) {
        KEngine::logMessage("BMP: pixel data offset %u lies past the end of the file",
                            static_cast<unsigned>(bmp.pixelOffset));
        return false;
    }

    // Starting with opaque black gives a defined colour to pixels whose index lies beyond the
    // stored entries.
    for (int i = 0; i < 256; ++i)
        bmp.palette[i] = packPixel(0, 0, 0);
    if (bmp.bitCount == 1 || bmp.bitCount == 4 || bmp.bitCount == 8) {
        uint32_t entries = 1u << bmp.bitCount;
        // Writers may store fewer entries than the depth allows; the pixels follow right after them.
        if (colorsUsed > 0 && colorsUsed < entries)
            entries = colorsUsed;
        // Dividing the remaining bytes by the entry size counts the entries that fit; the first
        // test keeps that subtraction from wrapping.
        if (paletteAt > length || (length - paletteAt) / paletteEntryBytes < entries) {
            KEngine::logMessage("BMP: file is too short for its palette of %u entries", entries);
            return false;
        }
        for (uint32_t i = 0; i < entries; ++i) {
            const unsigned char* e = data + paletteAt + i * paletteEntryBytes;
            bmp.palette[i] = packPixel(e[2], e[1], e[0]);
        }
    }

    std::unique_ptr<uint32_t[]> pixels;
    bool hasAlpha = false;
    bool ok = false;
    // Only the longer header sets the compression field, so files with the 12-byte header take
    // case 0. The run-length methods each work at one depth, which is checked before the call.
    switch (compression) {
    case 0:
        ok = decodeUncompressed(bmp, pixels, hasAlpha);
        break;
    case 1:
        if (bmp.bitCount != 8) {
            KEngine::logMessage("BMP: unsupported bit depth of %d for RLE8 method", bmp.bitCount);
            return false;
        }
        ok = decodeRunLength(bmp, pixels, false);
        break;
    case 2:
        if (bmp.bitCount != 4) {
            KEngine::logMessage("BMP: unsupported bit depth of %d for RLE4 method", bmp.bitCount);
            return false;
        }
        ok = decodeRunLength(bmp, pixels, true);
        break;
    case 3:
        ok = decodeBitFields(bmp, pixels, hasAlpha);
        break;
    default:
        KEngine::logMessage("BMP: unsupported compression method %d", static_cast<int>(compression));
        return false;
    }
    if (!ok)
        return false;
    // The buffer moves into the image only after complete success; on earlier returns the
    // unique_ptr frees it.
    image->setPixels(bmp.width, bmp.height, hasAlpha, std::move(pixels));
    return true;
}

// Writes a 54-byte header and bottom-up rows, with 4 bytes per pixel if the image has alpha and 3
// otherwise. The output vector is replaced, not appended to, and stays untouched on failure.
bool KImageHandlerBmp::encode(std::vector<unsigned char>& out, const KImage* image, int /*quality*/)
{
    if (!image || !image->getPixels() || image->getWidth() < 1 || image->getHeight() < 1) {
        KEngine::logMessage("BMP: nothing to encode");
        return false;
    }
    const int64_t width = image->getWidth();
    const int64_t height = image->getHeight();
    const bool alpha = image->hasAlpha();
    const uint64_t bytesPerPixel = alpha ? 4 : 3;
    // Five pixels of 3 bytes make 15 bytes, which round up to a stride of 16.
    const uint64_t stride = (width * bytesPerPixel + 3) / 4 * 4;
    const uint64_t fileSize = 54 + stride * height;
    // The header holds the file size in 32 bits, so a larger file could not describe itself.
    if (fileSize > 0xFFFFFFFFu) {
        KEngine::logMessage("BMP: image of %lldx%lld is too large to encode", static_cast<long long>(width),
                            static_cast<long long>(height));
        return false;
    }
    // Zero filling supplies the row padding and the header fields not written below, including
    // compression 0.
    out.assign(fileSize, 0);
    unsigned char* h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    writeLe32(h + 2, static_cast<uint32_t>(fileSize));
    writeLe32(h + 10, 54);
    writeLe32(h + 14, 40);
    writeLe32(h + 18, static_cast<uint32_t>(width));
    writeLe32(h + 22, static_cast<uint32_t>(height));
    writeLe16(h + 26, 1);
    writeLe16(h + 28, alpha ? 32 : 24);
    writeLe32(h + 38, 2835);
    writeLe32(h + 42, 2835);
    const uint32_t* pixels = image->getPixels();
    for (int64_t y = 0; y < height; ++y) {
        // The positive height in the header means bottom-up rows, so the last image row is written
        // first.
        const uint32_t* src = pixels + (height - 1 - y) * width;
        unsigned char* dst = h + 54 + y * stride;
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t p = src[x];
            *dst++ = static_cast<unsigned char>(pixelBlue(p));
            *dst++ = static_cast<unsigned char>(pixelGreen(p));
            *dst++ = static_cast<unsigned char>(pixelRed(p));
            if (alpha)
                *dst++ = static_cast<unsigned char>(pixelAlpha(p));
        }
    }
    return true;
}
