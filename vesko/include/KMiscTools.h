#pragma once

#include <string>

struct SDL_Renderer;

// Platform services: folders, file paths, the renderer's name, web pages and folder listing.
// Main thread only. Texts answered as const char* live in one shared buffer, as long as a path
// needs, that the next call of makeFilePath, getPreferencesFolder or getRendererName overwrites:
// copy them before that.
class KMiscTools {
public:
    // Answers whether the listing goes on.
    using FolderCallback = bool (*)(const char* name, bool isFolder, void* value);

    KMiscTools() = default;
    // The process-wide object's destruction at exit releases the archives.
    ~KMiscTools();

    // Once per process: the base folder and the file-system archive. Later calls do nothing.
    static void initMiscTools();
    // The program's folder with '/' separators and a trailing '/' (empty before initMiscTools).
    static const char* getBasePath();
    // Base folder + name, every '\\' turned into '/'.
    static const char* makeFilePath(const char* name);
    // The writable per-user folder, made when missing, with a trailing '/': where SDL_GetPrefPath
    // puts it, under XDG_DATA_HOME or HOME/.local/share, an empty or relative XDG_DATA_HOME and an
    // empty HOME counting as unset. Empty when there is none; getPreferencesProblem says why.
    static const char* getPreferencesFolder(const char* organisation, const char* application);
    // Why the last getPreferencesFolder answered nothing: the folder it could not make and the
    // system's error number, or an empty folder and 0 when no variable names a home for it.
    struct PreferencesProblem {
        std::string folder;
        int error = 0;
    };
    static const PreferencesProblem& getPreferencesProblem();
    // The game window's renderer name, or "RendererNA" without one.
    static const char* getRendererName();
    // Opens an http:// or https:// address in the browser; 0 on success, -1 on failure or for any
    // other kind of address.
    static int launchURL(const char* url);
    // Calls back for ".", "..", then every entry of the folder; nothing for a missing folder.
    static void enumerateFolder(const char* folder, FolderCallback callback, void* value);
    // Releases the TrueType library, then deletes every registered archive and the file-system
    // archive. Every font must be deleted first.
    static void cleanupMiscTools();

    // The game window names the renderer whose name getRendererName reports (null: none).
    static void setRendererWindow(SDL_Renderer* renderer);
};
