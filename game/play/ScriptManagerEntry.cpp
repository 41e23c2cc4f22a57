#include "game/play/ScriptManager.h"
#include "game/play/ScriptManagerGuard.h"

#include <lua.hpp>

#include <string>
#include <vector>

#include "KEngine.h"

// Every way the game enters the script state. Lua runs a metamethod wherever the game reads or
// writes a table through the plain API, and an error outside a protected call aborts the program,
// so the game makes no call into the state except inside a protected one: script code that it
// reaches runs as a guarded run, and the game's own stores and releases are raw.
//
// The C functions it calls so (the helpers) are the game's own: a script never gets one (see
// ScriptManagerDebug.cpp), and each takes only what the game handed it, as a script that called one
// with other values would have it read through whatever pointer they held.

namespace {

using scriptguard::Function;

// A helper's call that the game has made and that has not returned yet.
struct HelperCall {
    Function helper;
    lua_State* thread;
    // None, or one: a light userdata.
    int argumentCount;
    const void* argument;
    // Frames of the thread below the helper's own.
    int framesBelow;
};
// In the order they were made: a helper may reach script code that makes the game call another.
std::vector<HelperCall> s_helperCalls;

// Lists the helper's call for as long as it lives.
class ListedHelperCall {
public:
    ListedHelperCall(Function helper, lua_State* thread, int argumentCount)
    {
        const void* argument = argumentCount == 1 ? lua_touserdata(thread, -1) : nullptr;
        s_helperCalls.push_back(HelperCall{helper, thread, argumentCount, argument, scriptguard::stackDepth(thread)});
    }
    ~ListedHelperCall() { s_helperCalls.pop_back(); }
    ListedHelperCall(const ListedHelperCall&) = delete;
    ListedHelperCall& operator=(const ListedHelperCall&) = delete;
};

// Its address is the registry key of the table that keeps the game's coroutines alive.
const char kThreadAnchorKey = 0;
// Its address is the registry key of the table that lists, for every object bound to scripts, the
// binding records made for it, so that releasing the object reaches every record wherever scripts
// have copied the closures that hold them.
const char kBindingRecordsKey = 0;

// What getmetatable answers for a binding record, in place of its metatable.
const char* const kBindingMetatableName = "game function binding";

// Pushes the global of that name as a script reading it would.
void pushNamedGlobal(lua_State* L, const std::string& name)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlstring(L, name.data(), name.size());
    lua_gettable(L, -2);
}

// Pushes the global named by the string that the light userdata at index 1 points to.
int readGlobal(lua_State* L)
{
    pushNamedGlobal(L, *static_cast<const std::string*>(scriptguard::handedArgument(L, readGlobal)));
    return 1;
}

// Calls the global function named so, with no arguments and no results: true; false, with nothing
// called, when the global is no function.
int callGlobalFunction(lua_State* L)
{
    pushNamedGlobal(L, *static_cast<const std::string*>(scriptguard::handedArgument(L, callGlobalFunction)));
    if (!lua_isfunction(L, -1)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_call(L, 0, 0);
    lua_pushboolean(L, 1);
    return 1;
}

// Pushes a new coroutine, anchored.
int anchorNewThread(lua_State* L)
{
    scriptguard::handedArgument(L, anchorNewThread);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kThreadAnchorKey) != LUA_TTABLE) {
        return 0;
    }
    lua_State* thread = lua_newthread(L);
    lua_pushlightuserdata(L, thread);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    return 1;
}

// Lets the coroutine that the light userdata at index 1 carries go.
int releaseThread(lua_State* L)
{
    scriptguard::handedArgument(L, releaseThread);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kThreadAnchorKey) == LUA_TTABLE) {
        lua_pushvalue(L, 1);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    return 0;
}

struct BindingRequest {
    const char* name;
    int (*function)(lua_State*);
    // For a member binding; a plain one has no record.
    std::size_t recordSize;
    const void* recordClass;
    const void* object;
};

