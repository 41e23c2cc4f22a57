// Usage: framebench [--levels NAME[,NAME...]] [--modes 1p,2p,split] [--seconds S] [--warmup FRAMES]
//                   [--renderer both|auto|software] [--detail high|low] [--csv FILE] [--shots FOLDER]
// Frame times of the real game: every level of the level lists (or the named ones) is started as
// the level select starts it, in each mode (one player; two players sharing one view; two players
// on a split screen), and the autopilot plays it for S seconds of game time (default 10) or until
// it is won or lost, one update and one drawn, presented frame after another as the main loop
// runs them, the game's clock moving one step per update as at full speed. Per level and mode it prints the 50th, 95th
// and 99th percentile of
//   update  - one GUI manager update (the game window's update with the HUD and the GUI around it),
//   draw    - the GUI manager's draw, with the renderer's queued commands handed to the driver,
//   present - showing the frame and reading one pixel of the next back, which waits until the
//             driver has finished every command (a GPU or a software rasteriser works behind the
//             calls; without the read its time would hide in the next frame),
//   frame   - all of it with the event pump and the autopilot's steering,
// and the share of frames over 16 ms, for the renderer SDL picks ("auto"; OpenGL on Mesa's
// llvmpipe under Xvfb) and for SDL's software renderer ("software"), each in a process of its own.
// The first FRAMES frames of each level (default 30), when its pictures reach the renderer, are
// left out. --detail low plays with the display options' high detail off, as a player on a slow
// machine may choose (a quarter of the light rays, a third of the motes). With --shots the screen
// after the last frame of each level is saved as FOLDER/LEVEL-MODE-RENDERER.png, to compare the
// pictures of two builds. Run it by hand under a real X display at the size a player has, on the
// cores to measure:
//   SDL_AUDIODRIVER=dummy taskset -c 0,1 xvfb-run -a -s "-screen 0 1366x768x24" framebench --csv frames.csv
// The game's files go to a temporary user folder of their own.

#include "tools/contentgen/Autopilot.h"
#include "tools/contentgen/ListedLevels.h"
#include "tools/contentgen/LiveGame.h"
#include "tools/contentgen/ScreenGrab.h"

#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/Options.h"
#include "game/startup/GameStartup.h"
#include "game/catalogue/CatalogueNotation.h"
#include "game/play/GameWindow.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"

#include "KWindowSDL.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kSlowFrameMs = 16.0;
// The aims: a frame under 16 ms keeps the game at full speed where SDL picks the renderer; SDL's
// software renderer should stay under two frames; an update under 2 ms leaves the frame to the draw.
constexpr double kAutoFrameAimMs = 16.0;
constexpr double kSoftwareFrameAimMs = 33.0;
constexpr double kUpdateAimMs = 2.0;

struct PlayMode {
    const char* name;
    int players;
    bool split;
};

constexpr PlayMode kModes[] = {{"1p", 1, false}, {"2p", 2, false}, {"split", 2, true}};

// The game's clock moves one fixed step per update, as at full speed: every build and renderer
// plays the same frames, however long each takes to draw.
constexpr uint32_t kStepMs = 16;
uint32_t g_now = 0;
uint32_t fakeTicks() { return g_now; }

struct Settings {
    std::vector<std::string> levels;
    std::vector<PlayMode> modes;
    double seconds = 10.0;
    int warmupFrames = 30;
    std::vector<std::string> renderers;
    bool highDetail = true;
    std::string csvPath;
    std::string shotFolder;
};

// Milliseconds per frame of one part of the frame, in play order.
struct Samples {
    std::vector<double> update;
    std::vector<double> draw;
    std::vector<double> present;
    std::vector<double> frame;
};

struct Quantiles {
    double p50 = 0.0;
    double p95 = 0.0;
    double p99 = 0.0;
};

