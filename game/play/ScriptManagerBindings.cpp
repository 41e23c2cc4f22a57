#include "game/play/ScriptManager.h"

#include <lua.hpp>

#include "game/app/player/Options.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/play/ComicManager.h"
#include "game/play/ScriptScheduler.h"
#include "game/play/ScriptableEntities.h"
#include "game/scores/HighScoreScriptFunctions.h"
#include "game/screens/LevelSelect.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

namespace {

template <class>
struct ScriptMemberClass;

template <class T>
struct ScriptMemberClass<int (T::*)(lua_State*)> {
    using type = T;
};

// The dispatch of one member script function: the object comes from the closure's binding record,
// and a released object answers nothing.
template <auto Member>
int memberThunk(lua_State* state)
{
    using Object = typename ScriptMemberClass<decltype(Member)>::type;
    auto* record = static_cast<ScriptManager::BindingRecord*>(lua_touserdata(state, lua_upvalueindex(1)));
    if (!record || !record->object) {
        return 0;
    }
    return (static_cast<Object*>(record->object)->*Member)(state);
}

// Lists the unused keys on the console as well as in the debug log, where a developer who typed
// the call can see them.
int printUnusedStringsToConsole(lua_State* state)
{
    StringTable::printUnusedStrings(state);
    if (!Manager::hasInstance()) {
        return 0;
    }
    PZUI::ConsolePrompt* console = Manager::getInstance()->getConsolePrompt();
    if (!console) {
        return 0;
    }
    for (const std::string& key : StringTable::getInstance()->findUnusedStrings()) {
        console->print(key);
    }
    return 0;
}

// Scripts check their own assumptions with it while they are written; a failed check never
// stops a level that players run.
int DASSERT(lua_State* /*state*/) { return 0; }

// Debug output of scripts goes nowhere in a build for players.
int DEBUG_OUTPUT(lua_State* /*state*/) { return 0; }

} // namespace

