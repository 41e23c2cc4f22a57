#include "KPictureDecoder.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <stb_image.h>

#include "KImage.h"

namespace {

// Reads as stb_image does: zero past the end.
unsigned byteAt(const unsigned char* bytes, size_t length, size_t at)
{
    return at < length ? bytes[at] : 0;
}

// The Huffman tables a JPEG has defined so far, by class (0 DC, 1 AC) and slot.
struct DefinedTables {
    bool slot[2][4] = {};
};

// Walks one Huffman table segment (starting at its length field) the way stb_image reads it, and
// notes each table it defines. False when a table lists more than 256 codes.
bool tablesInSegmentFit(const unsigned char* bytes, size_t length, size_t at, DefinedTables& defined)
{
    long left = static_cast<long>((byteAt(bytes, length, at) << 8) | byteAt(bytes, length, at + 1)) - 2;
    at += 2;
    while (left > 0) {
        const unsigned classAndSlot = byteAt(bytes, length, at++);
        // stb_image refuses these itself, before it builds anything.
        if ((classAndSlot >> 4) > 1 || (classAndSlot & 15) > 3)
            return true;
        long codes = 0;
        for (int i = 0; i < 16; ++i)
            codes += byteAt(bytes, length, at++);
        if (codes > 256)
            return false;
        defined.slot[classAndSlot >> 4][classAndSlot & 15] = true;
        at += static_cast<size_t>(codes);
        left -= 17 + codes;
    }
    return true;
}

// Reads a scan header (starting at its length field) and tells whether every table its data is
// decoded with is defined. A sequential scan decodes with both tables of each component; a
// progressive scan of DC coefficients with the DC table on its first pass and none when it refines
// them; one of AC coefficients with the AC table. Selectors stb_image refuses pass.
bool scanTablesDefined(const unsigned char* bytes, size_t length, size_t at, bool progressive,
                       const DefinedTables& defined)
{
    const unsigned components = byteAt(bytes, length, at + 2);
    const size_t selectorsAt = at + 3;
    const size_t spectrumAt = selectorsAt + 2 * static_cast<size_t>(components);
    const unsigned spectralStart = byteAt(bytes, length, spectrumAt);
    const unsigned approximationHigh = byteAt(bytes, length, spectrumAt + 2) >> 4;
    const bool usesDc = !progressive || (spectralStart == 0 && approximationHigh == 0);
    const bool usesAc = !progressive || spectralStart > 0;
    for (unsigned i = 0; i < components; ++i) {
        const unsigned selectors = byteAt(bytes, length, selectorsAt + 2 * i + 1);
        const unsigned dc = selectors >> 4;
        const unsigned ac = selectors & 15;
        if (usesDc && dc <= 3 && !defined.slot[0][dc])
            return false;
        if (usesAc && ac <= 3 && !defined.slot[1][ac])
            return false;
    }
    return true;
}

// Where stb_image goes on reading a JPEG after its start-of-image marker, or 0 when it does not take
// the bytes for a JPEG: like every marker, that one is 0xFF, any number of 0xFF fill bytes, then
// its code 0xD8.
size_t afterStartOfImage(const unsigned char* bytes, size_t length)
{
    if (!bytes || length < 2 || bytes[0] != 0xFF)
        return 0;
    size_t at = 1;
    while (at < length && bytes[at] == 0xFF)
        ++at;
    return at < length && bytes[at] == 0xD8 ? at + 1 : 0;
}

// Reads a PNM header the way stb_image does: a byte at a time, zero past the end, and the last
// byte of the file never taken as part of a number or of white space.
class PnmHeaderReader {
public:
    PnmHeaderReader(const unsigned char* bytes, size_t length) : m_bytes(bytes), m_length(length) {}

    // The three numbers after the two-byte kind: width, height, largest sample. False when one is
    // past the int range stb_image reads it into.
    bool readNumbers(long long numbers[3])
    {
        m_at = 2;
        char c = next();
        for (int i = 0; i < 3; ++i) {
            skipWhiteSpaceAndComments(c);
            if (!readNumber(c, numbers[i]))
                return false;
        }
        return true;
    }

private:
    bool atEnd() const { return m_at >= m_length; }
    char next() { return m_at < m_length ? static_cast<char>(m_bytes[m_at++]) : 0; }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

    void skipWhiteSpaceAndComments(char& c)
    {
        for (;;) {
            while (!atEnd() && isSpace(c))
                c = next();
            if (atEnd() || c != '#')
                return;
            while (!atEnd() && c != '\n' && c != '\r')
                c = next();
        }
    }

    bool readNumber(char& c, long long& number)
    {
        number = 0;
        while (!atEnd() && c >= '0' && c <= '9') {
            number = number * 10 + (c - '0');
            if (number > INT_MAX)
                return false;
            c = next();
        }
        return true;
    }

