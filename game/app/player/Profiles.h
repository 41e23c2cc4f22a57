#pragma once

#include <string>
#include <vector>

// The named player profiles: the list, the active one, the profiles file and the names of each
// profile's save files. Switching, renaming and deleting a profile carry its level progress,
// mid-level progress and eaten totals along. Main thread only.
class Profiles {
public:
    static constexpr int kMaxProfiles = 7;

    // Created on first use: reads the profiles file, then selects the default profile when none
    // is active.
    static Profiles* getInstance();
    static bool hasInstance() { return s_instance != nullptr; }
    static void deleteInstance();

    void readXML();
    // False when the file could not be written (the old file is kept whole then).
    bool writeXML();

    bool hasProfile(const std::string& name) const;
    bool hasActiveProfile() const { return !m_activeProfile.empty(); }
    // Appends the name when fewer than 7 profiles exist and the name is new; writes nothing.
    bool addProfile(const std::string& name);
    void addDefaultProfile();
    void selectDefaultProfile();
    // Saves and unloads the active profile's data, then loads the named profile's. False, and the
    // active profile stays with everything it holds, when its data could not be saved.
    bool setActiveProfile(const std::string& name);
    // False, and nothing changes, when another profile already has the new name or (renaming a
    // profile that is not the active one) the active profile's data could not be saved. False as
    // well when a file of the new name or the profiles file could not be written: what was written
    // is removed again, the profile keeps its old name and files, and the profile that was active
    // before stays (or is again) the active one.
    bool renameProfile(const std::string& oldName, const std::string& newName);
    // False, and nothing changes, when the profiles file could not be written; the profile's
    // files are deleted only after it was.
    bool deleteProfile(const std::string& name);
    // Both the progress file and the eaten file of the profile exist in the user folder.
    bool hasSaveFiles(const std::string& name) const;

    void setStartupFlag(bool flag) { m_startupFlag = flag; }
    bool getStartupFlag() const { return m_startupFlag; }
    static int getMaxProfiles() { return kMaxProfiles; }
    std::string getDefaultName() const { return m_defaultProfileName; }
    const std::string& getActiveProfile() const { return m_activeProfile; }
    const std::vector<std::string>& getProfileList() const { return m_profiles; }

    // Save-file names, without folder or extension (prefix + 7-digit hash + "pr"/"ea"/"ml"),
    // and the full path of the profiles file (user folder + prefix + "p123.xml").
    static std::string hashProfileName(const std::string& name);
    static std::string getProgressFileName(const std::string& name);
    static std::string getEatenFileName(const std::string& name);
    static std::string getMidLevelFileName(const std::string& name);
    static std::string getProfilesFilePath();

    Profiles(const Profiles&) = delete;
    Profiles& operator=(const Profiles&) = delete;

private:
    Profiles();
    ~Profiles() = default;

    // Unloads the level progress, mid-level progress and eaten totals, each saving under the active
    // profile's name first. When a save fails, those unloaded before it are read again from the files
    // just written and false is answered: nothing is dropped.
    bool unloadProfileData();
    // The profiles file as it would be with that active name and list.
    static bool writeList(const std::string& active, const std::vector<std::string>& names);
    // Saves each loaded data set under the profile name's file, in the order eaten totals,
    // mid-level progress, level progress; stops at the first failure. `written` gets the file names
    // that were saved.
    static bool saveLoadedDataAs(const std::string& name, std::vector<std::string>& written);

    bool m_startupFlag = false;
    std::string m_defaultProfileName = "Player 1";
    std::string m_activeProfile;
    std::vector<std::string> m_profiles;

    static Profiles* s_instance;
};
