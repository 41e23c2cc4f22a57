/*
 * Holds the server's score limits, keeps them between runs in an XML file in the user folder and
 * applies them to the player's best times. The first getInstance reads the file, and
 * deleteInstance writes the list back. Applying the limits changes the progress records in memory
 * only, so the progress has to be saved separately for the new times to last.
 */
#include "game/scores/HighScoreLimits.h"

#include "game/app/levels/LevelDefinition.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/LevelRecord.h"
#include "pzui/Paths.h"
#include "pzui/XmlDocument.h"

HighScoreLimits* HighScoreLimits::s_instance = nullptr;

HighScoreLimits* HighScoreLimits::getInstance()
{
    if (!s_instance) {
        s_instance = new HighScoreLimits();
        s_instance->readXML();
    }
    return s_instance;
}

void HighScoreLimits::deleteInstance()
{
    // With no instance there is no list to write, and the file stays as it is.
    if (!s_instance)
        return;
    // A failed write keeps nothing worse than what the file held; the next fetch refills it.
    s_instance->writeXML();
    delete s_instance;
    s_instance = nullptr;
}

// Empties the list in memory and returns how many limits were dropped; the file is not touched
// here.
int HighScoreLimits::clear()
{
    const int count = static_cast<int>(m_limits.size());
    m_limits.clear();
    return count;
}

void HighScoreLimits::addLimit(const std::string& levelName, int numPlayers, bool deadly, int beforeGameVersion,
                               int limitTimeMs)
{
    HighScoreLimit limit;
    limit.levelName = levelName;
    limit.numPlayers = numPlayers;
    limit.deadly = deadly;
    limit.beforeGameVersion = beforeGameVersion;
    limit.limitTimeMs = limitTimeMs;
    // Duplicates are not looked for; two limits for the same level are both kept and both applied.
    m_limits.push_back(limit);
}

void HighScoreLimits::applyToProgress() const
{
    LevelProgress* progress = LevelProgress::getInstance();
    for (const HighScoreLimit& limit : m_limits) {
        // A limit names no difficulty, so it is tried on the record of each one.
        for (int difficulty = 0; difficulty < LevelDefinition::kDifficultyCount; ++difficulty) {
            LevelRecord* record = progress->findLevel(difficulty, limit.levelName, limit.numPlayers, limit.deadly);
            // A limit of 30000 before version 5 raises a time of 25000 made in version 4 to 30000,
            // but leaves a time of 31000 or a record from version 5 alone. Times only go up and
            // the record's version is unchanged, so the order of the limits does not matter and a
            // second run changes nothing.
            if (record && record->gameVersion < limit.beforeGameVersion && record->time < limit.limitTimeMs)
                record->time = limit.limitTimeMs;
        }
    }
}

std::string HighScoreLimits::filePath()
{
    // Joined without adding a separator, so the two parts must already bring one.
    return Paths::getInstance()->getUserFolder() + kFileName;
}

void HighScoreLimits::readXML()
{
    XmlDocument document;
    // A missing or unreadable file is no error: the list simply stays empty, as it does without
    // the expected root element.
    if (!document.loadFile(filePath()))
        return;
    XmlElement root = document.firstChildElement("highscorelimits");
    if (!root.isValid())
        return;
    // The root element remembers how far it has got, so both calls must be made on the same object
    // to move forward.
    for (XmlElement element = root.nextChildElement("highscorelimit"); element.isValid();
         element = root.nextChildElement("highscorelimit")) {
        // A new object for each element, so no value carries over from the one before.
        HighScoreLimit limit;
        element.getString("levelname", limit.levelName);
        element.getInt("numplayers", limit.numPlayers);
        element.getBool("deadly", limit.deadly);
        element.getInt("beforegameversion", limit.beforeGameVersion);
        element.getInt("limittimems", limit.limitTimeMs);
        m_limits.push_back(limit);
    }
}

bool HighScoreLimits::writeXML() const
{
    // Without a user folder nothing is written; deleteInstance ignores the result and goes on.
    if (!Paths::getInstance()->hasUserFolder())
        return false;
    XmlElement root("highscorelimits");
    for (const HighScoreLimit& limit : m_limits) {
        // Element and attribute names must match those in readXML, or the next run will not find
        // the values.
        XmlElement element("highscorelimit");
        element.setString("levelname", limit.levelName);
        element.setInt("numplayers", limit.numPlayers);
        element.setBool("deadly", limit.deadly);
        element.setInt("beforegameversion", limit.beforeGameVersion);
        element.setInt("limittimems", limit.limitTimeMs);
        root.addChild(element);
    }
    XmlDocument document;
    document.setRootElement(root);
    return document.saveFile(filePath());
}
