/*
 * Keeps the profile names and the active one in memory, mirrors them in a small XML list, and
 * moves three per-profile stores along on a switch, rename or delete. The stores hold one
 * profile's data at a time and save under the active name, so a switch must unload them before
 * that name changes. Rename and delete write the future list to disk first, and change m_profiles
 * and remove the old files only once that has worked. Adding or selecting a default profile
 * changes memory only, until writeXML() is called.
 */
#include "game/app/player/Profiles.h"

#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/PlayerFile.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <algorithm>
#include <iterator>

Profiles* Profiles::s_instance = nullptr;

namespace {

// Plain functions, because the tables below hold plain function pointers. Each looks its store up
// through getInstance() at the time of the call, so the tables hold no store pointer that could go
// stale.
bool isProgressLoaded() { return LevelProgress::getInstance()->isLoaded(); }
void loadProgress(const std::string& name) { LevelProgress::getInstance()->load(name); }
bool unloadProgress() { return LevelProgress::getInstance()->unload(); }
bool saveProgressAs(const std::string& fileName) { return LevelProgress::getInstance()->saveAs(fileName); }
bool isMidLevelLoaded() { return MidLevelProgress::getInstance()->isLoaded(); }
void loadMidLevel(const std::string& name) { MidLevelProgress::getInstance()->load(name); }
bool unloadMidLevel() { return MidLevelProgress::getInstance()->unload(); }
bool saveMidLevelAs(const std::string& fileName) { return MidLevelProgress::getInstance()->saveAs(fileName); }
bool isEatenLoaded() { return TotalEntitiesEaten::getInstance()->isLoaded(); }
void loadEaten(const std::string& name) { TotalEntitiesEaten::getInstance()->load(name); }
bool unloadEaten() { return TotalEntitiesEaten::getInstance()->unload(); }
bool saveEatenAs(const std::string& fileName) { return TotalEntitiesEaten::getInstance()->saveAs(fileName); }

// Lets one loop drive three unrelated singletons. The position in kProfileStores matters as well:
// unloadProfileData() uses it to tell which stores to read back after a failure.
struct ProfileStore {
    bool (*isLoaded)();
    void (*load)(const std::string& profileName);
    bool (*unload)();
};

// In the order a switch unloads and loads them.
const ProfileStore kProfileStores[] = {
    {isProgressLoaded, loadProgress, unloadProgress},
    {isMidLevelLoaded, loadMidLevel, unloadMidLevel},
    {isEatenLoaded, loadEaten, unloadEaten},
};

// Unload the stores first: TotalEntitiesEaten::load, for one, replaces what it holds without
// saving it.
void loadProfileData(const std::string& profileName)
{
    for (const ProfileStore& store : kProfileStores)
        store.load(profileName);
}

std::string userFilePath(const std::string& fileName)
{
    return Paths::getInstance()->getUserFolder() + fileName + ".xml";
}

// Missing files are fine: a profile may never have saved one of them.
void deleteUserFile(const std::string& fileName)
{
    deleteFile(userFilePath(fileName));
}

} // namespace

Profiles* Profiles::getInstance()
{
    // s_instance is set only after the constructor has returned, so nothing the constructor
    // reaches may call getInstance(): it would start building another instance.
    if (!s_instance)
        s_instance = new Profiles();
    return s_instance;
}

// Writes neither the list nor the stores. From here on ProfileFile::activeFile() answers with an
// empty name, so anything still to be saved must be saved before.
void Profiles::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

Profiles::Profiles()
{
    // The default name must be settled before selectDefaultProfile() looks for it in the list.
    // With an empty list no profile becomes active here, since the default one is not added.
    StringTable* strings = StringTable::getInstance();
    if (strings->hasString("player1name"))
        m_defaultProfileName = strings->getText("player1name");
    readXML();
    if (!hasActiveProfile())
        selectDefaultProfile();
}

// Different names can give the same digits and then share their save files; renameProfile()
// compares the hashes for that reason before it deletes anything.
std::string Profiles::hashProfileName(const std::string& name)
{
    return hashToDigits(name, 7);
}

std::string Profiles::getProgressFileName(const std::string& name)
{
    return Options::getInstance()->getSaveFilePrefix() + hashProfileName(name) + "pr";
}

// Its address is handed to ProfileFile as a NameOf, so it has to stay static with this signature.
// A changed suffix would leave existing eaten files unfound.
std::string Profiles::getEatenFileName(const std::string& name)
{
    return Options::getInstance()->getSaveFilePrefix() + hashProfileName(name) + "ea";
}

std::string Profiles::getMidLevelFileName(const std::string& name)
{
    return Options::getInstance()->getSaveFilePrefix() + hashProfileName(name) + "ml";
}

