#include "game/play/ScriptManager.h"

#include <lua.hpp>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

// Lua's count hook is the only way to stop a script, but a hook belongs to one thread, counts only
// that thread's instructions, and the debug library lets a script replace it. So the guard hook is
// on every thread from its birth (a thread inherits its creator's hook, and the game's own threads
// are given it), each thread reports its instructions to one budget per run, and scripts get
// coroutine and hook functions that keep the guard under whatever they ask for.
//
// Lua runs a finalizer with every hook off, so no guard could end one that loops, and level scripts
// have no need of finalizers. So no metatable with a __gc field is set by a script, and none that the
// libraries gave a __gc (file handles, the auxiliary library's buffers) is changed by a script or
// handed to one, nor is the registry that holds them: the finalizer called is whatever __gc the
// metatable holds when the object goes, however late it was put there.

namespace {

// Its address is the registry key of a table, weak in its keys, from a thread to the hook a
// script set on it: {function, mask, count, instructions since its count hook last ran}.
const char kScriptHooksKey = 0;
// Its address is the registry key of the coroutine that runs script hooks, kept for reuse.
const char kHookRunnerKey = 0;

enum ScriptHookField { kHookFunction = 1, kHookMask, kHookCount, kHookPending };

const char* const kHookEventNames[] = {"call", "return", "line", "count", "tail call"};

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

enum class RunLimit { kNone, kInstructions, kTime };

int s_runDepth = 0;
long long s_instructionsCounted = 0;
ScriptManager::RunClock s_runClock = steadySeconds;
double s_runStartSeconds = 0.0;
// The first limit the latest outermost run passed; it stays passed until the next one begins.
RunLimit s_limitPassed = RunLimit::kNone;
double s_waitStartSeconds = 0.0;

// Inside a script's hook: the coroutine that runs it and the thread it serves, so that the hook
// functions called from it without a thread mean the hooked one, as they would in plain Lua.
struct HookService {
    lua_State* runner = nullptr;
    lua_State* hooked = nullptr;
};
HookService s_hookService;

bool budgetSpent()
{
    if (s_runDepth == 0) {
        return false;
    }
    if (s_limitPassed == RunLimit::kNone && s_instructionsCounted > ScriptManager::getInstructionBudget()) {
        s_limitPassed = RunLimit::kInstructions;
    }
    return s_limitPassed != RunLimit::kNone;
}

// The error that ends a run, naming the limit it passed; level 0 points at the Lua code a hook
// interrupted, level 1 at the caller of a C function.
int raiseBudgetSpent(lua_State* L, int level)
{
    luaL_where(L, level);
    if (s_limitPassed == RunLimit::kTime) {
        char seconds[32];
        std::snprintf(seconds, sizeof(seconds), "%g", ScriptManager::kRunTimeLimitSeconds);
        lua_pushfstring(L, "stopped after running for more than %s s without returning or yielding", seconds);
    } else {
        lua_pushfstring(L, "stopped after %d instructions without returning or yielding",
                        ScriptManager::getInstructionBudget());
    }
    lua_concat(L, 2);
    return lua_error(L);
}

// A thread whose count starts afresh may have left up to one report uncounted. False, with
// nothing charged, once the budget is spent.
bool chargeFreshCount()
{
    if (budgetSpent()) {
        return false;
    }
    if (s_runDepth > 0) {
        s_instructionsCounted += ScriptManager::kInstructionsPerCheck;
    }
    return !budgetSpent();
}

void charge(lua_State* L, int instructions)
{
    if (s_runDepth == 0) {
        // The developer console's own chunks run outside any run.
        return;
    }
    s_instructionsCounted += instructions;
    if (s_limitPassed == RunLimit::kNone && s_runClock() - s_runStartSeconds > ScriptManager::kRunTimeLimitSeconds) {
        s_limitPassed = RunLimit::kTime;
    }
    if (!budgetSpent()) {
        return;
    }
    // From here on every instruction of this thread fails, so a script that catches the error
    // cannot go on looping.
    lua_sethook(L, lua_gethook(L), lua_gethookmask(L) | LUA_MASKCOUNT, 1);
    raiseBudgetSpent(L, 0);
}

void guardHook(lua_State* L, lua_Debug*)
{
    charge(L, lua_gethookcount(L));
}

void chainedHook(lua_State* L, lua_Debug* event);

void installGuard(lua_State* thread)
{
    lua_sethook(thread, guardHook, LUA_MASKCOUNT, ScriptManager::kInstructionsPerCheck);
}

// Pushes the table of script hooks, made anew if a script has done away with it.
void pushScriptHooks(lua_State* L)
{
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kScriptHooksKey) == LUA_TTABLE) {
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kScriptHooksKey);
}

