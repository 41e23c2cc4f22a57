/*
 * Ties the names that level scripts call to the game's C++ functions, and carries out the one call
 * among them that can suspend its caller. A fixed table gives each name an owner kind and a Lua C
 * function; a second lookup turns the owner kind into the class key under which the owner's
 * binding record is found. Most rows go through generated wrappers, but activateScript has its own
 * entry, because a script that starts another may have to wait for it. That entry and its Lua
 * continuation share one step function, which starts or resumes the work in the scheduler, lets a
 * pending error out, and then either returns to the script or yields again.
 */
#include "game/play/ScriptManager.h"

#include <lua.hpp>

#include <type_traits>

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

// Names the script function where the game window also has a plain setter of the same name.
using GameWindowScript = int (GameWindow::*)(lua_State*);

// Lists the unused keys on the console as well as in the debug log, where a developer who typed
// the call can see them.
int printUnusedStringsToConsole(lua_State* state)
{
    // Runs before the checks below, so the debug log gets its list even when there is no manager
    // or console. Its result count is dropped: this function returns 0 itself, and Lua then
    // discards whatever the call may have left on the stack.
    StringTable::printUnusedStrings(state);
    // Asked before getInstance, so that a call made while no manager exists ends quietly, with the
    // log as its only output.
    if (!Manager::hasInstance()) {
        return 0;
    }
    PZUI::ConsolePrompt* console = Manager::getInstance()->getConsolePrompt();
    // A manager can be there without a console prompt, so the pointer is tested separately from
    // the manager.
    if (!console) {
        return 0;
    }
    // Prints one console entry per key. An empty result prints nothing, so on the console a table
    // with no unused strings looks the same as a call that found no console.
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

// Translates the owner kind of a table row into the key that bindingClass gives for that class.
// The key has to match the one used when a record is looked up: startStep asks for
// bindingClass<ScriptScheduler>(), which is what kScheduler yields here. A row whose kind led to
// another class would hand its function an object of the wrong type, as the casts from a record
// are not checked at run time.
const void* ScriptManager::ownerClass(Owner owner)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when an owner kind is added without its class.
    switch (owner) {
    case Owner::kManager:
        return bindingClass<ScriptManager>();
    case Owner::kConsole:
        return bindingClass<PZUI::ConsolePrompt>();
    case Owner::kEntities:
        return bindingClass<ScriptableEntities>();
    case Owner::kScheduler:
        return bindingClass<ScriptScheduler>();
    case Owner::kGameWindow:
        return bindingClass<GameWindow>();
    case Owner::kComics:
        return bindingClass<ComicManager>();
    case Owner::kLevelSelect:
        return bindingClass<LevelSelect>();
    // Rows of this kind call functions that need no object, so there is no class to name and they
    // share the null result below.
    case Owner::kNone:
        break;
    }
    // Null therefore means "no owner". It is also what a value outside the listed kinds would get,
    // so a caller cannot tell the two apart.
    return nullptr;
}

