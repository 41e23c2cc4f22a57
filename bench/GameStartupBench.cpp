#include "KMiscTools.h"
#include "KWindow.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Profiles.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/startup/GameStartup.h"
#include "pzui/Manager.h"
#include "pzui/Utilities.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kProfileNames[] = {"Ann", "Bob", "Cy", "Dee", "Eli"};

// A per-user folder of its own under the system's temporary folder, removed afterwards.
class DataHome {
public:
    DataHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zolvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        setenv("XDG_DATA_HOME", m_path.c_str(), 1);
    }
    ~DataHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

private:
    std::string m_path;
};

// As main starts the game, up to the first presented frame.
bool startToFirstFrame()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0)
        return false;
    KMiscTools::initMiscTools();
    seedRandomDraw(1);
    TiXmlBase::SetCondenseWhiteSpace(false);
    if (!initGame())
        return false;
    Manager::getInstance()->update();
    Manager::getInstance()->draw();
    Manager::getInstance()->getEngineWindow()->flipBackBuffer(false);
    return true;
}

// Leaves five profiles, each with its progress file, the last one active.
void makePlayerWithProfiles()
{
    startToFirstFrame();
    Profiles* profiles = Profiles::getInstance();
    for (const char* name : kProfileNames) {
        profiles->addProfile(name);
        profiles->setActiveProfile(name);
        LevelProgress::getInstance()->recordResult(2, "shark1", 1, false, true, 61000);
        LevelProgress::getInstance()->recordResult(2, "shark2", 1, false, true, 93000);
    }
    shutdownGame();
}

// Start-up to the first drawn frame; range(0) 1 runs it for a player with several profiles, 0 in
// an empty per-user folder each time.
void startupToFirstFrame(benchmark::State& state)
{
    const bool withProfiles = state.range(0) != 0;
    DataHome shared;
    if (withProfiles)
        makePlayerWithProfiles();
    for (auto _ : state) {
        DataHome* fresh = withProfiles ? nullptr : new DataHome();
        const Clock::time_point begin = Clock::now();
        const bool started = startToFirstFrame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        shutdownGame();
        delete fresh;
        if (!started) {
            state.SkipWithError("the game did not start");
            break;
        }
    }
}
BENCHMARK(startupToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Shutdown after one drawn frame, with the same two folders.
void shutdownAfterFirstFrame(benchmark::State& state)
{
    const bool withProfiles = state.range(0) != 0;
    DataHome shared;
    if (withProfiles)
        makePlayerWithProfiles();
    for (auto _ : state) {
        DataHome* fresh = withProfiles ? nullptr : new DataHome();
        if (!startToFirstFrame()) {
            state.SkipWithError("the game did not start");
            delete fresh;
            break;
        }
        const Clock::time_point begin = Clock::now();
        shutdownGame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        delete fresh;
    }
}
BENCHMARK(shutdownAfterFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The entity catalogue built afresh in a started game, as start-up builds it: every definition,
// the geometry overrides, the natural sizes of skeleton-drawn kinds, the edible kinds and the
// resolved rules.
void catalogueBuild(benchmark::State& state)
{
    DataHome home;
    if (!startToFirstFrame()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        ElementEntityDefs::deleteInstance();
        EatenEntityDefs::deleteInstance();
        EntityAICategories::deleteInstance();
        const Clock::time_point begin = Clock::now();
        const ElementEntityDefs* catalogue = ElementEntityDefs::getInstance();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        state.counters["definitions"] = catalogue->getDefinitionCount();
        int skeletonDrawn = 0;
        for (const auto& definition : catalogue->getDefinitions())
            skeletonDrawn += definition.second->getSkeleton() != nullptr;
        state.counters["skeletonDrawn"] = skeletonDrawn;
    }
    shutdownGame();
}
BENCHMARK(catalogueBuild)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
