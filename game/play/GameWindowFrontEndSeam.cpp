/*
 * Remembers which level the menus asked for and answers their questions about it. startLevel
 * stores the name, mode and player count, which getMultiLevelName, isDeadly and
 * clearMidLevelProgress read later, so it has to run before them. The number of sub-levels is
 * counted afresh from the level's XML at each call.
 */
#include "game/play/GameWindow.h"
#include "game/play/StarDisplay.h"

#include "KEngine.h"
#include "game/app/levels/MultiLevelDef.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

// Stand-ins the front end calls until level play starts levels itself; they remember what was
// asked so that the menus behave as they will with a running level.
namespace {

struct StartedLevel {
    std::string name;
    bool deadly = false;
};

// The static is created on first use and shared by all GameWindow objects, whereas m_deadlyMode
// belongs to one window.
StartedLevel& startedLevel()
{
    static StartedLevel level;
    return level;
}

} // namespace

// The request is stored before the name is tested, so an empty name returns false but still
// replaces the previous one.
bool GameWindow::startLevel(const std::string& multiLevelName, int playerCount, bool deadly)
{
    KEngine::logMessage("%s", ("Start level " + multiLevelName).c_str());
    startedLevel().name = multiLevelName;
    startedLevel().deadly = deadly;
    m_playerCount = playerCount;
    m_deadlyMode = deadly;
    m_difficulty = Options::getInstance()->getDifficulty();
    return !multiLevelName.empty();
}

int GameWindow::getNumSubLevels(const std::string& multiLevelName)
{
    XmlDocument document;
    if (!document.loadFile(MultiLevelDef::getFilePath(multiLevelName)))
        return 0;
    XmlElement root = document.rootElement();
    if (!root.isValid())
        return 0;
    int count = 0;
    root.resetIteration();
    // Only direct children of the root count, and an unreadable file or missing root gives 0.
    for (XmlElement level = root.nextChildElement("level"); level.isValid(); level = root.nextChildElement("level"))
        ++count;
    return count;
}

void GameWindow::runComicStartScript() {}

// The difficulty comes from the caller and not from m_difficulty; the rest of the key comes from
// the last startLevel.
void GameWindow::clearMidLevelProgress(bool saveNow, int difficulty)
{
    MidLevelProgress* progress = MidLevelProgress::getInstance();
    progress->removeEntry(getMultiLevelName(), difficulty, m_playerCount, m_deadlyMode);
    if (saveNow)
        progress->saveIfDirty();
}

std::string GameWindow::getMultiLevelName() const { return startedLevel().name; }

bool GameWindow::isDeadly() const { return m_deadlyMode; }

std::vector<int> GameWindow::getAllowedSongs() const { return std::vector<int>(); }

void StarDisplay::drawMedal(int /*medal*/, int /*x*/, int /*y*/, double /*alpha*/) {}

int StarDisplay::getWidth() const { return 52; }