// Pushes the thread as a value on L's stack.
void pushThreadValue(lua_State* L, lua_State* thread)
{
    if (thread == L) {
        lua_pushthread(L);
        return;
    }
    lua_pushthread(thread);
    lua_xmove(thread, L, 1);
}

// Pushes the script's hook record of the thread whose value is at the index, or nil.
bool pushScriptHook(lua_State* L, int threadIndex)
{
    threadIndex = lua_absindex(L, threadIndex);
    pushScriptHooks(L);
    lua_pushvalue(L, threadIndex);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    return lua_type(L, -1) == LUA_TTABLE;
}

int integerField(lua_State* L, int recordIndex, int field)
{
    lua_rawgeti(L, recordIndex, field);
    const lua_Integer value = lua_tointeger(L, -1);
    lua_pop(L, 1);
    return value < 0 ? 0 : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// The record at the index (or none, for a value that is not one) decides the thread's hook: the
// guard's count, or the script's when it asks for a shorter one, plus the events it wants.
void applyHooks(lua_State* L, lua_State* thread, int recordIndex)
{
    if (lua_type(L, recordIndex) != LUA_TTABLE) {
        installGuard(thread);
        return;
    }
    const int mask = integerField(L, recordIndex, kHookMask);
    const int count = integerField(L, recordIndex, kHookCount);
    const bool shorterCount = (mask & LUA_MASKCOUNT) && count > 0 && count < ScriptManager::kInstructionsPerCheck;
    lua_sethook(thread, chainedHook, mask | LUA_MASKCOUNT, shorterCount ? count : ScriptManager::kInstructionsPerCheck);
}

// Whether the hook coroutine at the top of L's stack can take another hook now.
bool isIdleRunner(lua_State* L)
{
    lua_State* runner = lua_tothread(L, -1);
    lua_Debug frame;
    return runner && runner != L && lua_status(runner) == LUA_OK && lua_gettop(runner) == 0 &&
           lua_getstack(runner, 0, &frame) == 0;
}

// Runs the script's hook function, which the record at the index holds, for L's event. Not on L:
// Lua runs no hooks on a thread while its hook runs, so a hook function that loops there could
// not be stopped. It runs in a coroutine of its own that carries the guard, and what it raises
// goes on in L, as an error in a hook does.
void runScriptHook(lua_State* L, int recordIndex, int event, int line)
{
    recordIndex = lua_absindex(L, recordIndex);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kHookRunnerKey);
    bool shared = isIdleRunner(L);
    if (!shared) {
        lua_pop(L, 1);
        if (!chargeFreshCount()) {
            raiseBudgetSpent(L, 0);
        }
        lua_newthread(L);
        installGuard(lua_tothread(L, -1));
    } else if (lua_gethook(lua_tothread(L, -1)) != guardHook) {
        installGuard(lua_tothread(L, -1));
    }
    lua_State* runner = lua_tothread(L, -1);
    lua_rawgeti(L, recordIndex, kHookFunction);
    lua_pushstring(L, kHookEventNames[event >= 0 && event <= LUA_HOOKTAILCALL ? event : LUA_HOOKCOUNT]);
    if (line >= 0) {
        lua_pushinteger(L, line);
    } else {
        lua_pushnil(L);
    }
    lua_xmove(L, runner, 3);

    const HookService outer = s_hookService;
    s_hookService = HookService{runner, L};
    const int status = lua_resume(runner, L, 2);
    s_hookService = outer;

    if (status == LUA_OK) {
        lua_settop(runner, 0);
        if (shared) {
            lua_pop(L, 1);
        } else {
            lua_rawsetp(L, LUA_REGISTRYINDEX, &kHookRunnerKey);
        }
        return;
    }
    if (status == LUA_YIELD) {
        lua_settop(runner, 0);
        lua_pushliteral(L, "attempt to yield from inside a hook");
    } else {
        lua_xmove(runner, L, 1);
    }
    // The runner is dead or stuck and is not used again: the next hook makes a new one.
    lua_error(L);
}