std::string Profiles::getProfilesFilePath()
{
    return Paths::getInstance()->getUserFolder() + Options::getInstance()->getSaveFilePrefix() + "p123.xml";
}

// The members are cleared first, so a missing or unreadable file leaves an empty list and no
// active profile. The stores are not touched.
void Profiles::readXML()
{
    m_activeProfile.clear();
    m_profiles.clear();

    XmlDocument document;
    if (!loadPlayerFile(document, getProfilesFilePath()))
        return;
    XmlElement root = document.rootElement();
    if (!root.isValid())
        return;

    // Every child counts, whatever its name; duplicates and more than 7 are kept as the file has them.
    root.resetIteration();
    for (XmlElement child = root.nextChildElement(); child.isValid(); child = root.nextChildElement()) {
        std::string name;
        child.getString("name", name);
        m_profiles.push_back(name);
    }

    std::string active;
    root.getString("active", active);
    // An active name that is not in the list gives way to the first one: active "Ann" with the
    // list "Bob", "Cid" makes "Bob" active. This also covers the empty active name that
    // deleteProfile() writes after removing the active profile.
    if (hasProfile(active))
        m_activeProfile = active;
    else if (!m_profiles.empty())
        m_activeProfile = m_profiles.front();
}

bool Profiles::writeXML()
{
    return writeList(m_activeProfile, m_profiles);
}

// Takes the names as arguments instead of reading the members, so that rename and delete can put
// the future list on disk while the members still hold the current one.
bool Profiles::writeList(const std::string& active, const std::vector<std::string>& names)
{
    XmlElement root("profiles");
    root.setString("active", active);
    for (const std::string& name : names) {
        XmlElement profile("profile");
        profile.setString("name", name);
        root.addChild(profile);
    }
    XmlDocument document;
    document.setRootElement(root);
    return savePlayerFile(document, getProfilesFilePath());
}

bool Profiles::hasProfile(const std::string& name) const
{
    return std::find(m_profiles.begin(), m_profiles.end(), name) != m_profiles.end();
}

bool Profiles::addProfile(const std::string& name)
{
    // The test is >= because readXML() keeps longer lists: with 9 names read, adding is refused
    // until only 6 are left.
    if (static_cast<int>(m_profiles.size()) >= kMaxProfiles || hasProfile(name))
        return false;
    m_profiles.push_back(name);
    return true;
}

void Profiles::addDefaultProfile()
{
    addProfile(m_defaultProfileName);
}

// Changes the name only; no store is saved or loaded. With an empty list the active name stays as
// it was.
void Profiles::selectDefaultProfile()
{
    if (hasProfile(m_defaultProfileName))
        m_activeProfile = m_defaultProfileName;
    else if (!m_profiles.empty())
        m_activeProfile = m_profiles.front();
}

bool Profiles::setActiveProfile(const std::string& name)
{
    if (name == m_activeProfile)
        return true;
    // This has to come before the name changes: the stores pick their file by the active name, and
    // would otherwise write the old profile's data into the new one's files.
    if (!unloadProfileData()) {
        KEngine::logMessage("%s", ("profile '" + name + "' not made active: the data of '" + m_activeProfile
                                   + "' could not be saved").c_str());
        return false;
    }
    m_activeProfile = name;
    loadProfileData(name);
    return true;
}

bool Profiles::unloadProfileData()
{
    // Marks the stores this call has unloaded, so that a rollback does not load one that was not
    // loaded before. If the third store fails after the first two were unloaded, those two are
    // read back and the third still holds its data.
    bool unloaded[std::size(kProfileStores)] = {};
    for (std::size_t i = 0; i < std::size(kProfileStores); ++i) {
        const ProfileStore& store = kProfileStores[i];
        if (!store.isLoaded())
            continue;
        if (store.unload()) {
            unloaded[i] = true;
            continue;
        }
        // What the others held was just written to their files, so reading them again loses nothing.
        for (std::size_t j = 0; j < i; ++j) {
            if (unloaded[j])
                kProfileStores[j].load(m_activeProfile);
        }
        return false;
    }
    return true;
}

