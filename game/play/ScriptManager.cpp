#include "game/play/ScriptManager.h"

#include <lua.hpp>

#include "KEngine.h"
#include "game/app/input/Cheats.h"
#include "game/play/ScriptManagerGuard.h"
#include "game/play/ScriptableEntities.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Utilities.h"

namespace {

// Its address is the registry key of the table that keeps the game's coroutines alive.
const char kThreadAnchorKey = 0;

// Run once, in this order; each defines functions and data for the level scripts.
const char* const kStartupScripts[] = {"tips.lua", "comics.lua", "levelmusic.lua", "scriptlevels.lua"};

// What getmetatable answers for a binding record, in place of its metatable.
const char* const kBindingMetatableName = "game function binding";

// An error outside every protected call: Lua aborts the program once this returns.
int logPanic(lua_State* state)
{
    KEngine::logMessage("script manager: unprotected script error: %s", ScriptManager::errorText(state, -1).c_str());
    return 0;
}

} // namespace

ScriptManager* ScriptManager::s_instance = nullptr;
int ScriptManager::s_generation = 0;
std::string ScriptManager::s_scriptsFolder;
long long ScriptManager::s_instructionBudget = ScriptManager::kDefaultInstructionBudget;
std::map<std::string, int (*)(lua_State*)> ScriptManager::s_providedFunctions;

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

std::string ScriptManager::errorText(lua_State* state, int index)
{
    const int type = lua_type(state, index);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return std::string(text, length);
    }
    return std::string("(error object is a ") + lua_typename(state, type) + " value)";
}

ScriptManager::ScriptManager()
{
    ++s_generation;
    m_state = lua_newstate(&ScriptManager::allocate, &m_memoryInUse);
    if (!m_state) {
        KEngine::logMessage("%s", "script manager: the script state could not be made");
        return;
    }
    lua_atpanic(m_state, logPanic);
    openStandardLibraries();
    installScriptGuard();
    bindStartupGlobals();
    runStartupScripts();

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

void ScriptManager::openStandardLibraries()
{
    // One by one rather than luaL_openlibs, which in some builds of the library also opens
    // compatibility libraries that scripts must not come to rely on.
    const luaL_Reg libraries[] = {
        {"_G", luaopen_base},
        {LUA_LOADLIBNAME, luaopen_package},
        {LUA_COLIBNAME, luaopen_coroutine},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_IOLIBNAME, luaopen_io},
        {LUA_OSLIBNAME, luaopen_os},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_UTF8LIBNAME, luaopen_utf8},
        {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(m_state, library.name, library.func, 1);
        lua_pop(m_state, 1);
    }
}

void ScriptManager::bindStartupGlobals()
{
    PZUI::ConsolePrompt* console = Manager::hasInstance() ? Manager::getInstance()->getConsolePrompt() : nullptr;
    if (!console) {
        KEngine::logMessage("%s", "script manager: no console prompt, so cout, reload and load are not bound");
    }
    bool entitiesBound = false;
    for (const GlobalRow& row : globalRows()) {
        switch (row.owner) {
        case Owner::kNone:
            bindRow(row, nullptr);
            break;
        case Owner::kManager:
            bindRow(row, this);
            break;
        case Owner::kConsole:
            bindRow(row, console);
            break;
        case Owner::kEntities:
            if (!entitiesBound) {
                registerEntities(ScriptableEntities::getInstance());
                entitiesBound = true;
            }
            break;
        default:
            // Bound by their objects as start-up makes them.
            break;
        }
    }
}

void ScriptManager::runStartupScripts()
{
    std::string folder = s_scriptsFolder.empty() ? Paths::getInstance()->getScriptsFolder() : s_scriptsFolder;
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    for (const char* name : kStartupScripts) {
        runScriptFile(folder + name);
    }
}

