/*
 * Measures three costs of the element world: loading a level from its two files, updating an
 * engine with 500 fish, and finding the elements that meet a rectangle. The loading and updating
 * benchmarks call workspace() first, which fixes the data folder, frame step and random seed, and
 * both clone their fish from one catalogue entry. The level to be loaded is generated and written
 * by the same code beforehand. The two query benchmarks share one set of boxes and rectangles, so
 * their times can be compared directly.
 */
#include "BenchWorld.h"

#include "game/app/player/Options.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/world/Camera.h"
#include "game/world/ElementDecoration.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/ElementWall.h"
#include "game/world/ElementWater.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/QuadTree.h"
#include "game/world/RectangleElement.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMaps.h"
#include "pzui/Path.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using benchworld::wallAt;

// A folder of its own under the system's temporary folder: the per-user data (the options the
// element world reads), the image maps and the level files. Removed afterwards.
class Workspace {
public:
    Workspace()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zolvane-level-bench-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so on success the pattern is the path
        // of the new folder.
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        // The 1 overwrites an existing value, so the options are looked for here and not in the
        // data folder of whoever runs the bench.
        setenv("XDG_DATA_HOME", m_path.c_str(), 1);
        // The names rock and weed are the ones writeLargeLevel() gives its decorations, so the two
        // places must change together. The stream closes at the end of the statement, before the
        // folder is handed to ImageMaps.
        std::ofstream(file("imagemaps.xml")) << "<imagemaps><imagemap name=\"reef\" width=\"64\" height=\"64\">"
                                                "<cell name=\"rock\" x1=\"0\" y1=\"0\" x2=\"32\" y2=\"32\"/>"
                                                "<cell name=\"weed\" x1=\"32\" y1=\"0\" x2=\"64\" y2=\"32\"/>"
                                                "</imagemap></imagemaps>";
        ImageMaps::setFolder(m_path);
        // A fixed step and seed keep the simulated work from depending on how fast the machine
        // runs.
        Timer::setFrameStep(0.016);
        seedRandomDraw(1);
    }
    ~Workspace()
    {
        // The overload with an error code reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would hold the same path, and the first of the two to die would delete the folder
    // under the other.
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

Workspace& workspace()
{
    // Built on the first call and destroyed at normal program exit, so the benchmarks share one
    // folder whichever of them runs first.
    static Workspace instance;
    return instance;
}

std::shared_ptr<ShapeDefs> circleSet()
{
    // Makes a new set on each call, so the collision shapes and the mouth shapes of the prototype
    // are separate objects.
    auto shapes = std::make_shared<ShapeDefs>();
    shapes->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
    return shapes;
}

// A fish that bumps into fish of its kind, filed in the catalogue once.
std::shared_ptr<ElementEntity> fishPrototype()
{
    // The catalogue itself is the cache: a non-null answer means an earlier call has already built
    // the prototype.
    std::shared_ptr<ElementEntity> fish = ElementEntityDefs::getInstance()->getDefinition("benchfish");
    if (fish)
        return fish;
    fish = std::make_shared<ElementEntity>();
    fish->setName("benchfish", true);
    fish->setNaturalWidth(100);
    fish->setNaturalHeight(100);
    fish->computeBounds();
    fish->setCollisionShapes(circleSet());
    fish->setMouthShapes(circleSet());
    fish->addInteractionRule("benchfish", 1, InteractionRule::kBump, false, 0);
    fish->resolveInteractionRules();
    // The wanted size is a width of 30, but size is stored as an area, so it is converted. Real
    // and displayed area get the same value, which leaves no difference between them at the start.
    const double area = fish->areaFromWidth(30.0);
    fish->setArea(area);
    fish->setDisplayedArea(area);
    fish->onSizeChanged();
    fish->resetGrowth();
    // Filed only when fully set up, because callers clone this object and never place the
    // prototype itself in a layer.
    ElementEntityDefs::getInstance()->registerDefinition(fish);
    return fish;
}

// Links level and engine in both directions and adds no layers. The writer fills such a shell by
// hand, while the loading benchmark fills it through loadFiles().
std::unique_ptr<Level> newLevel()
{
    auto level = std::make_unique<Level>();
    auto* engine = new ElementEngine(nullptr);
    engine->setLevel(level.get());
    level->setElementEngine(engine);
    return level;
}

// 2,000 elements over three layers: walls, areas, paths, fish, decorations and water.
void writeLargeLevel(const std::string& xmlPath, const std::string& binaryPath)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-15000.0, 15000.0);
    std::unique_ptr<Level> level = newLevel();
    ElementEngine* engine = level->getElementEngine();
    engine->setFlag(true);
    std::vector<Layer*> layers = {engine->addLayer(), engine->addLayer(), engine->addLayer()};
    for (int i = 0; i < 2000; ++i) {
        // The layer follows i modulo 3 and the kind i modulo 10. The two share no factor, so each
        // kind is spread over all three layers. In total there are 600 walls, 600 fish, and 200
        // each of areas, paths, decorations and water.
        Layer& layer = *layers[static_cast<std::size_t>(i) % layers.size()];
        const Vector2 at(spread(random), spread(random));
        switch (i % 10) {
        case 0:
        case 1:
        case 2: {
            layer.addElement(wallAt(at, 200, 40));
            break;
        }
        case 3: {
            auto area = std::make_shared<ElementDefinedArea>();
            area->setName("area" + std::to_string(i));
            area->setPosition(at);
            area->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
            layer.addElement(area);
            break;
        }
        case 4: {
            auto path = std::make_shared<ElementPath>();
            path->setName("path" + std::to_string(i));
            path->getPath()->addPoint(PZUI::SplinePoint{at, Vector2(-20, 0), Vector2(20, 0)});
            path->getPath()->addPoint(PZUI::SplinePoint{at + Vector2(150, 30), Vector2(-20, 0), Vector2(20, 0)});
            layer.addElement(path);
            break;
        }
        case 5:
        case 6:
        case 7: {
            std::shared_ptr<ElementEntity> fish = fishPrototype()->cloneShared();
            fish->setPosition(at);
            // Only i = 5, 55, 105 and so on up to 1955 match, so 40 of the 600 fish carry a script
            // name.
            fish->setScriptName(i % 50 == 5 ? "fish" + std::to_string(i) : "");
            layer.addElement(fish);
            break;
        }
        case 8: {
            auto decoration = std::make_shared<ElementDecoration>();
            // Here i ends in 8, so the test alternates: 8 gives rock, 18 gives weed, 28 gives rock
            // again.
            decoration->setImageCell(i % 20 == 8 ? "rock" : "weed");
            decoration->setPosition(at);
            layer.addElement(decoration);
            break;
        }
        default: {
            auto water = std::make_shared<ElementWater>();
            water->setCentre(at);
            water->setCorner2(Vector2(100, 100));
            water->setCorner1(Vector2(-100, -100));
            layer.addElement(water);
            break;
        }
        }
    }
    level->writeFiles(xmlPath, binaryPath);
}

