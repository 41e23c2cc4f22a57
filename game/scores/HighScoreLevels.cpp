/*
 * Flattens the level catalogue into one vector with an entry for each level at each difficulty.
 * The first getInstance call builds it, and callers then name a table by its position. New tables
 * may therefore only be appended: inserting or sorting would make the indexes already handed out
 * point to other tables.
 */
#include "game/scores/HighScoreLevels.h"

#include "game/app/levels/LevelDefinition.h"
#include "game/app/levels/LevelDefinitions.h"

HighScoreLevels* HighScoreLevels::s_instance = nullptr;

HighScoreLevels* HighScoreLevels::getInstance()
{
    if (!s_instance) {
        s_instance = new HighScoreLevels();
        s_instance->build();
    }
    return s_instance;
}

void HighScoreLevels::deleteInstance()
{
    // Pointers from getInstance and getLevel are dead after this; the next getInstance builds a
    // new list.
    delete s_instance;
    s_instance = nullptr;
}

void HighScoreLevels::build()
{
    const LevelDefinitions* definitions = LevelDefinitions::getInstance();
    // Difficulty is the outer loop, so each difficulty fills one unbroken block: with 40 levels in
    // the catalogue, the level at position 3 has index 2 * 40 + 3 = 83 at difficulty 2.
    for (int difficulty = 0; difficulty < LevelDefinition::kDifficultyCount; ++difficulty) {
        for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
            for (const auto& level : definitions->getList(list))
                addLevel(level->name, level->deadly, level->numPlayers, difficulty);
        }
    }
}

const HighScoreLevel* HighScoreLevels::getLevel(int index) const
{
    if (index < 0 || index >= getCount())
        return nullptr;
    // Points into the vector, so a later addLevel may leave it dangling when the storage grows.
    return &m_levels[static_cast<size_t>(index)];
}

int HighScoreLevels::findIndex(const std::string& levelName, int numPlayers, bool deadly, int difficulty) const
{
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const HighScoreLevel& level = m_levels[i];
        // The name alone is not enough, as the same level is entered once for each difficulty.
        if (level.levelName == levelName && level.numPlayers == numPlayers && level.deadly == deadly &&
            level.difficulty == difficulty)
            return static_cast<int>(i);
    }
    return -1;
}

void HighScoreLevels::addLevel(const std::string& levelName, bool deadly, int numPlayers, int difficulty)
{
    HighScoreLevel level;
    level.displayName = LevelDefinitions::getInstance()->getDisplayName(levelName, false, deadly, true, numPlayers);
    level.levelName = levelName;
    level.levelType = levelTypeText(numPlayers, deadly);
    level.difficulty = difficulty;
    level.numPlayers = numPlayers;
    level.deadly = deadly;
    m_levels.push_back(level);
}

std::string HighScoreLevels::levelTypeText(int numPlayers, bool deadly)
{
    // Any count other than 1 is written as two: 2 players and deadly give "two_deadly".
    std::string text = numPlayers == 1 ? "one" : "two";
    if (deadly)
        text += "_deadly";
    return text;
}