bool ScriptManager::runScriptFile(const std::string& path)
{
    if (!m_state || path.empty() || !fileExists(path)) {
        return false;
    }
    const int top = lua_gettop(m_state);
    int status = scriptguard::loadTextFile(m_state, path.c_str(), "t", false);
    if (status == LUA_OK) {
        beginGuardedRun(m_state);
        status = scriptPcall(m_state, 0, 1);
        endGuardedRun();
    }
    if (status != LUA_OK) {
        KEngine::logMessage("script '%s': %s", path.c_str(), errorText(m_state, -1).c_str());
    }
    lua_settop(m_state, top);
    return status == LUA_OK;
}

bool ScriptManager::callFunction(const std::string& name)
{
    if (!m_state || name.empty() || !lua_checkstack(m_state, 1)) {
        return false;
    }
    const int top = lua_gettop(m_state);
    lua_getglobal(m_state, name.c_str());
    if (!lua_isfunction(m_state, -1)) {
        lua_settop(m_state, top);
        return false;
    }
    beginGuardedRun(m_state);
    const int status = scriptPcall(m_state, 0, 0);
    endGuardedRun();
    if (status != LUA_OK) {
        KEngine::logMessage("lua %s: %s", name.c_str(), errorText(m_state, -1).c_str());
    }
    lua_settop(m_state, top);
    return status == LUA_OK;
}

lua_State* ScriptManager::newThread()
{
    // Scripts that start coroutines reach here while the main state waits inside a resume, so
    // the room on its stack is checked, not assumed.
    if (!m_state || !lua_checkstack(m_state, 4)) {
        return nullptr;
    }
    if (lua_rawgetp(m_state, LUA_REGISTRYINDEX, &kThreadAnchorKey) != LUA_TTABLE) {
        lua_pop(m_state, 1);
        return nullptr;
    }
    lua_State* thread = lua_newthread(m_state);
    clearScriptHooks(thread);
    lua_pushlightuserdata(m_state, thread);
    lua_pushvalue(m_state, -2);
    lua_rawset(m_state, -4);
    lua_pop(m_state, 2);
    return thread;
}

void ScriptManager::closeThread(lua_State* thread)
{
    if (!m_state || !thread || !lua_checkstack(m_state, 3)) {
        return;
    }
    if (lua_rawgetp(m_state, LUA_REGISTRYINDEX, &kThreadAnchorKey) == LUA_TTABLE) {
        lua_pushlightuserdata(m_state, thread);
        lua_pushnil(m_state);
        lua_rawset(m_state, -3);
    }
    lua_pop(m_state, 1);
}

void ScriptManager::registerEntities(ScriptableEntities* entities) { bindRows(Owner::kEntities, entities); }

void ScriptManager::registerScheduler(ScriptScheduler* scheduler) { bindRows(Owner::kScheduler, scheduler); }

void ScriptManager::registerGameWindow(GameWindow* gameWindow) { bindRows(Owner::kGameWindow, gameWindow); }

void ScriptManager::registerComics(ComicManager* comics) { bindRows(Owner::kComics, comics); }

void ScriptManager::registerLevelSelect(LevelSelect* levelSelect) { bindRows(Owner::kLevelSelect, levelSelect); }

void ScriptManager::bindRows(Owner owner, void* object)
{
    for (const GlobalRow& row : globalRows()) {
        if (row.owner == owner) {
            bindRow(row, object);
        }
    }
}

void ScriptManager::provideWrapped(const std::string& name, int (*function)(lua_State*))
{
    s_providedFunctions[name] = function;
}

void ScriptManager::bindRow(const GlobalRow& row, void* object)
{
    int (*function)(lua_State*) = row.function;
    if (!function) {
        auto provided = s_providedFunctions.find(row.name);
        function = provided == s_providedFunctions.end() ? nullptr : provided->second;
    }
    if (!m_state || !function || (row.owner != Owner::kNone && !object)) {
        noteBinding(row.name, false, nullptr, nullptr, nullptr);
        return;
    }
    if (row.owner == Owner::kNone) {
        bindFunction(row.name, function);
        return;
    }
    const void* recordClass = ownerClass(row.owner);
    void* memory = pushBindingRecord(sizeof(BindingRecord), recordClass);
    new (memory) BindingRecord{object};
    bindTopAsClosure(row.name, function, object, recordClass);
}

