#include "game/app/player/ProfileFile.h"

#include "game/app/player/PlayerFile.h"
#include "game/app/player/Profiles.h"
#include "pzui/Paths.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

std::string ProfileFile::existingFileOf(const std::string& profileName) const
{
    if (profileName.empty())
        return std::string();
    const std::string fileName = m_nameOf(profileName);
    return fileExists(pathOf(fileName + ".xml")) ? fileName : std::string();
}

std::string ProfileFile::activeFile() const
{
    // Shutdown deletes the profiles before the stores that save through them. Making the profiles
    // again there would read the settings anew, count another run and write them over the player's.
    if (!Profiles::hasInstance())
        return std::string();
    Profiles* profiles = Profiles::getInstance();
    return profiles->hasActiveProfile() ? m_nameOf(profiles->getActiveProfile()) : std::string();
}

std::string ProfileFile::pathOf(const std::string& fileName)
{
    return Paths::getInstance()->getUserFolder() + fileName;
}

bool ProfileFile::load(XmlDocument& document, const std::string& fileName)
{
    return loadPlayerFile(document, pathOf(fileName));
}

bool ProfileFile::save(XmlElement& root, const std::string& fileName)
{
    XmlDocument document;
    document.setRootElement(root);
    return savePlayerFile(document, pathOf(fileName));
}
