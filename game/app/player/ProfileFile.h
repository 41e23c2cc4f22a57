#pragma once

#include <string>

class XmlDocument;
class XmlElement;

// The file each per-profile store (level progress, mid-level progress, eaten totals) keeps for a
// profile: named by Profiles from the profile's name, in the user folder, read as one of the
// player's files (a file that does not parse is set aside) and written whole through a temporary
// file. File names here are without the folder; the stores add ".xml".
class ProfileFile {
public:
    // Profiles::getProgressFileName and its kind: a profile's file name, without ".xml".
    using NameOf = std::string (*)(const std::string& profileName);

    constexpr explicit ProfileFile(NameOf nameOf) : m_nameOf(nameOf) {}

    // The profile's file name when the profile has a name and its file exists; empty otherwise.
    std::string existingFileOf(const std::string& profileName) const;
    // The active profile's file name; empty while no profile is active, and once the profiles are
    // gone (shutdown): they are not made again for a save.
    std::string activeFile() const;

    static std::string pathOf(const std::string& fileName);
    // False when the file is missing or does not parse.
    static bool load(XmlDocument& document, const std::string& fileName);
    // False when the save failed (the old file is kept whole then).
    static bool save(XmlElement& root, const std::string& fileName);

private:
    NameOf m_nameOf;
};