void chainedHook(lua_State* L, lua_Debug* event)
{
    if (event->event == LUA_HOOKCOUNT) {
        charge(L, lua_gethookcount(L));
    }
    if (!lua_checkstack(L, 8)) {
        return;
    }
    const int top = lua_gettop(L);
    lua_pushthread(L);
    if (!pushScriptHook(L, -1)) {
        lua_settop(L, top);
        return;
    }
    const int record = lua_gettop(L);
    const int mask = integerField(L, record, kHookMask);
    if (event->event == LUA_HOOKCOUNT) {
        const int count = integerField(L, record, kHookCount);
        if (!(mask & LUA_MASKCOUNT) || count <= 0) {
            lua_settop(L, top);
            return;
        }
        // The thread may count in the guard's steps, longer or shorter than the script's.
        const long long pending = static_cast<long long>(integerField(L, record, kHookPending)) + lua_gethookcount(L);
        const bool due = pending >= count;
        lua_pushinteger(L, due ? pending - count : pending);
        lua_rawseti(L, record, kHookPending);
        if (!due) {
            lua_settop(L, top);
            return;
        }
    }
    charge(L, ScriptManager::kInstructionsPerScriptHook);
    runScriptHook(L, record, event->event, event->currentline);
    lua_settop(L, top);
}

// The thread a hook function means: the one given as its first argument, else the one that
// called it (the hooked one, inside a script's hook).
lua_State* hookTarget(lua_State* L, int& argument)
{
    if (lua_isthread(L, 1)) {
        argument = 1;
        return lua_tothread(L, 1);
    }
    argument = 0;
    return L == s_hookService.runner && s_hookService.hooked ? s_hookService.hooked : L;
}

// debug.sethook([thread,] [function, mask [, count]]), as in plain Lua, except that the game's
// guard stays under whatever the script sets and takes the script's hook along.
int guardedSetHook(lua_State* L)
{
    int argument = 0;
    lua_State* target = hookTarget(L, argument);
    int mask = 0;
    int count = 0;
    if (!lua_isnoneornil(L, argument + 1)) {
        const char* events = luaL_checkstring(L, argument + 2);
        luaL_checktype(L, argument + 1, LUA_TFUNCTION);
        const lua_Integer asked = luaL_optinteger(L, argument + 3, 0);
        count = asked < 0 ? 0 : asked > INT_MAX ? INT_MAX : static_cast<int>(asked);
        for (const char* letter = events; *letter; ++letter) {
            mask |= *letter == 'c' ? LUA_MASKCALL : *letter == 'r' ? LUA_MASKRET : *letter == 'l' ? LUA_MASKLINE : 0;
        }
        if (count > 0) {
            mask |= LUA_MASKCOUNT;
        }
    }
    if (!chargeFreshCount()) {
        return raiseBudgetSpent(L, 1);
    }
    lua_settop(L, argument + 1);
    pushScriptHooks(L);
    pushThreadValue(L, target);
    if (mask == 0) {
        lua_pushnil(L);
    } else {
        lua_createtable(L, 4, 0);
        lua_pushvalue(L, argument + 1);
        lua_rawseti(L, -2, kHookFunction);
        lua_pushinteger(L, mask);
        lua_rawseti(L, -2, kHookMask);
        lua_pushinteger(L, count);
        lua_rawseti(L, -2, kHookCount);
        lua_pushinteger(L, 0);
        lua_rawseti(L, -2, kHookPending);
    }
    lua_pushvalue(L, -1);
    lua_insert(L, -3);
    lua_rawset(L, -4);
    applyHooks(L, target, -1);
    return 0;
}

