// The water of a busy view: two areas with their particles at full load, one update apart from one
// draw, at 1024 x 768 under the software renderer; the surface bands drawn with the tile repeated
// by the engine's wrap mode against the same strips clamped; and the distant-wave strips in one
// view and in the two views of a split screen.
#include "game/app/player/Options.h"
#include "game/effects/AirBloodEngine.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/DriftParticleEngine.h"
#include "game/effects/FoamEngine.h"
#include "game/effects/WaterArea.h"
#include "game/effects/WaterAreas.h"
#include "game/effects/WavePoolEngines.h"
#include "game/world/Camera.h"
#include "game/world/ElementWater.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <benchmark/benchmark.h>

#include "KEngine.h"
#include "KGraphic.h"
#include "KMatrix4.h"
#include "KVertexList.h"
#include "KWindow.h"
#include "KWindowSDL.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// BM_DistantWaveStrips divides this width by its number of views: 1024 gives two views of 512 with
// no column left over.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The per-user folder (the options) under the system's temporary folder, a window to draw in, and
// the two areas: a pool above a lake, both under the view.
class Scene {
public:
    // The order matters: the environment is set before SDL_Init, which picks its video driver from
    // it, and before Options is first asked for; the window is made before the tile, and the
    // engines are acquired before the areas are warmed up.
    Scene()
    {
        // mkdtemp writes the unique name over the six X characters in place, so it is given the
        // string's own buffer. If it fails, m_folder stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "zolvane-water-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_folder = pattern;
        setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
        // The last argument 0 keeps a driver already named in the environment, so a run can choose
        // another one from the shell. The data folder above is replaced whatever it was.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        m_window.reset(KEngine::createKWindow(0, 0));
        if (m_window)
            m_window->createGameWindow(kScreenWidth, kScreenHeight, 32, true, "water bench");
        Timer::setFrameStep(0.016);
        // Seeded anew for each scene, before any particle is placed, so that the benchmarks can be
        // compared from run to run.
        seedRandomDraw(7);
        Options::getInstance();

        std::vector<uint32_t> pixels(64 * 64);
        // The product wraps modulo 2 to the 32nd and the shift leaves 24 bits under a top byte of
        // 0xFF. For i = 1 the product is 0x9E3779B1, which shifts to 0x9E3779 and is stored as
        // 0xFF9E3779.
        for (int i = 0; i < 64 * 64; ++i)
            pixels[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u) >> 8);
        m_tile.reset(KEngine::createKGraphic());
        if (m_tile)
            m_tile->makePictureFromArray(pixels.data(), 64, 64, true, true);

        // The pool is added first because fill takes area 0 for it. Y grows downwards, so the
        // pool's bottom at 600 is also the top of the lake.
        m_areas.addWaterArea(water(-3000.0, 0.0, 3000.0, 600.0, 0, true));
        m_areas.addWaterArea(water(-6000.0, 600.0, 6000.0, 4000.0, 2, false));
        m_areas.acquireEngines();
        for (int i = 0; i < m_areas.getAreaCount(); ++i)
            m_areas.getArea(i)->setTextures(m_tile.get(), m_tile.get());

