#include "game/play/ScriptManager.h"

#include <string>
#include <vector>

#include <lua.hpp>

#include "KEngine.h"
#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

namespace {

// Its address is the registry key of the table that keeps the game's coroutines alive.
const char kThreadAnchorKey = 0;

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

} // namespace

ScriptManager* ScriptManager::s_instance = nullptr;
int ScriptManager::s_generation = 0;

ScriptManager* ScriptManager::getInstance()
{
    if (!s_instance) {
        s_instance = new ScriptManager();
    }
    return s_instance;
}

void ScriptManager::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

ScriptManager::ScriptManager()
{
    ++s_generation;
    m_state = luaL_newstate();
    if (!m_state) {
        KEngine::logMessage("%s", "script manager: the script state could not be made");
        return;
    }
    luaL_openlibs(m_state);
    bindScriptFunctions();

    lua_newtable(m_state);
    lua_rawsetp(m_state, LUA_REGISTRYINDEX, &kThreadAnchorKey);
}

ScriptManager::~ScriptManager()
{
    if (m_state) {
        lua_gc(m_state, LUA_GCCOLLECT, 0);
        lua_close(m_state);
        m_state = nullptr;
    }
}

void ScriptManager::bindScriptFunctions()
{
    bindFunction("rotatePoint", &rotatePoint);
    bindFunction("randomInt", &randomInt);
    bindFunction("randomDouble", &randomDouble);
    bindFunction("distanceBetweenPoints", &distanceBetweenPoints);
    bindFunction("intToFrancs", &intToFrancs);
    bindFunction("intToCommaString", &intToCommaString);

    bindFunction("getDeltaT", &Timer::getDeltaT);
    bindFunction("getSpeed", &Timer::getSpeed);
    bindFunction("setSpeed", &Timer::setSpeed);

    bindFunction("getString", &StringTable::getString);
    bindFunction("printUnusedStrings", &printUnusedStringsToConsole);

    for (const Options::ScriptFunction& function : Options::scriptFunctions()) {
        bindFunction(function.name, function.function);
    }

    bindMember("levels", this, &ScriptManager::levels);
    bindMember("fps", this, &ScriptManager::fps);

    PZUI::ConsolePrompt* console = Manager::hasInstance() ? Manager::getInstance()->getConsolePrompt() : nullptr;
    if (console) {
        bindMember("cout", console, &PZUI::ConsolePrompt::cout);
        bindMember("reload", console, &PZUI::ConsolePrompt::reload);
        bindMember("load", console, &PZUI::ConsolePrompt::load);
    } else {
        KEngine::logMessage("%s", "script manager: no console prompt, so cout, reload and load are not bound");
    }

    bindFunction("playSound", &SoundEffectSystem::playSound);
}

void ScriptManager::bindFunction(const char* name, int (*function)(lua_State*))
{
    if (!m_state) {
        return;
    }
    lua_pushcclosure(m_state, function, 0);
    lua_setglobal(m_state, name);
}

void* ScriptManager::pushBindingRecord(std::size_t size) { return m_state ? lua_newuserdata(m_state, size) : nullptr; }

void ScriptManager::bindTopAsClosure(const char* name, int (*thunk)(lua_State*))
{
    lua_pushcclosure(m_state, thunk, 1);
    lua_setglobal(m_state, name);
}

void* ScriptManager::upvalueRecord(lua_State* state) { return lua_touserdata(state, lua_upvalueindex(1)); }

lua_State* ScriptManager::newThread()
{
    if (!m_state) {
        return nullptr;
    }
    lua_rawgetp(m_state, LUA_REGISTRYINDEX, &kThreadAnchorKey);
    lua_State* thread = lua_newthread(m_state);
    lua_pushlightuserdata(m_state, thread);
    lua_pushvalue(m_state, -2);
    lua_rawset(m_state, -4);
    lua_pop(m_state, 2);
    return thread;
}

void ScriptManager::closeThread(lua_State* thread)
{
    if (!m_state || !thread) {
        return;
    }
    lua_rawgetp(m_state, LUA_REGISTRYINDEX, &kThreadAnchorKey);
    lua_pushlightuserdata(m_state, thread);
    lua_pushnil(m_state);
    lua_rawset(m_state, -3);
    lua_pop(m_state, 1);
}

int ScriptManager::levels(lua_State* /*state*/)
{
    Cheats::getInstance()->unlockLevels();
    return 0;
}

int ScriptManager::fps(lua_State* /*state*/)
{
    if (Manager::hasInstance()) {
        Manager::getInstance()->toggleFrameRateLabels();
    }
    return 0;
}
