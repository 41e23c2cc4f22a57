#include "generic/KImageHandlerPng.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <png.h>
#include <zlib.h>

#include "KEngine.h"
#include "KImage.h"
#include "generic/KImageCodec.h"

using namespace KImageCodec;

// libpng reports errors through our error function, which logs and jumps back into the codec. The
// functions that hold the jump point keep only plain data on their stack, so the jump skips no
// destructor; what they allocate is released by their callers.

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Warnings wait until the codec knows the outcome: a failure is then reported on one line with the
// warning that led to it, a success logs the warning on its own.
struct Diagnostics {
    char warning[256];
};

void onError(png_structp png, png_const_charp message)
{
    Diagnostics* d = static_cast<Diagnostics*>(png_get_error_ptr(png));
    if (d && d->warning[0])
        KEngine::logMessage("PNG: library error: %s (after warning: %s)", message, d->warning);
    else
        KEngine::logMessage("PNG: library error: %s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp message)
{
    Diagnostics* d = static_cast<Diagnostics*>(png_get_error_ptr(png));
    if (!d)
        return;
    if (d->warning[0])
        KEngine::logMessage("PNG: library warning: %s", d->warning);
    std::snprintf(d->warning, sizeof(d->warning), "%s", message);
}

void flushWarning(Diagnostics& d)
{
    if (d.warning[0])
        KEngine::logMessage("PNG: library warning: %s", d.warning);
    d.warning[0] = 0;
}

struct ReadJob {
    const unsigned char* data;
    size_t length;
    size_t position;
    uint32_t* pixels;
    unsigned char* rgb;
    png_bytep* rows;
    int32_t width;
    int32_t height;
    int channels;
    // The image data ends in a stand-in for the zlib checksum (a rewritten CgBI file).
    bool checksumStandIn;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    ReadJob* job = static_cast<ReadJob*>(png_get_io_ptr(png));
    if (count > job->length - job->position)
        png_error(png, "read past the end of the data");
    std::memcpy(out, job->data + job->position, count);
    job->position += count;
}

bool runDecode(ReadJob& job, Diagnostics& diagnostics)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &diagnostics, onError, onWarning);
    if (!png) {
        KEngine::logMessage("PNG: k_png_create_read_struct failed to initialize for decoding");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        KEngine::logMessage("PNG: k_png_create_info_struct failed to initialize for decoding");
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &job, readFromMemory);
    if (job.checksumStandIn && png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON) == PNG_OPTION_INVALID) {
        KEngine::logMessage("PNG: this libpng cannot read CgBI image data");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, KImage::kMaxDimension, KImage::kMaxDimension);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int colourType = png_get_color_type(png, info);
    if (depth == 16)
        png_set_strip_16(png);
    if (depth < 8)
        png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int outDepth = png_get_bit_depth(png, info);
    if (outDepth != 8) {
        KEngine::logMessage("PNG: unsupported bit depth (%d)", outDepth);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    job.channels = png_get_channels(png, info);
    if (job.channels != 3 && job.channels != 4) {
        KEngine::logMessage("PNG: unsupported number of channels (%d)", job.channels);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    job.pixels = allocatePixels("PNG", width, height).release();
    if (!job.pixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    job.width = static_cast<int32_t>(width);
    job.height = static_cast<int32_t>(height);
    const size_t rowBytes = static_cast<size_t>(width) * job.channels;
    if (png_get_rowbytes(png, info) != rowBytes) {
        KEngine::logMessage("PNG: unexpected row size");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    job.rows = new (std::nothrow) png_bytep[height];
    if (job.channels == 3)
        job.rgb = new (std::nothrow) unsigned char[rowBytes * height];
    if (!job.rows || (job.channels == 3 && !job.rgb)) {
        KEngine::logMessage("PNG: out of memory for an image of %ux%u", width, height);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    unsigned char* base = job.channels == 4 ? reinterpret_cast<unsigned char*>(job.pixels) : job.rgb;
    for (png_uint_32 y = 0; y < height; ++y)
        job.rows[y] = base + rowBytes * y;
    png_read_image(png, job.rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct Chunk {
    const unsigned char* start;  // its length field
    uint32_t length;
    const unsigned char* type;
    const unsigned char* data;
};

bool nextChunk(const unsigned char* data, size_t length, size_t& position, Chunk& chunk)
{
    if (length - position < 12)
        return false;
    const unsigned char* p = data + position;
    const uint32_t chunkLength = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    if (chunkLength > length - position - 12)
        return false;
    chunk.start = p;
    chunk.length = chunkLength;
    chunk.type = p + 4;
    chunk.data = p + 8;
    position += 12 + static_cast<size_t>(chunkLength);
    return true;
}

void appendBigEndian(std::vector<unsigned char>& out, uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    out.insert(out.end(), b, b + 4);
}

void appendChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, size_t length)
{
    appendBigEndian(out, static_cast<uint32_t>(length));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    appendBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(4 + length))));
}

// The bytes a PNG's filtered rows take before compression, from its header.
uint64_t filteredSize(uint32_t width, uint32_t height, int depth, int colourType, bool interlaced)
{
    int samples = 1;
    switch (colourType) {
    case 2: samples = 3; break;
    case 4: samples = 2; break;
    case 6: samples = 4; break;
    default: break;
    }
    const uint64_t bitsPerPixel = static_cast<uint64_t>(samples) * depth;
    auto passBytes = [&](uint64_t w, uint64_t h) -> uint64_t {
        if (w == 0 || h == 0)
            return 0;
        return h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    if (!interlaced)
        return passBytes(width, height);
    static const int kStartX[7] = {0, 4, 0, 2, 0, 1, 0};
    static const int kStartY[7] = {0, 0, 4, 0, 2, 0, 1};
    static const int kStepX[7] = {8, 8, 4, 4, 2, 2, 1};
    static const int kStepY[7] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const uint64_t w = width > uint32_t(kStartX[pass]) ? (width - kStartX[pass] + kStepX[pass] - 1) / kStepX[pass] : 0;
        const uint64_t h = height > uint32_t(kStartY[pass]) ? (height - kStartY[pass] + kStepY[pass] - 1) / kStepY[pass] : 0;
        total += passBytes(w, h);
    }
    return total;
}

uint32_t readBe32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Deflate cannot expand data by more than about 1032 times; image data claiming more is short.
bool imageDataCanHold(uint64_t compressedBytes, uint64_t filteredBytes)
{
    return filteredBytes <= compressedBytes * 1032 + 64;
}

// Walks the chunks before libpng sees any: each must lie within the data (libpng would allocate a
// chunk's declared length before finding out that the bytes are not there), the declared size
// must be one we accept, and the image data must be long enough to hold it. Logs one line and
// returns false on the first problem.
bool checkChunks(const unsigned char* data, size_t length)
{
    size_t position = sizeof(kSignature);
    uint64_t imageDataBytes = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;
    int colourType = 0;
    bool interlaced = false;
    bool haveHeader = false;
    for (;;) {
        if (length - position < 12) {
            KEngine::logMessage("PNG: file ends before its last chunk");
            return false;
        }
        const unsigned char* p = data + position;
        const uint32_t chunkLength = readBe32(p);
        const char* type = reinterpret_cast<const char*>(p + 4);
        if (chunkLength > 0x7FFFFFFFu || chunkLength > length - position - 12) {
            KEngine::logMessage("PNG: chunk '%.4s' of %u bytes runs past the end of the data", type, chunkLength);
            return false;
        }
        const bool isImageData = std::memcmp(type, "IDAT", 4) == 0;
        if (std::memcmp(type, "IHDR", 4) == 0 && chunkLength >= 13 && !haveHeader) {
            width = readBe32(p + 8);
            height = readBe32(p + 12);
            depth = p[16];
            colourType = p[17];
            interlaced = p[20] != 0;
            haveHeader = true;
            if (!checkSize("PNG", width, height))
                return false;
        }
        if (isImageData)
            imageDataBytes += chunkLength;
        position += 12 + static_cast<size_t>(chunkLength);
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    if (haveHeader && depth >= 1 && depth <= 16 &&
        !imageDataCanHold(imageDataBytes, filteredSize(width, height, depth, colourType, interlaced))) {
        KEngine::logMessage("PNG: %u bytes of image data cannot hold an image of %ux%u",
                            static_cast<unsigned>(imageDataBytes), width, height);
        return false;
    }
    return true;
}

// A CgBI file is a PNG whose image data is a raw deflate stream and whose CgBI chunk stock libpng
// refuses. Rewrites it as a plain PNG without inflating anything: the CgBI chunk is dropped and the
// raw stream, its chunks handed on as they are, gets a zlib header before it and a stand-in for the
// zlib checksum after it, each in an image data chunk of its own. libpng then inflates the data
// once, with the checksum test turned off (the chunks' own checksums still guard the data). The
// pixels stay premultiplied B, G, R(, A).
void rewriteCgbi(const unsigned char* data, size_t length, std::vector<unsigned char>& out)
{
    static const unsigned char kZlibHeader[2] = {0x78, 0x9C};
    static const unsigned char kChecksumStandIn[4] = {0, 0, 0, 0};
    out.reserve(length + 2 * 12 + sizeof(kZlibHeader) + sizeof(kChecksumStandIn));
    out.assign(kSignature, kSignature + sizeof(kSignature));
    size_t position = sizeof(kSignature);
    bool wroteData = false;
    Chunk chunk;
    while (nextChunk(data, length, position, chunk)) {
        if (std::memcmp(chunk.type, "CgBI", 4) == 0)
            continue;
        if (std::memcmp(chunk.type, "IDAT", 4) != 0) {
            out.insert(out.end(), chunk.start, chunk.start + 12 + chunk.length);
            continue;
        }
        // Every image data chunk goes where the first one stood, so the stream stays in one run.
        if (wroteData)
            continue;
        appendChunk(out, "IDAT", kZlibHeader, sizeof(kZlibHeader));
        size_t at = position - 12 - chunk.length;
        Chunk dataChunk;
        while (nextChunk(data, length, at, dataChunk)) {
            if (std::memcmp(dataChunk.type, "IDAT", 4) == 0)
                out.insert(out.end(), dataChunk.start, dataChunk.start + 12 + dataChunk.length);
        }
        appendChunk(out, "IDAT", kChecksumStandIn, sizeof(kChecksumStandIn));
        wroteData = true;
    }
}

// 2^24 / a rounded up, for a of 1 to 255: (n * that) >> 24 is n / a for every n below 2^16. Alpha 0
// takes the entry of 255, which keeps the colours as they are.
struct Reciprocals {
    uint32_t of[256];

    Reciprocals()
    {
        for (uint32_t a = 1; a < 256; ++a)
            of[a] = ((1u << 24) + a - 1) / a;
        of[0] = of[255];
    }
};

// c x 255 / a, saturated: a damaged file may hold colours above their alpha.
inline uint32_t unpremultiplied(uint32_t c, uint32_t reciprocal)
{
    const uint32_t v = static_cast<uint32_t>((static_cast<uint64_t>(c * 255) * reciprocal) >> 24);
    return v > 255 ? 255 : v;
}

// Premultiplied B, G, R, A bytes to KImage pixels; bgra may be the pixels' own bytes.
void storeCgbiPixels(const unsigned char* bgra, uint32_t* out, size_t count)
{
    static const Reciprocals reciprocals;
    for (size_t i = 0; i < count; ++i, bgra += 4) {
        const uint32_t a = bgra[3];
        // Most pixels of a sprite are wholly opaque or wholly clear: they only change places.
        if (a == 255 || a == 0) {
            out[i] = packPixel(bgra[2], bgra[1], bgra[0], a);
            continue;
        }
        const uint32_t reciprocal = reciprocals.of[a];
        out[i] = packPixel(unpremultiplied(bgra[2], reciprocal), unpremultiplied(bgra[1], reciprocal),
                           unpremultiplied(bgra[0], reciprocal), a);
    }
}

inline unsigned paethPredictor(int a, int b, int c)
{
    int pa = b - c;
    int pb = a - c;
    int pc = pa + pb;
    pa = pa < 0 ? -pa : pa;
    pb = pb < 0 ? -pb : pb;
    pc = pc < 0 ? -pc : pc;
    if (pb < pa) {
        pa = pb;
        a = b;
    }
    return static_cast<unsigned>(pc < pa ? c : a);
}

// Undoes one row's filter in place for pixels of four bytes; prior is the row above, already undone
// (zeros above the first row). False for an unknown filter type. The pixel to the left and the one
// above it stay in locals rather than being read back from the row just written, which would put a
// store and a load on every step of the chain from one pixel to the next.
bool unfilterRow(unsigned filter, unsigned char* row, const unsigned char* prior, size_t rowBytes)
{
    unsigned left[4] = {0, 0, 0, 0};
    unsigned aboveLeft[4] = {0, 0, 0, 0};
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = 0; i < rowBytes; i += 4) {
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                left[k] = (row[i + k] + left[k]) & 0xFF;
                row[i + k] = static_cast<unsigned char>(left[k]);
            }
        }
        return true;
    case 2:
        for (size_t i = 0; i < rowBytes; ++i)
            row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < rowBytes; i += 4) {
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                left[k] = (row[i + k] + ((left[k] + prior[i + k]) >> 1)) & 0xFF;
                row[i + k] = static_cast<unsigned char>(left[k]);
            }
        }
        return true;
    case 4:
        for (size_t i = 0; i < rowBytes; i += 4) {
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                const unsigned above = prior[i + k];
                left[k] = (row[i + k] + paethPredictor(left[k], above, aboveLeft[k])) & 0xFF;
                row[i + k] = static_cast<unsigned char>(left[k]);
                aboveLeft[k] = above;
            }
        }
        return true;
    default:
        return false;
    }
}

