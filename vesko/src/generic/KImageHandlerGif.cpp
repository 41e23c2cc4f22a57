/*
 * Decodes the first image of a GIF file onto a canvas that covers both the logical screen and the
 * image; encoding is refused. decode reads the colour tables and skips extensions until it meets
 * an image. It then fills the canvas with the background and connects two helpers through
 * decodeLzw: CodeReader supplies codes from the data blocks, and PixelSink turns the resulting
 * indices into colours at the right rows. The KImage receives the pixels only if decodeLzw returns
 * true, which includes pictures cut short by an invalid code.
 */
#include "generic/KImageHandlerGif.h"

#include <utility>

#include "KEngine.h"
#include "KImage.h"
#include "generic/KImageCodec.h"

using namespace KImageCodec;

namespace {

const int kMaxCodes = 4096;
const int kMaxCodeBits = 12;

// Reads the LZW codes of one image, least-significant bit first, across its data sub-blocks.
class CodeReader {
public:
    // p must point at the size byte of the first sub-block, since no block is open at the start.
    CodeReader(const unsigned char* p, const unsigned char* end) : m_p(p), m_end(end) {}

    // False when the data ends (the block terminator or the end of the file) before the code.
    bool read(int bits, int& code)
    {
        // Bytes are added above the bits still waiting, so a code may span bytes and even
        // sub-blocks. With 3-bit codes the byte 0x8C yields 4, then 1, and leaves two bits for the
        // next code. Codes have at most 12 bits, so the buffer never holds more than 19.
        while (m_bitCount < bits) {
            if (m_blockLeft == 0) {
                if (m_p >= m_end || *m_p == 0)
                    return false;
                m_blockLeft = *m_p++;
            }
            if (m_p >= m_end)
                return false;
            // Each sub-block byte is checked against the end of the file because a block's size
            // byte may promise more than is there.
            m_bitBuffer |= static_cast<uint32_t>(*m_p++) << m_bitCount;
            m_bitCount += 8;
            --m_blockLeft;
        }
        code = static_cast<int>(m_bitBuffer & ((1u << bits) - 1));
        m_bitBuffer >>= bits;
        m_bitCount -= bits;
        return true;
    }

private:
    const unsigned char* m_p;
    const unsigned char* m_end;
    unsigned m_blockLeft = 0;
    uint32_t m_bitBuffer = 0;
    int m_bitCount = 0;
};

// Places decoded pixels in the canvas row by row, in the interlaced order when asked.
class PixelSink {
public:
    // The canvas and palette are borrowed and must outlive the sink. The caller must make the
    // canvas large enough for left + width and top + height, because writes are not checked
    // against it.
    PixelSink(uint32_t* canvas, int64_t canvasWidth, int64_t left, int64_t top, int64_t width, int64_t height,
              bool interlaced, const uint32_t* palette)
        : m_canvas(canvas), m_canvasWidth(canvasWidth), m_left(left), m_top(top), m_width(width),
          m_height(height), m_interlaced(interlaced), m_palette(palette)
    {
        // An empty image is done at once; otherwise put would find no room in a row of width 0.
        m_done = width == 0 || height == 0;
        startRow();
    }

    bool isDone() const { return m_done; }

    // Writes count indices; false once the image is full (the rest is ignored).
    bool put(const unsigned char* indices, int count)
    {
        while (count > 0 && !m_done) {
            // One string may cross several rows, so it is copied in pieces that each stop at the
            // end of the current row.
            int64_t n = m_width - m_x;
            if (n > count)
                n = count;
            uint32_t* dst = m_rowStart + m_x;
            for (int64_t i = 0; i < n; ++i)
                dst[i] = m_palette[indices[i]];
            indices += n;
            count -= static_cast<int>(n);
            m_x += n;
            if (m_x == m_width)
                nextRow();
        }
        return !m_done;
    }

private:
    void startRow() { m_rowStart = m_canvas + (m_top + m_row) * m_canvasWidth + m_left; }

    // Picks the next row to fill, or marks the image as done when none is left.
    void nextRow()
    {
        m_x = 0;
        if (!m_interlaced) {
            ++m_row;
        } else {
            static const int kStart[4] = {0, 4, 2, 1};
            static const int kStep[4] = {8, 8, 4, 2};
            // Each pass has its own first row and step, and the loop skips passes that have no row
            // in a low image. With a height of 5 the rows come in the order 0, 4, 2, 1, 3.
            m_row += kStep[m_pass];
            while (m_row >= m_height && m_pass < 3) {
                ++m_pass;
                m_row = kStart[m_pass];
            }
        }
        if (m_row >= m_height) {
            m_done = true;
            return;
        }
        startRow();
    }