struct Row {
    std::string level;
    std::string mode;
    int frames = 0;
    Quantiles update;
    Quantiles draw;
    Quantiles present;
    Quantiles frame;
    double slowShare = 0.0;
};

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Nearest rank: the smallest value at or above that share of the values.
double percentile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty())
        return 0.0;
    const double rank = share * static_cast<double>(sorted.size());
    std::size_t index = static_cast<std::size_t>(rank);
    if (static_cast<double>(index) == rank && index > 0)
        --index;
    return sorted[std::min(index, sorted.size() - 1)];
}

Quantiles quantilesOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {percentile(values, 0.50), percentile(values, 0.95), percentile(values, 0.99)};
}

Row summarise(const std::string& level, const char* mode, const Samples& samples)
{
    Row row;
    row.level = level;
    row.mode = mode;
    row.frames = static_cast<int>(samples.frame.size());
    row.update = quantilesOf(samples.update);
    row.draw = quantilesOf(samples.draw);
    row.present = quantilesOf(samples.present);
    row.frame = quantilesOf(samples.frame);
    const auto slow =
        std::count_if(samples.frame.begin(), samples.frame.end(), [](double ms) { return ms > kSlowFrameMs; });
    row.slowShare = samples.frame.empty() ? 0.0 : static_cast<double>(slow) / static_cast<double>(row.frames);
    return row;
}

std::string firstLineOf(const std::string& path, const std::string& prefix)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    }
    return "unknown";
}

std::string describeMachine()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cores = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    return firstLineOf("/proc/cpuinfo", "model name") + ", " + std::to_string(cores) + " of " +
           std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
}

