#include "game/play/ScriptManager.h"
#include "game/play/ScriptMessage.h"
#include "game/play/ScriptScheduler.h"
#include "game/play/ScriptValue.h"
#include "pzui/Timer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <lua.hpp>

namespace {

constexpr int kLevelCoroutines = 100;
constexpr int kMessagesPerFrame = 1000;

void ignoreLog(void*, int, SDL_LogPriority, const char*) {}

// A level's scripting work in one frame: 100 level coroutines resumed, each doing a little
// arithmetic before it yields again, and 1,000 messages delivered, each starting a coroutine on a
// handler that takes three values and returns.
void BM_ScriptFrame(benchmark::State& state)
{
    SDL_LogSetOutputFunction(&ignoreLog, nullptr);
    // No start-up scripts: the folder does not exist.
    ScriptManager::setScriptsFolder("/nonexistent/zolvane-bench-scripts/");
    ScriptManager* scripts = ScriptManager::getInstance();
    {
        ScriptScheduler scheduler;
        scripts->registerScheduler(&scheduler);
        lua_State* L = scripts->getState();
        luaL_dostring(L, "total = 0 "
                         "function swim() local t = 0 while true do t = t + 1 coroutine.yield() end end "
                         "function onMessage(amount, name, flag) if flag then total = total + amount end end");
        for (int i = 0; i < kLevelCoroutines; ++i)
            scheduler.startScript("swim");
        const ScriptMessage message{"onMessage", {ScriptValue::ofNumber(1.0), ScriptValue::ofString("bite"),
                                                  ScriptValue::ofBoolean(true)}};

        for (auto _ : state) {
            // Each iteration a frame of its own, with the frame's budget of script time.
            Timer::getInstance()->update();
            for (int i = 0; i < kMessagesPerFrame; ++i)
                scheduler.queueMessage(message);
            scheduler.resumeAll();
            scheduler.deliverMessages();
        }
        state.counters["coroutines"] = scheduler.getRunningCount();
        scheduler.clear();
    }
    ScriptManager::deleteInstance();
    ScriptManager::setScriptsFolder("");
    SDL_LogSetOutputFunction(nullptr, nullptr);
}
BENCHMARK(BM_ScriptFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
