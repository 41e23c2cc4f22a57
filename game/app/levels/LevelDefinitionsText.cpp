/*
 * Builds a level's title from the string table; a marker text is fetched only if the caller wants
 * it and the level qualifies.
 */
#include "game/app/levels/LevelDefinitions.h"

#include "pzui/StringTable.h"

std::string LevelDefinitions::getDisplayName(const std::string& name, bool markDeadly, bool deadly,
                                             bool markPlayers, int numPlayers) const
{
    StringTable* strings = StringTable::getInstance();
    const std::string deadlyText = markDeadly && deadly ? strings->getText("deadlyname") : std::string();
    const std::string playersText = markPlayers && numPlayers == 2 ? strings->getText("twoplayername") : std::string();
    // An unwanted marker is passed as empty text.
    return strings->getText(name + "_level", deadlyText, playersText);
}