    uint32_t* m_canvas;
    int64_t m_canvasWidth;
    int64_t m_left;
    int64_t m_top;
    int64_t m_width;
    int64_t m_height;
    bool m_interlaced;
    const uint32_t* m_palette;
    uint32_t* m_rowStart = nullptr;
    int64_t m_x = 0;
    int64_t m_row = 0;
    int m_pass = 0;
    bool m_done = false;
};

// Decodes the LZW data starting at p (its minimum code size byte). False only when the data is
// unusable or ends before the image is complete; an invalid code ends decoding and keeps the pixels.
bool decodeLzw(const unsigned char* p, const unsigned char* end, PixelSink& sink)
{
    if (p >= end) {
        KEngine::logMessage("GIF: file ends before the image data");
        return false;
    }
    const int minBits = *p++;
    // Literal codes index the 256-entry palette, so larger roots cannot be valid.
    if (minBits < 1 || minBits > 8) {
        KEngine::logMessage("GIF: invalid LZW code size %d", minBits);
        return false;
    }
    // The two codes after the literals are reserved. With minBits = 2 the literals are 0 to 3,
    // clear is 4, end is 5, the first free code is 6 and reading starts at 3 bits.
    const int clearCode = 1 << minBits;
    const int endCode = clearCode + 1;

    // Each code stands for a string, stored as the code of its beginning (prefix) and its last
    // index (suffix). The first index and the length are kept as well, so a string can be written
    // back to front into its exact place. Only literals and codes from clearCode + 2 up to
    // nextCode hold valid entries.
    unsigned short prefix[kMaxCodes];
    unsigned char suffix[kMaxCodes];
    unsigned char firstChar[kMaxCodes];
    unsigned short lengths[kMaxCodes];
    for (int i = 0; i < clearCode; ++i) {
        prefix[i] = 0;
        suffix[i] = static_cast<unsigned char>(i);
        firstChar[i] = static_cast<unsigned char>(i);
        lengths[i] = 1;
    }
    unsigned char stack[kMaxCodes + 1];

    CodeReader reader(p, end);
    int bits = minBits + 1;
    int nextCode = clearCode + 2;
    int previous = -1;
    int code = 0;
    // Streams begin with a clear code, which the reset above stands for.
    if (!reader.read(bits, code)) {
        KEngine::logMessage("GIF: file ends inside the image data");
        return false;
    }
    // The sink is tested before each read, so a complete image succeeds even if its end code is
    // missing.
    while (!sink.isDone()) {
        if (!reader.read(bits, code)) {
            KEngine::logMessage("GIF: file ends inside the image data");
            return false;
        }
        if (code == clearCode) {
            // Old entries need no erasing: lowering nextCode makes them unreachable until they are
            // overwritten.
            bits = minBits + 1;
            nextCode = clearCode + 2;
            previous = -1;
            continue;
        }
        if (code == endCode)
            return true;
        // The first code after a clear must be a literal, as no longer string exists yet. It adds
        // no table entry either, because an entry needs a preceding string.
        if (previous < 0) {
            if (code >= clearCode) {
                KEngine::logMessage("GIF: invalid LZW code");
                return true;
            }
            const unsigned char index = static_cast<unsigned char>(code);
            sink.put(&index, 1);
            previous = code;
            continue;
        }
        int length;
        unsigned char first;
        if (code < nextCode && code != clearCode && code != endCode) {
            length = lengths[code];
            if (length > kMaxCodes) {
                KEngine::logMessage("GIF: stack overflow");
                return true;
            }
            // Following the prefixes yields the string from its last index to its first, hence the
            // downward loop.
            int c = code;
            for (int i = length - 1; i >= 0; --i) {
                stack[i] = suffix[c];
                c = prefix[c];
            }
            first = firstChar[code];
        } else if (code == nextCode && nextCode < kMaxCodes) {
            // This code is the very entry about to be added, so its string is the previous one
            // followed by that string's own first index. If the previous string is 7 8, the result
            // is 7 8 7.
            length = lengths[previous] + 1;
            if (length > kMaxCodes) {
                KEngine::logMessage("GIF: stack overflow");
                return true;
            }
            int c = previous;
            for (int i = length - 2; i >= 0; --i) {
                stack[i] = suffix[c];
                c = prefix[c];
            }
            first = firstChar[previous];
            stack[length - 1] = first;
        } else {
            KEngine::logMessage("GIF: invalid LZW code");
            return true;
        }
        sink.put(stack, length);
        // The new entry is the previous string plus the first index of the current one. When all
        // 4096 codes are in use the table stays as it is until a clear code arrives.
        if (nextCode < kMaxCodes) {
            prefix[nextCode] = static_cast<unsigned short>(previous);
            suffix[nextCode] = first;
            firstChar[nextCode] = firstChar[previous];
            lengths[nextCode] = static_cast<unsigned short>(lengths[previous] + 1);
            ++nextCode;
            // Codes widen as soon as the next free one no longer fits: at 3 bits, adding entry 7
            // makes nextCode 8, so the next read takes 4 bits. At 12 bits the width stops growing.
            if (nextCode > (1 << bits) - 1 && bits < kMaxCodeBits)
                ++bits;
        }
        previous = code;
    }
    return true;
}

// Advances p past a chain of size-prefixed blocks and its zero terminator. False means the data
// ended first, and p may then stand partway through the chain.
bool skipSubBlocks(const unsigned char*& p, const unsigned char* end)
{
    while (p < end) {
        const unsigned size = *p++;
        if (size == 0)
            return true;
        if (static_cast<size_t>(end - p) < size)
            return false;
        p += size;
    }
    return false;
}

} // namespace