// Feeds the raw deflate stream of a CgBI file's image data chunks to zlib, a row at a time, checking
// each chunk's checksum as libpng would.
class CgbiImageData {
public:
    CgbiImageData(const unsigned char* data, size_t length) : m_data(data), m_length(length)
    {
        std::memset(&m_stream, 0, sizeof(m_stream));
        m_ready = inflateInit2(&m_stream, -15) == Z_OK;
    }
    ~CgbiImageData()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    CgbiImageData(const CgbiImageData&) = delete;
    CgbiImageData& operator=(const CgbiImageData&) = delete;

    // Inflates exactly count bytes into out. Logs one line and returns false when the data is
    // damaged or ends first.
    bool read(unsigned char* out, size_t count)
    {
        if (!m_ready) {
            KEngine::logMessage("PNG: CgBI image data cannot be inflated");
            return false;
        }
        m_stream.next_out = out;
        m_stream.avail_out = static_cast<uInt>(count);
        while (m_stream.avail_out > 0) {
            if (m_stream.avail_in == 0 && !nextImageData())
                return false;
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END && m_stream.avail_out == 0)
                break;
            if (result != Z_OK && result != Z_BUF_ERROR) {
                KEngine::logMessage("PNG: CgBI image data is damaged or short");
                return false;
            }
        }
        return true;
    }