// debug.gethook([thread]): the hook the script set, as plain Lua reports it; nothing when none.
int guardedGetHook(lua_State* L)
{
    int argument = 0;
    lua_State* target = hookTarget(L, argument);
    pushThreadValue(L, target);
    if (!pushScriptHook(L, -1)) {
        return 0;
    }
    const int record = lua_gettop(L);
    const int mask = integerField(L, record, kHookMask);
    char events[4];
    int length = 0;
    if (mask & LUA_MASKCALL) {
        events[length++] = 'c';
    }
    if (mask & LUA_MASKRET) {
        events[length++] = 'r';
    }
    if (mask & LUA_MASKLINE) {
        events[length++] = 'l';
    }
    lua_rawgeti(L, record, kHookFunction);
    lua_pushlstring(L, events, static_cast<size_t>(length));
    lua_pushinteger(L, integerField(L, record, kHookCount));
    return 3;
}

// coroutine.create(function), as in plain Lua, with the guard on the new coroutine.
int guardedCreate(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    if (!chargeFreshCount()) {
        return raiseBudgetSpent(L, 1);
    }
    lua_State* coroutine = lua_newthread(L);
    installGuard(coroutine);
    lua_pushvalue(L, 1);
    lua_xmove(L, coroutine, 1);
    return 1;
}

// Resumes the coroutine with L's top arguments; the count of results moved to L, or -1 with the
// error value on L. As the coroutine library does.
int resumeFromWrap(lua_State* L, lua_State* coroutine, int argumentCount)
{
    if (!lua_checkstack(coroutine, argumentCount)) {
        lua_pushliteral(L, "too many arguments to resume");
        return -1;
    }
    if (lua_status(coroutine) == LUA_OK && lua_gettop(coroutine) == 0) {
        lua_pushliteral(L, "cannot resume dead coroutine");
        return -1;
    }
    lua_xmove(L, coroutine, argumentCount);
    const int status = lua_resume(coroutine, L, argumentCount);
    if (status != LUA_OK && status != LUA_YIELD) {
        lua_xmove(coroutine, L, 1);
        return -1;
    }
    const int resultCount = lua_gettop(coroutine);
    if (!lua_checkstack(L, resultCount + 1)) {
        lua_pop(coroutine, resultCount);
        lua_pushliteral(L, "too many results to resume");
        return -1;
    }
    lua_xmove(coroutine, L, resultCount);
    return resultCount;
}