void BM_LoadLevelOf2000Elements(benchmark::State& state)
{
    Workspace& space = workspace();
    // Called for its effect on the catalogue; the returned fish is not needed here.
    fishPrototype();
    const std::string xmlPath = space.file("large.xml");
    const std::string binaryPath = space.file("large.bin");
    writeLargeLevel(xmlPath, binaryPath);
    for (auto _ : state) {
        // Creating the empty level counts towards the measured time, while destroying the loaded
        // one is kept out of it by the pause below.
        std::unique_ptr<Level> level = newLevel();
        if (!level->loadFiles(xmlPath, binaryPath, "large", false)) {
            state.SkipWithError("the level did not load");
            // SkipWithError() does not leave the loop by itself, so the break is needed.
            break;
        }
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLevelOf2000Elements)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 500 fish swimming in a walled pool that one view shows whole, physics included.
void BM_UpdateWith500EntitiesInView(benchmark::State& state)
{
    workspace();
    Options::getInstance();
    std::unique_ptr<Level> level = newLevel();
    ElementEngine* engine = level->getElementEngine();
    Layer* layer = engine->addLayer();
    // Taken as centres and sizes, the walls leave 1200 by 800 units inside. Fish centres keep
    // within 560 and 360 of the middle, 40 units clear of the walls.
    layer->addElement(wallAt(Vector2(0, -420), 1200, 40));
    layer->addElement(wallAt(Vector2(0, 420), 1200, 40));
    layer->addElement(wallAt(Vector2(-620, 0), 40, 800));
    layer->addElement(wallAt(Vector2(620, 0), 40, 800));
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(-560.0, 560.0);
    std::uniform_real_distribution<double> y(-360.0, 360.0);
    std::uniform_real_distribution<double> speed(-60.0, 60.0);
    // A second set of owners beside the layer, kept so that the loop can reach the fish to push
    // them.
    std::vector<std::shared_ptr<ElementEntity>> fish;
    for (int i = 0; i < 500; ++i) {
        std::shared_ptr<ElementEntity> one = fishPrototype()->cloneShared();
        one->setPosition(Vector2(x(random), y(random)));
        layer->addElement(one);
        one->setVelocity(speed(random), speed(random));
        fish.push_back(one);
    }
    Camera camera;
    camera.setZoom(2.0);
    const Camera* cameras[] = {&camera};
    // One update before timing, so the work of the very first pass is not averaged into the
    // result.
    engine->update(cameras, 1);
    for (auto _ : state) {
        engine->update(cameras, 1);
        // The pushes go to every tenth fish, 50 of the 500, and are not timed.
        state.PauseTiming();
        // Keep them swimming so the physics never falls asleep.
        for (std::size_t i = 0; i < fish.size(); i += 10)
            fish[i]->applyImpulse(Vector2(speed(random), speed(random)), 20.0);
        state.ResumeTiming();
    }
    // Read before the level is destroyed. It reports how many elements the last update listed,
    // which shows whether the view really took in the whole pool.
    state.counters["updated"] = static_cast<double>(ElementEngine::getUpdateList().size());
    fish.clear();
    level.reset();
    Options::deleteInstance();
}
BENCHMARK(BM_UpdateWith500EntitiesInView)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The smallest element that can be put into the tree: a square with no drawing of its own, so the
// queries deal with bounds alone.
class Box : public RectangleElement {
public:
    Box(double x, double y, double size)
    {
        m_centre.set(x, y);
        m_width = size;
        m_height = size;
    }
    int getElementType() const override { return kWall; }
    void drawWhole(LayerView&) override {}
    std::shared_ptr<Element> clone() const override { return std::make_shared<Box>(*this); }
};

// The gathered results are bare pointers to these boxes, so the boxes must outlive the queries.
// They do, as queryData() keeps them in a static.
struct QueryData {
    std::unique_ptr<QuadTree> root;
    std::vector<std::shared_ptr<Box>> boxes;
    std::vector<std::array<int32_t, 4>> queries;
};

QueryData& queryData()
{
    // Filled by whichever query benchmark asks first, before its timed loop starts, and then
    // reused unchanged by both.
    static QueryData data = [] {
        QueryData made;
        made.root = std::make_unique<QuadTree>(nullptr, QuadTree::kRootSize, QuadTree::kRootCorner,
                                               QuadTree::kRootCorner);
        std::mt19937 random(11);
        // The boxes lie far apart. With an average side near 150, a rectangle of 1024 by 768 meets
        // about 1.09 million / 3.6 billion x 2000 = 0.6 of them, so many queries find nothing.
        std::uniform_real_distribution<double> position(-30000.0, 30000.0);
        std::uniform_real_distribution<double> size(5.0, 300.0);
        for (int i = 0; i < 2000; ++i) {
            made.boxes.push_back(std::make_shared<Box>(position(random), position(random), size(random)));
            made.root->insert(made.boxes.back());
        }
        for (int i = 0; i < 256; ++i) {
            const auto left = static_cast<int32_t>(position(random));
            const auto top = static_cast<int32_t>(position(random));
            // Stored as left, top, right, bottom, the order in which both benchmarks read the four
            // numbers.
            made.queries.push_back({left, top, left + 1024, top + 768});
        }
        return made;
    }();
    return data;
}

// A view-sized rectangle of a 2,000-element layer, through the quadtree.
void BM_QuadTreeQuery(benchmark::State& state)
{
    QueryData& data = queryData();
    std::vector<Element*> gathered;
    std::size_t next = 0;
    for (auto _ : state) {
        // Walks through the 256 rectangles in turn and starts again after the last, so the time is
        // an average over many places and not the cost of one.
        const auto& q = data.queries[next++ % data.queries.size()];
        // Clearing keeps the capacity, so after the first rounds the vector seldom has to
        // allocate.
        gathered.clear();
        data.root->gatherIn(q[0], q[1], q[2], q[3], gathered);
        benchmark::DoNotOptimize(gathered.data());
    }
}
BENCHMARK(BM_QuadTreeQuery);

// The same rectangles by testing every element.
void BM_BruteForceQuery(benchmark::State& state)
{
    QueryData& data = queryData();
    std::vector<Element*> gathered;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& q = data.queries[next++ % data.queries.size()];
        gathered.clear();
        for (const std::shared_ptr<Box>& box : data.boxes) {
            // The comparisons are strict, so a box that merely touches the rectangle is left out:
            // with q[1] = 0, a box whose bottom is exactly 0 does not count.
            if (box->getBottom() > q[1] && box->getTop() < q[3] && box->getRight() > q[0] && box->getLeft() < q[2])
                gathered.push_back(box.get());
        }
        benchmark::DoNotOptimize(gathered.data());
    }
}
BENCHMARK(BM_BruteForceQuery);

} // namespace

BENCHMARK_MAIN();