// Makes the binding that the light userdata at index 1 asks for and stores it as its global, raw;
// pushes the record's userdata, or nil for a plain binding.
int makeBinding(lua_State* L)
{
    const BindingRequest& request = *static_cast<const BindingRequest*>(scriptguard::handedArgument(L, makeBinding));
    if (request.recordSize == 0) {
        lua_pushcclosure(L, request.function, 0);
        lua_pushnil(L);
    } else {
        lua_newuserdata(L, request.recordSize);
        // The metatable is protected, so no script can reach it to give it to a value of its own.
        if (lua_rawgetp(L, LUA_REGISTRYINDEX, request.recordClass) != LUA_TTABLE) {
            lua_pop(L, 1);
            lua_createtable(L, 0, 1);
            lua_pushstring(L, kBindingMetatableName);
            lua_setfield(L, -2, "__metatable");
            lua_pushvalue(L, -1);
            lua_rawsetp(L, LUA_REGISTRYINDEX, request.recordClass);
        }
        lua_setmetatable(L, -2);
        // Listed under its object.
        lua_rawgetp(L, LUA_REGISTRYINDEX, &kBindingRecordsKey);
        lua_rawgetp(L, -1, request.object);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_rawsetp(L, -3, request.object);
        }
        lua_pushvalue(L, -3);
        lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
        lua_pop(L, 2);
        lua_pushvalue(L, -1);
        lua_pushcclosure(L, request.function, 1);
        lua_insert(L, -2);
    }
    // The closure, then the record or nil.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, request.name);
    lua_pushvalue(L, -4);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return 1;
}

// Empties every binding record of the object that the light userdata at index 1 carries, and
// forgets them.
int releaseBindingRecords(lua_State* L)
{
    const void* object = scriptguard::handedArgument(L, releaseBindingRecords);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kBindingRecordsKey) != LUA_TTABLE) {
        return 0;
    }
    if (lua_rawgetp(L, -1, object) == LUA_TTABLE) {
        const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, -1));
        for (lua_Integer index = 1; index <= count; ++index) {
            lua_rawgeti(L, -1, index);
            if (auto* record = static_cast<ScriptManager::BindingRecord*>(lua_touserdata(L, -1))) {
                record->object = nullptr;
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_rawsetp(L, -2, object);
    return 0;
}

} // namespace

namespace scriptguard {

bool isHelperRunning(Function function)
{
    for (const HelperCall& call : s_helperCalls) {
        if (call.helper == function) {
            return true;
        }
    }
    return false;
}

void appendHelperFrames(lua_State* thread, std::vector<int>& framesBelow)
{
    for (const HelperCall& call : s_helperCalls) {
        if (call.thread == thread) {
            framesBelow.push_back(call.framesBelow);
        }
    }
}

const void* handedArgument(lua_State* state, Function helper)
{
    // The latest call of this helper on this thread is the one running, if the game made it: its
    // frame stands where the game put it, over as many frames as it found.
    for (auto call = s_helperCalls.rbegin(); call != s_helperCalls.rend(); ++call) {
        if (call->helper != helper || call->thread != state) {
            continue;
        }
        const bool asHanded = lua_gettop(state) == call->argumentCount &&
                              (call->argumentCount == 0 ||
                               (lua_islightuserdata(state, 1) && lua_touserdata(state, 1) == call->argument)) &&
                              stackDepth(state) == call->framesBelow + 1;
        if (asHanded) {
            return call->argument;
        }
        break;
    }
    luaL_error(state, "a function of the game's own was called with what the game did not hand it");
    return nullptr;
}

} // namespace scriptguard

int ScriptManager::callGuarded(lua_State* thread, int argumentCount, int resultCount)
{
    beginGuardedRun(thread);
    const int status = lua_pcall(thread, argumentCount, resultCount, 0);
    endGuardedRun();
    return status;
}

int ScriptManager::enterScripts(lua_State* thread, int (*function)(lua_State*), int argumentCount, int resultCount)
{
    const ListedHelperCall listed(function, thread, argumentCount);
    lua_pushcfunction(thread, function);
    lua_insert(thread, -argumentCount - 1);
    return callGuarded(thread, argumentCount, resultCount);
}

int ScriptManager::enterAsGame(lua_State* thread, int (*function)(lua_State*), int argumentCount, int resultCount)
{
    const ListedHelperCall listed(function, thread, argumentCount);
    lua_pushcfunction(thread, function);
    lua_insert(thread, -argumentCount - 1);
    const GameCode gameCode;
    return lua_pcall(thread, argumentCount, resultCount, 0);
}