bool Profiles::renameProfile(const std::string& oldName, const std::string& newName)
{
    if (oldName == newName)
        return true;
    // Two profiles of one name would share (and overwrite) each other's save files.
    if (hasProfile(newName)) {
        KEngine::logMessage("%s", ("profile '" + oldName + "' not renamed: '" + newName + "' already exists").c_str());
        return false;
    }

    const std::string previousActive = m_activeProfile;
    // The stores hold a single profile's data, so to rename a profile that is not active its data
    // must first take the place of the active one's. After a successful rename the renamed profile
    // is the active one.
    const bool renamesAnother = oldName != previousActive;
    if (renamesAnother) {
        if (!unloadProfileData()) {
            KEngine::logMessage("%s", ("profile '" + oldName + "' keeps its name: the data of '" + previousActive
                                       + "' could not be saved").c_str());
            return false;
        }
        loadProfileData(oldName);
    }
    m_activeProfile = newName;

    // The old files go only once the new ones and the list naming them are all written: on a full
    // disk or in a read-only folder the profile keeps its old name and everything it had.
    std::vector<std::string> renamedList = m_profiles;
    // Works on a copy, so m_profiles still has the old name if a write fails. The profile keeps
    // its place in the list.
    std::replace(renamedList.begin(), renamedList.end(), oldName, newName);
    std::vector<std::string> written;
    // The && keeps the order: the list is written only when each loaded store has been saved, so
    // it does not name a profile whose files failed.
    const bool saved = saveLoadedDataAs(newName, written) && writeList(newName, renamedList);
    // Names whose hashes agree share their files: those were just written and must stay.
    const bool sharedFiles = hashProfileName(oldName) == hashProfileName(newName);
    if (!saved) {
        if (!sharedFiles) {
            // Holds only the saves that succeeded: if eaten totals and mid-level progress were
            // written and level progress failed, two files are removed.
            for (const std::string& fileName : written)
                deleteUserFile(fileName);
        }
        if (renamesAnother) {
            // The renamed profile's data go unsaved (its files hold them as they were read), and the
            // profile that was active before is again.
            m_activeProfile.clear();
            unloadProfileData();
            if (!previousActive.empty())
                loadProfileData(previousActive);
        }
        // When the active profile itself was being renamed, the stores still hold its data, so
        // putting the name back is enough.
        m_activeProfile = previousActive;
        KEngine::logMessage("%s", ("profile '" + oldName + "' keeps its name: the files of '" + newName
                                   + "' could not be saved").c_str());
        return false;
    }

    m_profiles = renamedList;
    if (!sharedFiles) {
        for (const std::string& fileName :
             {getEatenFileName(oldName), getMidLevelFileName(oldName), getProgressFileName(oldName)})
            deleteUserFile(fileName);
    }
    return true;
}

// Saves under explicit file names and leaves the stores loaded, so the caller can still go back to
// the old name. A store that is not loaded is skipped and does not count as a failure.
bool Profiles::saveLoadedDataAs(const std::string& name, std::vector<std::string>& written)
{
    const struct {
        bool loaded;
        std::string fileName;
        bool (*saveAs)(const std::string&);
    } stores[] = {
        {isEatenLoaded(), getEatenFileName(name), saveEatenAs},
        {isMidLevelLoaded(), getMidLevelFileName(name), saveMidLevelAs},
        {LevelProgress::getInstance()->isLoaded(), getProgressFileName(name), saveProgressAs},
    };
    for (const auto& store : stores) {
        if (!store.loaded)
            continue;
        if (!store.saveAs(store.fileName))
            return false;
        // Recorded only after the save succeeded, because the caller deletes these files when a
        // later step fails.
        written.push_back(store.fileName);
    }
    return true;
}

bool Profiles::deleteProfile(const std::string& name)
{
    std::vector<std::string> keptList = m_profiles;
    // Removes each entry of that name, since a list read from the file may hold duplicates.
    keptList.erase(std::remove(keptList.begin(), keptList.end(), name), keptList.end());
    const bool wasActive = name == m_activeProfile;
    // The files go only once the list no longer names the profile; otherwise the next start would
    // show it with nothing won.
    if (!writeList(wasActive ? std::string() : m_activeProfile, keptList)) {
        KEngine::logMessage("%s", ("profile '" + name + "' not deleted: the profile list could not be saved").c_str());
        return false;
    }

    // Leaves no profile active if the deleted one was; choosing the next is up to the caller.
    m_profiles = keptList;
    if (wasActive) {
        // With no profile active the data are dropped unsaved: their files go next.
        m_activeProfile.clear();
        unloadProfileData();
    }

    deleteUserFile(getEatenFileName(name));
    deleteUserFile(getProgressFileName(name));
    deleteUserFile(getMidLevelFileName(name));
    return true;
}

bool Profiles::hasSaveFiles(const std::string& name) const
{
    const std::string progressFile = getProgressFileName(name) + ".xml";
    const std::string eatenFile = getEatenFileName(name) + ".xml";
    bool hasProgress = false;
    bool hasEaten = false;

    Options* options = Options::getInstance();
    // The position of the walk is kept in Options, so it is started anew here. The flags stay set
    // once a file has matched, and the mid-level file plays no part in the answer.
    options->rescanUserFiles();
    while (options->hasMoreUserFiles()) {
        const std::string file = options->nextUserFile();
        hasProgress = hasProgress || file == progressFile;
        hasEaten = hasEaten || file == eatenFile;
    }
    return hasProgress && hasEaten;
}
