#include "generic/KImageHandlerPng.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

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
// must be one we accept, and the image data must be long enough to hold it. In a CgBI file the
// chunks that are rewritten rather than handed on must also be intact, since they get fresh
// checksums. Logs one line and returns false on the first problem.
bool checkChunks(const unsigned char* data, size_t length, bool cgbi)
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
        if (cgbi && (isImageData || std::memcmp(type, "CgBI", 4) == 0) &&
            readBe32(p + 8 + chunkLength) != uint32_t(crc32(0, p + 4, static_cast<uInt>(4 + chunkLength)))) {
            KEngine::logMessage("PNG: chunk '%.4s' is damaged (its checksum does not match)", type);
            return false;
        }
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
// refuses. Rewrites it as a plain PNG: the CgBI chunk dropped, the image data inflated and stored
// again as an ordinary zlib stream. The pixels stay premultiplied B, G, R(, A).
bool rewriteCgbi(const unsigned char* data, size_t length, std::vector<unsigned char>& out)
{
    std::vector<unsigned char> compressed;
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;
    int colourType = 0;
    bool interlaced = false;
    bool haveHeader = false;
    size_t position = sizeof(kSignature);
    Chunk chunk;
    while (nextChunk(data, length, position, chunk)) {
        if (std::memcmp(chunk.type, "IHDR", 4) == 0 && chunk.length >= 13) {
            const unsigned char* d = chunk.data;
            width = (uint32_t(d[0]) << 24) | (uint32_t(d[1]) << 16) | (uint32_t(d[2]) << 8) | d[3];
            height = (uint32_t(d[4]) << 24) | (uint32_t(d[5]) << 16) | (uint32_t(d[6]) << 8) | d[7];
            depth = d[8];
            colourType = d[9];
            interlaced = d[12] != 0;
            haveHeader = true;
        } else if (std::memcmp(chunk.type, "IDAT", 4) == 0) {
            compressed.insert(compressed.end(), chunk.data, chunk.data + chunk.length);
        }
    }
    if (!haveHeader || width < 1 || height < 1 || width > uint32_t(KImage::kMaxDimension) ||
        height > uint32_t(KImage::kMaxDimension) || depth < 1 || depth > 16) {
        KEngine::logMessage("PNG: CgBI file has no usable header");
        return false;
    }
    const uint64_t expected = filteredSize(width, height, depth, colourType, interlaced);
    if (!imageDataCanHold(compressed.size(), expected)) {
        KEngine::logMessage("PNG: CgBI image data is too short for its size");
        return false;
    }
    // A size the header may set is beyond what a vector can be trusted with: running out of memory
    // must fail this picture, not end the game.
    std::unique_ptr<unsigned char[]> inflated(new (std::nothrow) unsigned char[expected]);
    if (!inflated) {
        KEngine::logMessage("PNG: out of memory for a CgBI image of %ux%u", width, height);
        return false;
    }
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit2(&stream, -15) != Z_OK) {
        KEngine::logMessage("PNG: CgBI image data cannot be inflated");
        return false;
    }
    stream.next_in = compressed.data();
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = inflated.get();
    stream.avail_out = static_cast<uInt>(expected);
    const int result = inflate(&stream, Z_FINISH);
    const uint64_t produced = stream.total_out;
    inflateEnd(&stream);
    if ((result != Z_STREAM_END && result != Z_BUF_ERROR && result != Z_OK) || produced != expected) {
        KEngine::logMessage("PNG: CgBI image data is damaged or short");
        return false;
    }
    uLongf zipped = compressBound(static_cast<uLong>(expected));
    std::unique_ptr<unsigned char[]> recompressed(new (std::nothrow) unsigned char[zipped]);
    if (!recompressed || compress2(recompressed.get(), &zipped, inflated.get(), static_cast<uLong>(expected), 1) != Z_OK) {
        KEngine::logMessage("PNG: CgBI image data cannot be stored again");
        return false;
    }

    out.assign(kSignature, kSignature + sizeof(kSignature));
    position = sizeof(kSignature);
    bool wroteData = false;
    while (nextChunk(data, length, position, chunk)) {
        if (std::memcmp(chunk.type, "CgBI", 4) == 0)
            continue;
        if (std::memcmp(chunk.type, "IDAT", 4) == 0) {
            if (wroteData)
                continue;
            const size_t kPiece = 1 << 20;
            for (size_t at = 0; at < zipped; at += kPiece)
                appendChunk(out, "IDAT", recompressed.get() + at, zipped - at < kPiece ? zipped - at : kPiece);
            wroteData = true;
            continue;
        }
        out.insert(out.end(), chunk.start, chunk.start + 12 + chunk.length);
    }
    return true;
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
    if (hasSignature && !checkChunks(data, length, cgbi))
        return false;
    if (cgbi) {
        if (!rewriteCgbi(data, length, rewritten))
            return false;
        data = rewritten.data();
        length = rewritten.size();
    }
    ReadJob job{data, length, 0, nullptr, nullptr, nullptr, 0, 0, 0};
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
        for (size_t i = 0; i < count; ++i) {
            const uint32_t v = p[i];
            const uint32_t a = pixelAlpha(v);
            uint32_t r = pixelBlue(v);
            uint32_t g = pixelGreen(v);
            uint32_t b = pixelRed(v);
            if (a > 0) {
                // A damaged file may hold colours above their alpha; those saturate.
                r = r * 255 / a > 255 ? 255 : r * 255 / a;
                g = g * 255 / a > 255 ? 255 : g * 255 / a;
                b = b * 255 / a > 255 ? 255 : b * 255 / a;
            }
            p[i] = packPixel(r, g, b, a);
        }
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