    const unsigned char* m_bytes;
    size_t m_length;
    size_t m_at = 0;
};

bool isPng(const unsigned char* bytes, size_t length)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return bytes && length >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

uint32_t bigEndian32(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

// stb_image copies a PNG's first image-data chunk into a buffer it makes only for data, so an empty
// first chunk is copied from a null buffer; the chunk holds nothing, so the file means the same
// without it. Fills withoutThem with the file less the empty chunks before the first one with data
// (their checksums go with them, and the other chunks keep theirs); false, with nothing filled, when
// there are none or the bytes are no PNG.
bool dropEmptyLeadingImageData(const unsigned char* bytes, size_t length, std::vector<unsigned char>& withoutThem)
{
    if (!isPng(bytes, length))
        return false;
    std::vector<std::pair<size_t, size_t>> dropped;
    size_t at = 8;
    while (at + 8 <= length) {
        const uint32_t chunkLength = bigEndian32(bytes + at);
        const unsigned char* type = bytes + at + 4;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (chunkLength != 0)
                break;
            dropped.emplace_back(at, std::min(length, at + 12));
        }
        if (chunkLength > length - (at + 8))
            break;
        at += 12 + size_t(chunkLength);
    }
    if (dropped.empty())
        return false;
    withoutThem.clear();
    withoutThem.reserve(length);
    size_t keptFrom = 0;
    for (const auto& [from, to] : dropped) {
        withoutThem.insert(withoutThem.end(), bytes + keptFrom, bytes + from);
        keptFrom = to;
    }
    withoutThem.insert(withoutThem.end(), bytes + keptFrom, bytes + length);
    return true;
}

} // namespace

void KPictureDecoder::Picture::release()
{
    if (pixels)
        stbi_image_free(pixels);
    pixels = nullptr;
    width = 0;
    height = 0;
    channels = 0;
}

const char* KPictureDecoder::jpegHuffmanProblem(const unsigned char* bytes, size_t length)
{
    size_t at = afterStartOfImage(bytes, length);
    if (at == 0)
        return nullptr;
    // Every marker stb_image could act on, in its order: segments are skipped by their length,
    // entropy-coded data and padding byte by byte (a 0xFF there is followed by 0 or a restart
    // marker), fill bytes before a marker's code one by one.
    DefinedTables defined;
    bool progressive = false;
    while (at + 1 < length) {
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        const unsigned marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9)
            break;
        if (marker == 0xC2)
            progressive = true;
        if (marker == 0xC4 && !tablesInSegmentFit(bytes, length, at + 2, defined))
            return "JPEG Huffman table lists more than 256 codes";
        // The tables stb_image has not built hold whatever its memory held before.
        if (marker == 0xDA && !scanTablesDefined(bytes, length, at + 2, progressive, defined))
            return "JPEG scan uses a Huffman table the file has not defined before it";
        if (at + 4 > length)
            break;
        at += 2 + ((static_cast<size_t>(bytes[at + 2]) << 8) | bytes[at + 3]);
    }
    return nullptr;
}

const char* KPictureDecoder::pngImageDataProblem(const unsigned char* bytes, size_t length)
{
    if (!isPng(bytes, length))
        return nullptr;
    // stb_image reads the chunks one after the other up to the end chunk, each by its length (a
    // chunk it cannot read ends the decode).
    size_t at = 8;
    while (at + 8 <= length) {
        const uint32_t chunkLength = bigEndian32(bytes + at);
        const unsigned char* type = bytes + at + 4;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        const size_t left = length - (at + 8);
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (chunkLength > left)
                return "PNG image data chunk runs past the end of the file";
        }
        if (chunkLength > left)
            break;
        at += 12 + size_t(chunkLength);
    }
    return nullptr;
}

const char* KPictureDecoder::pnmProblem(const unsigned char* bytes, size_t length, int requiredChannels)
{
    if (!bytes || length < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6'))
        return nullptr;
    long long numbers[3] = {};
    if (!PnmHeaderReader(bytes, length).readNumbers(numbers))
        return "PNM header number is too large";
    const long long largestSample = numbers[2];
    const int channels = bytes[1] == '6' ? 3 : 1;
    if (largestSample > 255 && largestSample <= 65535 && requiredChannels != 0 && requiredChannels != channels)
        return "16-bit PNM picture asked for another channel count";
    return nullptr;
}

bool KPictureDecoder::decode(const unsigned char* bytes, size_t length, int requiredChannels, Picture& out,
                             const char*& reason)
{
    static char tooLarge[96];
    out.release();
    if (!bytes || length == 0 || length > INT_MAX) {
        reason = "no picture data";
        return false;
    }
    if (const char* huffmanProblem = jpegHuffmanProblem(bytes, length)) {
        reason = huffmanProblem;
        return false;
    }
    if (const char* imageDataProblem = pngImageDataProblem(bytes, length)) {
        reason = imageDataProblem;
        return false;
    }
    if (const char* headerProblem = pnmProblem(bytes, length, requiredChannels)) {
        reason = headerProblem;
        return false;
    }
    std::vector<unsigned char> withoutEmptyData;
    if (dropEmptyLeadingImageData(bytes, length, withoutEmptyData)) {
        bytes = withoutEmptyData.data();
        length = withoutEmptyData.size();
    }
    const int size = static_cast<int>(length);
    int width = 0;
    int height = 0;
    int fileChannels = 0;
    if (!stbi_info_from_memory(bytes, size, &width, &height, &fileChannels)) {
        const char* stbReason = stbi_failure_reason();
        reason = stbReason ? stbReason : "unknown";
        return false;
    }
    if (width < 1 || height < 1 || width > KImage::kMaxDimension || height > KImage::kMaxDimension ||
        static_cast<long long>(width) * height > KImage::kMaxPixels) {
        std::snprintf(tooLarge, sizeof(tooLarge), "picture of %dx%d is larger than %d pixels a side", width,
                      height, static_cast<int>(KImage::kMaxDimension));
        reason = tooLarge;
        return false;
    }
    out.pixels = stbi_load_from_memory(bytes, size, &out.width, &out.height, &fileChannels, requiredChannels);
    if (!out.pixels) {
        const char* stbReason = stbi_failure_reason();
        reason = stbReason ? stbReason : "unknown";
        out.release();
        return false;
    }
    out.channels = requiredChannels ? requiredChannels : fileChannels;
    return true;
}
