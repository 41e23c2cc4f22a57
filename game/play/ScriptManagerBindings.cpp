#include "game/play/ScriptManager.h"

#include <lua.hpp>

#include "game/app/player/Options.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/play/ComicManager.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptScheduler.h"
#include "game/play/ScriptableEntities.h"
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

// Names the script function where the game window also has a plain setter of the same name.
using GameWindowScript = int (GameWindow::*)(lua_State*);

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
// one, so it is kept exactly. A row without a function takes the one handed over under its name
// (provideFunction); without that, it is not bound.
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
        // The online scores' functions, handed over by start-up.
        {"printWebsite", O::kManager, nullptr},
        {"validProfileName", O::kManager, nullptr},
        {"createProfile", O::kManager, nullptr},
        {"changeProfileName", O::kManager, nullptr},
        {"getLevelRank", O::kManager, nullptr},
        {"getLevelScores", O::kManager, nullptr},
        {"submitScores", O::kManager, nullptr},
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
        {"nextInMultiLevel", O::kGameWindow, &memberThunk<&GameWindow::nextInMultiLevel>},
        {"startOnSubLevel", O::kGameWindow, &memberThunk<&GameWindow::startOnSubLevel>},
        {"clearTipVars", O::kGameWindow, &memberThunk<&GameWindow::clearTipVars>},
        {"setTipTitle", O::kGameWindow, &memberThunk<&GameWindow::setTipTitle>},
        {"setTipText", O::kGameWindow, &memberThunk<&GameWindow::setTipText>},
        {"setTipImage", O::kGameWindow, &memberThunk<&GameWindow::setTipImage>},
        {"activateTipWindow", O::kGameWindow, &memberThunk<&GameWindow::activateTipWindow>},
        {"isTipWindowVisible", O::kGameWindow, &memberThunk<&GameWindow::isTipWindowVisible>},
        {"getNumPlayers", O::kGameWindow, &memberThunk<&GameWindow::getNumPlayers>},
        {"get2PlayerControl", O::kGameWindow, &memberThunk<&GameWindow::get2PlayerControl>},
        {"getPlayerArea", O::kGameWindow, &memberThunk<&GameWindow::getPlayerArea>},
        {"getPlayerAnimalName", O::kGameWindow, &memberThunk<&GameWindow::getPlayerAnimalName>},
        {"playerEatenSound", O::kGameWindow, &memberThunk<&GameWindow::playerEatenSound>},
        {"playerDamageSound", O::kGameWindow, &memberThunk<&GameWindow::playerDamageSound>},
        {"playerVictorySound", O::kGameWindow, &memberThunk<&GameWindow::playerVictorySound>},
        {"playerYumYumSound", O::kGameWindow, &memberThunk<&GameWindow::playerYumYumSound>},
        {"addAllowedSong", O::kGameWindow, &memberThunk<&GameWindow::addAllowedSong>},
        {"setRepeatSameSong", O::kGameWindow, &memberThunk<&GameWindow::setRepeatSameSong>},
        {"isLevelDeadly", O::kGameWindow, &memberThunk<&GameWindow::isLevelDeadly>},
        {"isLevelEffectDeadly", O::kGameWindow, &memberThunk<&GameWindow::isLevelEffectDeadly>},
        {"setNextLevelTriggerArea", O::kGameWindow, &memberThunk<&GameWindow::setNextLevelTriggerArea>},
        {"createFlameBurst", O::kGameWindow, &memberThunk<&GameWindow::createFlameBurst>},
        {"createFlameBurstShort", O::kGameWindow, &memberThunk<&GameWindow::createFlameBurstShort>},
        {"createEarthExplosion", O::kGameWindow, &memberThunk<&GameWindow::createEarthExplosion>},
        {"addScriptedEntityEmitting", O::kGameWindow, &memberThunk<&GameWindow::addScriptedEntityEmitting>},
        {"removeScriptedEntityEmitting", O::kGameWindow, &memberThunk<&GameWindow::removeScriptedEntityEmitting>},
        {"getDefinedAreaPoint", O::kGameWindow, &memberThunk<&GameWindow::getDefinedAreaPoint>},
        {"setAllowAirControl", O::kGameWindow, &memberThunk<static_cast<GameWindowScript>(&GameWindow::setAllowAirControl)>},
        {"getViewExtents", O::kGameWindow, &memberThunk<&GameWindow::getViewExtents>},
        {"getViewExtentsAllCameras", O::kGameWindow, &memberThunk<&GameWindow::getViewExtentsAllCameras>},
        {"getViewBottomExtentAllCameras", O::kGameWindow, &memberThunk<&GameWindow::getViewBottomExtentAllCameras>},
        {"createTutArrow", O::kGameWindow, &memberThunk<&GameWindow::createTutArrow>},
        {"removeTutArrow", O::kGameWindow, &memberThunk<&GameWindow::removeTutArrow>},
        {"addTutArrowPoint", O::kGameWindow, &memberThunk<&GameWindow::addTutArrowPoint>},
        {"getLevelTime", O::kGameWindow, &memberThunk<&GameWindow::getLevelTime>},
        {"getSubLevelTime", O::kGameWindow, &memberThunk<&GameWindow::getSubLevelTime>},
        {"setOverridePlayerEating", O::kGameWindow, &memberThunk<static_cast<GameWindowScript>(&GameWindow::setOverridePlayerEating)>},
        {"setDrawAirParticles", O::kGameWindow, &memberThunk<static_cast<GameWindowScript>(&GameWindow::setDrawAirParticles)>},
        {"getLastLevelUsingMouseTime", O::kGameWindow, &memberThunk<&GameWindow::getLastLevelUsingMouseTime>},
        {"getLastLevelUsingKeyboardTime", O::kGameWindow, &memberThunk<&GameWindow::getLastLevelUsingKeyboardTime>},
        {"getLastLevelUsingGamepadTime", O::kGameWindow, &memberThunk<&GameWindow::getLastLevelUsingGamepadTime>},
        {"getTimeSinceUsingKeyboard", O::kGameWindow, &memberThunk<&GameWindow::getTimeSinceUsingKeyboard>},
        {"getTimeSinceUsingGamepad", O::kGameWindow, &memberThunk<&GameWindow::getTimeSinceUsingGamepad>},
        {"countNumEntity", O::kGameWindow, &memberThunk<&GameWindow::countNumEntity>},
        {"createComic", O::kComics, &memberThunk<&ComicManager::createComic>},
        {"createComicNonChunked", O::kComics, &memberThunk<&ComicManager::createComicNonChunked>},
        {"setNumScrollPanels", O::kComics, &memberThunk<&ComicManager::setNumScrollPanels>},
        {"addSnapPoint", O::kComics, &memberThunk<&ComicManager::addSnapPoint>},
        {"addText", O::kComics, &memberThunk<&ComicManager::addText>},
        {"addWhiteBlock", O::kComics, &memberThunk<&ComicManager::addWhiteBlock>},
        {"addMouseOver", O::kComics, &memberThunk<&ComicManager::addMouseOver>},
        // The level select's, handed over as it registers.
        {"loadLevel", O::kLevelSelect, nullptr},
    };
    return rows;
}
