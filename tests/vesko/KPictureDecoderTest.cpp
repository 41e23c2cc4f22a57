#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "KPictureDecoder.h"
#include "tests/support/JpegWriter.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Where the index-th marker of that kind starts. The writer's entropy-coded data stuffs every 0xFF
// byte, so a marker's two bytes appear nowhere else.
size_t markerAt(const Bytes& jpeg, unsigned char marker, int index)
{
    for (size_t at = 0; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] == marker && index-- == 0)
            return at;
    }
    ADD_FAILURE() << "no marker " << int(marker) << " left";
    return 0;
}

// The table selectors (DC << 4 | AC) of a scan of one component.
Bytes withScanSelectors(Bytes jpeg, int scan, unsigned char selectors)
{
    jpeg[markerAt(jpeg, 0xDA, scan) + 6] = selectors;
    return jpeg;
}

// The file's first Huffman table segment (its DC table) moved behind the last scan.
Bytes withFirstTableAfterTheScans(Bytes jpeg)
{
    const size_t at = markerAt(jpeg, 0xC4, 0);
    const size_t length = 2 + ((size_t(jpeg[at + 2]) << 8) | jpeg[at + 3]);
    const Bytes table(jpeg.begin() + at, jpeg.begin() + at + length);
    jpeg.erase(jpeg.begin() + at, jpeg.begin() + at + length);
    jpeg.insert(jpeg.end() - 2, table.begin(), table.end());
    return jpeg;
}

Bytes withBytesAt(Bytes jpeg, size_t at, const Bytes& bytes)
{
    jpeg.insert(jpeg.begin() + at, bytes.begin(), bytes.end());
    return jpeg;
}

// 0xFF fill bytes before the file's start-of-image marker.
Bytes withLeadingFill(const Bytes& jpeg, size_t fillBytes) { return withBytesAt(jpeg, 0, Bytes(fillBytes, 0xFF)); }

void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// A 16 x 16 grey PNG with its image data in one chunk.
Bytes greyPng()
{
    Bytes png;
    const Bytes pixels(16 * 16, 90);
    EXPECT_NE(0, stbi_write_png_to_func(appendBytes, &png, 16, 16, 1, pixels.data(), 16));
    return png;
}

// Where the PNG's first chunk of that type starts (at its length field).
size_t chunkAt(const Bytes& png, const char* type)
{
    for (size_t at = 8; at + 8 <= png.size();
         at += 12 + ((size_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3])) {
        if (std::memcmp(&png[at + 4], type, 4) == 0)
            return at;
    }
    ADD_FAILURE() << "no chunk " << type;
    return 0;
}

// An image data chunk: declaredLength in its length field, dataLength bytes of data after it.
Bytes imageDataChunk(uint32_t declaredLength, size_t dataLength)
{
    Bytes chunk = {static_cast<unsigned char>(declaredLength >> 24),
                   static_cast<unsigned char>(declaredLength >> 16),
                   static_cast<unsigned char>(declaredLength >> 8),
                   static_cast<unsigned char>(declaredLength),
                   'I',
                   'D',
                   'A',
                   'T'};
    chunk.resize(chunk.size() + dataLength, 0);
    // The checksum of an empty chunk; stb_image reads no checksum.
    chunk.insert(chunk.end(), {0x35, 0xAF, 0x06, 0x1E});
    return chunk;
}

// The file decodes to a picture of that width, or (with a refusal) is refused with exactly that reason.
void expectDecodeOutcome(const Bytes& file, int requiredChannels, const char* refusal, int width)
{
    KPictureDecoder::Picture picture;
    const char* reason = nullptr;
    const bool decoded = KPictureDecoder::decode(file.data(), file.size(), requiredChannels, picture, reason);
    if (!refusal) {
        EXPECT_TRUE(decoded) << (reason ? reason : "");
        EXPECT_EQ(picture.width, width);
        return;
    }
    EXPECT_FALSE(decoded);
    EXPECT_EQ(std::string(reason ? reason : ""), refusal);
    EXPECT_EQ(picture.pixels, nullptr);
}

