/*
 * Times GameWindow::update() on a two-player level that the code makes for itself. The benchmark
 * fills the catalogue, builds a pool of fish in memory, writes it to disk and has the window load
 * it back by name, so the files and the names in them must agree. Options, paths and the script
 * folder are process-wide and are set before the window exists. At the end the window is detached
 * and destroyed first, and the singletons are deleted after it.
 */
#include "BenchWorld.h"

#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "game/startup/GameStartup.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

using benchworld::circleSet;
using benchworld::creature;
using benchworld::wallAt;

// A folder of its own for the level files and the (empty) start-up scripts.
std::string benchFolder()
{
    // The static makes the folder once per process. The library may call the benchmark function
    // several times while it settles the iteration count, and later calls get the same path back.
    static const std::string folder = [] {
        benchworld::workspace();
        // mkdtemp writes the chosen letters over the six X's in place, so the pattern has to be a
        // writable string and holds the final path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "zolvane-levelplay-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return std::string();
        // An output stream does not create directories, so the one for pool1.xml has to exist
        // before writeLevel() runs.
        std::filesystem::create_directories(pattern + "/multilevels");
        return pattern;
    }();
    return folder;
}

void registerCatalogue()
{
    // The two players are registered before the fish that their eating rule names, so
    // finalizeDefinitions() waits until the catalogue holds all three.
    ElementEntityDefs* defs = ElementEntityDefs::getInstance();
    for (const char* name : {"dolphin", "shark"}) {
        auto player = creature(name, 60.0);
        player->setPlayer(true);
        player->setGrowsByEating(true);
        player->setMouthShapes(circleSet(Vector2(0.45, 0.0), 0.2));
        player->addInteractionRule("fish", 2, InteractionRule::kEat, false, 1);
        player->addController(std::make_shared<ControllerGreyGoo>());
        defs->registerDefinition(player);
    }
    auto fish = creature("fish", 30.0);
    fish->setEatenDefIndex(0);
    fish->setMouthShapes(circleSet(Vector2(), 0.5));
    fish->addInteractionRule("fish", 1, InteractionRule::kBump, false, 0);
    defs->registerDefinition(fish);
    defs->finalizeDefinitions();
}

// 500 fish in a walled pool, two starts for two players.
void writeLevel(const std::string& folder)
{
    // Needs registerCatalogue() to have run, because the fish are clones of the catalogue's
    // definition. The level object dies on return and only its files remain.
    auto level = std::make_unique<Level>();
    auto* engine = new ElementEngine(nullptr);
    engine->setFlag(true);
    engine->setLevel(level.get());
    level->setElementEngine(engine);
    Layer* layer = engine->addLayer();
    // Read as centres and sizes, the walls enclose 2400 by 1600 units: the first spans y from -840
    // to -800. Fish centres stay within 1100 and 760 of the origin, so none starts inside a wall.
    layer->addElement(wallAt(Vector2(0, -820), 2400, 40));
    layer->addElement(wallAt(Vector2(0, 820), 2400, 40));
    layer->addElement(wallAt(Vector2(-1220, 0), 40, 1600));
    layer->addElement(wallAt(Vector2(1220, 0), 40, 1600));
    // The fixed seed repeats the same pool from run to run, which keeps timings comparable.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(-1100.0, 1100.0);
    std::uniform_real_distribution<double> y(-760.0, 760.0);
    for (int i = 0; i < 500; ++i) {
        auto fish = ElementEntityDefs::getInstance()->getDefinition("fish")->cloneShared();
        fish->setPosition(Vector2(x(random), y(random)));
        fish->setPriority(Element::kLoadedPriorityOffset);
        layer->addElement(fish);
    }
    for (int player = 0; player < 2; ++player) {
        auto start = std::make_shared<ElementGooStart>();
        // Player 0 gets the single-player and first multiplayer flags at x = -100; player 1 gets
        // only the second multiplayer flag at x = 100.
        start->setSinglePlayer(player == 0);
        start->setMultiPlayer1(player == 0);
        start->setMultiPlayer2(player == 1);
        start->setEntityType(player);
        start->setPosition(Vector2(player * 200.0 - 100.0, 0));
        start->setArea(4000.0);
        layer->addElement(start);
        level->addGooStart(start);
    }
    // The file name pool1a is repeated in the multilevel entry, and pool1 is the name handed to
    // startLevel(). Renaming one means renaming its partner.
    level->writeFiles(folder + "/pool1a.xml", folder + "/pool1a.bin");
    std::ofstream(folder + "/multilevels/pool1.xml") << R"(<multilevel><level name="pool1a" triggerarea="1000000000"/></multilevel>)";
}

// Two players sharing one view of a level of 500 fish: the whole update of the game window.
void BM_LevelUpdateTwoPlayers500Fish(benchmark::State& state)
{
    const std::string folder = benchFolder();
    Options::getInstance();
    Paths::getInstance()->setLevelsFolder(folder + "/");
    ScriptManager::setScriptsFolder(folder);
    registerCatalogue();
    writeLevel(folder);
    LevelProgress::getInstance()->load("bench");
    setPlayServices();
    auto window = std::make_unique<GameWindow>();
    Manager* manager = Manager::getInstance();
    manager->addWindow(window.get());
    manager->finishStartup();
    window->setVisible(true);
    if (!window->startLevel("pool1", 2, false)) {
        state.SkipWithError("the level did not start");
        return;
    }
    window->setSuspended(false);
    // The same level runs on through the iterations, so an update starts from the state the one
    // before it left.
    for (auto _ : state)
        window->update();
    state.counters["players"] = window->getNumPlayerEntities();
    // A level that ended early would measure an empty update.
    if (window->isSuspended() || window->isVictoryReached() || window->isFailureReached())
        state.SkipWithError("the level ended while measured");
    // The manager was given a bare pointer while the unique_ptr owns the window, so the window
    // leaves the tree before it is destroyed.
    manager->getRoot()->removeChild(window.get());
    window.reset();
    ScriptManager::deleteInstance();
    MidLevelProgress::deleteInstance();
    LevelProgress::deleteInstance();
    Manager::deleteInstance();
    Options::deleteInstance();
}
BENCHMARK(BM_LevelUpdateTwoPlayers500Fish)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
