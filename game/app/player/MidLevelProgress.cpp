/*
 * Remembers one resume point per multi-level, difficulty, player count and deadly flag, and writes
 * them to the profile's file after a delay. load brings entries in through readXML; recordProgress
 * and removeEntry change them and call scheduleSave, which only marks a save as pending and
 * restarts the countdown. update lets saveIfDirty write once the countdown has run out, while
 * unload and deleteInstance do not wait for it. The pending mark goes only when save answers true.
 */
#include "game/app/player/MidLevelProgress.h"

#include "game/app/player/Difficulty.h"
#include "game/app/player/MultiLevelPosition.h"
#include "game/app/player/PlayerFile.h"
#include "game/app/player/ProfileFile.h"
#include "game/app/player/Profiles.h"
#include "pzui/Timer.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <cmath>
#include <cstdio>

MidLevelProgress* MidLevelProgress::s_instance = nullptr;

namespace {

const ProfileFile kMidLevelFile(&Profiles::getMidLevelFileName);

// Empty when the entry is usable, else what is wrong with it.
std::string problemOf(const MidLevelEntry& entry)
{
    if (entry.numPlayers < 0)
        return "numplayers " + std::to_string(entry.numPlayers) + " is negative";
    // isfinite is needed beside the sign test: NaN is not below zero, and neither is positive
    // infinity.
    if (!std::isfinite(entry.levelTime) || entry.levelTime < 0.0)
        return "leveltime is not a time";
    return std::string();
}

} // namespace

MidLevelProgress* MidLevelProgress::getInstance()
{
    if (!s_instance)
        s_instance = new MidLevelProgress();
    return s_instance;
}

// Frees the instance whatever the write answers. Pointers from getInstance and findEntry end here.
void MidLevelProgress::deleteInstance()
{
    if (s_instance)
        s_instance->saveIfDirty();
    delete s_instance;
    s_instance = nullptr;
}

MidLevelProgress::MidLevelProgress()
    : m_excludedSubLevels{"slideeasy2a", "slideeasy2b", "slideeasy2c", "slideeasy2d", "dinoegg1c",
                          "dino7",       "egypt1g",     "rome1c",      "future1za",   "future1zb",
                          "future1zm",   "future1zn",   "future1zo"}
{
}

MidLevelProgress::~MidLevelProgress() = default;

// Nothing is cleared first: loading a second profile without an unload between would mix both
// profiles' entries, and the next save would write them into one file.
void MidLevelProgress::load(const std::string& profileName)
{
    const std::string fileName = kMidLevelFile.existingFileOf(profileName);
    if (!fileName.empty())
        readXML(fileName + ".xml");
    m_loaded = true;
}

void MidLevelProgress::readXML(const std::string& fileName)
{
    const std::string path = ProfileFile::pathOf(fileName);
    XmlDocument document;
    if (!ProfileFile::load(document, fileName))
        return;
    XmlElement root = document.rootElement();
    if (!root.isValid())
        return;

    // Entries gather here and join m_entries only after the whole file has passed, so a rejected
    // file adds nothing.
    std::vector<std::unique_ptr<MidLevelEntry>> read;
    root.resetIteration();
    for (XmlElement element = root.nextChildElement("midlevel"); element.isValid();
         element = root.nextChildElement("midlevel")) {
        auto entry = std::make_unique<MidLevelEntry>();
        element.getString("multilevelname", entry->multiLevelName);
        std::string difficulty;
        element.getString("difficulty", difficulty);
        entry->difficulty = difficultyFromString(difficulty);
        element.getInt("numplayers", entry->numPlayers);
        element.getBool("deadly", entry->deadly);
        element.getString("levelname", entry->levelName);
        element.getDouble("leveltime", entry->levelTime);
        element.getBool("cheated", entry->cheated);
        const std::string problem = problemOf(*entry);
        // One unusable entry turns down the whole file: a leveltime of -3 in the third entry also
        // drops the two read before it.
        if (!problem.empty()) {
            setPlayerFileAside(path, "midlevel '" + entry->multiLevelName + "': " + problem);
            return;
        }
        read.push_back(std::move(entry));
    }
    // Appended behind the entries already held, so on an equal key findEntry keeps answering the
    // older one.
    for (auto& entry : read)
        m_entries.push_back(std::move(entry));
}

bool MidLevelProgress::writeXML(const std::string& fileName) const
{
    XmlElement root("midlevelprogress");
    for (const auto& entry : m_entries) {
        XmlElement element("midlevel");
        element.setString("multilevelname", entry->multiLevelName);
        element.setString("difficulty", difficultyToString(entry->difficulty));
        element.setInt("numplayers", entry->numPlayers);
        element.setBool("deadly", entry->deadly);
        element.setString("levelname", entry->levelName);
        element.setDouble("leveltime", entry->levelTime);
        element.setBool("cheated", entry->cheated);
        root.addChild(element);
    }
    return ProfileFile::save(root, fileName);
}

