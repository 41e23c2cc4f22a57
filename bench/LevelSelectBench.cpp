// The level select's 56-level page at 1366 x 768: rebuilding it (buttons, open levels and medals)
// and one frame of it (trail, glow, buttons) on the software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "game/app/player/LevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/Profiles.h"
#include "game/screens/LevelSelect.h"
#include "pzui/GuiSettings.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/UserFolder.h"

namespace {

// The headless screen, the GUI settings and the stored options all take their size from these two
// constants, so they cannot drift apart.
const int kWidth = 1366;
const int kHeight = 768;

// A started menu on a 1366 x 768 screen with a player who has finished the first ten levels.
class Page {
public:
    // The members are built before this body runs, so the user folder is already in place when
    // options.xml is written into it.
    Page()
    {
        PZUI::GuiSettings settings;
        settings.screenWidth = kWidth;
        settings.screenHeight = kHeight;
        settings.windowed = true;
        PZUI::GuiSettings::set(settings);
        Options::Services services;
        services.desktopWidth = 1920;
        services.desktopHeight = 1080;
        // Accepts any display mode, so the bench's size does not depend on what the machine's
        // screen offers.
        services.isModeAvailable = [](int, int, int, bool) { return true; };
        Options::setServices(services);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the Options::getInstance() call further down.
        std::ofstream(Paths::getInstance()->getUserFolder() + "options.xml")
            << "<options><display width=\"" << kWidth << "\" height=\"" << kHeight
            << "\" depth=\"32\" windowed=\"true\"/></options>";
        // Start-up is over: image maps load without the loading bar.
        Manager::getInstance()->finishStartup();
        Profiles::getInstance()->addProfile("bench");
        Profiles::getInstance()->setActiveProfile("bench");
        LevelProgress* progress = LevelProgress::getInstance();
        progress->load("bench");
        const auto& levels = LevelDefinitions::getInstance()->getList(LevelDefinitions::kOnePlayer);
        // The second condition covers a list shorter than ten, which is then finished whole.
        for (size_t i = 0; i < 10 && i < levels.size(); ++i)
            progress->recordResult(Options::getInstance()->getDifficulty(), levels[i]->name, 1, levels[i]->deadly,
                                   true, 60000);
        m_levelSelect.setVisible(true);
        // Runs after the results are recorded, so the page is built from the finished levels.
        m_levelSelect.refresh();
        m_levelSelect.updateHighlight();
    }

    LevelSelect& levelSelect() { return m_levelSelect; }

private:
    // Declared first, so it is destroyed last and outlives the level select.
    testsupport::UserFolder m_folder;
    LevelSelect m_levelSelect;
};

void BM_RefreshPage(benchmark::State& state)
{
    // The screen is declared before the page and therefore outlives it. Building both stays
    // outside the timed loop.
    testsupport::HeadlessWindow screen(kWidth, kHeight);
    Page page;
    for (auto _ : state)
        page.levelSelect().refresh();
}
BENCHMARK(BM_RefreshPage)->Unit(benchmark::kMillisecond);

void BM_DrawPage(benchmark::State& state)
{
    testsupport::HeadlessWindow screen(kWidth, kHeight);
    Page page;
    // Done once before timing, so the loop measures drawing an unchanged page. Clearing the screen
    // is part of the measured frame.
    page.levelSelect().updateTree();
    for (auto _ : state) {
        screen.clear(0, 0, 0);
        page.levelSelect().draw();
    }
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a value the caller has already set, so another driver can be chosen from
    // the shell. These lines come before the benchmarks run, since SDL reads the variables when it
    // starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