        Camera camera;
        camera.setPosition(Vector2(0.0, 100.0));
        m_view.compute(camera, 1.0, 1.0, 0, 0, kScreenWidth, kScreenHeight, false, initDrawRecord());
        m_areas.warmUp(m_view.getTransform(), 0.0);
    }

    ~Scene()
    {
        // Everything is released by hand because members are destroyed only after this body, when
        // SDL_Quit has already run. The areas go before the engine pool they acquired from and
        // before the tile they were given.
        m_areas.clear();
        WavePoolEngines::deleteInstance();
        Options::deleteInstance();
        m_tile.reset();
        m_window.reset();
        SDL_Quit();
        // The overload with an error code reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The destructor shuts down SDL and deletes shared instances, so a copy would do that a second
    // time.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Tops the engines up to about 1500 foam, 600 bubbles, 300 blood and 150 drift particles
    // spread over the view, living far longer than a run.
    void fill()
    {
        // Each loop adds only what is short of its target, so a call after an update replaces just
        // the particles that have gone and a call at full load adds none.
        WaterArea* pool = m_areas.getArea(0);
        FoamEngine* foam = pool->getFoamEngine();
        while (foam->getActiveCount() < 1500) {
            FoamParticle* flake = foam->spawn();
            // Without a particle the count would stay below the target and the loop would not end.
            if (!flake)
                break;
            flake->setImage(FoamEngine::kFirstFlakeImage);
            flake->position.set(randomRange(-500.0, 500.0), 0.0);
            // Flakes added at a count divisible by three do not ride and start upwards at -400;
            // the others keep to the pool's top edge with no vertical speed. A full load is thus
            // about 1000 riding and 500 thrown.
            flake->riding = foam->getActiveCount() % 3 != 0;
            flake->velocity.set(randomRange(-50.0, 50.0), flake->riding ? 0.0 : -400.0);
            flake->lands = true;
            flake->size = 30.0f;
            flake->lifetime = 1.0e6f;
            foam->add(flake);
        }
        AirBubbleEngine* bubbles = pool->getAirBubbleEngine();
        while (bubbles->getActiveCount() < 600) {
            AirBubbleParticle* bubble = bubbles->spawn();
            if (!bubble)
                break;
            // The pool reaches from 0 to 600, so these depths keep every new bubble under the
            // surface and above the bottom.
            bubble->position.set(randomRange(-500.0, 500.0), randomRange(100.0, 550.0));
            bubble->diameter = 8.0;
            bubble->lifetime = 1.0e6;
            bubbles->add(bubble);
        }
        AirBloodEngine* blood = pool->getAirBloodEngine();
        while (blood->getActiveCount() < 300) {
            AirBloodParticle* drop = blood->spawn();
            if (!drop)
                break;
            drop->position.set(randomRange(-500.0, 500.0), randomRange(20.0, 400.0));
            drop->lifetime = 1.0e6f;
            drop->size = 10.0f;
            drop->updateMedium();
            blood->add(drop);
        }
        DriftParticleEngine* drift = pool->getDriftEngine();
        while (drift->getActiveCount() < 150) {
            DriftParticle* particle = drift->spawn();
            particle->setImage(0);
            particle->position.set(randomRange(-500.0, 500.0), randomRange(50.0, 400.0));
            particle->lifetime = 1.0e6f;
            drift->add(particle);
        }
    }

    WaterAreas& areas() { return m_areas; }
    LayerView& view() { return m_view; }
    KGraphic* tile() const { return m_tile.get(); }

private:
    // Only the upper water shows the sky behind it.
    static std::shared_ptr<ElementWater> water(double left, double top, double right, double bottom, int climate,
                                               bool backdrop)
    {
        auto element = std::make_shared<ElementWater>();
        element->setCorner2(Vector2(right, bottom));
        element->setCorner1(Vector2(left, top));
        element->setCorner2(Vector2(right, bottom));
        element->setShowSurface(true);
        element->setShowGradient(true);
        element->setShowBackdrop(backdrop);
        element->setClimate(climate);
        return element;
    }

    // Empty when the folder could not be made; otherwise removed with its contents by the
    // destructor.
    std::string m_folder;
    std::unique_ptr<KWindow> m_window;
    // Owned here and lent as a plain pointer to both areas and to BM_SurfaceBands, so it has to
    // outlive their use of it.
    std::unique_ptr<KGraphic> m_tile;
    WaterAreas m_areas;
    LayerView m_view;
};

