// Our BMP, TGA and GIF decoders against stb_image on the same pictures, in the same run.
#include <benchmark/benchmark.h>

#include <stb_image.h>

#include <memory>
#include <vector>

#include "KImage.h"
#include "generic/KImageHandlerBmp.h"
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

const std::vector<unsigned char>& picture(int which)
{
    static KImageHandlerBmp bmp;
    static KImageHandlerTga tga;
    static const std::vector<unsigned char> files[] = {
        encoded(bmp, false, 0), encoded(bmp, true, 0), encoded(tga, false, 0),
        encoded(tga, true, 0),  encodedGif(256),
    };
    return files[which];
}

const int kKinds[] = {KImage::kKindBmp, KImage::kKindBmp, KImage::kKindTga, KImage::kKindTga, KImage::kKindGif};
const char* const kNames[] = {"bmp24", "bmp32", "tga24", "tga32", "gif8"};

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

BENCHMARK(ours)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(stb)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
