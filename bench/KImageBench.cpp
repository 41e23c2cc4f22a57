// Our BMP, TGA and GIF decoders against stb_image on the same pictures, in the same run; and our
// decode of a sprite sheet as a CgBI file against stb_image's decode of the same sheet as an ordinary
// PNG (png32) and of a PNG holding the CgBI file's very pixels (png32-premultiplied). Compare them
// with --benchmark_enable_random_interleaving=true on a busy machine.
#include <benchmark/benchmark.h>

#include <stb_image.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

#include "KImage.h"
#include "generic/KImageHandlerBmp.h"
#include "generic/KImageHandlerPng.h"
#include "generic/KImageHandlerTga.h"
#include "tests/support/GifWriter.h"

namespace {

const int kSize = 512;

// A picture with some structure, so run-length and LZW data look like real pictures.
std::unique_ptr<KImage> makePicture(bool alpha, int colours)
{
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[kSize * kSize]);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            unsigned r = (x * 3 + y) & 0xFF;
            unsigned g = ((x ^ y) * 5) & 0xFF;
            unsigned b = (y * 2) & 0xFF;
            if (colours > 0) {
                const unsigned index = ((x / 3) * 7 + (y / 5) * 13 + ((x * y) >> 9)) % colours;
                r = index * 37 & 0xFF;
                g = index * 91 & 0xFF;
                b = index;
            }
            const unsigned a = alpha ? (x + y) & 0xFF : 255;
            pixels[y * kSize + x] = r | (g << 8) | (b << 16) | (a << 24);
        }
    }
    std::unique_ptr<KImage> image(new KImage());
    image->setPixels(kSize, kSize, alpha, std::move(pixels));
    return image;
}

std::vector<unsigned char> encoded(KImageHandler& handler, bool alpha, int colours)
{
    std::vector<unsigned char> file;
    handler.encode(file, makePicture(alpha, colours).get(), 0);
    return file;
}

std::vector<unsigned char> encodedGif(int colours)
{
    std::vector<unsigned char> file;
    testsupport::writeGif(*makePicture(false, colours), file);
    return file;
}

uint32_t readBe32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void appendChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, size_t length)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(length >> shift));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    const uint32_t crc = uint32_t(crc32(0, out.data() + typeAt, uInt(4 + length)));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(crc >> shift));
}

// A sheet of shaded discs with soft edges on a transparent ground, as the game's sprite sheets are.
std::unique_ptr<KImage> makeSpriteSheet()
{
    const int kCell = 64;
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[kSize * kSize]);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int cell = (y / kCell) * (kSize / kCell) + x / kCell;
            const int dx = x % kCell - kCell / 2;
            const int dy = y % kCell - kCell / 2;
            const int radius = 16 + cell % 15;
            // An anti-aliased edge a pixel or two wide.
            const int edge = (radius * radius - dx * dx - dy * dy) * 4;
            const unsigned a = edge <= 0 ? 0 : edge >= 255 ? 255 : edge;
            const unsigned r = (cell * 40 + dx * 3) & 0xFF;
            const unsigned g = (cell * 15 + dy * 4) & 0xFF;
            const unsigned b = (128 + dx * dy / 8) & 0xFF;
            pixels[y * kSize + x] = a == 0 ? 0 : r | (g << 8) | (b << 16) | (a << 24);
        }
    }
    std::unique_ptr<KImage> image(new KImage());
    image->setPixels(kSize, kSize, true, std::move(pixels));
    return image;
}

std::vector<unsigned char> encodedSpriteSheet()
{
    std::vector<unsigned char> file;
    KImageHandlerPng().encode(file, makeSpriteSheet().get(), 0);
    return file;
}