void ScriptManager::bindFunction(const char* name, int (*function)(lua_State*))
{
    if (!m_state) {
        return;
    }
    lua_pushcclosure(m_state, function, 0);
    lua_setglobal(m_state, name);
    noteBinding(name, true, nullptr, function, nullptr);
}

void* ScriptManager::pushBindingRecord(std::size_t size, const void* recordClass)
{
    if (!m_state) {
        return nullptr;
    }
    void* memory = lua_newuserdata(m_state, size);
    // The metatable is protected, so no script can reach it to give it to a value of its own.
    if (lua_rawgetp(m_state, LUA_REGISTRYINDEX, recordClass) != LUA_TTABLE) {
        lua_pop(m_state, 1);
        lua_createtable(m_state, 0, 1);
        lua_pushstring(m_state, kBindingMetatableName);
        lua_setfield(m_state, -2, "__metatable");
        lua_pushvalue(m_state, -1);
        lua_rawsetp(m_state, LUA_REGISTRYINDEX, recordClass);
    }
    lua_setmetatable(m_state, -2);
    return memory;
}

void ScriptManager::bindTopAsClosure(const char* name, int (*thunk)(lua_State*), const void* object,
                                     const void* recordClass)
{
    lua_pushcclosure(m_state, thunk, 1);
    lua_setglobal(m_state, name);
    noteBinding(name, true, object, thunk, recordClass);
}

void ScriptManager::noteBinding(const char* name, bool bound, const void* object, int (*thunk)(lua_State*),
                                const void* recordClass)
{
    auto found = m_boundGlobals.find(name);
    if (found == m_boundGlobals.end()) {
        found = m_boundGlobals.emplace(name, BoundGlobal{m_bindingOrder.size(), nullptr, nullptr}).first;
        m_bindingOrder.push_back(GlobalBinding{name, false});
    }
    found->second.object = object;
    found->second.thunk = thunk;
    found->second.recordClass = recordClass;
    m_bindingOrder[found->second.orderIndex].bound = bound;
}

void* ScriptManager::testBindingRecord(lua_State* state, int index, const void* recordClass)
{
    if (!recordClass || lua_type(state, index) != LUA_TUSERDATA || !lua_checkstack(state, 2) ||
        !lua_getmetatable(state, index)) {
        return nullptr;
    }
    lua_rawgetp(state, LUA_REGISTRYINDEX, recordClass);
    const bool ofThatClass = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return ofThatClass ? lua_touserdata(state, index) : nullptr;
}

void* ScriptManager::bindingRecord(lua_State* state, const void* recordClass)
{
    // The debug library could put any value in a closure's upvalue: only a record of the class the
    // function casts it to is read.
    void* record = testBindingRecord(state, lua_upvalueindex(1), recordClass);
    if (!record) {
        luaL_error(state, "a game function was called with a binding that is not its own");
    }
    return record;
}

void ScriptManager::releaseObject(const void* object)
{
    if (!m_state || !object || !lua_checkstack(m_state, 2)) {
        return;
    }
    for (auto& [name, global] : m_boundGlobals) {
        if (global.object != object) {
            continue;
        }
        // Only a closure this manager made holds a binding record; a script may have put
        // something else under the name since.
        lua_getglobal(m_state, name.c_str());
        if (lua_tocfunction(m_state, -1) == global.thunk && lua_getupvalue(m_state, -1, 1)) {
            if (auto* record = static_cast<BindingRecord*>(testBindingRecord(m_state, -1, global.recordClass))) {
                record->object = nullptr;
            }
            lua_pop(m_state, 1);
        }
        lua_pop(m_state, 1);
        global.object = nullptr;
    }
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
