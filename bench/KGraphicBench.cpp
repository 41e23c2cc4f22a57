// 2,000 rotated, tinted quads per frame on the software renderer: through KGraphicSDL, and the
// same quads handed to SDL_RenderGeometry directly, so the engine's own cost shows as a ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>

#include "KEngine.h"
#include "KGraphic.h"
#include "KWindow.h"
#include "KWindowSDL.h"

namespace {

const int kQuadsPerFrame = 2000;
const int kPictureSize = 64;
const float kQuadSize = 32;

// `texture` is filled in last, so it stays null when an earlier setup step fails; the benchmarks
// test it before drawing.
struct Scene {
    std::unique_ptr<KWindow> window;
    std::unique_ptr<KGraphic> picture;
    std::vector<uint32_t> pixels;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

// One window for the whole run: both benchmarks draw on the same renderer.
Scene& scene()
{
    // The pointer is set before setup starts, so a failed setup is kept as well: later calls
    // return the same half-filled scene and do not try again. The scene is never deleted.
    static Scene* shared = nullptr;
    if (shared)
        return *shared;
    shared = new Scene;
    // The final 0 keeps a value already in the environment, so another driver can be chosen from
    // the shell. These must precede SDL_Init, which picks the video driver.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    shared->window.reset(KEngine::createKWindow(0, 0));
    if (!shared->window || !shared->window->createGameWindow(800, 600, 32, true, "bench"))
        return *shared;
    shared->renderer = KWindowSDL::getCurrentRenderer();
    shared->pixels.resize(kPictureSize * kPictureSize);
    // Runs of seven pixels alternate between half-transparent and opaque, so blending meets both.
    // 64 is not a multiple of 7, so the stripes shift from row to row.
    for (int i = 0; i < kPictureSize * kPictureSize; ++i)
        shared->pixels[static_cast<size_t>(i)] = (i / 7) % 2 ? 0xFFC08040u : 0x80FFFFFFu;
    shared->picture.reset(KEngine::createKGraphic());
    if (shared->picture
        && shared->picture->makePictureFromArray(shared->pixels.data(), kPictureSize, kPictureSize,
                                                 false, false)) {
        // The surface only borrows `pixels`, with a pitch of 64 * 4 = 256 bytes. The texture takes
        // its own copy, so the surface can be freed straight after.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            shared->pixels.data(), kPictureSize, kPictureSize, 32, kPictureSize * 4,
            SDL_PIXELFORMAT_RGBA32);
        shared->texture = SDL_CreateTextureFromSurface(shared->renderer, surface);
        SDL_FreeSurface(surface);
        SDL_SetTextureBlendMode(shared->texture, SDL_BLENDMODE_BLEND);
    }
    return *shared;
}

struct Placement {
    float x, y, angle, zoom;
    float r, g, b, a;
};

// The list depends on the index alone, so both benchmarks get identical quads. Quad 1, for
// example, is at (37, 53), turned 13 degrees, with zoom 0.75, green 0.5 and alpha 1.
std::vector<Placement> placements()
{
    std::vector<Placement> result;
    for (int i = 0; i < kQuadsPerFrame; ++i) {
        result.push_back({static_cast<float>((i * 37) % 760), static_cast<float>((i * 53) % 560),
                          static_cast<float>((i * 13) % 360), 0.5f + (i % 5) * 0.25f,
                          1.0f, 0.25f + (i % 3) * 0.25f, 0.5f, 0.5f + (i % 2) * 0.5f});
    }
    return result;
}

unsigned char toByte(float v)
{
    // Clamping first keeps the cast in range; 0.5 gives 127.
    return v >= 1.0f ? 255 : (v <= 0.0f ? 0 : static_cast<unsigned char>(v * 255.999f));
}

void BM_KGraphicRotatedTintedQuads(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.picture || !s.texture) {
        state.SkipWithError("no software renderer");
        return;
    }
    const std::vector<Placement> quads = placements();
    for (auto _ : state) {
        for (const Placement& q : quads) {
            s.picture->setBlitColor(q.r, q.g, q.b, q.a);
            s.picture->blitAlphaRectFxF(0, 0, kQuadSize, kQuadSize, q.x, q.y, q.angle, q.zoom, 1.0f);
        }
        // SDL may queue draw calls, so the flush makes their rendering count within the timed
        // iteration.
        SDL_RenderFlush(s.renderer);
    }
    state.SetItemsProcessed(state.iterations() * kQuadsPerFrame);
}

void BM_RawGeometryRotatedTintedQuads(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.picture || !s.texture) {
        state.SkipWithError("no software renderer");
        return;
    }
    const std::vector<Placement> quads = placements();
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    // 32 / 64 = 0.5, so the quad samples the top left quarter of the picture.
    const float uv = kQuadSize / kPictureSize;
    for (auto _ : state) {
        for (const Placement& q : quads) {
            // Degrees become radians. With y pointing down, the minus sign makes a positive angle
            // turn counterclockwise on screen.
            const float radians = -q.angle * 0.0174533f;
            const float c = std::cos(radians) * q.zoom;
            const float sn = std::sin(radians) * q.zoom;
            const float half = kQuadSize / 2;
            // Zoom and rotation work about the centre of the unzoomed quad. Quad 0, with zoom 0.5
            // and no rotation, therefore covers 8 to 24 on both axes.
            const float cx = q.x + half;
            const float cy = q.y + half;
            const SDL_Color color{toByte(q.r), toByte(q.g), toByte(q.b), toByte(q.a)};
            const float local[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
            const float tex[4][2] = {{0, 0}, {uv, 0}, {0, uv}, {uv, uv}};
            SDL_Vertex vertices[4];
            for (int k = 0; k < 4; ++k) {
                vertices[k].position.x = c * local[k][0] - sn * local[k][1] + cx;
                vertices[k].position.y = sn * local[k][0] + c * local[k][1] + cy;
                vertices[k].color = color;
                vertices[k].tex_coord.x = tex[k][0];
                vertices[k].tex_coord.y = tex[k][1];
            }
            SDL_RenderGeometry(s.renderer, s.texture, vertices, 4, indices, 6);
        }
        SDL_RenderFlush(s.renderer);
    }
    state.SetItemsProcessed(state.iterations() * kQuadsPerFrame);
}

BENCHMARK(BM_KGraphicRotatedTintedQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGeometryRotatedTintedQuads)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
