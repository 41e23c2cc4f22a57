/*
 * Keeps one profile's level results in memory and moves them to and from an XML file. load puts a
 * fresh ProgressData in place and readXML swaps in a parsed one; the queries and recordResult then
 * find records through findLevel, the one lookup by key. Changes stay in memory until save, saveAs
 * or unload writes them. Writing puts a check value beside each time and reading compares it, so
 * both directions depend on computeCheckValue.
 */
#include "game/app/player/LevelProgress.h"

#include "game/app/player/Difficulty.h"
#include "game/app/player/ProfileFile.h"
#include "game/app/player/Profiles.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include <cstdint>

LevelProgress* LevelProgress::s_instance = nullptr;

namespace {

std::function<bool()> s_noCheatsQuery;

bool noCheatsActive()
{
    return !s_noCheatsQuery || s_noCheatsQuery();
}

const ProfileFile kProgressFile(&Profiles::getProgressFileName);

// The level whose completion opens the bonus page of a difficulty and player count.
const char* const kBonusKeyLevel = "plankton1";

} // namespace

LevelProgress* LevelProgress::getInstance()
{
    if (!s_instance)
        s_instance = new LevelProgress();
    return s_instance;
}

// Frees the instance whatever unload answers, so a caller that must react to a failed write calls
// unload itself first.
void LevelProgress::deleteInstance()
{
    if (s_instance && s_instance->isLoaded())
        s_instance->unload();
    delete s_instance;
    s_instance = nullptr;
}

void LevelProgress::setNoCheatsQuery(std::function<bool()> query)
{
    s_noCheatsQuery = std::move(query);
}

// Replaces the data held without saving it, so unload has to come first when there are changes to
// keep. A profile without a readable file still ends up loaded, with no records.
void LevelProgress::load(const std::string& profileName)
{
    m_data = std::make_unique<ProgressData>();
    // The progress file is read whenever it exists, whether or not the eaten file does too.
    const std::string fileName = kProgressFile.existingFileOf(profileName);
    if (!fileName.empty())
        loadFile(fileName);
    m_loaded = true;
}

void LevelProgress::loadFile(const std::string& fileName)
{
    readXML(fileName + ".xml");
}

void LevelProgress::readXML(const std::string& fileName)
{
    XmlDocument document;
    if (!ProfileFile::load(document, fileName))
        return;
    XmlElement root = document.firstChildElement("levelprogress");
    if (!root.isValid())
        return;

    // The new data is built aside and swapped in at the end, so the returns above leave m_data as
    // it was. The swap replaces the old records; it does not merge them.
    auto data = std::make_unique<ProgressData>();
    root.getInt("highscoreprofileid", data->highScoreProfileId);
    root.getString("highscorename", data->highScoreName);
    root.getString("lastplayedlevel", data->lastPlayedLevel);

    root.resetIteration();
    for (XmlElement level = root.nextChildElement("level"); level.isValid(); level = root.nextChildElement("level")) {
        auto record = std::make_unique<LevelRecord>();
        level.getString("name", record->name);
        level.getInt("gameversion", record->gameVersion);
        std::string difficulty;
        level.getString("difficulty", difficulty);
        record->difficulty = difficultyFromString(difficulty);
        level.getInt("numplayers", record->numPlayers);
        level.getBool("deadly", record->deadly);
        level.getBool("completed", record->completed);
        level.getInt("time", record->time);
        // On a mismatch only the time is given up: the completed flag and the key stay, and a
        // later result under two hours takes the time's place.
        int checkValue = 0;
        level.getInt("tc", checkValue);
        // A time edited by hand no longer matches its check value and counts as no result.
        if (checkValue != computeCheckValue(record->name, record->time))
            record->time = LevelRecord::kNoTime;
        data->records.push_back(std::move(record));
    }
    m_data = std::move(data);
}

bool LevelProgress::writeXML(const std::string& fileName) const
{
    if (!m_data)
        return false;

    XmlElement root("levelprogress");
    root.setInt("highscoreprofileid", m_data->highScoreProfileId);
    root.setString("highscorename", m_data->highScoreName);
    root.setString("lastplayedlevel", m_data->lastPlayedLevel);
    for (const auto& record : m_data->records) {
        XmlElement level("level");
        level.setString("name", record->name);
        level.setInt("gameversion", record->gameVersion);
        level.setString("difficulty", difficultyToString(record->difficulty));
        level.setInt("numplayers", record->numPlayers);
        level.setBool("deadly", record->deadly);
        level.setBool("completed", record->completed);
        level.setInt("time", record->time);
        // Computed afresh from the time being written, so a time that readXML reset to kNoTime
        // goes out with a matching value.
        level.setInt("tc", computeCheckValue(record->name, record->time));
        root.addChild(level);
    }
    return ProfileFile::save(root, fileName);
}