// Times the update alone; making and first filling the scene happen before the loop and are not
// counted.
void BM_WaterUpdate(benchmark::State& state)
{
    Scene scene;
    scene.fill();
    for (auto _ : state) {
        scene.areas().update(scene.view().getTransform(), 0.0);
        // The clock stops while particles lost in the update are replaced, so each timed update
        // starts from full load.
        state.PauseTiming();
        scene.fill();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WaterUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Nothing is updated between iterations, so the load stays as filled and needs no topping up. The
// passes run from back to front, with the particles between the two halves of the surface.
void BM_WaterDraw(benchmark::State& state)
{
    Scene scene;
    scene.fill();
    const LayerDrawState none = initDrawRecord();
    for (auto _ : state) {
        WaterAreas& areas = scene.areas();
        areas.drawBackdrop(scene.view(), 1.0, none);
        areas.drawWaterBody(scene.view(), 1.0, none);
        areas.drawSurfaceBack(scene.view(), 1.0, none);
        areas.drawParticles(scene.view(), 1.0);
        areas.drawSurfaceFront(scene.view(), 1.0, none);
        // SDL may queue draw commands, so the flush makes the renderer carry them out inside the
        // iteration that issued them.
        SDL_RenderFlush(KWindowSDL::getCurrentRenderer());
    }
}
BENCHMARK(BM_WaterDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One pass alone: 0 backdrop, 1 water body, 2 back surface, 3 particles, 4 front surface.
void BM_WaterPass(benchmark::State& state)
{
    Scene scene;
    scene.fill();
    const LayerDrawState none = initDrawRecord();
    WaterAreas& areas = scene.areas();
    for (auto _ : state) {
        // DenseRange(0, 4) runs the benchmark once for each pass; argument 4 takes the default
        // branch.
        switch (state.range(0)) {
        case 0:
            areas.drawBackdrop(scene.view(), 1.0, none);
            break;
        case 1:
            areas.drawWaterBody(scene.view(), 1.0, none);
            break;
        case 2:
            areas.drawSurfaceBack(scene.view(), 1.0, none);
            break;
        case 3:
            areas.drawParticles(scene.view(), 1.0);
            break;
        default:
            areas.drawSurfaceFront(scene.view(), 1.0, none);
            break;
        }
        SDL_RenderFlush(KWindowSDL::getCurrentRenderer());
    }
}
BENCHMARK(BM_WaterPass)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The four surface bands of both areas drawn with the tile repeated (argument 1) or clamped (0).
void BM_SurfaceBands(benchmark::State& state)
{
    Scene scene;
    KGraphic* tile = scene.tile();
    std::unique_ptr<KVertexList> list(KEngine::createKVertexList());
    // Checked before the timed loop, which uses both pointers without looking again.
    if (!tile || !list) {
        state.SkipWithError("no renderer");
        return;
    }
    // Kept outside the loops so that its storage can be reused from band to band.
    std::vector<WaterVertex> band;
    for (auto _ : state) {
        tile->setTextureWrap(static_cast<int>(state.range(0)));
        for (int i = 0; i < scene.areas().getAreaCount(); ++i) {
            for (int kind = -1; kind <= 2; ++kind) {
                // Building and copying the vertices is timed too, but it is the same work for both
                // arguments, so the difference between the two results comes from the wrap mode.
                // Two areas with kinds -1 to 2 make eight bands an iteration.
                scene.areas().getArea(i)->buildSurfaceBand(scene.view(), kind, 1.0, initDrawRecord(), band);
                const int count = static_cast<int>(band.size());
                list->setVertexCount(count);
                for (int v = 0; v < count; ++v) {
                    const WaterVertex& vertex = band[static_cast<std::size_t>(v)];
                    list->setVertexPosition(v, vertex.x, vertex.y);
                    list->setVertexColor(v, vertex.r, vertex.g, vertex.b, vertex.a);
                    list->setVertexTexCoord(v, tile, vertex.u, vertex.v);
                }
                tile->drawVertexList(list.get(), 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
            }
        }
        SDL_RenderFlush(KWindowSDL::getCurrentRenderer());
    }
    tile->setTextureWrap(0);
}
BENCHMARK(BM_SurfaceBands)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The distant-wave strips of a tropical surface seen from the surface, with the game's own strip
// pictures: one view over the whole window (argument 1), or two side-by-side views, each placed
// by the window's world transform and clip as the split screen places them (argument 2).
void BM_DistantWaveStrips(benchmark::State& state)
{
    // Kept for its window, options and SDL set-up; its own areas are not drawn here.
    Scene scene;
    char* base = SDL_GetBasePath();
    // SDL_GetBasePath can return null, and the folder is then relative to the working directory.
    // The text it returns belongs to the caller, hence SDL_free.
    ImageMaps::setFolder(std::string(base ? base : "") + "assets/built/graphics");
    SDL_free(base);
    const ImageMapCellRef* cell = ImageMaps::getInstance()->findCell("watersurfacebacktrop");
    if (!cell || !cell->getImageMap()) {
        state.SkipWithError("no strip pictures");
        return;
    }
    // Loaded ahead of the loop so that reading the pictures is not timed as drawing.
    cell->getImageMap()->load();
    const int views = static_cast<int>(state.range(0));
    // The argument is a divisor and must not be 0: 1 gives a view of 1024, 2 gives views of 512.
    const int viewWidth = kScreenWidth / views;
    Options::getInstance()->setViewWidth(viewWidth);
    Options::getInstance()->setViewHeight(kScreenHeight);
    auto element = std::make_shared<ElementWater>();
    element->setCorner2(Vector2(6000.0, 4000.0));
    element->setCorner1(Vector2(-6000.0, 0.0));
    element->setCorner2(Vector2(6000.0, 4000.0));
    element->setSurfaceTracking(true);
    // One area, made for the whole window, serves every view. It is built from a reference to the
    // element, which is declared earlier and so outlives it.
    WaterArea area(*element, kScreenWidth, kScreenHeight);
    Camera camera;
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, viewWidth, kScreenHeight, false, initDrawRecord());
    KWindow* window = KWindowSDL::getCurrent();
    for (auto _ : state) {
        for (int i = 0; i < views; ++i) {
            // Both views share one LayerView, so they draw the same strips and only the offset and
            // clip differ. With two views, i = 1 shifts the drawing by 512 and clips it to 512 up
            // to 1024.
            KMatrix4 offset;
            offset.setTranslation(static_cast<float>(i * viewWidth), 0.0f, 0.0f);
            window->setWorldTransform(offset);
            window->setClipRect(true, static_cast<float>(i * viewWidth), 0.0f, static_cast<float>((i + 1) * viewWidth),
                                static_cast<float>(kScreenHeight));
            area.drawSurfaceBack(view, 1.0, initDrawRecord());
        }
        // Clears the last view's offset and clip, which would otherwise stay set on the window
        // after the loop.
        window->resetWorldView();
        window->setClipRect(false, 0.0f, 0.0f, 0.0f, 0.0f);
        SDL_RenderFlush(KWindowSDL::getCurrentRenderer());
    }
    // Done while the scene still holds the window, since its destructor closes the window and
    // quits SDL when the function returns.
    ImageMaps::deleteInstance();
    ImageMaps::setFolder("");
}
BENCHMARK(BM_DistantWaveStrips)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

// Stands outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