// The order is part of the game's script interface: a later binding of a name replaces an earlier
// one, so it is kept exactly. A row without a function has its function still to come and is not
// bound; filling it in is all its function needs.
const std::vector<ScriptManager::GlobalRow>& ScriptManager::globalRows()
{
    using O = Owner;
    static const std::vector<GlobalRow> rows = {
        {"rotatePoint", O::kNone, &rotatePoint},
        {"randomInt", O::kNone, &randomInt},
        {"randomDouble", O::kNone, &randomDouble},
        {"distanceBetweenPoints", O::kNone, &distanceBetweenPoints},
        {"intToFrancs", O::kNone, &intToFrancs},
        {"intToCommaString", O::kNone, &intToCommaString},
        {"DASSERT", O::kNone, &DASSERT},
        {"DEBUG_OUTPUT", O::kNone, &DEBUG_OUTPUT},
        {"getDeltaT", O::kNone, &Timer::getDeltaT},
        {"getSpeed", O::kNone, &Timer::getSpeed},
        {"setSpeed", O::kNone, &Timer::setSpeed},
        {"getString", O::kNone, &StringTable::getString},
        {"printUnusedStrings", O::kNone, &printUnusedStringsToConsole},
        {"getWidth", O::kNone, &Options::getWidth},
        {"getHeight", O::kNone, &Options::getHeight},
        {"setMusicVolume", O::kNone, &Options::setMusicVolume},
        {"getMusicVolume", O::kNone, &Options::getMusicVolume},
        {"getEffectiveControlMethod", O::kNone, &Options::getEffectiveControlMethod},
        {"getControlMethod", O::kNone, &Options::getControlMethod},
        {"setControlMethod", O::kNone, &Options::setControlMethod},
        {"getCasualControls", O::kNone, &Options::getCasualControls},
        {"isDownloadable", O::kNone, &Options::isDownloadable},
        {"isIOS", O::kNone, &Options::isIOS},
        {"isSteamDeck", O::kNone, &Options::isSteamDeck},
        {"isIPad", O::kNone, &Options::isIPad},
        {"isIPhone", O::kNone, &Options::isIPhone},
        {"areLevelsUnlocked", O::kNone, &Options::areLevelsUnlocked},
        {"is0_5DeviceByWindowSize", O::kNone, &Options::is0_5DeviceByWindowSize},
        {"isThreeFingerTapPauseOnlyMode", O::kNone, &Options::isThreeFingerTapPauseOnlyMode},
        {"isJapanese", O::kNone, &Options::isJapanese},
        {"isInternational", O::kNone, &Options::isInternational},
        {"isFrench", O::kNone, &Options::isFrench},
        {"getGraphicsQuality", O::kNone, &Options::getGraphicsQuality},
        {"setBloodOn", O::kNone, &Options::setBloodOn},
        {"isSplitScreen", O::kNone, &Options::isSplitScreen},
        {"getNumLevelsPlayed", O::kNone, &Options::getNumLevelsPlayed},
        {"bigger", O::kManager, &memberThunk<&ScriptManager::bigger>},
        {"mult", O::kManager, &memberThunk<&ScriptManager::mult>},
        {"getGooArea", O::kManager, &memberThunk<&ScriptManager::getGooArea>},
        {"addSpecialEaten", O::kManager, &memberThunk<&ScriptManager::addSpecialEaten>},
        {"levels", O::kManager, &memberThunk<&ScriptManager::levels>},
        {"fps", O::kManager, &memberThunk<&ScriptManager::fps>},
        {"printWebsite", O::kManager, &HighScoreScriptFunctions::printWebsite},
        {"validProfileName", O::kManager, &HighScoreScriptFunctions::validProfileName},
        {"createProfile", O::kManager, &HighScoreScriptFunctions::createProfile},
        {"changeProfileName", O::kManager, &HighScoreScriptFunctions::changeProfileName},
        {"getLevelRank", O::kManager, &HighScoreScriptFunctions::getLevelRank},
        {"getLevelScores", O::kManager, &HighScoreScriptFunctions::getLevelScores},
        {"submitScores", O::kManager, &HighScoreScriptFunctions::submitScores},
        {"BrivoAlert", O::kManager, &memberThunk<&ScriptManager::BrivoAlert>},
        {"cout", O::kConsole, &memberThunk<&PZUI::ConsolePrompt::cout>},
        {"reload", O::kConsole, &memberThunk<&PZUI::ConsolePrompt::reload>},
        {"load", O::kConsole, &memberThunk<&PZUI::ConsolePrompt::load>},
        {"playAnim", O::kEntities, &memberThunk<&ScriptableEntities::playAnim>},
        {"playAnimBlend", O::kEntities, &memberThunk<&ScriptableEntities::playAnimBlend>},
        {"setAnim", O::kEntities, &memberThunk<&ScriptableEntities::setAnim>},
        {"isAnimDone", O::kEntities, &memberThunk<&ScriptableEntities::isAnimDone>},
        {"createEntity", O::kEntities, &memberThunk<&ScriptableEntities::createEntity>},
        {"removeEntity", O::kEntities, &memberThunk<&ScriptableEntities::removeEntity>},
        {"eatEntity", O::kEntities, &memberThunk<&ScriptableEntities::eatEntity>},
        {"destroyEntity", O::kEntities, &memberThunk<&ScriptableEntities::destroyEntity>},
        {"damageEntity", O::kEntities, &memberThunk<&ScriptableEntities::damageEntity>},
        {"entityIsAlive", O::kEntities, &memberThunk<&ScriptableEntities::entityIsAlive>},
        {"getEntityPos", O::kEntities, &memberThunk<&ScriptableEntities::getEntityPos>},
        {"setEntityPos", O::kEntities, &memberThunk<&ScriptableEntities::setEntityPos>},
        {"getEntityArea", O::kEntities, &memberThunk<&ScriptableEntities::getEntityArea>},
        {"getEntityWidth", O::kEntities, &memberThunk<&ScriptableEntities::getEntityWidth>},
        {"getEntityFlipY", O::kEntities, &memberThunk<&ScriptableEntities::getEntityFlipY>},
        {"getEntityAngle", O::kEntities, &memberThunk<&ScriptableEntities::getEntityAngle>},
        {"setEntityAngle", O::kEntities, &memberThunk<&ScriptableEntities::setEntityAngle>},
        {"getEntityVel", O::kEntities, &memberThunk<&ScriptableEntities::getEntityVel>},
        {"setEntityVel", O::kEntities, &memberThunk<&ScriptableEntities::setEntityVel>},
        {"convertLevelPos", O::kEntities, &memberThunk<&ScriptableEntities::convertLevelPos>},
        {"convertLevelDist", O::kEntities, &memberThunk<&ScriptableEntities::convertLevelDist>},
        {"convertLevelArea", O::kEntities, &memberThunk<&ScriptableEntities::convertLevelArea>},
        {"getCurrentLevelName", O::kEntities, &memberThunk<&ScriptableEntities::getCurrentLevelName>},
        {"isEntityUnderwater", O::kEntities, &memberThunk<&ScriptableEntities::isEntityUnderwater>},
        {"playSound", O::kNone, &SoundEffectSystem::playSound},
        {"activateScript", O::kScheduler, &memberThunk<&ScriptScheduler::activateScript>},
        {"activateScriptMessage", O::kScheduler, &memberThunk<&ScriptScheduler::activateScriptMessage>},
        {"setScriptVariable", O::kScheduler, &memberThunk<&ScriptScheduler::setScriptVariable>},
        {"getScriptVariable", O::kScheduler, &memberThunk<&ScriptScheduler::getScriptVariable>},
        {"nextInMultiLevel", O::kGameWindow, nullptr},
        {"startOnSubLevel", O::kGameWindow, nullptr},
        {"clearTipVars", O::kGameWindow, nullptr},
        {"setTipTitle", O::kGameWindow, nullptr},
        {"setTipText", O::kGameWindow, nullptr},
        {"setTipImage", O::kGameWindow, nullptr},
        {"activateTipWindow", O::kGameWindow, nullptr},
        {"isTipWindowVisible", O::kGameWindow, nullptr},
        {"getNumPlayers", O::kGameWindow, nullptr},
        {"get2PlayerControl", O::kGameWindow, nullptr},
        {"getPlayerArea", O::kGameWindow, nullptr},
        {"getPlayerAnimalName", O::kGameWindow, nullptr},
        {"playerEatenSound", O::kGameWindow, nullptr},
        {"playerDamageSound", O::kGameWindow, nullptr},
        {"playerVictorySound", O::kGameWindow, nullptr},
        {"playerYumYumSound", O::kGameWindow, nullptr},
        {"addAllowedSong", O::kGameWindow, nullptr},
        {"setRepeatSameSong", O::kGameWindow, nullptr},
        {"isLevelDeadly", O::kGameWindow, nullptr},
        {"isLevelEffectDeadly", O::kGameWindow, nullptr},
        {"setNextLevelTriggerArea", O::kGameWindow, nullptr},
        {"createFlameBurst", O::kGameWindow, nullptr},
        {"createFlameBurstShort", O::kGameWindow, nullptr},
        {"createEarthExplosion", O::kGameWindow, nullptr},
        {"addScriptedEntityEmitting", O::kGameWindow, nullptr},
        {"removeScriptedEntityEmitting", O::kGameWindow, nullptr},
        {"getDefinedAreaPoint", O::kGameWindow, nullptr},
        {"setAllowAirControl", O::kGameWindow, nullptr},
        {"getViewExtents", O::kGameWindow, nullptr},
        {"getViewExtentsAllCameras", O::kGameWindow, nullptr},
        {"getViewBottomExtentAllCameras", O::kGameWindow, nullptr},
        {"createTutArrow", O::kGameWindow, nullptr},
        {"removeTutArrow", O::kGameWindow, nullptr},
        {"addTutArrowPoint", O::kGameWindow, nullptr},
        {"getLevelTime", O::kGameWindow, nullptr},
        {"getSubLevelTime", O::kGameWindow, nullptr},
        {"setOverridePlayerEating", O::kGameWindow, nullptr},
        {"setDrawAirParticles", O::kGameWindow, nullptr},
        {"getLastLevelUsingMouseTime", O::kGameWindow, nullptr},
        {"getLastLevelUsingKeyboardTime", O::kGameWindow, nullptr},
        {"getLastLevelUsingGamepadTime", O::kGameWindow, nullptr},
        {"getTimeSinceUsingKeyboard", O::kGameWindow, nullptr},
        {"getTimeSinceUsingGamepad", O::kGameWindow, nullptr},
        {"countNumEntity", O::kGameWindow, nullptr},
        {"createComic", O::kComics, &memberThunk<&ComicManager::createComic>},
        {"createComicNonChunked", O::kComics, &memberThunk<&ComicManager::createComicNonChunked>},
        {"setNumScrollPanels", O::kComics, &memberThunk<&ComicManager::setNumScrollPanels>},
        {"addSnapPoint", O::kComics, &memberThunk<&ComicManager::addSnapPoint>},
        {"addText", O::kComics, &memberThunk<&ComicManager::addText>},
        {"addWhiteBlock", O::kComics, &memberThunk<&ComicManager::addWhiteBlock>},
        {"addMouseOver", O::kComics, &memberThunk<&ComicManager::addMouseOver>},
        {"loadLevel", O::kLevelSelect, &memberThunk<&LevelSelect::loadLevel>},
    };
    return rows;
}
