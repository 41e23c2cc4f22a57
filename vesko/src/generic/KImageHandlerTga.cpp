/*
 * Converts TGA files held in memory to 32-bit pixel buffers and back. Decoding checks the header,
 * fills a 256-entry palette, bounds the input size and only then allocates, after which each
 * stored row goes through either a raw row reader or the run-length packet loop. Both paths share
 * the same per-pixel conversion, picked by bytes per pixel. The image is handed its pixels as the
 * last step, so a failed decode leaves it untouched. Encoding writes uncompressed files only,
 * 24-bit or 32-bit.
 */
#include "generic/KImageHandlerTga.h"

#include <cstring>

#include "KEngine.h"
#include "KImage.h"
#include "generic/KImageCodec.h"

using namespace KImageCodec;

namespace {

const size_t kHeaderBytes = 18;

// Bytes is a template constant, so the switch costs nothing inside the row loops. The palette is
// used only for one-byte pixels and must hold 256 entries, since the index byte isn't checked.
template <int Bytes>
inline uint32_t readTgaPixel(const unsigned char* p, const uint32_t* palette)
{
    switch (Bytes) {
    case 1:
        return palette[p[0]];
    case 2: {
        // Five bits per channel, red highest, moved to the top of each byte: 31 becomes 248, not
        // 255. Bit 15 is ignored, so 15-bit and 16-bit files share this case.
        const uint32_t v = readLe16(p);
        return packPixel(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
    }
    case 3:
        return packPixel(p[2], p[1], p[0]);
    default: {
        // B, G, R, A to R, G, B, A is a swap of the first and third bytes.
        const uint32_t v = readLe32(p);
        return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    }
    }
}

// One row of raw pixels; dst steps by +1, or by -1 for right-to-left rows.
template <int Bytes>
void readRawRow(const unsigned char* p, int64_t width, uint32_t* dst, int64_t step, const uint32_t* palette)
{
    // The masks rely on a little-endian host, where byte 0 of the file is the lowest byte of the
    // word. The copies go through memcpy because p can have any alignment after the 18-byte header
    // and the ID field.
    if (Bytes == 4 && step == 1) {
        // Two pixels per step: swapping bytes 0 and 2 of each word works on both at once.
        int64_t x = 0;
        for (; x + 2 <= width; x += 2, p += 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            v = (v & 0xFF00FF00FF00FF00ull) | ((v >> 16) & 0x000000FF000000FFull) | ((v & 0x000000FF000000FFull) << 16);
            std::memcpy(dst + x, &v, 8);
        }
        // An odd width leaves one pixel: for width 5 the loop handles 0 to 3, and p already points
        // at pixel 4.
        if (x < width)
            dst[x] = readTgaPixel<Bytes>(p, palette);
    } else if (step == 1) {
        for (int64_t x = 0; x < width; ++x, p += Bytes)
            dst[x] = readTgaPixel<Bytes>(p, palette);
    } else {
        for (int64_t x = 0; x < width; ++x, p += Bytes)
            dst[-x] = readTgaPixel<Bytes>(p, palette);
    }
}

typedef void (*RawRowReader)(const unsigned char*, int64_t, uint32_t*, int64_t, const uint32_t*);

// Run-time counterpart of the row readers for run-length packets, which need single pixels. It
// borrows the palette, which must outlive it.
struct TgaPixelReader {
    int bytes;
    const uint32_t* palette;

    uint32_t operator()(const unsigned char* p) const
    {
        switch (bytes) {
        case 1: return readTgaPixel<1>(p, palette);
        case 2: return readTgaPixel<2>(p, palette);
        case 3: return readTgaPixel<3>(p, palette);
        default: return readTgaPixel<4>(p, palette);
        }
    }
};

} // namespace

bool KImageHandlerTga::decode(const unsigned char* data, size_t length, KImage* image)
{
    // The fixed size is tested before data[0] is read. Passing both tests also means pos never
    // exceeds length, so the later subtractions can't wrap.
    if (!data || !image || length < kHeaderBytes || length < kHeaderBytes + data[0]) {
        KEngine::logMessage("TGA: file is too short");
        return false;
    }
    const unsigned idLength = data[0];
    const unsigned mapType = data[1];
    // Bit 3 of the image type marks run-length data, as in type 10 against type 2. The rest of the
    // layout follows from the depth and the colour map fields.
    const bool runLength = (data[2] & 8) != 0;
    const uint32_t mapLength = readLe16(data + 5);
    const unsigned mapEntryBits = data[7];
    const int64_t width = readLe16(data + 12);
    const int64_t height = readLe16(data + 14);
    const int depth = data[16];
    const unsigned descriptor = data[17];
    size_t pos = kHeaderBytes + idLength;

    // Files without a colour map keep grey levels here, so 8-bit grey pictures decode as grey.
    uint32_t palette[256];
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = packPixel(i, i, i);
    if (mapType != 0) {
        if (mapEntryBits != 24) {
            KEngine::logMessage("TGA: unsupported color map entry size of %d bits", static_cast<int>(mapEntryBits));
            return false;
        }
        if ((length - pos) / 3 < mapLength) {
            KEngine::logMessage("TGA: file is too short");
            return false;
        }
        // A byte index can't reach entries past 255, so those are not stored, yet pos must still
        // skip the whole map to land on the pixels. Entries beyond a short map keep their grey
        // level.
        for (uint32_t i = 0; i < mapLength && i < 256; ++i) {
            const unsigned char* e = data + pos + 3 * i;
            palette[i] = packPixel(e[2], e[1], e[0]);
        }
        pos += 3 * static_cast<size_t>(mapLength);
    }

    int bytesPerPixel = 0;
    switch (depth) {
    case 8: bytesPerPixel = 1; break;
    case 15:
    case 16: bytesPerPixel = 2; break;
    case 24: bytesPerPixel = 3; break;
    case 32: bytesPerPixel = 4; break;
    default:
        KEngine::logMessage("TGA: unsupported pixel depth of %d", depth);
        return false;
    }

    if (!checkSize("TGA", width, height))
        return false;
    const unsigned char* p = data + pos;
    const unsigned char* end = data + length;
    // Raw rows take their pixels' bytes; run-length rows at least a header and one pixel for every
    // 128 pixels, since no packet crosses the end of a row.
    const uint64_t leastBytes = runLength
                                    ? static_cast<uint64_t>(height) * ((width + 127) / 128) * (1 + bytesPerPixel)
                                    : static_cast<uint64_t>(width * height * bytesPerPixel);
    // Checked before allocating, so a tiny file can't claim a huge buffer. At 300x2 and 24 bits,
    // raw data needs 1800 bytes, while run-length data needs at least 2 * 3 * 4 = 24. For raw rows
    // this is the only bounds check; for run-length rows it is just a lower bound, so the packet
    // loop checks again.
    if (static_cast<uint64_t>(end - p) < leastBytes) {
        KEngine::logMessage(runLength ? "TGA: end of file met while decompressing" : "TGA: file is too short");
        return false;
    }
    std::unique_ptr<uint32_t[]> pixels = allocatePixels("TGA", width, height);
    if (!pixels)
        return false;

    const TgaPixelReader readPixel{bytesPerPixel, palette};
    static const RawRowReader kRowReaders[4] = {readRawRow<1>, readRawRow<2>, readRawRow<3>, readRawRow<4>};
    const RawRowReader readRow = kRowReaders[bytesPerPixel - 1];
    const bool topDown = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;

    for (int64_t stored = 0; stored < height; ++stored) {
        // Without the top-down bit the first stored row is the bottom one: with height 3, stored
        // row 0 goes to row 2.
        uint32_t* row = pixels.get() + (topDown ? stored : height - 1 - stored) * width;
        // Pixels are written at x or, for right-to-left rows, at width - 1 - x.
        const int64_t step = rightToLeft ? -1 : 1;
        uint32_t* dst = rightToLeft ? row + width - 1 : row;
        if (!runLength) {
            readRow(p, width, dst, step, palette);
            p += width * bytesPerPixel;
            continue;
        }
        int64_t x = 0;
        while (x < width) {
            if (p >= end) {
                KEngine::logMessage("TGA: end of file met while decompressing");
                return false;
            }
            const unsigned header = *p++;
            // The low seven bits hold the count less one, and the top bit selects a repeat: 0x83
            // is one pixel written four times, 0x03 is four separate pixels.
            const int64_t count = (header & 0x7F) + 1;
            // Keeps dst inside the current row in either direction.
            if (x + count > width) {
                KEngine::logMessage("TGA: decompressing past the end of the current scanline at %d,%d; length was %d",
                                    static_cast<int>(x), static_cast<int>(stored), static_cast<int>(count));
                return false;
            }
            const int64_t available = end - p;
            if (header & 0x80) {
                if (available < bytesPerPixel) {
                    KEngine::logMessage("TGA: end of file met while decompressing");
                    return false;
                }
                const uint32_t value = readPixel(p);
                p += bytesPerPixel;
                for (int64_t i = 0; i < count; ++i, dst += step)
                    *dst = value;
            } else {
                if (available < count * bytesPerPixel) {
                    KEngine::logMessage("TGA: end of file met while decompressing");
                    return false;
                }
                for (int64_t i = 0; i < count; ++i, p += bytesPerPixel, dst += step)
                    *dst = readPixel(p);
            }
            x += count;
        }
    }
    image->setPixels(static_cast<int32_t>(width), static_cast<int32_t>(height), depth == 32, std::move(pixels));
    return true;
}

bool KImageHandlerTga::encode(std::vector<unsigned char>& out, const KImage* image, int /*quality*/)
{
    if (!image || !image->getPixels() || image->getWidth() < 1 || image->getHeight() < 1) {
        KEngine::logMessage("TGA: nothing to encode");
        return false;
    }
    const int64_t width = image->getWidth();
    const int64_t height = image->getHeight();
    // The header stores each dimension in 16 bits.
    if (width > 0xFFFF || height > 0xFFFF) {
        KEngine::logMessage("TGA: image of %lldx%lld is too large to encode", static_cast<long long>(width),
                            static_cast<long long>(height));
        return false;
    }
    const bool alpha = image->hasAlpha();
    const uint64_t bytesPerPixel = alpha ? 4 : 3;
    // Zero filling also sets the header fields not written below: no ID, no colour map, and a
    // descriptor meaning bottom-up, left to right. A 2x2 image with alpha takes 18 + 16 = 34
    // bytes.
    out.assign(kHeaderBytes + width * height * bytesPerPixel, 0);
    unsigned char* h = out.data();
    h[2] = 2;
    writeLe16(h + 12, static_cast<uint32_t>(width));
    writeLe16(h + 14, static_cast<uint32_t>(height));
    h[16] = alpha ? 32 : 24;
    unsigned char* dst = h + kHeaderBytes;
    const uint32_t* pixels = image->getPixels();
    // Last row first, to match the zero descriptor. y must stay signed for the loop to end.
    for (int64_t y = height - 1; y >= 0; --y) {
        const uint32_t* src = pixels + y * width;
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