std::string describeRenderer(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return "unknown";
    std::string name = info.name;
    if (name.compare(0, 6, "opengl") == 0) {
        // The driver's own name (llvmpipe, or the graphics card's), from the renderer's context.
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* driver = getString ? getString(kGlRenderer) : nullptr;
        if (driver)
            name += std::string(" on ") + reinterpret_cast<const char*>(driver);
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return name + ", " + std::to_string(width) + " x " + std::to_string(height);
}

// Plays one level in one mode and measures every frame after the warm-up.
bool measure(const Settings& settings, const std::string& rendererName, KWindowSDL& window, const std::string& level,
             const PlayMode& mode, Row& row)
{
    Options::getInstance()->setStoredSplitScreen(mode.split);
    GameWindow* game = contentgen::showGameWindow();
    if (!game)
        return false;
    contentgen::Autopilot autopilot(*game);
    if (!autopilot.start(level, mode.players)) {
        std::fprintf(stderr, "framebench: '%s' does not start\n", level.c_str());
        return false;
    }
    Manager* manager = Manager::getInstance();
    SDL_Renderer* renderer = window.getRenderer();
    const SDL_Rect onePixel = {0, 0, 1, 1};
    uint32_t pixel = 0;
    const int frames = static_cast<int>(settings.seconds / Timer::getInstance()->getStep() + 0.5);
    Samples samples;
    bool playing = true;
    for (int frame = 0; playing && frame < frames; ++frame) {
        const Clock::time_point start = Clock::now();
        window.processEvents();
        contentgen::closeTip(*game);
        autopilot.steer();
        g_now += kStepMs;
        const Clock::time_point updateStart = Clock::now();
        manager->update();
        const Clock::time_point updateEnd = Clock::now();
        playing = autopilot.afterUpdate();
        manager->draw();
        SDL_RenderFlush(renderer);
        const Clock::time_point drawEnd = Clock::now();
        window.flipBackBuffer();
        SDL_RenderReadPixels(renderer, &onePixel, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        const Clock::time_point end = Clock::now();
        if (frame < settings.warmupFrames)
            continue;
        samples.update.push_back(millisecondsBetween(updateStart, updateEnd));
        samples.draw.push_back(millisecondsBetween(updateEnd, drawEnd));
        samples.present.push_back(millisecondsBetween(drawEnd, end));
        samples.frame.push_back(millisecondsBetween(start, end));
    }
    if (!settings.shotFolder.empty()) {
        contentgen::ScreenPicture screen;
        const std::string path = settings.shotFolder + "/" + level + "-" + mode.name + "-" + rendererName + ".png";
        if (!contentgen::grabScreen(screen) || !contentgen::writePng(screen, path))
            std::fprintf(stderr, "framebench: '%s' could not be written\n", path.c_str());
    }
    autopilot.finish();
    row = summarise(level, mode.name, samples);
    return true;
}

void printHeader()
{
    std::printf("%-16s %-5s %6s | %-20s | %-20s | %-20s | %-20s | %s\n", "level", "mode", "frames",
                "update p50/95/99 ms", "draw p50/95/99 ms", "present p50/95/99 ms", "frame p50/95/99 ms", ">16 ms");
}

void printRow(const Row& row)
{
    auto cell = [](const Quantiles& q) {
        char text[64];
        std::snprintf(text, sizeof(text), "%6.2f %6.2f %6.2f", q.p50, q.p95, q.p99);
        return std::string(text);
    };
    std::printf("%-16s %-5s %6d | %-20s | %-20s | %-20s | %-20s | %5.1f%%\n", row.level.c_str(), row.mode.c_str(),
                row.frames, cell(row.update).c_str(), cell(row.draw).c_str(), cell(row.present).c_str(),
                cell(row.frame).c_str(), 100.0 * row.slowShare);
    std::fflush(stdout);
}

void appendCsv(const std::string& path, const std::string& renderer, const Row& row)
{
    if (path.empty())
        return;
    FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        return;
    std::fprintf(file, "%s,%s,%s,%d", renderer.c_str(), row.level.c_str(), row.mode.c_str(), row.frames);
    for (const Quantiles* q : {&row.update, &row.draw, &row.present, &row.frame})
        std::fprintf(file, ",%.3f,%.3f,%.3f", q->p50, q->p95, q->p99);
    std::fprintf(file, ",%.4f\n", row.slowShare);
    std::fclose(file);
}

// The end of one renderer's table: the worst level of each aim and how many levels miss it.
void printSummary(const std::vector<Row>& rows, double frameAimMs)
{
    if (rows.empty())
        return;
    const Row* slowestFrame = &rows.front();
    const Row* slowestUpdate = &rows.front();
    int framesMissed = 0;
    int updatesMissed = 0;
    for (const Row& row : rows) {
        if (row.frame.p95 > slowestFrame->frame.p95)
            slowestFrame = &row;
        if (row.update.p99 > slowestUpdate->update.p99)
            slowestUpdate = &row;
        framesMissed += row.frame.p95 >= frameAimMs ? 1 : 0;
        updatesMissed += row.update.p99 >= kUpdateAimMs ? 1 : 0;
    }
    std::printf("frame p95 under %.0f ms: %zu of %zu runs; slowest %s %s at %.2f ms\n", frameAimMs,
                rows.size() - static_cast<std::size_t>(framesMissed), rows.size(), slowestFrame->level.c_str(),
                slowestFrame->mode.c_str(), slowestFrame->frame.p95);
    std::printf("update p99 under %.0f ms: %zu of %zu runs; slowest %s %s at %.2f ms\n", kUpdateAimMs,
                rows.size() - static_cast<std::size_t>(updatesMissed), rows.size(), slowestUpdate->level.c_str(),
                slowestUpdate->mode.c_str(), slowestUpdate->update.p99);
}

// Every level and mode with one renderer, in this process; the exit status of a child.
int runWithRenderer(const Settings& settings, const std::string& renderer)
{
    if (renderer == "software")
        setenv("SDL_RENDER_DRIVER", "software", 1);
    else
        unsetenv("SDL_RENDER_DRIVER");
    Timer::setTickSource(fakeTicks);
    if (!contentgen::startLiveGame("framebench"))
        return 1;
    auto* window = static_cast<KWindowSDL*>(Manager::getInstance()->getEngineWindow());
    if (!window || !window->getRenderer()) {
        shutdownGame();
        return 1;
    }
    // As the display options' check box sets it; every level started afterwards follows it.
    Options::getInstance()->setHighDetail(settings.highDetail);
    std::printf("\n%s renderer: %s; machine: %s; %s detail\n", renderer.c_str(),
                describeRenderer(window->getRenderer()).c_str(), describeMachine().c_str(),
                settings.highDetail ? "high" : "low");
    printHeader();
    const std::vector<std::string> levels = settings.levels.empty() ? contentgen::listedLevels() : settings.levels;
    std::vector<Row> rows;
    int failures = 0;
    for (const std::string& level : levels) {
        for (const PlayMode& mode : settings.modes) {
            Row row;
            if (!measure(settings, renderer, *window, level, mode, row)) {
                ++failures;
                continue;
            }
            printRow(row);
            appendCsv(settings.csvPath, renderer, row);
            rows.push_back(row);
        }
    }
    printSummary(rows, renderer == "software" ? kSoftwareFrameAimMs : kAutoFrameAimMs);
    shutdownGame();
    return failures == 0 ? 0 : 1;
}

bool parseArguments(int argc, char** argv, Settings& settings)
{
    std::string modes = "1p,2p,split";
    std::string renderer = "both";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        char* end = nullptr;
        if (option == "--levels") {
            settings.levels = CatalogueNotation::splitTopLevel(value, ",");
        } else if (option == "--modes") {
            modes = value;
        } else if (option == "--seconds") {
            settings.seconds = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(settings.seconds > 0.0) || settings.seconds > 3600.0)
                return false;
        } else if (option == "--warmup") {
            const long frames = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || *end != '\0' || frames < 0 || frames > 100000)
                return false;
            settings.warmupFrames = static_cast<int>(frames);
        } else if (option == "--renderer") {
            renderer = value;
        } else if (option == "--detail") {
            if (value != "high" && value != "low")
                return false;
            settings.highDetail = value == "high";
        } else if (option == "--csv") {
            settings.csvPath = value;
        } else if (option == "--shots") {
            settings.shotFolder = value;
            std::error_code error;
            std::filesystem::create_directories(value, error);
        } else {
            return false;
        }
    }
    for (const std::string& name : CatalogueNotation::splitTopLevel(modes, ",")) {
        const auto found =
            std::find_if(std::begin(kModes), std::end(kModes), [&](const PlayMode& mode) { return name == mode.name; });
        if (found == std::end(kModes))
            return false;
        settings.modes.push_back(*found);
    }
    if (renderer == "both")
        settings.renderers = {"auto", "software"};
    else if (renderer == "auto" || renderer == "software")
        settings.renderers = {renderer};
    else
        return false;
    return !settings.modes.empty();
}

} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    if (!parseArguments(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: %s [--levels NAME[,NAME...]] [--modes 1p,2p,split] [--seconds S] [--warmup FRAMES]\n"
                     "       [--renderer both|auto|software] [--detail high|low] [--csv FILE] [--shots FOLDER]\n",
                     argc > 0 ? argv[0] : "framebench");
        return 2;
    }
    if (!settings.csvPath.empty()) {
        FILE* file = std::fopen(settings.csvPath.c_str(), "w");
        if (!file) {
            std::fprintf(stderr, "framebench: '%s' cannot be written\n", settings.csvPath.c_str());
            return 1;
        }
        std::fprintf(file, "renderer,level,mode,frames");
        for (const char* part : {"update", "draw", "present", "frame"})
            std::fprintf(file, ",%s_p50_ms,%s_p95_ms,%s_p99_ms", part, part, part);
        std::fprintf(file, ",over_16ms_share\n");
        std::fclose(file);
    }
    // Each renderer in a process of its own: SDL and the game start afresh, as for a player.
    int failures = 0;
    for (const std::string& renderer : settings.renderers) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0)
            return 1;
        if (child == 0) {
            const int status = runWithRenderer(settings, renderer);
            std::fflush(stdout);
            _exit(status);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
