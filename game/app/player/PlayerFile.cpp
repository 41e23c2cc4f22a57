#include "game/app/player/PlayerFile.h"

#include "pzui/Paths.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "KEngine.h"

#include <cstdio>
#include <vector>

namespace {

// The set-aside copies of one file: ".bad", then ".bad1" up to ".bad9".
constexpr int kSetAsideCopies = 10;
const char* const kTemporarySuffix = ".tmp";

PlayerFileWriter s_writer;
PlayerFileSaveFailureHandler s_saveFailureHandler;

std::string setAsidePath(const std::string& path, int copy)
{
    return path + ".bad" + (copy == 0 ? std::string() : std::to_string(copy));
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

bool loadPlayerFile(XmlDocument& document, const std::string& path)
{
    if (document.loadFile(path))
        return true;

    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe)
        return false;
    std::fclose(probe);

    setPlayerFileAside(path, "could not be read");
    return false;
}

void setPlayerFileAside(const std::string& path, const std::string& problem)
{
    int copy = 0;
    while (copy < kSetAsideCopies - 1 && fileExists(setAsidePath(path, copy)))
        ++copy;
    const std::string asidePath = setAsidePath(path, copy);
    // Only the last copy can be there still: the earlier ones hold older data and stay.
    std::remove(asidePath.c_str());
    const bool kept = std::rename(path.c_str(), asidePath.c_str()) == 0;
    KEngine::logMessage("%s", ("'" + path + "': " + problem + (kept ? "; kept as '" + asidePath + "'" : "")).c_str());
}

bool savePlayerFile(const XmlDocument& document, const std::string& path)
{
    std::string reason;
    const bool saved = s_writer ? s_writer(document, path, reason) : document.saveFile(path, &reason);
    if (saved)
        return true;
    KEngine::logMessage("%s", ("'" + path + "' could not be saved: " + reason).c_str());
    if (s_saveFailureHandler)
        s_saveFailureHandler(path, reason);
    return false;
}

void setPlayerFileWriter(PlayerFileWriter writer)
{
    s_writer = std::move(writer);
}

void setPlayerFileSaveFailureHandler(PlayerFileSaveFailureHandler handler)
{
    s_saveFailureHandler = std::move(handler);
}

void removeStalePlayerFileTemporaries(const std::string& folder, const std::string& saveFilePrefix)
{
    std::vector<std::string> names;
    Paths::listFiles(folder, names);
    for (const std::string& name : names) {
        const bool ours = name == std::string("options.xml") + kTemporarySuffix
            || (!saveFilePrefix.empty() && name.compare(0, saveFilePrefix.size(), saveFilePrefix) == 0);
        if (ours && endsWith(name, kTemporarySuffix))
            deleteFile(folder + name);
    }
}
