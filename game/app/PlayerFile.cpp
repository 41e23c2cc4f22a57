/*
 * Loads a player's XML file and, when it exists but cannot be read, renames it to keep its
 * contents.
 */
#include "game/app/PlayerFile.h"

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

    const std::string asidePath = path + ".bad";
    // An older ".bad" file goes first, because rename on Windows fails when the target exists.
    std::remove(asidePath.c_str());
    if (std::rename(path.c_str(), asidePath.c_str()) == 0)
        KEngine::logMessage("%s", ("'" + path + "' could not be read; kept as '" + asidePath + "'").c_str());
    else
        KEngine::logMessage("%s", ("'" + path + "' could not be read, nor set aside").c_str());
    return false;
}