bool ScriptManager::pushGlobal(lua_State* thread, const std::string& name)
{
    if (!lua_checkstack(thread, 4)) {
        return false;
    }
    // Without a metatable on _G a lookup runs no script code and cannot fail, so the raw one, which
    // needs no protected call, is the same; the game looks up a function for every message.
    lua_rawgeti(thread, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    if (!lua_getmetatable(thread, -1)) {
        {
            const GameCode gameCode;
            lua_getfield(thread, -1, name.c_str());
        }
        lua_remove(thread, -2);
        return true;
    }
    lua_pop(thread, 2);
    lua_pushlightuserdata(thread, const_cast<std::string*>(&name));
    if (enterScripts(thread, readGlobal, 1, 1) != LUA_OK) {
        logScriptLine("lua " + name + ": " + errorText(thread, -1));
        lua_pop(thread, 1);
        return false;
    }
    return true;
}

bool ScriptManager::callFunction(const std::string& name)
{
    if (!m_state || name.empty() || !lua_checkstack(m_state, 4)) {
        return false;
    }
    const int top = lua_gettop(m_state);
    lua_pushlightuserdata(m_state, const_cast<std::string*>(&name));
    const int status = enterScripts(m_state, callGlobalFunction, 1, 1);
    if (status != LUA_OK) {
        logScriptLine("lua " + name + ": " + errorText(m_state, -1));
    }
    const bool called = status == LUA_OK && lua_toboolean(m_state, -1);
    lua_settop(m_state, top);
    return called;
}

void ScriptManager::makeGameTables()
{
    lua_newtable(m_state);
    lua_rawsetp(m_state, LUA_REGISTRYINDEX, &kBindingRecordsKey);
}

void ScriptManager::makeThreadAnchor()
{
    lua_newtable(m_state);
    lua_rawsetp(m_state, LUA_REGISTRYINDEX, &kThreadAnchorKey);
}

lua_State* ScriptManager::newThread()
{
    // Scripts that start coroutines reach here while the main state waits inside a resume, so
    // the room on its stack is checked, not assumed.
    if (!m_state || !lua_checkstack(m_state, 6)) {
        return nullptr;
    }
    const int top = lua_gettop(m_state);
    lua_State* thread = nullptr;
    if (enterAsGame(m_state, anchorNewThread, 0, 1) == LUA_OK) {
        thread = lua_tothread(m_state, -1);
    }
    lua_settop(m_state, top);
    if (thread) {
        clearScriptHooks(thread);
    }
    return thread;
}

void ScriptManager::closeThread(lua_State* thread)
{
    m_threadsHanded.erase(thread);
    if (!m_state || !thread || !lua_checkstack(m_state, 5)) {
        return;
    }
    const int top = lua_gettop(m_state);
    lua_pushlightuserdata(m_state, thread);
    enterAsGame(m_state, releaseThread, 1, 0);
    lua_settop(m_state, top);
}

bool ScriptManager::mayBeHeldByScripts(lua_State* thread)
{
    return s_instance && !s_instance->m_threadsHanded.empty() && s_instance->m_threadsHanded.count(thread) > 0;
}

void ScriptManager::noteHandedToScripts(lua_State* thread)
{
    // Only the game's own coroutines are noted, so that the note lasts no longer than the game holds
    // them: closeThread forgets it.
    lua_State* state = s_instance ? s_instance->m_state : nullptr;
    if (!state || !thread || !lua_checkstack(state, 2)) {
        return;
    }
    bool anchored = false;
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &kThreadAnchorKey) == LUA_TTABLE) {
        anchored = lua_rawgetp(state, -1, thread) == LUA_TTHREAD;
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    if (anchored) {
        s_instance->m_threadsHanded.insert(thread);
    }
}

void* ScriptManager::bindGlobal(const char* name, int (*function)(lua_State*), std::size_t recordSize,
                                const void* recordClass, const void* object)
{
    if (!m_state || !lua_checkstack(m_state, 8)) {
        noteBinding(name, false, nullptr);
        return nullptr;
    }
    const int top = lua_gettop(m_state);
    BindingRequest request{name, function, recordSize, recordClass, object};
    lua_pushlightuserdata(m_state, &request);
    const int status = enterAsGame(m_state, makeBinding, 1, 1);
    void* record = status == LUA_OK ? lua_touserdata(m_state, -1) : nullptr;
    if (status != LUA_OK) {
        KEngine::logMessage("script manager: %s could not be bound: %s", name, errorText(m_state, -1).c_str());
    }
    lua_settop(m_state, top);
    noteBinding(name, status == LUA_OK, object);
    return record;
}

void ScriptManager::releaseObject(const void* object)
{
    if (!m_state || !object || !lua_checkstack(m_state, 5)) {
        return;
    }
    const int top = lua_gettop(m_state);
    lua_pushlightuserdata(m_state, const_cast<void*>(object));
    if (enterAsGame(m_state, releaseBindingRecords, 1, 0) != LUA_OK) {
        KEngine::logMessage("script manager: the script functions of an object could not be released: %s",
                            errorText(m_state, -1).c_str());
    }
    lua_settop(m_state, top);
    for (auto& [name, global] : m_boundGlobals) {
        if (global.object == object) {
            global.object = nullptr;
        }
    }
}