// The sprite sheet as the pixels of a CgBI file are: colours premultiplied and stored B, G, R, A, here
// as an ordinary PNG from our encoder.
std::vector<unsigned char> encodedPremultipliedSheet()
{
    std::unique_ptr<KImage> sheet = makeSpriteSheet();
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[kSize * kSize]);
    for (int i = 0; i < kSize * kSize; ++i) {
        const uint32_t p = sheet->getPixels()[i];
        const uint32_t a = p >> 24;
        const uint32_t r = ((p & 0xFF) * a + 127) / 255;
        const uint32_t g = (((p >> 8) & 0xFF) * a + 127) / 255;
        const uint32_t b = (((p >> 16) & 0xFF) * a + 127) / 255;
        pixels[i] = b | (g << 8) | (r << 16) | (a << 24);
    }
    KImage premultiplied;
    premultiplied.setPixels(kSize, kSize, true, std::move(pixels));
    std::vector<unsigned char> png;
    KImageHandlerPng().encode(png, &premultiplied, 0);
    return png;
}

// That PNG as a CgBI file: a CgBI chunk in front and the image data without its zlib header and
// checksum, which leaves the very same deflate stream.
std::vector<unsigned char> encodedCgbi()
{
    const std::vector<unsigned char> png = encodedPremultipliedSheet();
    std::vector<unsigned char> zlibData;
    std::vector<unsigned char> cgbi(png.begin(), png.begin() + 8);
    const unsigned char cgbiChunk[4] = {0x50, 0x00, 0x20, 0x06};
    appendChunk(cgbi, "CgBI", cgbiChunk, sizeof(cgbiChunk));
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = readBe32(&png[at]);
        const char* type = reinterpret_cast<const char*>(&png[at + 4]);
        if (std::memcmp(type, "IDAT", 4) == 0)
            zlibData.insert(zlibData.end(), &png[at + 8], &png[at + 8] + length);
        else if (std::memcmp(type, "IEND", 4) != 0)
            cgbi.insert(cgbi.end(), &png[at], &png[at] + 12 + length);
        at += 12 + length;
    }
    appendChunk(cgbi, "IDAT", zlibData.data() + 2, zlibData.size() - 6);
    appendChunk(cgbi, "IEND", nullptr, 0);
    return cgbi;
}

enum { kBmp24, kBmp32, kTga24, kTga32, kGif8, kPng32, kPng32Premultiplied, kCgbi32 };

const std::vector<unsigned char>& picture(int which)
{
    static KImageHandlerBmp bmp;
    static KImageHandlerTga tga;
    static const std::vector<unsigned char> files[] = {
        encoded(bmp, false, 0), encoded(bmp, true, 0), encoded(tga, false, 0), encoded(tga, true, 0),
        encodedGif(256),        encodedSpriteSheet(),   encodedPremultipliedSheet(), encodedCgbi(),
    };
    return files[which];
}

const int kKinds[] = {KImage::kKindBmp, KImage::kKindBmp, KImage::kKindTga, KImage::kKindTga,
                      KImage::kKindGif, KImage::kKindPng, KImage::kKindPng, KImage::kKindPng};
const char* const kNames[] = {"bmp24", "bmp32", "tga24", "tga32", "gif8", "png32", "png32-premultiplied", "cgbi32"};

void ours(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::vector<unsigned char>& file = picture(which);
    state.SetLabel(kNames[which]);
    for (auto _ : state) {
        KImage image;
        if (!image.decodeImage(kKinds[which], file.data(), file.size()))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.getPixels());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kSize) * kSize * 4);
}

void stb(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::vector<unsigned char>& file = picture(which);
    state.SetLabel(kNames[which]);
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 4);
        if (!pixels)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kSize) * kSize * 4);
}

// stb_image is not measured on the CgBI file: its inflater stops short of the end of a raw deflate
// stream that has no zlib checksum after it.
BENCHMARK(ours)->DenseRange(kBmp24, kCgbi32)->Unit(benchmark::kMicrosecond);
BENCHMARK(stb)->DenseRange(kBmp24, kPng32Premultiplied)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
