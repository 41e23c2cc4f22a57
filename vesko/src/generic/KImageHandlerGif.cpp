#include "generic/KImageHandlerGif.h"

#include <algorithm>
#include <unordered_map>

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
    CodeReader(const unsigned char* p, const unsigned char* end) : m_p(p), m_end(end) {}

    // False when the data ends (the block terminator or the end of the file) before the code.
    bool read(int bits, int& code)
    {
        while (m_bitCount < bits) {
            if (m_blockLeft == 0) {
                if (m_p >= m_end || *m_p == 0)
                    return false;
                m_blockLeft = *m_p++;
            }
            if (m_p >= m_end)
                return false;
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
    PixelSink(uint32_t* canvas, int64_t canvasWidth, int64_t left, int64_t top, int64_t width, int64_t height,
              bool interlaced, const uint32_t* palette)
        : m_canvas(canvas), m_canvasWidth(canvasWidth), m_left(left), m_top(top), m_width(width),
          m_height(height), m_interlaced(interlaced), m_palette(palette)
    {
        m_done = width == 0 || height == 0;
        startRow();
    }

    bool isDone() const { return m_done; }

    // Writes count indices; false once the image is full (the rest is ignored).
    bool put(const unsigned char* indices, int count)
    {
        while (count > 0 && !m_done) {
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

    void nextRow()
    {
        m_x = 0;
        if (!m_interlaced) {
            ++m_row;
        } else {
            static const int kStart[4] = {0, 4, 2, 1};
            static const int kStep[4] = {8, 8, 4, 2};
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
    const int clearCode = 1 << minBits;
    const int endCode = clearCode + 1;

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
    while (!sink.isDone()) {
        if (!reader.read(bits, code)) {
            KEngine::logMessage("GIF: file ends inside the image data");
            return false;
        }
        if (code == clearCode) {
            bits = minBits + 1;
            nextCode = clearCode + 2;
            previous = -1;
            continue;
        }
        if (code == endCode)
            return true;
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
            int c = code;
            for (int i = length - 1; i >= 0; --i) {
                stack[i] = suffix[c];
                c = prefix[c];
            }
            first = firstChar[code];
        } else if (code == nextCode && nextCode < kMaxCodes) {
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
        if (nextCode < kMaxCodes) {
            prefix[nextCode] = static_cast<unsigned short>(previous);
            suffix[nextCode] = first;
            firstChar[nextCode] = firstChar[previous];
            lengths[nextCode] = static_cast<unsigned short>(lengths[previous] + 1);
            ++nextCode;
            if (nextCode > (1 << bits) - 1 && bits < kMaxCodeBits)
                ++bits;
        }
        previous = code;
    }
    return true;
}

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
    if (!data || !image || length <= 12 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F') {
        KEngine::logMessage("GIF: not a GIF file, or too short");
        return false;
    }
    const int64_t screenWidth = readLe16(data + 6);
    const int64_t screenHeight = readLe16(data + 8);
    const unsigned flags = data[10];
    const unsigned background = data[11];

    uint32_t palette[256];
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = packPixel(i, i, i);

    const unsigned char* p = data + 13;
    const unsigned char* end = data + length;
    if (flags & 0x80) {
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
            ++p;
            if (!skipSubBlocks(p, end))
                break;
            continue;
        }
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
            if (static_cast<size_t>(end - p) < 13 + 3 * entries) {
                KEngine::logMessage("GIF: file is too short for its local colour table");
                return false;
            }
            for (size_t i = 0; i < entries; ++i, p += 3)
                palette[i] = packPixel(p[0], p[1], p[2]);
        }
        const int64_t canvasWidth = screenWidth > left + width ? screenWidth : left + width;
        const int64_t canvasHeight = screenHeight > top + height ? screenHeight : top + height;
        std::unique_ptr<uint32_t[]> pixels = allocatePixels("GIF", canvasWidth, canvasHeight);
        if (!pixels)
            return false;
        const uint32_t fill = palette[background];
        const uint64_t total = static_cast<uint64_t>(canvasWidth) * canvasHeight;
        for (uint64_t i = 0; i < total; ++i)
            pixels[i] = fill;
        PixelSink sink(pixels.get(), canvasWidth, left, top, width, height, (imageFlags & 0x40) != 0, palette);
        if (!decodeLzw(p, end, sink))
            return false;
        image->setPixels(static_cast<int32_t>(canvasWidth), static_cast<int32_t>(canvasHeight), false,
                         std::move(pixels));
        return true;
    }
    KEngine::logMessage("GIF: file ends before its first image");
    return false;
}

namespace {

// Packs LZW codes least-significant bit first into 255-byte data sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<unsigned char>& out) : m_out(out) {}

    void write(int code, int bits)
    {
        m_bitBuffer |= static_cast<uint32_t>(code) << m_bitCount;
        m_bitCount += bits;
        while (m_bitCount >= 8) {
            putByte(static_cast<unsigned char>(m_bitBuffer));
            m_bitBuffer >>= 8;
            m_bitCount -= 8;
        }
    }

    void finish()
    {
        if (m_bitCount > 0)
            putByte(static_cast<unsigned char>(m_bitBuffer));
        flushBlock();
        m_out.push_back(0);
    }

private:
    void putByte(unsigned char b)
    {
        m_block[m_blockSize++] = b;
        if (m_blockSize == 255)
            flushBlock();
    }

    void flushBlock()
    {
        if (m_blockSize == 0)
            return;
        m_out.push_back(static_cast<unsigned char>(m_blockSize));
        m_out.insert(m_out.end(), m_block, m_block + m_blockSize);
        m_blockSize = 0;
    }

    std::vector<unsigned char>& m_out;
    unsigned char m_block[255];
    int m_blockSize = 0;
    uint32_t m_bitBuffer = 0;
    int m_bitCount = 0;
};

// The string table of the LZW encoder: (prefix code, next index) -> code, open addressing.
class StringTable {
public:
    void clear() { std::fill(m_keys.begin(), m_keys.end(), 0u); }

    int find(int prefix, int index) const
    {
        const uint32_t key = makeKey(prefix, index);
        for (uint32_t slot = hash(key);; slot = (slot + 1) & kMask) {
            if (m_keys[slot] == 0)
                return -1;
            if (m_keys[slot] == key)
                return m_codes[slot];
        }
    }

    void add(int prefix, int index, int code)
    {
        const uint32_t key = makeKey(prefix, index);
        uint32_t slot = hash(key);
        while (m_keys[slot] != 0)
            slot = (slot + 1) & kMask;
        m_keys[slot] = key;
        m_codes[slot] = static_cast<unsigned short>(code);
    }

private:
    static const uint32_t kSize = 16384;
    static const uint32_t kMask = kSize - 1;
    static uint32_t makeKey(int prefix, int index) { return ((static_cast<uint32_t>(prefix) << 8) | index) + 1; }
    static uint32_t hash(uint32_t key) { return (key * 2654435761u) >> 18; }

    std::vector<uint32_t> m_keys = std::vector<uint32_t>(kSize, 0u);
    std::vector<unsigned short> m_codes = std::vector<unsigned short>(kSize, 0);
};

} // namespace

// GIF holds at most 256 colours; pictures within that are encoded exactly (alpha is dropped, as the
// decoder ignores transparency), others are refused rather than changed.
bool KImageHandlerGif::encode(std::vector<unsigned char>& out, const KImage* image, int /*quality*/)
{
    if (!image || !image->getPixels() || image->getWidth() < 1 || image->getHeight() < 1) {
        KEngine::logMessage("GIF: nothing to encode");
        return false;
    }
    const int64_t width = image->getWidth();
    const int64_t height = image->getHeight();
    if (width > 0xFFFF || height > 0xFFFF) {
        KEngine::logMessage("GIF: image of %lldx%lld is too large to encode", static_cast<long long>(width),
                            static_cast<long long>(height));
        return false;
    }
    const uint64_t count = static_cast<uint64_t>(width) * height;
    const uint32_t* pixels = image->getPixels();

    std::vector<uint32_t> colours;
    std::unordered_map<uint32_t, unsigned char> indexOf;
    std::vector<unsigned char> indices(count);
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t rgb = pixels[i] & 0x00FFFFFF;
        auto found = indexOf.find(rgb);
        if (found == indexOf.end()) {
            if (colours.size() == 256) {
                KEngine::logMessage("GIF: image has more than 256 colours");
                return false;
            }
            found = indexOf.emplace(rgb, static_cast<unsigned char>(colours.size())).first;
            colours.push_back(rgb);
        }
        indices[i] = found->second;
    }
    int tableBits = 1;
    while ((size_t(1) << tableBits) < colours.size())
        ++tableBits;

    unsigned char header[13] = {'G', 'I', 'F', '8', '9', 'a'};
    writeLe16(header + 6, static_cast<uint32_t>(width));
    writeLe16(header + 8, static_cast<uint32_t>(height));
    header[10] = static_cast<unsigned char>(0x80 | 0x70 | (tableBits - 1));
    out.assign(header, header + 13);
    for (size_t i = 0; i < (size_t(1) << tableBits); ++i) {
        const uint32_t c = i < colours.size() ? colours[i] : 0;
        out.push_back(static_cast<unsigned char>(pixelRed(c)));
        out.push_back(static_cast<unsigned char>(pixelGreen(c)));
        out.push_back(static_cast<unsigned char>(pixelBlue(c)));
    }
    unsigned char descriptor[10] = {0x2C, 0, 0, 0, 0};
    writeLe16(descriptor + 5, static_cast<uint32_t>(width));
    writeLe16(descriptor + 7, static_cast<uint32_t>(height));
    descriptor[9] = 0;
    out.insert(out.end(), descriptor, descriptor + 10);

    const int minBits = tableBits < 2 ? 2 : tableBits;
    const int clearCode = 1 << minBits;
    const int endCode = clearCode + 1;
    out.push_back(static_cast<unsigned char>(minBits));
    CodeWriter writer(out);
    StringTable table;
    int bits = minBits + 1;
    int nextCode = clearCode + 2;
    writer.write(clearCode, bits);
    int prefix = indices[0];
    for (uint64_t i = 1; i < count; ++i) {
        const int index = indices[i];
        const int code = table.find(prefix, index);
        if (code >= 0) {
            prefix = code;
            continue;
        }
        writer.write(prefix, bits);
        if (nextCode < kMaxCodes) {
            table.add(prefix, index, nextCode++);
            if (nextCode > (1 << bits) && bits < kMaxCodeBits)
                ++bits;
        } else {
            writer.write(clearCode, bits);
            table.clear();
            bits = minBits + 1;
            nextCode = clearCode + 2;
        }
        prefix = index;
    }
    writer.write(prefix, bits);
    // The decoder adds one more entry after the last code, which may widen the end code.
    if (nextCode == (1 << bits) && bits < kMaxCodeBits)
        ++bits;
    writer.write(endCode, bits);
    writer.finish();
    out.push_back(0x3B);
    return true;
}
