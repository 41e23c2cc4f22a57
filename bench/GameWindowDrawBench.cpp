/*
 * Times the drawing of a split screen, two views of one crowded level, through the game's own
 * window. The scene starts the whole game on dummy video and audio drivers, borrows the running
 * game window and fills a level for it. A failed step leaves the scene not ready, and the
 * benchmark then reports an error instead of a time. The level is updated once at the end of the
 * set-up; timed iterations draw and present without updating. Teardown takes the level away from
 * the window before destroying it.
 */
#include "KMiscTools.h"
#include "KWindow.h"
#include "game/app/player/Options.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/startup/GameStartup.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "pzui/ImageMaps.h"
#include "pzui/Manager.h"
#include "pzui/Utilities.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kCreatureCount = 500;
// Creatures alternate between these two kinds, 250 of each when both definitions exist.
const char* const kCreatureNames[] = {"clownfish_base", "barracuda_base"};

// The game started headless on its own data with a per-user folder of its own; a level of 500
// catalogue creatures 30 to 90 units wide around two players is drawn in two side-by-side views.
// The creatures are spread over a rectangle of the given half-size: a level's worth, or crowded
// into what the two views show.
class DrawScene {
public:
    DrawScene(double halfWidth, double halfHeight)
        : m_halfWidth(halfWidth)
        , m_halfHeight(halfHeight)
    {
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "zolvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_home = pattern;
        setenv("XDG_DATA_HOME", m_home.c_str(), 1);
        // The last argument 0 keeps a driver already named in the environment, whereas the data
        // folder above is replaced in any case. All of these have to be set before SDL starts.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0)
            return;
        KMiscTools::initMiscTools();
        seedRandomDraw(1);
        TiXmlBase::SetCondenseWhiteSpace(false);
        if (!initGame())
            return;
        // The window belongs to the running game; this is a borrowed pointer, so the destructor
        // detaches things from it but does not delete it.
        m_window = GameWindow::getRunning();
        if (!m_window)
            return;
        build();
        // Set last, so each early return above leaves isReady() false.
        m_ready = true;
    }

    ~DrawScene()
    {
        // The window was given a plain pointer to the level. Players, views and level are taken
        // from it while both still exist; otherwise it would be left pointing at a destroyed
        // level.
        if (m_window) {
            m_window->clearPlayerEntities();
            m_window->setNumViews(0);
            m_window->setLevel(nullptr);
        }
        m_level.reset();
        // The start may have failed before a GUI manager existed, and then there is no game to
        // shut down.
        if (Manager::hasInstance())
            shutdownGame();
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    // A copy would share the window and the folder, and both destructors would tear them down.
    DrawScene(const DrawScene&) = delete;
    DrawScene& operator=(const DrawScene&) = delete;

    bool isReady() const { return m_ready; }

    // One frame as the GUI manager shows it: the game window's draw, then the picture presented.
    void drawFrame()
    {
        m_window->draw();
        Manager::getInstance()->getEngineWindow()->flipBackBuffer(false);
    }

    int screenWidth() const { return Options::getInstance()->getScreenWidth(); }

private:
    void build()
    {
        // As a level start does: every picture of the game loaded.
        ImageMaps::getInstance()->setAllNeeded(true);
        // Marking the pictures as needed does not suffice; this call does the loading, here rather
        // than within the first timed frame.
        ImageMaps::getInstance()->loadUnloadNeeded();
        m_level = std::make_unique<Level>();
        auto* engine = new ElementEngine(m_window);
        engine->setLevel(m_level.get());
        m_level->setElementEngine(engine);
        Layer* layer = engine->addLayer();
        ElementEntityDefs* defs = ElementEntityDefs::getInstance();
        defs->createSkeletonInstances();
        for (int i = 0; i < kCreatureCount; ++i) {
            std::shared_ptr<ElementEntity> prototype = defs->getDefinition(kCreatureNames[i % 2]);
            if (!prototype)
                continue;
            std::shared_ptr<ElementEntity> creature = prototype->cloneShared();
            creature->setLevel(m_level.get());
            creature->setPosition(
                Vector2(randomRange(-m_halfWidth, m_halfWidth), randomRange(-m_halfHeight, m_halfHeight)));
            // The area and the displayed area get the same value, so the creature is shown at its
            // final size at once. onSizeChanged() follows once both are set.
            const double area = creature->areaFromWidth(randomRange(30.0, 90.0));
            creature->setArea(area);
            creature->setDisplayedArea(area);
            creature->onSizeChanged();
            layer->addElement(creature);
        }
        m_window->setLevel(m_level.get());
        for (const char* name : {"dolphin", "shark"}) {
            std::shared_ptr<ElementEntity> prototype = defs->getDefinition(name);
            if (!prototype)
                continue;
            std::shared_ptr<ElementEntity> player = prototype->cloneShared();
            player->setLevel(m_level.get());
            // The dolphin stands at x = -200 and the shark at 200, the points on which cameras 0
            // and 1 are centred below.
            player->setPosition(Vector2(name[0] == 'd' ? -200.0 : 200.0, 0.0));
            layer->addElement(player);
            m_window->addPlayerEntity(player);
        }

        Options* options = Options::getInstance();
        options->setStoredSplitScreen(true);
        options->setStoredSplitScreenHorizontal(false);
        options->applySplitScreenSettings();
        // Each view takes half the screen's width and its full height: 512 by 768 on a screen of
        // 1024 by 768.
        options->setViewWidth(options->getScreenWidth() / 2);
        options->setViewHeight(options->getScreenHeight());
        m_window->setNumViews(2);
        const Camera* cameras[2] = {};
        for (int i = 0; i < 2; ++i) {
            Camera* camera = m_window->getCamera(i);
            camera->setLevel(m_level.get());
            // Zoom and target zoom are equal, so the camera has no zoom change left to make.
            camera->setZoom(1.1);
            camera->setTargetZoom(1.1);
            camera->setPosition(Vector2(i == 0 ? -200.0 : 200.0, 0.0));
            cameras[i] = camera;
        }
        // Runs after the cameras are placed, because the update is given what they look at.
        engine->update(cameras, 2);
    }

    double m_halfWidth;
    double m_halfHeight;
    std::string m_home;
    bool m_ready = false;
    GameWindow* m_window = nullptr;
    std::unique_ptr<Level> m_level;
};

void BM_DrawTwoViewsOf500Creatures(benchmark::State& state)
{
    // The arguments are half-sizes: 3000 and 1500 spread the crowd over 6000 by 3000 units, 500
    // and 400 over 1000 by 800, which packs it 22.5 times as densely.
    DrawScene scene(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)));
    if (!scene.isReady()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state)
        scene.drawFrame();
    state.counters["screenWidth"] = scene.screenWidth();
}
// Arguments: the half-size of the rectangle the creatures are spread over.
BENCHMARK(BM_DrawTwoViewsOf500Creatures)
    ->Args({3000, 1500})
    ->Args({500, 400})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
