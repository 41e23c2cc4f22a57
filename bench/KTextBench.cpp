#include "KEngine.h"
#include "KTrueText.h"
#include "KWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const char *const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const std::string &paragraphText()
{
    static const std::string text = [] {
        std::string words;
        for (int i = 0; i < 40; ++i)
            words += "The quick brown fox jumps over the lazy dog. ";
        return words + "\nPack my box with five dozen liquor jugs.";
    }();
    return text;
}

// Wrapping and measuring a long text box, as a text box does on every layout change.
void measureWrappedText(benchmark::State &state)
{
    KTrueText::setCharacterSet(0, nullptr, kTextEncodingUtf8);
    KTrueText font(kDejaVu);
    font.setPixelSize(16);
    const int alignment = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(font.measureMultiline(paragraphText().c_str(), 0, 300, 0, alignment));
}
BENCHMARK(measureWrappedText)->Arg(kTextAlignLeft)->Arg(kTextAlignJustified);

// Finding the character under the pointer near the end of the text.
void hitTestWrappedText(benchmark::State &state)
{
    KTrueText::setCharacterSet(0, nullptr, kTextEncodingUtf8);
    KTrueText font(kDejaVu);
    font.setPixelSize(16);
    const int bottom = font.measureMultiline(paragraphText().c_str(), 0, 300, 0, kTextAlignLeft);
    for (auto _ : state) {
        benchmark::DoNotOptimize(font.getMultilineCharIndexAt(paragraphText().c_str(), 0, 0, 300, bottom, 0, 0, 0,
                                                              0, 150, bottom - 5));
    }
}
BENCHMARK(hitTestWrappedText);

// Rasterising and packing the atlas for a new size (no window: the pages themselves are not made).
void rebuildAtlas(benchmark::State &state)
{
    KTrueText::resetCharacterSet();
    KTrueText font(kDejaVu);
    long pixels = 20;
    for (auto _ : state) {
        font.setPixelSize(pixels);
        pixels = pixels == 20 ? 24 : 20;
        benchmark::DoNotOptimize(font.getPageCount());
    }
}
BENCHMARK(rebuildAtlas);

// The same with a window, so the pages are rendered and made into pictures too.
void rebuildAtlasWithPages(benchmark::State &state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        state.SkipWithError("SDL could not start");
        return;
    }
    std::unique_ptr<KWindow> window(KEngine::createKWindow(0, 0));
    if (!window || !window->createGameWindow(640, 480, 32, true, "bench")) {
        state.SkipWithError("no window");
        return;
    }
    KTrueText::resetCharacterSet();
    {
        // The pictures go before the window that owns their textures.
        KTrueText font(kDejaVu);
        long pixels = 20;
        for (auto _ : state) {
            font.setPixelSize(pixels);
            pixels = pixels == 20 ? 24 : 20;
            benchmark::DoNotOptimize(font.getPagePicture(0));
        }
    }
}
BENCHMARK(rebuildAtlasWithPages);

} // namespace

BENCHMARK_MAIN();