private:
    bool nextImageData()
    {
        Chunk chunk;
        while (nextChunk(m_data, m_length, m_position, chunk)) {
            if (std::memcmp(chunk.type, "IDAT", 4) != 0)
                continue;
            if (readBe32(chunk.data + chunk.length) !=
                uint32_t(crc32(0, chunk.type, static_cast<uInt>(4 + chunk.length)))) {
                KEngine::logMessage("PNG: chunk 'IDAT' is damaged (its checksum does not match)");
                return false;
            }
            m_stream.next_in = const_cast<unsigned char*>(chunk.data);
            m_stream.avail_in = chunk.length;
            if (chunk.length > 0)
                return true;
        }
        KEngine::logMessage("PNG: CgBI image data is damaged or short");
        return false;
    }

    const unsigned char* m_data;
    size_t m_length;
    size_t m_position = sizeof(kSignature);
    z_stream m_stream;
    bool m_ready = false;
};

enum class CgbiOutcome { kDecoded, kFailed, kOtherLayout };

const size_t kCgbiStripBytes = 64 * 1024;

// The layout CgBI files nearly always have (8-bit B, G, R, A, not interlaced) is decoded here, with
// no rewrite: the rows inflated a strip at a time, each unfiltered and turned into pixels while it is
// in the cache, so the decode touches little memory besides the picture's own. Any other layout is
// left to the rewrite and libpng. Data past the last row is ignored, as libpng ignores it.
CgbiOutcome decodeCgbiDirectly(const unsigned char* data, size_t length, std::unique_ptr<uint32_t[]>& pixels,
                               int32_t& width, int32_t& height)
{
    size_t position = sizeof(kSignature);
    Chunk chunk;
    bool haveHeader = false;
    while (!haveHeader && nextChunk(data, length, position, chunk))
        haveHeader = std::memcmp(chunk.type, "IHDR", 4) == 0 && chunk.length == 13;
    // Depth 8, colour type 6, deflate, adaptive filters, not interlaced.
    static const unsigned char kDirectLayout[5] = {8, 6, 0, 0, 0};
    if (!haveHeader || std::memcmp(chunk.data + 8, kDirectLayout, sizeof(kDirectLayout)) != 0)
        return CgbiOutcome::kOtherLayout;
    if (readBe32(chunk.data + chunk.length) != uint32_t(crc32(0, chunk.type, 4 + 13))) {
        KEngine::logMessage("PNG: chunk 'IHDR' is damaged (its checksum does not match)");
        return CgbiOutcome::kFailed;
    }
    const uint32_t w = readBe32(chunk.data);
    const uint32_t h = readBe32(chunk.data + 4);
    pixels = allocatePixels("PNG", w, h);
    if (!pixels)
        return CgbiOutcome::kFailed;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    const size_t stride = rowBytes + 1;
    // Rows are inflated a strip at a time (zlib's fast path stops short of the end of each output
    // buffer), after the last row of the strip before; zeros stand for the row above the first.
    const size_t stripRows = stride >= kCgbiStripBytes ? 1 : kCgbiStripBytes / stride;
    std::unique_ptr<unsigned char[]> strip(new (std::nothrow) unsigned char[(stripRows + 1) * stride]);
    if (!strip) {
        KEngine::logMessage("PNG: out of memory for a CgBI image of %ux%u", w, h);
        return CgbiOutcome::kFailed;
    }
    std::memset(strip.get(), 0, stride);
    CgbiImageData imageData(data, length);
    for (uint32_t y = 0; y < h;) {
        const size_t count = h - y < stripRows ? h - y : stripRows;
        if (!imageData.read(strip.get() + stride, count * stride))
            return CgbiOutcome::kFailed;
        for (size_t i = 1; i <= count; ++i, ++y) {
            unsigned char* row = strip.get() + i * stride;
            if (!unfilterRow(row[0], row + 1, row + 1 - stride, rowBytes)) {
                KEngine::logMessage("PNG: CgBI row %u has an unknown filter type %u", y, row[0]);
                return CgbiOutcome::kFailed;
            }
            storeCgbiPixels(row + 1, pixels.get() + static_cast<size_t>(y) * w, w);
        }
        std::memcpy(strip.get(), strip.get() + count * stride, stride);
    }
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return CgbiOutcome::kDecoded;
}

