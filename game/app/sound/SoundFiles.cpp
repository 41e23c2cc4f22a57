/*
 * Turns sound names into file paths by looking on disk at each call; nothing is cached, so a new
 * override folder counts from the next call on.
 */
#include "game/app/sound/SoundFiles.h"

#include "pzui/Paths.h"
#include "pzui/Utilities.h"

namespace soundfiles {

namespace {
std::string folderOverride;
}

std::string getFolder()
{
    if (folderOverride.empty())
        return Paths::getInstance()->getSoundsFolder();
    return folderOverride;
}

void setFolderOverride(const std::string& folder)
{
    folderOverride = folder;
    // Names are appended directly to the folder, so without the slash "snd" and "hit" would become
    // "sndhit".
    if (!folderOverride.empty() && folderOverride.back() != '/')
        folderOverride += '/';
}

std::string resolve(const std::string& name, bool& substitute)
{
    const std::string folder = getFolder();
    const std::string base = folder + name;
    substitute = false;
    if (fileExists(base + ".wav"))
        return base + ".wav";
    if (fileExists(base + ".ogg"))
        return base + ".ogg";
    substitute = true;
    return folder + "silence.wav";
}

} // namespace soundfiles