bool KImageHandlerGif::decode(const unsigned char* data, size_t length, KImage* image)
{
    // Thirteen bytes are the least that lets the screen size, flags and background index be read
    // below.
    if (!data || !image || length <= 12 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F') {
        KEngine::logMessage("GIF: not a GIF file, or too short");
        return false;
    }
    const int64_t screenWidth = readLe16(data + 6);
    const int64_t screenHeight = readLe16(data + 8);
    const unsigned flags = data[10];
    const unsigned background = data[11];

    uint32_t palette[256];
    // A grey ramp serves as the palette for files without a colour table, and fills the entries
    // that a shorter table does not reach.
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = packPixel(i, i, i);

    const unsigned char* p = data + 13;
    const unsigned char* end = data + length;
    if (flags & 0x80) {
        // The low three flag bits give the table size as a power of two: 0 means 2 colours and 7
        // means 256, so the table never exceeds the palette.
        const size_t entries = size_t(1) << ((flags & 7) + 1);
        if (length < 26 + 3 * entries) {
            KEngine::logMessage("GIF: file is too short for its global colour table");
            return false;
        }
        for (size_t i = 0; i < entries; ++i, p += 3)
            palette[i] = packPixel(p[0], p[1], p[2]);
    }

    while (p < end) {
        const unsigned block = *p++;
        if (block == 0x21) {
            // Every extension, the graphic control one included, is skipped: transparency is not used.
            if (p >= end)
                break;
            // Steps over the extension's label byte; its sub-blocks follow directly.
            ++p;
            if (!skipSubBlocks(p, end))
                break;
            continue;
        }
        // The first image returns from within this loop, so an end marker seen here means that
        // none came before it.
        if (block == 0x3B) {
            KEngine::logMessage("GIF: file holds no image");
            return false;
        }
        if (block != 0x2C) {
            KEngine::logMessage("GIF: unknown block 0x%02X", block);
            return false;
        }
        if (end - p < 9) {
            KEngine::logMessage("GIF: file ends inside an image descriptor");
            return false;
        }
        const int64_t left = readLe16(p);
        const int64_t top = readLe16(p + 2);
        const int64_t width = readLe16(p + 4);
        const int64_t height = readLe16(p + 6);
        const unsigned imageFlags = p[8];
        p += 9;
        if (imageFlags & 0x80) {
            const size_t entries = size_t(1) << ((imageFlags & 7) + 1);
            if (static_cast<size_t>(end - p) < 3 * entries) {
                KEngine::logMessage("GIF: file is too short for its local colour table");
                return false;
            }
            // A local table overwrites the global one from entry 0; entries beyond its size keep
            // their earlier colours.
            for (size_t i = 0; i < entries; ++i, p += 3)
                palette[i] = packPixel(p[0], p[1], p[2]);
        }
        // The canvas grows if the image sticks out of the screen, which is what keeps PixelSink
        // within bounds. A screen 10 wide with an image of width 4 at column 8 gives a canvas 12
        // wide.
        const int64_t canvasWidth = screenWidth > left + width ? screenWidth : left + width;
        const int64_t canvasHeight = screenHeight > top + height ? screenHeight : top + height;
        // A few bytes may describe a large canvas of background, so the size cap is the bound here.
        if (!checkSize("GIF", canvasWidth, canvasHeight))
            return false;
        if (end - p < 2) {
            KEngine::logMessage("GIF: file ends before the image data");
            return false;
        }
        std::unique_ptr<uint32_t[]> pixels = allocatePixels("GIF", canvasWidth, canvasHeight);
        if (!pixels)
            return false;
        // The lookup comes after the local table is loaded, so a local entry at the background
        // index decides the fill. The fill shows around the image and in rows that an early stop
        // leaves unwritten.
        const uint32_t fill = palette[background];
        const uint64_t total = static_cast<uint64_t>(canvasWidth) * canvasHeight;
        for (uint64_t i = 0; i < total; ++i)
            pixels[i] = fill;
        PixelSink sink(pixels.get(), canvasWidth, left, top, width, height, (imageFlags & 0x40) != 0, palette);
        // Failure here frees the canvas and leaves the caller's image unchanged.
        if (!decodeLzw(p, end, sink))
            return false;
        image->setPixels(static_cast<int32_t>(canvasWidth), static_cast<int32_t>(canvasHeight), false,
                         std::move(pixels));
        return true;
    }
    KEngine::logMessage("GIF: file ends before its first image");
    return false;
}

// Pictures only ever arrive as GIF; the game has no reason to write one.
bool KImageHandlerGif::encode(std::vector<unsigned char>& /*out*/, const KImage* /*image*/, int /*quality*/)
{
    KEngine::logMessage("GIF: encoding isn't supported");
    return false;
}