// The order is part of the game's script interface: a later binding of a name replaces an earlier
// one, so it is kept exactly. A row without a function takes the one handed over under its name
// (provideFunction); without that, it is not bound.
const std::vector<ScriptManager::GlobalRow>& ScriptManager::globalRows()
{
    using O = Owner;
    // Each row holds the script name, the owner kind and the function. The three have to agree:
    // kNone goes with gameFunction, and an owner kind goes with memberFunction on a method of that
    // same class. The exceptions are activateScript, which needs startFunction so that it can
    // yield, and the rows with nullptr. For example, loadLevel has kLevelSelect and no function,
    // so its class key is known here while its code comes from elsewhere. The list is built once,
    // on the first call, and stays unchanged for the rest of the run.
    static const std::vector<GlobalRow> rows = {
        {"rotatePoint", O::kNone, &gameFunction<&rotatePoint>},
        {"randomInt", O::kNone, &gameFunction<&randomInt>},
        {"randomDouble", O::kNone, &gameFunction<&randomDouble>},
        {"distanceBetweenPoints", O::kNone, &gameFunction<&distanceBetweenPoints>},
        {"intToFrancs", O::kNone, &gameFunction<&intToFrancs>},
        {"intToCommaString", O::kNone, &gameFunction<&intToCommaString>},
        {"DASSERT", O::kNone, &gameFunction<&DASSERT>},
        {"DEBUG_OUTPUT", O::kNone, &gameFunction<&DEBUG_OUTPUT>},
        {"getDeltaT", O::kNone, &gameFunction<&Timer::getDeltaT>},
        {"getSpeed", O::kNone, &gameFunction<&Timer::getSpeed>},
        {"setSpeed", O::kNone, &gameFunction<&Timer::setSpeed>},
        {"getString", O::kNone, &gameFunction<&StringTable::getString>},
        {"printUnusedStrings", O::kNone, &gameFunction<&printUnusedStringsToConsole>},
        {"getWidth", O::kNone, &gameFunction<&Options::getWidth>},
        {"getHeight", O::kNone, &gameFunction<&Options::getHeight>},
        {"setMusicVolume", O::kNone, &gameFunction<&Options::setMusicVolume>},
        {"getMusicVolume", O::kNone, &gameFunction<&Options::getMusicVolume>},
        {"getEffectiveControlMethod", O::kNone, &gameFunction<&Options::getEffectiveControlMethod>},
        {"getControlMethod", O::kNone, &gameFunction<&Options::getControlMethod>},
        {"setControlMethod", O::kNone, &gameFunction<&Options::setControlMethod>},
        {"getCasualControls", O::kNone, &gameFunction<&Options::getCasualControls>},
        {"isDownloadable", O::kNone, &gameFunction<&Options::isDownloadable>},
        {"isIOS", O::kNone, &gameFunction<&Options::isIOS>},
        {"isSteamDeck", O::kNone, &gameFunction<&Options::isSteamDeck>},
        {"isIPad", O::kNone, &gameFunction<&Options::isIPad>},
        {"isIPhone", O::kNone, &gameFunction<&Options::isIPhone>},
        {"areLevelsUnlocked", O::kNone, &gameFunction<&Options::areLevelsUnlocked>},
        {"is0_5DeviceByWindowSize", O::kNone, &gameFunction<&Options::is0_5DeviceByWindowSize>},
        {"isThreeFingerTapPauseOnlyMode", O::kNone, &gameFunction<&Options::isThreeFingerTapPauseOnlyMode>},
        {"isJapanese", O::kNone, &gameFunction<&Options::isJapanese>},
        {"isInternational", O::kNone, &gameFunction<&Options::isInternational>},
        {"isFrench", O::kNone, &gameFunction<&Options::isFrench>},
        {"getGraphicsQuality", O::kNone, &gameFunction<&Options::getGraphicsQuality>},
        {"setBloodOn", O::kNone, &gameFunction<&Options::setBloodOn>},
        {"isSplitScreen", O::kNone, &gameFunction<&Options::isSplitScreen>},
        {"getNumLevelsPlayed", O::kNone, &gameFunction<&Options::getNumLevelsPlayed>},
        {"bigger", O::kManager, &memberFunction<&ScriptManager::bigger>},
        {"mult", O::kManager, &memberFunction<&ScriptManager::mult>},
        {"getGooArea", O::kManager, &memberFunction<&ScriptManager::getGooArea>},
        {"addSpecialEaten", O::kManager, &memberFunction<&ScriptManager::addSpecialEaten>},
        {"levels", O::kManager, &memberFunction<&ScriptManager::levels>},
        {"fps", O::kManager, &memberFunction<&ScriptManager::fps>},
        // The online scores' functions, handed over by start-up.
        {"printWebsite", O::kManager, nullptr},
        {"validProfileName", O::kManager, nullptr},
        {"createProfile", O::kManager, nullptr},
        {"changeProfileName", O::kManager, nullptr},
        {"getLevelRank", O::kManager, nullptr},
        {"getLevelScores", O::kManager, nullptr},
        {"submitScores", O::kManager, nullptr},
        {"BrivoAlert", O::kManager, &memberFunction<&ScriptManager::BrivoAlert>},
        {"cout", O::kConsole, &memberFunction<&PZUI::ConsolePrompt::cout>},
        {"reload", O::kConsole, &memberFunction<&PZUI::ConsolePrompt::reload>},
        {"load", O::kConsole, &memberFunction<&PZUI::ConsolePrompt::load>},
        {"playAnim", O::kEntities, &memberFunction<&ScriptableEntities::playAnim>},
        {"playAnimBlend", O::kEntities, &memberFunction<&ScriptableEntities::playAnimBlend>},
        {"setAnim", O::kEntities, &memberFunction<&ScriptableEntities::setAnim>},
        {"isAnimDone", O::kEntities, &memberFunction<&ScriptableEntities::isAnimDone>},
        {"createEntity", O::kEntities, &memberFunction<&ScriptableEntities::createEntity>},
        {"removeEntity", O::kEntities, &memberFunction<&ScriptableEntities::removeEntity>},
        {"eatEntity", O::kEntities, &memberFunction<&ScriptableEntities::eatEntity>},
        {"destroyEntity", O::kEntities, &memberFunction<&ScriptableEntities::destroyEntity>},
        {"damageEntity", O::kEntities, &memberFunction<&ScriptableEntities::damageEntity>},
        {"entityIsAlive", O::kEntities, &memberFunction<&ScriptableEntities::entityIsAlive>},
        {"getEntityPos", O::kEntities, &memberFunction<&ScriptableEntities::getEntityPos>},
        {"setEntityPos", O::kEntities, &memberFunction<&ScriptableEntities::setEntityPos>},
        {"getEntityArea", O::kEntities, &memberFunction<&ScriptableEntities::getEntityArea>},
        {"getEntityWidth", O::kEntities, &memberFunction<&ScriptableEntities::getEntityWidth>},
        {"getEntityFlipY", O::kEntities, &memberFunction<&ScriptableEntities::getEntityFlipY>},
        {"getEntityAngle", O::kEntities, &memberFunction<&ScriptableEntities::getEntityAngle>},
        {"setEntityAngle", O::kEntities, &memberFunction<&ScriptableEntities::setEntityAngle>},
        {"getEntityVel", O::kEntities, &memberFunction<&ScriptableEntities::getEntityVel>},
        {"setEntityVel", O::kEntities, &memberFunction<&ScriptableEntities::setEntityVel>},
        {"convertLevelPos", O::kEntities, &memberFunction<&ScriptableEntities::convertLevelPos>},
        {"convertLevelDist", O::kEntities, &memberFunction<&ScriptableEntities::convertLevelDist>},
        {"convertLevelArea", O::kEntities, &memberFunction<&ScriptableEntities::convertLevelArea>},
        {"getCurrentLevelName", O::kEntities, &memberFunction<&ScriptableEntities::getCurrentLevelName>},
        {"isEntityUnderwater", O::kEntities, &memberFunction<&ScriptableEntities::isEntityUnderwater>},
        {"playSound", O::kNone, &gameFunction<&SoundEffectSystem::playSound>},
        {"activateScript", O::kScheduler, &startFunction},
        {"activateScriptMessage", O::kScheduler, &memberFunction<&ScriptScheduler::activateScriptMessage>},
        {"setScriptVariable", O::kScheduler, &memberFunction<&ScriptScheduler::setScriptVariable>},
        {"getScriptVariable", O::kScheduler, &memberFunction<&ScriptScheduler::getScriptVariable>},
        {"nextInMultiLevel", O::kGameWindow, &memberFunction<&GameWindow::nextInMultiLevel>},
        {"startOnSubLevel", O::kGameWindow, &memberFunction<&GameWindow::startOnSubLevel>},
        {"clearTipVars", O::kGameWindow, &memberFunction<&GameWindow::clearTipVars>},
        {"setTipTitle", O::kGameWindow, &memberFunction<&GameWindow::setTipTitle>},
        {"setTipText", O::kGameWindow, &memberFunction<&GameWindow::setTipText>},
        {"setTipImage", O::kGameWindow, &memberFunction<&GameWindow::setTipImage>},
        {"activateTipWindow", O::kGameWindow, &memberFunction<&GameWindow::activateTipWindow>},
        {"isTipWindowVisible", O::kGameWindow, &memberFunction<&GameWindow::isTipWindowVisible>},
        {"getNumPlayers", O::kGameWindow, &memberFunction<&GameWindow::getNumPlayers>},
        {"get2PlayerControl", O::kGameWindow, &memberFunction<&GameWindow::get2PlayerControl>},
        {"getPlayerArea", O::kGameWindow, &memberFunction<&GameWindow::getPlayerArea>},
        {"getPlayerAnimalName", O::kGameWindow, &memberFunction<&GameWindow::getPlayerAnimalName>},
        {"playerEatenSound", O::kGameWindow, &memberFunction<&GameWindow::playerEatenSound>},
        {"playerDamageSound", O::kGameWindow, &memberFunction<&GameWindow::playerDamageSound>},
        {"playerVictorySound", O::kGameWindow, &memberFunction<&GameWindow::playerVictorySound>},
        {"playerYumYumSound", O::kGameWindow, &memberFunction<&GameWindow::playerYumYumSound>},
        {"addAllowedSong", O::kGameWindow, &memberFunction<&GameWindow::addAllowedSong>},
        {"setRepeatSameSong", O::kGameWindow, &memberFunction<&GameWindow::setRepeatSameSong>},
        {"isLevelDeadly", O::kGameWindow, &memberFunction<&GameWindow::isLevelDeadly>},
        {"isLevelEffectDeadly", O::kGameWindow, &memberFunction<&GameWindow::isLevelEffectDeadly>},
        {"setNextLevelTriggerArea", O::kGameWindow, &memberFunction<&GameWindow::setNextLevelTriggerArea>},
        {"createFlameBurst", O::kGameWindow, &memberFunction<&GameWindow::createFlameBurst>},
        {"createFlameBurstShort", O::kGameWindow, &memberFunction<&GameWindow::createFlameBurstShort>},
        {"createEarthExplosion", O::kGameWindow, &memberFunction<&GameWindow::createEarthExplosion>},
        {"addScriptedEntityEmitting", O::kGameWindow, &memberFunction<&GameWindow::addScriptedEntityEmitting>},
        {"removeScriptedEntityEmitting", O::kGameWindow, &memberFunction<&GameWindow::removeScriptedEntityEmitting>},
        {"getDefinedAreaPoint", O::kGameWindow, &memberFunction<&GameWindow::getDefinedAreaPoint>},
        {"setAllowAirControl", O::kGameWindow, &memberFunction<static_cast<GameWindowScript>(&GameWindow::setAllowAirControl)>},
        {"getViewExtents", O::kGameWindow, &memberFunction<&GameWindow::getViewExtents>},
        {"getViewExtentsAllCameras", O::kGameWindow, &memberFunction<&GameWindow::getViewExtentsAllCameras>},
        {"getViewBottomExtentAllCameras", O::kGameWindow, &memberFunction<&GameWindow::getViewBottomExtentAllCameras>},
        {"createTutArrow", O::kGameWindow, &memberFunction<&GameWindow::createTutArrow>},
        {"removeTutArrow", O::kGameWindow, &memberFunction<&GameWindow::removeTutArrow>},
        {"addTutArrowPoint", O::kGameWindow, &memberFunction<&GameWindow::addTutArrowPoint>},
        {"getLevelTime", O::kGameWindow, &memberFunction<&GameWindow::getLevelTime>},
        {"getSubLevelTime", O::kGameWindow, &memberFunction<&GameWindow::getSubLevelTime>},
        {"setOverridePlayerEating", O::kGameWindow, &memberFunction<static_cast<GameWindowScript>(&GameWindow::setOverridePlayerEating)>},
        {"setDrawAirParticles", O::kGameWindow, &memberFunction<static_cast<GameWindowScript>(&GameWindow::setDrawAirParticles)>},
        {"getLastLevelUsingMouseTime", O::kGameWindow, &memberFunction<&GameWindow::getLastLevelUsingMouseTime>},
        {"getLastLevelUsingKeyboardTime", O::kGameWindow, &memberFunction<&GameWindow::getLastLevelUsingKeyboardTime>},
        {"getLastLevelUsingGamepadTime", O::kGameWindow, &memberFunction<&GameWindow::getLastLevelUsingGamepadTime>},
        {"getTimeSinceUsingKeyboard", O::kGameWindow, &memberFunction<&GameWindow::getTimeSinceUsingKeyboard>},
        {"getTimeSinceUsingGamepad", O::kGameWindow, &memberFunction<&GameWindow::getTimeSinceUsingGamepad>},
        {"countNumEntity", O::kGameWindow, &memberFunction<&GameWindow::countNumEntity>},
        {"createComic", O::kComics, &memberFunction<&ComicManager::createComic>},
        {"createComicNonChunked", O::kComics, &memberFunction<&ComicManager::createComicNonChunked>},
        {"setNumScrollPanels", O::kComics, &memberFunction<&ComicManager::setNumScrollPanels>},
        {"addSnapPoint", O::kComics, &memberFunction<&ComicManager::addSnapPoint>},
        {"addText", O::kComics, &memberFunction<&ComicManager::addText>},
        {"addWhiteBlock", O::kComics, &memberFunction<&ComicManager::addWhiteBlock>},
        {"addMouseOver", O::kComics, &memberFunction<&ComicManager::addMouseOver>},
        // The level select's, handed over as it registers.
        {"loadLevel", O::kLevelSelect, nullptr},
    };
    return rows;
}