int callWrapped(lua_State* L)
{
    lua_State* coroutine = lua_tothread(L, lua_upvalueindex(1));
    const int resultCount = resumeFromWrap(L, coroutine, lua_gettop(L));
    if (resultCount >= 0) {
        return resultCount;
    }
    if (lua_type(L, -1) == LUA_TSTRING) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

// coroutine.wrap(function), as in plain Lua, on a coroutine made by guardedCreate.
int guardedWrap(lua_State* L)
{
    guardedCreate(L);
    lua_pushcclosure(L, callWrapped, 1);
    return 1;
}

bool holdsFinalizer(lua_State* L, int metatableIndex)
{
    if (lua_type(L, metatableIndex) != LUA_TTABLE) {
        return false;
    }
    metatableIndex = lua_absindex(L, metatableIndex);
    lua_pushliteral(L, "__gc");
    const bool holds = lua_rawget(L, metatableIndex) != LUA_TNIL;
    lua_pop(L, 1);
    return holds;
}

int refuseFinalizer(lua_State* L, const char* function)
{
    return luaL_error(L, "%s: a metatable with __gc is refused, as a finalizer runs where no limit can end it",
                      function);
}

int refuseLibraryMetatable(lua_State* L, const char* function)
{
    return luaL_error(L, "%s: this metatable holds a finalizer of the game's libraries and is not given to scripts",
                      function);
}

// Raises the refusal when setting the metatable at 2 on the value at 1 would give it a finalizer of
// the script's, or change one a library gave it.
void checkMetatableChange(lua_State* L, const char* function)
{
    if (holdsFinalizer(L, 2)) {
        refuseFinalizer(L, function);
    }
    if (lua_getmetatable(L, 1)) {
        if (holdsFinalizer(L, -1)) {
            refuseLibraryMetatable(L, function);
        }
        lua_pop(L, 1);
    }
}

// setmetatable(table, metatable), as in plain Lua, under the rules on finalizers.
int guardedSetMetatable(lua_State* L)
{
    const int type = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL) {
        return luaL_error(L, "cannot change a protected metatable");
    }
    checkMetatableChange(L, "setmetatable");
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// debug.setmetatable(value, metatable), as in plain Lua, under the rules on finalizers.
int guardedDebugSetMetatable(lua_State* L)
{
    const int type = lua_type(L, 2);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    checkMetatableChange(L, "debug.setmetatable");
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// getmetatable(value), as in plain Lua, except for a metatable that holds a finalizer.
int guardedGetMetatable(lua_State* L)
{
    luaL_checkany(L, 1);
    if (!lua_getmetatable(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL) {
        return 1;
    }
    if (holdsFinalizer(L, -1)) {
        return refuseLibraryMetatable(L, "getmetatable");
    }
    return 1;
}

// debug.getmetatable(value), as in plain Lua, except for a metatable that holds a finalizer.
int guardedDebugGetMetatable(lua_State* L)
{
    luaL_checkany(L, 1);
    if (!lua_getmetatable(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    if (holdsFinalizer(L, -1)) {
        return refuseLibraryMetatable(L, "debug.getmetatable");
    }
    return 1;
}

// The registry holds the metatables of file handles and buffers by name.
int refusedGetRegistry(lua_State* L)
{
    return luaL_error(L, "debug.getregistry: the registry holds finalizers of the game's libraries and is not "
                         "given to scripts");
}

// The io library makes the file metatable its own __index, so any file handle would hand it out
// (io.stdout.__index); the methods go to a table of their own.
void separateFileMethods(lua_State* L)
{
    if (luaL_getmetatable(L, LUA_FILEHANDLE) != LUA_TTABLE) {
        lua_pop(L, 1);
        return;
    }
    lua_newtable(L);
    lua_pushnil(L);
    while (lua_next(L, -3)) {
        if (lua_type(L, -2) == LUA_TSTRING && std::strncmp(lua_tostring(L, -2), "__", 2) != 0) {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, -4);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

int refusedLoadLib(lua_State* L)
{
    return luaL_error(L, "package.loadlib: native libraries are not loaded by scripts");
}

// Lua 5.3 searches for a module in this order: preload, Lua files, native libraries, native
// libraries by their root name. Only the first two stay.
void dropNativeSearchers(lua_State* L)
{
    const int top = lua_gettop(L);
    if (lua_getglobal(L, LUA_LOADLIBNAME) == LUA_TTABLE && lua_getfield(L, -1, "searchers") == LUA_TTABLE) {
        for (lua_Integer index = luaL_len(L, -1); index > 2; --index) {
            lua_pushnil(L);
            lua_rawseti(L, -2, index);
        }
    }
    lua_settop(L, top);
}

void replaceField(lua_State* L, const char* library, const char* name, lua_CFunction function)
{
    if (lua_getglobal(L, library) == LUA_TTABLE) {
        lua_pushcfunction(L, function);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

} // namespace

void ScriptManager::installScriptGuard()
{
    s_runDepth = 0;
    s_instructionsCounted = 0;
    s_limitPassed = RunLimit::kNone;
    s_hookService = HookService{};
    installGuard(m_state);
    // The library's own versions would let a script's coroutines start uncounted or its hook
    // take the guard's place; they are reachable from nowhere else.
    replaceField(m_state, LUA_COLIBNAME, "create", guardedCreate);
    replaceField(m_state, LUA_COLIBNAME, "wrap", guardedWrap);
    replaceField(m_state, LUA_DBLIBNAME, "sethook", guardedSetHook);
    replaceField(m_state, LUA_DBLIBNAME, "gethook", guardedGetHook);
    // The same holds for the functions that could give a script a finalizer.
    replaceField(m_state, "_G", "setmetatable", guardedSetMetatable);
    replaceField(m_state, "_G", "getmetatable", guardedGetMetatable);
    replaceField(m_state, LUA_DBLIBNAME, "setmetatable", guardedDebugSetMetatable);
    replaceField(m_state, LUA_DBLIBNAME, "getmetatable", guardedDebugGetMetatable);
    replaceField(m_state, LUA_DBLIBNAME, "getregistry", refusedGetRegistry);
    separateFileMethods(m_state);
    // A native library would bring all of the library's own versions back (the Lua library itself
    // opens a fresh base or debug library), and anything else native with them.
    replaceField(m_state, LUA_LOADLIBNAME, "loadlib", refusedLoadLib);
    dropNativeSearchers(m_state);
}

void ScriptManager::setRunClock(RunClock clock) { s_runClock = clock ? clock : steadySeconds; }

void ScriptManager::beginGuardedRun(lua_State* thread)
{
    if (s_runDepth == 0) {
        s_instructionsCounted = 0;
        s_limitPassed = RunLimit::kNone;
        s_runStartSeconds = s_runClock();
    } else {
        chargeFreshCount();
    }
    ++s_runDepth;
    if (!thread) {
        return;
    }
    // A thread left failing every instruction by the last run's end, or carrying a script's hook,
    // gets its hooks set anew; a plain guarded one keeps its count.
    if (lua_gethook(thread) == guardHook && lua_gethookcount(thread) == kInstructionsPerCheck) {
        return;
    }
    if (!lua_checkstack(thread, 4)) {
        installGuard(thread);
        return;
    }
    const int top = lua_gettop(thread);
    pushThreadValue(thread, thread);
    pushScriptHook(thread, -1);
    applyHooks(thread, thread, -1);
    lua_settop(thread, top);
}

void ScriptManager::endGuardedRun()
{
    if (s_runDepth > 0) {
        --s_runDepth;
    }
}

void ScriptManager::beginUncountedWait() { s_waitStartSeconds = s_runClock(); }

void ScriptManager::endUncountedWait()
{
    if (s_runDepth > 0) {
        s_runStartSeconds += s_runClock() - s_waitStartSeconds;
    }
}

bool ScriptManager::isRunBudgetSpent() { return budgetSpent(); }

long long ScriptManager::getInstructionsCounted() { return s_instructionsCounted; }

void ScriptManager::clearScriptHooks(lua_State* thread)
{
    if (!thread) {
        return;
    }
    if (lua_gethook(thread) != guardHook && lua_checkstack(thread, 4)) {
        const int top = lua_gettop(thread);
        pushScriptHooks(thread);
        pushThreadValue(thread, thread);
        lua_pushnil(thread);
        lua_rawset(thread, -3);
        lua_settop(thread, top);
    }
    installGuard(thread);
}
