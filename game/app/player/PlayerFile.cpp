#include "game/app/player/PlayerFile.h"

#include "pzui/XmlDocument.h"
#include "KEngine.h"

#include <cstdio>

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
    const std::string asidePath = path + ".bad";
    std::remove(asidePath.c_str());
    const bool kept = std::rename(path.c_str(), asidePath.c_str()) == 0;
    KEngine::logMessage("%s", ("'" + path + "': " + problem + (kept ? "; kept as '" + asidePath + "'" : "")).c_str());
}
