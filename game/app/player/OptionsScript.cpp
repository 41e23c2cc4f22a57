/*
 * Lets Lua scripts read and change the settings object. A table pairs each script name with a
 * static function, which fetches the instance anew on a call that needs it, so no pointer is kept
 * between calls. Getters push one value and return 1; setters read stack slot 1, push nothing and
 * return 0. Changes stay in memory until something calls writeXML.
 */
#include "game/app/player/Options.h"

#include "pzui/Languages.h"
#include "pzui/Manager.h"
#include "pzui/PlatformServices.h"

#include <lua.hpp>

#include <algorithm>

namespace {

// 0 English, 1 French, 4 Japanese.
int currentLanguageIndex()
{
    return Languages::getInstance()->getLanguage();
}

// Returns the result count as well as pushing, so a script function can end with a single return
// of this call.
int pushBool(lua_State* state, bool value)
{
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

} // namespace

const std::vector<Options::ScriptFunction>& Options::scriptFunctions()
{
    // Built on the first call and kept until the program ends, so the returned reference and the
    // name pointers in it stay valid.
    static const std::vector<ScriptFunction> functions = {
        {"getWidth", &Options::getWidth},
        {"getHeight", &Options::getHeight},
        {"setMusicVolume", &Options::setMusicVolume},
        {"getMusicVolume", &Options::getMusicVolume},
        {"getEffectiveControlMethod", &Options::getEffectiveControlMethod},
        {"getControlMethod", &Options::getControlMethod},
        {"setControlMethod", &Options::setControlMethod},
        {"getCasualControls", &Options::getCasualControls},
        {"isDownloadable", &Options::isDownloadable},
        {"isIOS", &Options::isIOS},
        {"isSteamDeck", &Options::isSteamDeck},
        {"isIPad", &Options::isIPad},
        {"isIPhone", &Options::isIPhone},
        {"areLevelsUnlocked", &Options::areLevelsUnlocked},
        {"is0_5DeviceByWindowSize", &Options::is0_5DeviceByWindowSize},
        {"isThreeFingerTapPauseOnlyMode", &Options::isThreeFingerTapPauseOnlyMode},
        {"isJapanese", &Options::isJapanese},
        {"isInternational", &Options::isInternational},
        {"isFrench", &Options::isFrench},
        {"getGraphicsQuality", &Options::getGraphicsQuality},
        {"setBloodOn", &Options::setBloodOn},
        {"isSplitScreen", &Options::isSplitScreen},
        {"getNumLevelsPlayed", &Options::getNumLevelsPlayed},
    };
    return functions;
}

int Options::getWidth(lua_State* state)
{
    // The width in use now, not the stored one chosen for the next start.
    lua_pushinteger(state, getInstance()->getScreenWidth());
    return 1;
}

int Options::getHeight(lua_State* state)
{
    lua_pushinteger(state, getInstance()->getScreenHeight());
    return 1;
}

int Options::getMusicVolume(lua_State* state)
{
    lua_pushnumber(state, getInstance()->getMusicVolumeFactor());
    return 1;
}

int Options::setMusicVolume(lua_State* state)
{
    // The type test is strict: a missing argument, or the text "0.5" that lua_tonumber would
    // convert, gives 0 and so silences the music.
    double volume = lua_type(state, 1) == LUA_TNUMBER ? lua_tonumber(state, 1) : 0.0;
    // Within the range the options file keeps, as the sound options' slider sets it.
    if (!(volume >= 0.0))
        volume = 0.0;
    // NaN fails the negated test above and is already 0 here, as is -0.2; a value of 1.7 becomes
    // 1.0.
    getInstance()->setMusicVolumeFactor(std::min(volume, 1.0));
    return 0;
}

int Options::getControlMethod(lua_State* state)
{
    // The temporary string lives to the end of this statement, and Lua makes its own copy, so the
    // pointer need not outlive the call.
    lua_pushstring(state, controlMethodName(getInstance()->getControlMethodType()).c_str());
    return 1;
}

int Options::getEffectiveControlMethod(lua_State* state)
{
    // Gives the name of method 0 while the game window has two or more players, whatever the
    // player chose. Passing it back to setControlMethod would then replace that choice.
    lua_pushstring(state, controlMethodName(getInstance()->getEffectiveControlMethodType()).c_str());
    return 1;
}

// The type test also ensures that lua_tostring returns no null, which std::string could not take.
// A number is ignored, although Lua could convert it to text.
int Options::setControlMethod(lua_State* state)
{
    // Only a text names a method; anything else is ignored.
    if (lua_type(state, 1) == LUA_TSTRING)
        getInstance()->setControlMethodType(controlMethodFromName(lua_tostring(state, 1)));
    return 0;
}

int Options::getCasualControls(lua_State* state)
{
    return pushBool(state, true);
}

int Options::isDownloadable(lua_State* state)
{
    return pushBool(state, true);
}

int Options::areLevelsUnlocked(lua_State* state)
{
    return pushBool(state, true);
}

int Options::isIOS(lua_State* state)
{
    return pushBool(state, false);
}

int Options::isSteamDeck(lua_State* state)
{
    // With no GUI manager or no platform services the answer is false, not an error.
    const PlatformServices* services = Manager::hasInstance() ? Manager::getInstance()->getPlatformServices() : nullptr;
    return pushBool(state, services && services->isSteamDeck());
}

int Options::isIPad(lua_State* state)
{
    return pushBool(state, getInstance()->isIPadDevice());
}

int Options::isIPhone(lua_State* state)
{
    return pushBool(state, getInstance()->isIPhoneDevice());
}

int Options::is0_5DeviceByWindowSize(lua_State* state)
{
    return pushBool(state, false);
}

int Options::isThreeFingerTapPauseOnlyMode(lua_State* state)
{
    // Uses the effective method, so a stored 2 or 7 still answers false during a game with two or
    // more players.
    const int method = getInstance()->getEffectiveControlMethodType();
    return pushBool(state, method == 2 || method == 7);
}

int Options::isJapanese(lua_State* state)
{
    return pushBool(state, currentLanguageIndex() == 4);
}

int Options::isFrench(lua_State* state)
{
    return pushBool(state, currentLanguageIndex() == 1);
}

int Options::isInternational(lua_State* state)
{
    return pushBool(state, false);
}

int Options::getGraphicsQuality(lua_State* state)
{
    lua_pushinteger(state, 100);
    return 1;
}

int Options::setBloodOn(lua_State* state)
{
    // Lua truth applies: nil, false or a missing argument turns blood off, while the number 0
    // turns it on.
    getInstance()->setBlood(lua_toboolean(state, 1) != 0);
    return 0;
}

int Options::isSplitScreen(lua_State* state)
{
    // Reports the split in use, which can differ from the stored choice.
    return pushBool(state, getInstance()->isSplitScreenOn());
}

int Options::getNumLevelsPlayed(lua_State* state)
{
    lua_pushinteger(state, getInstance()->getNumLevelsPlayed());
    return 1;
}
