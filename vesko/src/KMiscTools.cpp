#include "KMiscTools.h"

#include "KEngine.h"
#include "KResourceRegistry.h"
#include "KTrueText.h"

#include <SDL.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

constexpr std::size_t kResultBufferSize = 1024;

bool initialised = false;
std::string* basePath = nullptr; // a plain pointer: read by exit-time code in any order
char resultBuffer[kResultBufferSize];
SDL_Renderer* rendererWindow = nullptr;

// The global object whose destruction at exit releases the archives.
KMiscTools processTools;

const char* toResult(const std::string& text, const char* what)
{
    if (text.size() >= kResultBufferSize) {
        // A cut path would name another file: answer nothing rather than a wrong place.
        KEngine::logMessage("%s is too long (%zu bytes): %.64s...", what, text.size(), text.c_str());
        resultBuffer[0] = '\0';
        return resultBuffer;
    }
    std::memcpy(resultBuffer, text.c_str(), text.size() + 1);
    return resultBuffer;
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
    return toResult(path, "File path");
}

const char* KMiscTools::getPreferencesFolder(const char* organisation, const char* application)
{
    char* prefPath = SDL_GetPrefPath(organisation, application);
    if (!prefPath) {
        KEngine::logMessage("SDL_GetPrefPath failed: %s", SDL_GetError());
        resultBuffer[0] = '\0';
        return resultBuffer;
    }
    const std::string folder = prefPath;
    SDL_free(prefPath);
    return toResult(folder, "Preferences folder");
}

const char* KMiscTools::getRendererName()
{
    std::string name = "RendererNA";
    SDL_RendererInfo info;
    if (rendererWindow && SDL_GetRendererInfo(rendererWindow, &info) == 0 && info.name
        && std::strlen(info.name) < kResultBufferSize - 1)
        name = info.name;
    return toResult(name, "Renderer name");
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