// Writes to the file of the profile active now, not of the name given to load, so the data must be
// saved or unloaded before another profile becomes active.
bool LevelProgress::save() const
{
    const std::string fileName = kProgressFile.activeFile();
    return fileName.empty() || writeXML(fileName + ".xml");
}

bool LevelProgress::saveAs(const std::string& fileName) const
{
    return writeXML(fileName + ".xml");
}

bool LevelProgress::unload()
{
    if (!m_loaded)
        return true;
    if (!save())
        return false;
    m_data.reset();
    m_loaded = false;
    return true;
}

// The vector holds each record by unique_ptr, so the pointer survives added records, but not a
// load, a successful readXML or an unload.
LevelRecord* LevelProgress::findLevel(int difficulty, const std::string& name, int numPlayers, bool deadly) const
{
    if (!m_data)
        return nullptr;
    for (const auto& record : m_data->records) {
        if (record->difficulty == difficulty && record->numPlayers == numPlayers && record->deadly == deadly
            && record->name == name)
            return record.get();
    }
    return nullptr;
}

void LevelProgress::getLevelResult(int difficulty, const std::string& name, int numPlayers, bool deadly,
                                   bool& completed, int& timeMs) const
{
    const LevelRecord* record = findLevel(difficulty, name, numPlayers, deadly);
    completed = record ? record->completed : false;
    timeMs = record ? record->time : 0;
}

bool LevelProgress::recordResult(int difficulty, const std::string& name, int numPlayers, bool deadly,
                                 bool completed, int timeMs)
{
    if (!noCheatsActive() || !m_data)
        return false;

    bool improved = false;
    LevelRecord* record = findLevel(difficulty, name, numPlayers, deadly);
    // A new record starts at kNoTime, so the comparison below also takes a first time: 95000 is
    // below 7200000 and is stored.
    if (!record) {
        auto created = std::make_unique<LevelRecord>();
        created->name = name;
        created->difficulty = difficulty;
        created->numPlayers = numPlayers;
        created->deadly = deadly;
        created->gameVersion = 1;
        record = created.get();
        m_data->records.push_back(std::move(created));
        improved = true;
    }
    record->completed = completed;
    // Strictly less: matching a stored 95000 is no improvement.
    if (timeMs < record->time) {
        record->time = timeMs;
        record->gameVersion = 1;
        improved = true;
    }
    return improved;
}

void LevelProgress::setLastPlayedLevel(const std::string& name)
{
    if (m_data)
        m_data->lastPlayedLevel = name;
}

bool LevelProgress::isBonusUnlocked(int difficulty, int numPlayers) const
{
    const LevelRecord* record = findLevel(difficulty, kBonusKeyLevel, numPlayers, false);
    return record && record->completed;
}

bool LevelProgress::hasCompletedBonusLevel(int difficulty, int numPlayers) const
{
    // numPlayers only picks the list; the records are then looked up by each level's own player
    // count and deadly flag.
    const int list = numPlayers == 1 ? LevelDefinitions::kOnePlayerBonus : LevelDefinitions::kTwoPlayerBonus;
    return isAnyLevelCompleted(difficulty, LevelDefinitions::getInstance()->getList(list));
}

bool LevelProgress::isAnyLevelCompleted(int difficulty, const LevelDefinitionList& levels) const
{
    for (const auto& level : levels) {
        const LevelRecord* record = findLevel(difficulty, level->name, level->numPlayers, level->deadly);
        if (record && record->completed)
            return true;
    }
    return false;
}

// Any change to this calculation makes the times in existing files fail the comparison in readXML
// and count as no result.
int LevelProgress::computeCheckValue(const std::string& name, int timeMs)
{
    // FNV-1a over the name's bytes and then the time's four bytes, low byte first.
    std::uint32_t hash = 2166136261u;
    // Read as unsigned char, a byte is 0..255; a signed one above 127 would be sign-extended and
    // alter the upper bits of the hash.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // 95000 is 0x00017318, so the loop mixes in 0x18, 0x73, 0x01 and 0x00.
    const std::uint32_t time = static_cast<std::uint32_t>(timeMs);
    for (int shift = 0; shift < 32; shift += 8) {
        hash ^= (time >> shift) & 0xFFu;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

void parseLevelType(const std::string& levelType, int& numPlayers, bool& deadly)
{
    // find also matches inside longer words, so "stone" means one player. An empty text gives two
    // players, not deadly.
    numPlayers = levelType.find("one") != std::string::npos ? 1 : 2;
    deadly = levelType.find("deadly") != std::string::npos;
}