// True without an active profile, which lets saveIfDirty clear the pending mark although no file
// was written.
bool MidLevelProgress::save()
{
    const std::string fileName = kMidLevelFile.activeFile();
    return fileName.empty() || writeXML(fileName + ".xml");
}

bool MidLevelProgress::saveAs(const std::string& fileName)
{
    return writeXML(fileName + ".xml");
}

bool MidLevelProgress::saveIfDirty()
{
    if (!m_savePending)
        return true;
    m_savePending = !save();
    return !m_savePending;
}

void MidLevelProgress::update()
{
    if (!m_savePending)
        return;
    // With the 5 s delay, a change at 10 s and another at 13 s lead to one write at about 18 s,
    // because scheduleSave starts the count again.
    m_saveCountdown -= Timer::getFrameStep();
    // After a failed write the count has to restart, or the next update would try again at once.
    // After a good one the leftover count is harmless, since nothing is pending and scheduleSave
    // sets it anew.
    if (m_saveCountdown <= 0.0 && !saveIfDirty())
        m_saveCountdown = m_saveDelay;
}

// Must run while the profile that owns these entries is still the active one, since the pending
// write goes to the active profile's file.
bool MidLevelProgress::unload()
{
    if (!m_loaded)
        return true;
    if (!saveIfDirty())
        return false;
    m_entries.clear();
    m_loaded = false;
    return true;
}

// The pointer survives added entries, as the vector holds each by unique_ptr, but not removal of
// its entry or an unload.
MidLevelEntry* MidLevelProgress::findEntry(const std::string& multiLevelName, int difficulty, int numPlayers,
                                           bool deadly) const
{
    for (const auto& entry : m_entries) {
        if (entry->difficulty == difficulty && entry->numPlayers == numPlayers && entry->deadly == deadly
            && entry->multiLevelName == multiLevelName)
            return entry.get();
    }
    return nullptr;
}

bool MidLevelProgress::hasEntry(const std::string& multiLevelName, int difficulty, int numPlayers, bool deadly) const
{
    return findEntry(multiLevelName, difficulty, numPlayers, deadly) != nullptr;
}

void MidLevelProgress::getEntry(const std::string& multiLevelName, int difficulty, int numPlayers, bool deadly,
                                std::string& levelName, double& levelTime, bool& cheated) const
{
    const MidLevelEntry* entry = findEntry(multiLevelName, difficulty, numPlayers, deadly);
    if (!entry)
        return;
    levelName = entry->levelName;
    levelTime = entry->levelTime;
    cheated = entry->cheated;
}

void MidLevelProgress::removeEntry(const std::string& multiLevelName, int difficulty, int numPlayers, bool deadly)
{
    const MidLevelEntry* entry = findEntry(multiLevelName, difficulty, numPlayers, deadly);
    if (!entry)
        return;
    // Compares addresses, so exactly the entry findEntry answered goes, even if a later one has
    // the same key. The erase frees it, and entry must not be used after that.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->get() == entry) {
            m_entries.erase(it);
            break;
        }
    }
    scheduleSave();
}

// levelTime is stored as given and has to be finite and not negative: problemOf would otherwise
// turn the whole file down at the next load.
void MidLevelProgress::recordProgress(const MultiLevelPosition& multiLevel, int difficulty, int numPlayers, bool deadly,
                                      double levelTime, bool cheated)
{
    std::string subLevelName;
    if (!multiLevel.getCurrentSubLevelName(subLevelName))
        return;
    // Whole names are compared. An excluded sub-level returns before anything changes, so an entry
    // made at an earlier sub-level stays the place to resume.
    for (const std::string& excluded : m_excludedSubLevels) {
        if (subLevelName == excluded)
            return;
    }

    const std::string name = multiLevel.getName();
    MidLevelEntry* entry = findEntry(name, difficulty, numPlayers, deadly);
    // A run has one entry per key: reaching the next sub-level overwrites the last one, and only
    // the first creates an entry.
    if (!entry) {
        m_entries.push_back(std::make_unique<MidLevelEntry>());
        entry = m_entries.back().get();
    }
    entry->multiLevelName = name;
    entry->difficulty = difficulty;
    entry->numPlayers = numPlayers;
    entry->deadly = deadly;
    entry->levelName = subLevelName;
    entry->levelTime = levelTime;
    entry->cheated = cheated;
    scheduleSave();
}

void MidLevelProgress::scheduleSave()
{
    m_savePending = true;
    m_saveCountdown = m_saveDelay;
}
