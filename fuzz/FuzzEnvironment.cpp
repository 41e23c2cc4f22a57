/*
 * Builds the surroundings a fuzz target runs in, reached through one instance made on first use: a
 * scratch folder, file helpers, settings and a headless window. The constructor sets the
 * environment variables before it touches Paths, and registers the clean-up as soon as the folder
 * exists. Helpers that fail to write or make a folder abort the process, so callers need not check
 * the paths they get back, while a file that cannot be opened for reading gives an empty string.
 */
#include "fuzz/FuzzEnvironment.h"

#include "KEngine.h"
#include "KImage.h"
#include "KWindow.h"
#include "game/app/player/Options.h"
#include "generic/KImageHandlerPng.h"
#include "pzui/Paths.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder's path for the exit handler, which is a plain function without access to the
// instance. It stays empty until the folder has been made.
std::string g_removeAtExit;

// Returning 0 keeps nftw walking even when an entry could not be removed.
int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    std::remove(path);
    return 0;
}

void removeScratchFolder()
{
    // FTW_DEPTH visits a folder's contents before the folder itself, which must be empty to be
    // removed; FTW_PHYS keeps the walk from following symbolic links out of the scratch folder. At
    // most 16 descriptors are held open.
    if (!g_removeAtExit.empty())
        nftw(g_removeAtExit.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Millions of inputs each log a line or two; the engine's log would drown libFuzzer's own output.
// ZOLVANE_FUZZ_LOG=1 brings it back when a single input is being looked at.
void quietLog(void*, int, SDL_LogPriority, const char*) {}

bool writeBytes(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // An empty input skips fwrite and still leaves an empty file, so data may be null when size is
    // 0.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose stands first so that the file is closed even after a short write; its own result
    // counts too, because buffered bytes may only fail to reach the file here.
    return std::fclose(file) == 0 && written;
}

} // namespace

FuzzEnvironment& FuzzEnvironment::get()
{
    static FuzzEnvironment environment;
    return environment;
}

FuzzEnvironment::FuzzEnvironment()
{
    // Every input is written to a file and read back: on a disk that costs more than the reading,
    // so memory-backed storage comes first when TMPDIR does not say otherwise.
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    if (!(tmp && *tmp) && access("/dev/shm", W_OK | X_OK) == 0)
        base = "/dev/shm";
    // mkdtemp replaces the six X's in place, so after the call pattern holds the real, unique
    // name, and processes running side by side do not share a folder.
    std::string pattern = base + "/zolvane-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("zolvane fuzz: no scratch folder");
        std::abort();
    }
    m_folder = pattern + "/";
    g_removeAtExit = pattern;
    std::atexit(removeScratchFolder);

    // The per-user folder is SDL's pref path, which follows XDG_DATA_HOME.
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* log = std::getenv("ZOLVANE_FUZZ_LOG");
    if (!log || std::string(log) != "1")
        SDL_LogSetOutputFunction(quietLog, nullptr);
    // Must stay after XDG_DATA_HOME is set, so that a pref path looked up from here on lies in the
    // scratch folder.
    Paths::getInstance();
}

std::string FuzzEnvironment::userFolder() const
{
    return Paths::getInstance()->getUserFolder();
}

std::string FuzzEnvironment::readUserFile(const std::string& name) const
{
    std::string contents;
    std::FILE* file = std::fopen((userFolder() + name).c_str(), "rb");
    if (!file)
        return contents;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, got);
    std::fclose(file);
    return contents;
}

std::string FuzzEnvironment::makeFolder(const std::string& name) const
{
    const std::string path = m_folder + name;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        std::perror(path.c_str());
        std::abort();
    }
    return path + "/";
}

std::string FuzzEnvironment::writeFile(const std::string& name, const uint8_t* data, size_t size) const
{
    const std::string path = m_folder + name;
    if (!writeBytes(path, data, size)) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

std::string FuzzEnvironment::writeFile(const std::string& name, const std::string& text) const
{
    return writeFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string FuzzEnvironment::writeUserFile(const std::string& name, const uint8_t* data, size_t size) const
{
    const std::string path = userFolder() + name;
    if (!writeBytes(path, data, size)) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

std::string FuzzEnvironment::writeSheet(const std::string& name) const
{
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[16 * 16]);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            const bool border = x == 0 || y == 0 || x == 15 || y == 15;
            // Inner pixels are opaque and all different: x = 3, y = 5 gives 3 * 16 + 5 = 53, so
            // 0xFF000035. The largest, at 14, 14, is 238, which still fits the lowest byte.
            pixels[y * 16 + x] = border ? 0 : 0xFF000000u | (x * 16 + y);
        }
    }
    KImage image;
    image.setPixels(16, 16, true, std::move(pixels));
    std::vector<unsigned char> png;
    KImageHandlerPng handler;
    fuzzCheck(handler.encode(png, &image, 100), "the sheet encodes");
    return writeFile(name, png.data(), png.size());
}

void FuzzEnvironment::makeSettings()
{
    if (m_settingsMade)
        return;
    m_settingsMade = true;
    Options::Services services;
    services.desktopWidth = 1920;
    services.desktopHeight = 1080;
    services.isModeAvailable = [](int, int, int, bool) { return true; };
    Options::setServices(services);
    Options::getInstance();
}

bool FuzzEnvironment::openWindow()
{
    if (!m_windowTried) {
        // Set before the attempt, so a failure is remembered and later calls return false without
        // trying SDL again.
        m_windowTried = true;
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            m_window = KEngine::createKWindow(0, 0);
            if (m_window && !m_window->createGameWindow(256, 256, -1, true, "fuzz")) {
                delete m_window;
                m_window = nullptr;
            }
        }
    }
    return m_window != nullptr;
}

void fuzzCheck(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "zolvane fuzz: broken: %s\n", property);
    std::abort();
}
