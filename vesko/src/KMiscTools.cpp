#include "KMiscTools.h"

#include "KEngine.h"
#include "KResourceRegistry.h"
#include "KTrueText.h"

#include <SDL.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool initialised = false;
std::string* basePath = nullptr; // a plain pointer: read by exit-time code in any order
// Grows to whatever a path needs and never shrinks, so an answer of the same length or shorter
// lands where the one before it was.
std::vector<char>* resultBuffer = nullptr;
KMiscTools::PreferencesProblem* preferencesProblem = nullptr;
SDL_Renderer* rendererWindow = nullptr;

// The global object whose destruction at exit releases the archives.
KMiscTools processTools;

const char* toResult(const std::string& text)
{
    if (!resultBuffer)
        resultBuffer = new std::vector<char>();
    if (resultBuffer->size() < text.size() + 1)
        resultBuffer->resize(text.size() + 1);
    std::memcpy(resultBuffer->data(), text.c_str(), text.size() + 1);
    return resultBuffer->data();
}

KMiscTools::PreferencesProblem& problem()
{
    if (!preferencesProblem)
        preferencesProblem = new KMiscTools::PreferencesProblem();
    return *preferencesProblem;
}

// A variable that is set to something, as the XDG base directory rules read one: an empty value
// counts as unset.
const char* setVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The folder the per-user folders live in: XDG_DATA_HOME, or HOME/.local/share when XDG_DATA_HOME
// is unset, empty or relative (the rules ignore a relative one, which would follow the working
// folder). Empty when neither names one.
std::string dataHome()
{
    const char* xdgDataHome = setVariable("XDG_DATA_HOME");
    if (xdgDataHome && xdgDataHome[0] == '/')
        return xdgDataHome;
    if (xdgDataHome)
        KEngine::logMessage("XDG_DATA_HOME '%s' is no absolute path and is ignored", xdgDataHome);
    const char* home = setVariable("HOME");
    if (!home)
        return std::string();
    std::string folder = home;
    if (folder.back() != '/')
        folder += '/';
    return folder + ".local/share";
}

// Makes the folder and every missing folder above it, private to the user as SDL makes them. 0, or
// the error number of the first that could not be made; a file in the way is no folder.
int makeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat status;
    if (stat(folder.c_str(), &status) != 0)
        return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

void turnBackslashes(std::string& text)
{
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
}

bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool isFolderEntry(const std::string& folder, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    struct stat status;
    const std::string path = folder + "/" + entry->d_name;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

KMiscTools::~KMiscTools()
{
    cleanupMiscTools();
}

void KMiscTools::initMiscTools()
{
    if (initialised)
        return;
    initialised = true;
    if (!basePath)
        basePath = new std::string();
    if (char* sdlBase = SDL_GetBasePath()) {
        *basePath = sdlBase;
        SDL_free(sdlBase);
    } else {
        KEngine::logMessage("SDL_GetBasePath failed: %s", SDL_GetError());
    }
    turnBackslashes(*basePath);
    if (!basePath->empty() && basePath->back() != '/')
        basePath->push_back('/');
    resourceregistry::createDirectArchive();
}

const char* KMiscTools::getBasePath()
{
    return basePath ? basePath->c_str() : "";
}

const char* KMiscTools::makeFilePath(const char* name)
{
    // Paths are UTF-8 on this platform, so non-ASCII names need no conversion.
    std::string path = getBasePath();
    path += name ? name : "";
    turnBackslashes(path);
    return toResult(path);
}

const char* KMiscTools::getPreferencesFolder(const char* organisation, const char* application)
{
    problem() = PreferencesProblem();
    std::string folder = dataHome();
    if (folder.empty()) {
        KEngine::logMessage("%s", "No per-user folder: neither XDG_DATA_HOME nor HOME names a folder");
        return toResult(folder);
    }
    // Where SDL_GetPrefPath puts it.
    if (folder.back() != '/')
        folder += '/';
    if (organisation && *organisation)
        folder += std::string(organisation) + "/";
    folder += std::string(application ? application : "") + "/";
    const int error = makeFolders(folder);
    if (error != 0) {
        KEngine::logMessage("No per-user folder: '%s' could not be made: %s", folder.c_str(), std::strerror(error));
        problem() = {folder, error};
        return toResult(std::string());
    }
    return toResult(folder);
}

const KMiscTools::PreferencesProblem& KMiscTools::getPreferencesProblem() { return problem(); }

const char* KMiscTools::getRendererName()
{
    std::string name = "RendererNA";
    SDL_RendererInfo info;
    if (rendererWindow && SDL_GetRendererInfo(rendererWindow, &info) == 0 && info.name)
        name = info.name;
    return toResult(name);
}

int KMiscTools::launchURL(const char* url)
{
    // Only web pages: any other scheme could open local files or programs.
    if (!url || !(startsWith(url, "http://") || startsWith(url, "https://"))) {
        KEngine::logMessage("Refused to open address %s", url ? url : "(none)");
        return -1;
    }
    return SDL_OpenURL(url);
}

void KMiscTools::enumerateFolder(const char* folder, FolderCallback callback, void* value)
{
    if (!folder || !callback)
        return;
    DIR* listing = opendir(folder);
    if (!listing)
        return;
    // The order of readdir is the file system's: report the folder and its parent first, as
    // callers expect.
    if (callback(".", true, value) && callback("..", true, value)) {
        while (const dirent* entry = readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            if (!callback(entry->d_name, isFolderEntry(folder, entry), value))
                break;
        }
    }
    closedir(listing);
}

void KMiscTools::cleanupMiscTools()
{
    KTrueText::releaseFreeType();
    resourceregistry::deleteArchives();
}

void KMiscTools::setRendererWindow(SDL_Renderer* renderer)
{
    rendererWindow = renderer;
}