// A Huffman table segment for AC slot 3, which the writer's scans never use: 257 codes of 9 and 10
// bits, valid lengths but one code more than a table holds. A good table for AC slot 2 may come
// first in the same segment.
Bytes oversizedTableSegment(bool afterAGoodTable)
{
    Bytes tables;
    if (afterAGoodTable) {
        tables.push_back(0x12);
        for (int bits = 1; bits <= 16; ++bits)
            tables.push_back(bits == 1 ? 1 : 0);
        tables.push_back(0x00);
    }
    tables.push_back(0x13);
    for (int bits = 1; bits <= 16; ++bits)
        tables.push_back(bits == 9 ? 255 : bits == 10 ? 2 : 0);
    tables.resize(tables.size() + 257, 0x41);
    const size_t length = 2 + tables.size();
    Bytes segment = {0xFF, 0xC4, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    segment.insert(segment.end(), tables.begin(), tables.end());
    return segment;
}

// stb_image decodes a scan with whatever its Huffman table slots hold, defined or not: memory an
// earlier picture left there can fail its assertions and end the game. A scan is refused when the
// coding of its data uses a table not yet defined; selectors of tables it does not use do not count.
// The writer's progression: DC first pass, AC passes 1-5 and 6-63, an AC refinement, the DC
// refinement, the last AC refinement; one DC table and one AC table, in slot 0.
TEST(KPictureDecoder, JpegScanIsRefusedWhenItsCodingUsesATableNotYetDefined)
{
    const Bytes progressive = testsupport::writeGreyJpeg(16, 16, true);
    const Bytes sequential = testsupport::writeGreyJpeg(16, 16, false);
    const char* const kRefusal = "JPEG scan uses a Huffman table the file has not defined before it";
    const struct {
        const char* what;
        Bytes file;
        bool decodes;
    } cases[] = {
        {"progressive, as written", progressive, true},
        {"sequential, as written", sequential, true},
        {"DC table defined only after its scan", withFirstTableAfterTheScans(progressive), false},
        {"DC first pass selecting DC table 2", withScanSelectors(progressive, 0, 0x20), false},
        {"AC pass selecting AC table 1", withScanSelectors(progressive, 1, 0x01), false},
        {"AC refinement selecting AC table 3", withScanSelectors(progressive, 3, 0x03), false},
        {"sequential scan selecting AC table 1", withScanSelectors(sequential, 0, 0x01), false},
        {"sequential scan selecting DC table 1", withScanSelectors(sequential, 0, 0x10), false},
        {"DC refinement selecting DC table 3", withScanSelectors(progressive, 4, 0x30), true},
        {"DC first pass selecting AC table 3", withScanSelectors(progressive, 0, 0x03), true},
        {"AC pass selecting DC table 3", withScanSelectors(progressive, 1, 0x30), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KPictureDecoder::Picture picture;
        const char* reason = nullptr;
        const bool decoded = KPictureDecoder::decode(c.file.data(), c.file.size(), 4, picture, reason);
        EXPECT_EQ(decoded, c.decodes) << (reason ? reason : "");
        if (c.decodes) {
            EXPECT_EQ(picture.width, 16);
            EXPECT_EQ(picture.channels, 4);
        } else {
            EXPECT_EQ(std::string(reason ? reason : ""), kRefusal);
            EXPECT_EQ(picture.pixels, nullptr);
        }
    }
}

// stb_image reads a marker after any number of 0xFF fill bytes, the start of the image included,
// and builds every table it meets, before the frame header or after it, into tables of 256 entries.
// However it reaches a table listing more codes, or a scan coded with a table not yet defined, the
// file is refused before stb_image reads it; a sound file behind a fill byte still decodes.
TEST(KPictureDecoder, JpegHuffmanCodingIsCheckedWhereverTheDecoderReadsIt)
{
    const Bytes progressive = testsupport::writeGreyJpeg(16, 16, true);
    const Bytes sequential = testsupport::writeGreyJpeg(16, 16, false);
    const Bytes oversized = oversizedTableSegment(false);
    const char* const kTooManyCodes = "JPEG Huffman table lists more than 256 codes";
    const char* const kUndefinedTable = "JPEG scan uses a Huffman table the file has not defined before it";
    const struct {
        const char* what;
        Bytes file;
        const char* refusal;
    } cases[] = {
        {"fill byte before the start, 510 codes cut short by the end of the file",
         {0xFF, 0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x16, 0x00, 0xFF, 0xFF},
         kTooManyCodes},
        {"fill bytes before the start, table before the frame header",
         withLeadingFill(withBytesAt(sequential, 2, oversized), 3), kTooManyCodes},
        {"fill bytes before the table's marker", withBytesAt(sequential, 2, withBytesAt(oversized, 0, {0xFF, 0xFF})),
         kTooManyCodes},
        {"padding between two segments before the frame header",
         withBytesAt(sequential, markerAt(sequential, 0xDB, 0), withBytesAt(oversized, 0, {0x00, 0x00, 0x00})),
         kTooManyCodes},
        {"second table of a segment", withBytesAt(sequential, 2, oversizedTableSegment(true)), kTooManyCodes},
        {"table between the frame header and the scan",
         withBytesAt(sequential, markerAt(sequential, 0xDA, 0), oversized), kTooManyCodes},
        {"table between two scans", withBytesAt(progressive, markerAt(progressive, 0xDA, 1), oversized), kTooManyCodes},
        {"fill byte before the start, scan selecting AC table 1",
         withLeadingFill(withScanSelectors(sequential, 0, 0x01), 1), kUndefinedTable},
        {"fill bytes before the start, DC table defined only after its scan",
         withLeadingFill(withFirstTableAfterTheScans(progressive), 4), kUndefinedTable},
        {"fill byte before the start of a sound sequential file", withLeadingFill(sequential, 1), nullptr},
        {"fill bytes before the start of a sound progressive file", withLeadingFill(progressive, 2), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectDecodeOutcome(c.file, 4, c.refusal, 16);
    }
}

// stb_image sizes its buffer for a PNG's image data from each chunk's length before it reads the
// chunk. A chunk longer than what is left of the file (stb_image would fail only after the
// allocation) is refused before stb_image reads the file; empty chunks, legal anywhere among the
// data, decode.
TEST(KPictureDecoder, PngImageDataIsCheckedBeforeTheDecoderBuffersIt)
{
    const Bytes png = greyPng();
    const size_t data = chunkAt(png, "IDAT");
    const char* const kPastTheEnd = "PNG image data chunk runs past the end of the file";
    const struct {
        const char* what;
        Bytes file;
        const char* refusal;
    } cases[] = {
        {"as written", png, nullptr},
        {"empty chunk before the data", withBytesAt(png, data, imageDataChunk(0, 0)), nullptr},
        {"two empty chunks before the data",
         withBytesAt(withBytesAt(png, data, imageDataChunk(0, 0)), data, imageDataChunk(0, 0)), nullptr},
        {"empty chunk after the data", withBytesAt(png, chunkAt(png, "IEND"), imageDataChunk(0, 0)), nullptr},
        {"chunk declaring 1.2 GB in a file of a few hundred bytes",
         withBytesAt(png, data, imageDataChunk(1275068468, 0)), kPastTheEnd},
        {"second chunk declaring 1000 bytes of the 12 left",
         withBytesAt(png, chunkAt(png, "IEND"), imageDataChunk(1000, 0)), kPastTheEnd},
        {"empty chunk before a chunk running past the end",
         withBytesAt(png, data, withBytesAt(imageDataChunk(0, 0), 12, imageDataChunk(1000, 0))), kPastTheEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectDecodeOutcome(c.file, 4, c.refusal, 16);
    }
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fuzz seed whose first image-data chunk is empty, as another writer may leave one: it decodes
// to the same pixels as the file without that chunk, under the sanitizers too.
TEST(KPictureDecoder, PngWhoseImageDataStartsWithAnEmptyChunkDecodesWhole)
{
    const Bytes seed = readFile(std::string(ZOLVANE_FUZZ_SEEDS_DIR) + "picture_stb/empty-first-image-data-chunk.png");
    const size_t emptyChunk = chunkAt(seed, "IDAT");
    ASSERT_EQ(seed[emptyChunk + 3], 0) << "the seed's first data chunk is empty";
    Bytes withoutIt = seed;
    withoutIt.erase(withoutIt.begin() + emptyChunk, withoutIt.begin() + emptyChunk + 12);

    KPictureDecoder::Picture expected;
    KPictureDecoder::Picture decoded;
    const char* reason = nullptr;
    ASSERT_TRUE(KPictureDecoder::decode(withoutIt.data(), withoutIt.size(), 4, expected, reason)) << reason;
    ASSERT_TRUE(KPictureDecoder::decode(seed.data(), seed.size(), 4, decoded, reason)) << reason;
    ASSERT_EQ(decoded.width, 4);
    ASSERT_EQ(decoded.height, 4);
    EXPECT_EQ(Bytes(decoded.pixels, decoded.pixels + 4 * 4 * 4), Bytes(expected.pixels, expected.pixels + 4 * 4 * 4));
}

// A binary PGM (P5) or PPM (P6) of 2 x 2 pixels: its header, then a sample of 0x7F for each byte.
Bytes pnm(const std::string& header, size_t sampleBytes)
{
    Bytes file(header.begin(), header.end());
    file.resize(file.size() + sampleBytes, 0x7F);
    return file;
}

// stb_image reads a PNM header's numbers into an int without a bound, and converts a 16-bit
// picture asked for another channel count as if its samples were 8-bit, then reads twice its
// buffer. Both are refused before stb_image reads the file; 8-bit pictures and 16-bit ones kept at
// their own channel count decode.
TEST(KPictureDecoder, PnmHeaderIsCheckedBeforeTheDecoderReadsIt)
{
    const char* const kTooLarge = "PNM header number is too large";
    const char* const kConverted = "16-bit PNM picture asked for another channel count";
    const struct {
        const char* what;
        Bytes file;
        int requiredChannels;
        const char* refusal;
    } cases[] = {
        {"8-bit grey as four channels", pnm("P5 2 2 255\n", 4), 4, nullptr},
        {"8-bit colour as four channels", pnm("P6\n# made by hand\n2 2\n255\n", 12), 4, nullptr},
        {"16-bit grey at its own channel count", pnm("P5 2 2 65535\n", 8), 0, nullptr},
        {"16-bit colour asked for its own three channels", pnm("P6 2 2 256\n", 24), 3, nullptr},
        {"16-bit grey as four channels", pnm("P5 2 2 65535\n", 8), 4, kConverted},
        {"16-bit colour as four channels", pnm("P6 2 2 256\n", 24), 4, kConverted},
        {"width past the int range", pnm("P5 4294967298 2 255\n", 4), 4, kTooLarge},
        {"height one past the int range", pnm("P5 2 2147483648 255\n", 4), 0, kTooLarge},
        {"maximum sample past the int range", pnm("P6 2 2 10000000000\n", 12), 4, kTooLarge},
        {"largest int as maximum sample, refused by stb_image itself", pnm("P5 2 2 2147483647\n", 4), 4,
         "unknown image type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectDecodeOutcome(c.file, c.requiredChannels, c.refusal, 2);
    }
}

} // namespace