bool isCgbi(const unsigned char* data, size_t length)
{
    return length >= sizeof(kSignature) + 8 && std::memcmp(data, kSignature, sizeof(kSignature)) == 0 &&
           std::memcmp(data + sizeof(kSignature) + 4, "CgBI", 4) == 0;
}

struct WriteJob {
    std::vector<unsigned char>* out;
    uint64_t limit;
    const uint32_t* pixels;
    int32_t width;
    int32_t height;
    bool alpha;
    unsigned char* row;
};

void writeToMemory(png_structp png, png_bytep data, png_size_t count)
{
    WriteJob* job = static_cast<WriteJob*>(png_get_io_ptr(png));
    if (count > job->limit - job->out->size())
        png_error(png, "write past the end of the buffer");
    job->out->insert(job->out->end(), data, data + count);
}

void flushMemory(png_structp) {}

bool runEncode(WriteJob& job, Diagnostics& diagnostics)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &diagnostics, onError, onWarning);
    if (!png) {
        KEngine::logMessage("PNG: k_png_create_write_struct failed to initialize for encoding");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        KEngine::logMessage("PNG: k_png_create_info_struct failed to initialize for encoding");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &job, writeToMemory, flushMemory);
    png_set_IHDR(png, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height), 8,
                 job.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < job.height; ++y) {
        const uint32_t* src = job.pixels + static_cast<size_t>(y) * job.width;
        unsigned char* d = job.row;
        for (int32_t x = 0; x < job.width; ++x) {
            *d++ = static_cast<unsigned char>(pixelRed(src[x]));
            *d++ = static_cast<unsigned char>(pixelGreen(src[x]));
            *d++ = static_cast<unsigned char>(pixelBlue(src[x]));
            if (job.alpha)
                *d++ = static_cast<unsigned char>(pixelAlpha(src[x]));
        }
        png_write_row(png, job.row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool KImageHandlerPng::decode(const unsigned char* data, size_t length, KImage* image)
{
    if (!data || !image || length == 0) {
        KEngine::logMessage("PNG: no data to decode");
        return false;
    }
    std::vector<unsigned char> rewritten;
    const bool cgbi = isCgbi(data, length);
    // Without the signature libpng refuses the file at once, in its own words.
    const bool hasSignature = length >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
    if (hasSignature && !checkChunks(data, length))
        return false;
    if (cgbi) {
        std::unique_ptr<uint32_t[]> pixels;
        int32_t width = 0;
        int32_t height = 0;
        const CgbiOutcome outcome = decodeCgbiDirectly(data, length, pixels, width, height);
        if (outcome == CgbiOutcome::kFailed)
            return false;
        if (outcome == CgbiOutcome::kDecoded) {
            image->setPixels(width, height, true, std::move(pixels));
            return true;
        }
        rewriteCgbi(data, length, rewritten);
        data = rewritten.data();
        length = rewritten.size();
    }
    ReadJob job{data, length, 0, nullptr, nullptr, nullptr, 0, 0, 0, cgbi};
    Diagnostics diagnostics = {};
    const bool ok = runDecode(job, diagnostics);
    std::unique_ptr<uint32_t[]> pixels(job.pixels);
    std::unique_ptr<unsigned char[]> rgb(job.rgb);
    std::unique_ptr<png_bytep[]> rows(job.rows);
    if (!ok)
        return false;
    flushWarning(diagnostics);

    const size_t count = static_cast<size_t>(job.width) * job.height;
    uint32_t* p = pixels.get();
    if (job.channels == 3) {
        const unsigned char* s = rgb.get();
        for (size_t i = 0; i < count; ++i, s += 3)
            p[i] = cgbi ? packPixel(s[2], s[1], s[0]) : packPixel(s[0], s[1], s[2]);
    } else if (cgbi) {
        storeCgbiPixels(reinterpret_cast<const unsigned char*>(p), p, count);
    }
    image->setPixels(job.width, job.height, job.channels == 4, std::move(pixels));
    return true;
}

bool KImageHandlerPng::encode(std::vector<unsigned char>& out, const KImage* image, int /*quality*/)
{
    if (!image || !image->getPixels() || image->getWidth() < 1 || image->getHeight() < 1 ||
        image->getWidth() > KImage::kMaxDimension || image->getHeight() > KImage::kMaxDimension) {
        KEngine::logMessage("PNG: nothing to encode, or the image is too large");
        return false;
    }
    std::unique_ptr<unsigned char[]> row(new (std::nothrow) unsigned char[static_cast<size_t>(image->getWidth()) * 4]);
    if (!row) {
        KEngine::logMessage("PNG: out of memory for encoding");
        return false;
    }
    out.clear();
    WriteJob job{&out, static_cast<uint64_t>(image->getWidth()) * image->getHeight() * 6 + 4096, image->getPixels(),
                 image->getWidth(), image->getHeight(), image->hasAlpha(), row.get()};
    Diagnostics diagnostics = {};
    if (!runEncode(job, diagnostics)) {
        out.clear();
        return false;
    }
    flushWarning(diagnostics);
    return true;
}