// Entry for a fresh call of activateScript from a script. It has the plain signature Lua expects
// of a C function, so the flag that tells a first pass from a later one is fixed here.
int ScriptManager::startFunction(lua_State* state) { return startStep(state, false); }

// Lua enters here when a starter that yielded in startStep is resumed. Status and context are
// ignored, because the yield passes a context of 0 and the scheduler is handed the Lua state again
// to find where the start stood.
int ScriptManager::continueStart(lua_State* state, int /*status*/, std::intptr_t /*context*/)
{
    // The signature spells the context as std::intptr_t instead of using Lua's own type name. A
    // Lua configured with a different context type is then stopped here with a readable message.
    static_assert(std::is_same_v<decltype(&continueStart), lua_KFunction>, "a continuation of the library's");
    return startStep(state, true);
}

// No object of the game's lives in this frame as it yields or raises an error: the library leaves
// it with a long jump.
int ScriptManager::startStep(lua_State* state, bool goesOn)
{
    // Looked up anew on every pass, so nothing from before a yield is kept. Record and scheduler
    // are plain pointers without destructors, which is why they may live in this frame when a long
    // jump leaves it.
    auto* record = static_cast<BindingRecord*>(bindingRecord(state, bindingClass<ScriptScheduler>()));
    auto* scheduler = static_cast<ScriptScheduler*>(record->object);
    // With no scheduler behind the record, the call does nothing and gives the script no values
    // and no error. This also covers a resumed starter whose scheduler is gone by then: it simply
    // runs on after its activateScript call.
    if (!scheduler) {
        return 0;
    }
    {
        // The guard is confined to this block so that its destructor has run before anything below
        // can raise an error or yield. Widening the block over those calls would let the jump skip
        // the destructor.
        const GameCode gameCode;
        // activateScript must run only once per call from the script. Running it again after a
        // resume would begin the start a second time, so later passes take the other branch.
        if (goesOn) {
            scheduler->goOnWithStart(state);
        } else {
            scheduler->activateScript(state);
        }
    }
    // Asked before afterGameFunction, because once that raises the error, control does not come
    // back here and the starts could no longer be filed.
    if (failsAfterGameFunction(state)) {
        // The start raises an error instead of returning, and a starter that catches it goes on
        // without waiting: what it started goes on in its slot.
        const GameCode gameCode;
        scheduler->fileStartsOf(state);
    }
    // In the failing case the error leaves from here and the question about waiting below is never
    // reached.
    afterGameFunction(state);
    // Declared outside the guarded block so that the answer outlives the guard; a bool needs no
    // destructor and is harmless to jump over.
    bool waits = false;
    {
        const GameCode gameCode;
        // Asked after every pass, not just the first, so one call can yield several times. If the
        // answers are true, true, false, activateScript runs once, goOnWithStart runs twice, and
        // the third pass returns to the script.
        waits = scheduler->starterWaits(state);
    }
    if (!waits) {
        // A starter found to have used its own second as it was to wait is ended here.
        afterGameFunction(state);
        return 0;
    }
    // Yields no values and does not return here; the return only satisfies the signature. With a
    // plain yield, the resumed script would carry on right after its call, without asking the
    // scheduler again. Lua raises an error when a state that cannot yield gets here, so
    // starterWaits may answer true only for a script running as a coroutine.
    return lua_yieldk(state, 0, 0, &continueStart);
}
