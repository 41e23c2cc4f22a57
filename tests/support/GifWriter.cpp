/*
 * Encodes an image as a GIF file in memory. writeGif first turns the pixels into palette indices,
 * numbering colours in the order they appear, then writes the header, the palette and the image
 * descriptor. writeLzw compresses the indices into codes of growing width, and CodeWriter packs
 * those codes into bytes and length-prefixed blocks. The result is built in a local buffer and
 * handed over only when complete.
 */
#include "tests/support/GifWriter.h"

#include <cstdint>
#include <unordered_map>

#include "KImage.h"

namespace testsupport {

namespace {

const int kMaxCodes = 4096;
const int kMaxCodeBits = 12;

void putLe16(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

// Packs LZW codes least-significant bit first into data sub-blocks of up to 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<unsigned char>& out) : m_out(out) {}

    void write(int code, int bits)
    {
        // The new code goes above the bits still waiting. Fewer than 8 remain after each call, so
        // a 12-bit code always fits. Code 4 and then code 1, both in 3 bits, leave 12 (binary
        // 001100) in the buffer.
        m_bitBuffer |= static_cast<uint32_t>(code) << m_bitCount;
        m_bitCount += bits;
        while (m_bitCount >= 8) {
            putByte(static_cast<unsigned char>(m_bitBuffer));
            m_bitBuffer >>= 8;
            m_bitCount -= 8;
        }
    }

    // Flushes the last bits and the last block, then writes the block terminator.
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
        m_block.push_back(b);
        // The length in front of a block is a single byte, so 255 is the most it can announce. A
        // length of 0 would read as the terminator, which is why flushBlock skips an empty block.
        if (m_block.size() == 255)
            flushBlock();
    }

    void flushBlock()
    {
        if (m_block.empty())
            return;
        m_out.push_back(static_cast<unsigned char>(m_block.size()));
        m_out.insert(m_out.end(), m_block.begin(), m_block.end());
        m_block.clear();
    }

    std::vector<unsigned char>& m_out;
    std::vector<unsigned char> m_block;
    uint32_t m_bitBuffer = 0;
    int m_bitCount = 0;
};

// Extends the current string while the table knows it, otherwise writes its code and adds the
// longer string. With minBits 2, the indices 1, 1, 1 become the codes 4 (clear), 1, 6 (the new
// string "1, 1") and 5 (end). The indices must not be empty, since the first one is read
// unconditionally.
void writeLzw(const std::vector<unsigned char>& indices, int minBits, std::vector<unsigned char>& out)
{
    const int clearCode = 1 << minBits;
    const int endCode = clearCode + 1;
    out.push_back(static_cast<unsigned char>(minBits));
    CodeWriter writer(out);
    // (prefix code << 8 | next index) -> the code of that string.
    std::unordered_map<uint32_t, int> table;
    int bits = minBits + 1;
    int nextCode = clearCode + 2;
    writer.write(clearCode, bits);
    int prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const int index = indices[i];
        const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | index;
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        writer.write(prefix, bits);
        if (nextCode < kMaxCodes) {
            table[key] = nextCode++;
            // Codes widen once the code just added no longer fits: after code 8 is given out
            // nextCode is 9, above 1 << 3, so the following codes take 4 bits.
            if (nextCode > (1 << bits) && bits < kMaxCodeBits)
                ++bits;
        } else {
            // The table is full at 4096 codes. The clear code still goes out at the old width, and
            // only then do the table and width start over, as they do in the reader.
            writer.write(clearCode, bits);
            table.clear();
            bits = minBits + 1;
            nextCode = clearCode + 2;
        }
        prefix = index;
    }
    writer.write(prefix, bits);
    // A reader adds one more entry after the last code, which may widen the end code.
    if (nextCode == (1 << bits) && bits < kMaxCodeBits)
        ++bits;
    // For example, with 3-bit codes and nextCode at 8, the reader fills code 7 after the last code
    // and expects 4 bits for this one.
    writer.write(endCode, bits);
    writer.finish();
}

} // namespace

bool writeGif(const KImage& image, std::vector<unsigned char>& out)
{
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (!image.getPixels() || width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
        return false;

    std::vector<uint32_t> colours;
    std::unordered_map<uint32_t, unsigned char> indexOf;
    std::vector<unsigned char> indices(size_t(width) * height);
    for (size_t i = 0; i < indices.size(); ++i) {
        const uint32_t rgb = image.getPixels()[i] & 0x00FFFFFF;
        auto found = indexOf.find(rgb);
        if (found == indexOf.end()) {
            // A 257th colour would not fit a one-byte index.
            if (colours.size() == 256)
                return false;
            found = indexOf.emplace(rgb, static_cast<unsigned char>(colours.size())).first;
            colours.push_back(rgb);
        }
        indices[i] = found->second;
    }
    // Finds the smallest power of two that holds the colours, at least 2: five colours give 3 bits
    // and a table of 8 entries.
    int tableBits = 1;
    while ((size_t(1) << tableBits) < colours.size())
        ++tableBits;

    std::vector<unsigned char> file = {'G', 'I', 'F', '8', '9', 'a'};
    putLe16(file, width);
    putLe16(file, height);
    // The low three bits hold the table size as an exponent less one, so 8 entries (tableBits 3)
    // give 0xF2.
    file.push_back(static_cast<unsigned char>(0x80 | 0x70 | (tableBits - 1)));
    file.push_back(0); // background index
    file.push_back(0); // aspect ratio
    // A reader takes as many entries as the header announced, so the unused ones are filled with
    // black.
    colours.resize(size_t(1) << tableBits, 0);
    for (uint32_t c : colours) {
        file.push_back(static_cast<unsigned char>(c));
        file.push_back(static_cast<unsigned char>(c >> 8));
        file.push_back(static_cast<unsigned char>(c >> 16));
    }
    file.push_back(0x2C);
    putLe16(file, 0);
    putLe16(file, 0);
    putLe16(file, width);
    putLe16(file, height);
    file.push_back(0); // no local table, not interlaced
    // GIF's LZW starts at a minimum code size of 2, even for a two-colour table.
    writeLzw(indices, tableBits < 2 ? 2 : tableBits, file);
    file.push_back(0x3B);
    out.swap(file);
    return true;
}

} // namespace testsupport
