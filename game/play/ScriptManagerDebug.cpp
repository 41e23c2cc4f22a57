#include "game/play/ScriptManager.h"
#include "game/play/ScriptManagerGuard.h"

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

// The debug library as scripts have it. A hook a script sets keeps the game's count hook under it
// and runs on a coroutine of its own that carries the guard, since Lua runs no hooks on a thread
// while its hook runs and a hook function that looped there could not be stopped. Inside that
// coroutine the debug and coroutine functions see what they would in plain Lua, where a hook's
// frames stand on top of the hooked thread's: levels past the hook's own frames go on into the
// hooked thread, and the hooked thread is the running one. A script's hook runs only while a script
// does, never while the game does its own work on the state.
//
// Plain Lua, which the game would call from C, has no frames for the C functions through which the
// game enters the state (see ScriptManagerEntry.cpp): the levels a script reaches skip them, so no
// script is handed one of them, their locals, or the values they were handed.
//
// The upvalues of a C function and the stack of a C function's frame belong to its C code, which
// reads them back as it put them there (a binding record, an iterator's string and position, a
// file, a buffer it is filling): another value there crashes the game, so scripts change neither.

namespace {

using scriptguard::Function;

// Its address is the registry key of a table, weak in its keys, from a thread to the hook a
// script set on it: {function, mask, count, instructions since its count hook last ran}.
const char kScriptHooksKey = 0;
// Its address is the registry key of the coroutine that runs script hooks, kept for reuse.
const char kHookRunnerKey = 0;
// Its address is the registry key of the table that keeps each coroutine alive while it runs a
// script's hook, under a light userdata of it.
const char kBusyRunnersKey = 0;

enum ScriptHookField { kHookFunction = 1, kHookMask, kHookCount, kHookPending };

const char* const kHookEventNames[] = {"call", "return", "line", "count", "tail call"};

// As the auxiliary library's traceback elides a deep stack: the first and the last levels.
constexpr int kTracebackFirstLevels = 10;
constexpr int kTracebackLastLevels = 11;

// Inside a script's hook: the coroutine that runs it and the thread it serves.
struct HookService {
    lua_State* runner = nullptr;
    lua_State* hooked = nullptr;
};
HookService s_hookService;

// The library's own functions that the ones below call, filled as they are installed.
Function s_getInfo = nullptr;
Function s_getLocal = nullptr;
Function s_setLocal = nullptr;
Function s_setUpvalue = nullptr;
Function s_running = nullptr;
Function s_isYieldable = nullptr;
Function s_status = nullptr;
Function s_yield = nullptr;

void chainedHook(lua_State* L, lua_Debug* event);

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

// Pushes the thread as a value on L's stack; true for the main thread.
bool pushThreadValue(lua_State* L, lua_State* thread)
{
    if (thread == L) {
        return lua_pushthread(L) == 1;
    }
    if (!lua_checkstack(thread, 1)) {
        lua_pushnil(L);
        return false;
    }
    const bool isMain = lua_pushthread(thread) == 1;
    lua_xmove(thread, L, 1);
    return isMain;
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
    const int mask = lua_type(L, recordIndex) == LUA_TTABLE ? integerField(L, recordIndex, kHookMask) : 0;
    if (mask == 0) {
        scriptguard::installGuardHook(thread);
        return;
    }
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

// Pushes the table of busy hook coroutines, made on first use.
void pushBusyRunners(lua_State* L)
{
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kBusyRunnersKey) == LUA_TTABLE) {
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kBusyRunnersKey);
}

// Runs the script's hook function, which the record at the index holds, for L's event, on the
// hook coroutine; what it raises goes on in L, as an error in a hook does. L's stack is cut back to
// top while the hook runs, as the hook found it: what the game pushed there is nothing for the
// script's hook to find among the hooked frame's values.
void runScriptHook(lua_State* L, int top, int recordIndex, int event, int line)
{
    recordIndex = lua_absindex(L, recordIndex);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kHookRunnerKey);
    const bool shared = isIdleRunner(L);
    if (!shared) {
        lua_pop(L, 1);
        // A coroutine made here counts afresh, so a run that makes many is timed here.
        scriptguard::checkRunLimits(L, 0);
        lua_newthread(L);
        scriptguard::installGuardHook(lua_tothread(L, -1));
    } else if (!scriptguard::hasPlainGuardHook(lua_tothread(L, -1))) {
        scriptguard::installGuardHook(lua_tothread(L, -1));
    }
    lua_State* runner = lua_tothread(L, -1);
    pushBusyRunners(L);
    lua_pushlightuserdata(L, runner);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
    lua_rawgeti(L, recordIndex, kHookFunction);
    lua_pushstring(L, kHookEventNames[event >= 0 && event <= LUA_HOOKTAILCALL ? event : LUA_HOOKCOUNT]);
    if (line >= 0) {
        lua_pushinteger(L, line);
    } else {
        lua_pushnil(L);
    }
    lua_xmove(L, runner, 3);
    lua_settop(L, top);

    const HookService outer = s_hookService;
    s_hookService = HookService{runner, L};
    const int status = lua_resume(runner, L, 2);
    s_hookService = outer;

    pushBusyRunners(L);
    lua_pushlightuserdata(L, runner);
    lua_rawget(L, -2);
    lua_pushlightuserdata(L, runner);
    lua_pushnil(L);
    lua_rawset(L, -4);
    lua_remove(L, -2);
    if (status == LUA_OK) {
        lua_settop(runner, 0);
        if (shared) {
            lua_pop(L, 1);
        } else {
            lua_rawsetp(L, LUA_REGISTRYINDEX, &kHookRunnerKey);
        }
        return;
    }
    lua_pop(L, 1);
    if (status == LUA_YIELD) {
        // coroutine.yield refuses inside a hook; this is for any other way out.
        lua_settop(runner, 0);
        lua_pushliteral(L, "attempt to yield across a C-call boundary");
    } else {
        lua_xmove(runner, L, 1);
    }
    // The runner is dead or stuck and is not used again: the next hook makes a new one.
    lua_error(L);
}

// Whether the event is a call of a helper of the game's, or its return.
bool isHelperEvent(lua_State* L, lua_Debug* event)
{
    if (event->event != LUA_HOOKCALL && event->event != LUA_HOOKRET) {
        return false;
    }
    lua_getinfo(L, "f", event);
    const lua_CFunction function = lua_tocfunction(L, -1);
    lua_pop(L, 1);
    return function && scriptguard::isHelperRunning(function);
}

void runChainedHook(lua_State* L, lua_Debug* event)
{
    if (event->event == LUA_HOOKCOUNT) {
        scriptguard::chargeInstructions(L, lua_gethookcount(L));
    }
    // The game's own work runs no script code, the script's hooks included: there no limit of the
    // run's would hold them.
    if (!scriptguard::scriptCodeRuns() || !lua_checkstack(L, 8) || isHelperEvent(L, event)) {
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
    scriptguard::chargeInstructions(L, ScriptManager::kInstructionsPerScriptHook);
    runScriptHook(L, top, record, event->event, event->currentline);
    lua_settop(L, top);
}

void chainedHook(lua_State* L, lua_Debug* event)
{
    runChainedHook(L, event);
    // Plain Lua lets only a count or a line hook yield.
    if (event->event == LUA_HOOKCOUNT || event->event == LUA_HOOKLINE) {
        scriptguard::pauseAtFrameEnd(L);
    }
}

bool inScriptHook(lua_State* L) { return L == s_hookService.runner && s_hookService.hooked; }

// A thread argument that names the hooked thread from inside its hook is the running thread, as
// in plain Lua, and is taken away so that the level reaches the hook's frames too.
void dropRunningThreadArgument(lua_State* L)
{
    if (inScriptHook(L) && lua_tothread(L, 1) == s_hookService.hooked) {
        lua_remove(L, 1);
    }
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
    return inScriptHook(L) ? s_hookService.hooked : L;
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
        count = static_cast<int>(luaL_optinteger(L, argument + 3, 0));
        for (const char* letter = events; *letter; ++letter) {
            mask |= *letter == 'c' ? LUA_MASKCALL : *letter == 'r' ? LUA_MASKRET : *letter == 'l' ? LUA_MASKLINE : 0;
        }
        if (count > 0) {
            mask |= LUA_MASKCOUNT;
        }
    }
    // A thread whose hook is set anew counts afresh, so a run that sets many is timed here.
    scriptguard::checkRunLimits(L, 1);
    lua_settop(L, argument + 1);
    pushScriptHooks(L);
    pushThreadValue(L, target);
    if (mask == 0 && count == 0) {
        lua_pushnil(L);
    } else {
        lua_createtable(L, 4, 0);
        lua_pushvalue(L, argument + 1);
        lua_rawseti(L, -2, kHookFunction);
        lua_pushinteger(L, mask);
        lua_rawseti(L, -2, kHookMask);
        // Kept as given, as plain Lua reports it; a count of 0 or less counts nothing.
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

// debug.gethook([thread]): the hook the script set, its events and count, as plain Lua reports them.
int guardedGetHook(lua_State* L)
{
    int argument = 0;
    lua_State* target = hookTarget(L, argument);
    pushThreadValue(L, target);
    if (!pushScriptHook(L, -1)) {
        lua_pushnil(L);
        lua_pushliteral(L, "");
        lua_pushinteger(L, 0);
        return 3;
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
    if (mask == 0) {
        lua_pushnil(L);
    } else {
        lua_rawgeti(L, record, kHookFunction);
    }
    lua_pushlstring(L, events, static_cast<size_t>(length));
    lua_rawgeti(L, record, kHookCount);
    return 3;
}

// Whether the hooked thread was running a Lua function when its hook was called: plain Lua then
// names the hook's frame "?", of kind "hook".
bool hookedRunsLua()
{
    lua_Debug frame;
    return lua_getstack(s_hookService.hooked, 0, &frame) && lua_getinfo(s_hookService.hooked, "S", &frame) &&
           std::strcmp(frame.what, "C") != 0;
}

// The frames of one thread as a script sees them: all but those of the game's helpers.
class ThreadFrames {
public:
    explicit ThreadFrames(lua_State* thread)
        : m_thread(thread)
    {
        std::vector<int> framesBelow;
        scriptguard::appendHelperFrames(thread, framesBelow);
        if (framesBelow.empty()) {
            return;
        }
        m_depth = scriptguard::stackDepth(thread);
        for (int below : framesBelow) {
            if (below >= 0 && below < m_depth) {
                m_hiddenLevels.push_back(m_depth - 1 - below);
            }
        }
        std::sort(m_hiddenLevels.begin(), m_hiddenLevels.end());
    }

    lua_State* thread() const { return m_thread; }

    // The thread's level of the frame a script sees at that level; one out of range stays so.
    int level(int seenLevel) const
    {
        int level = seenLevel;
        for (int hidden : m_hiddenLevels) {
            if (level < 0 || hidden > level) {
                break;
            }
            ++level;
        }
        return level;
    }

    // How many frames a script sees.
    int depth()
    {
        if (m_depth < 0) {
            m_depth = scriptguard::stackDepth(m_thread);
        }
        return m_depth - static_cast<int>(m_hiddenLevels.size());
    }

private:
    lua_State* m_thread;
    // Found when first needed.
    int m_depth = -1;
    // In increasing order.
    std::vector<int> m_hiddenLevels;
};

// A frame of the stack as a script sees it: the thread that holds it and its level there.
struct Frame {
    lua_State* thread;
    int level;
    // The frame of the script's hook function, in its hook.
    bool isHook;
};

// The stack a debug function shows: the thread it is given, or the running one, whose levels, in a
// script's hook, go on past the hook's own frames into the hooked thread.
class StackView {
public:
    StackView(lua_State* L, lua_State* given)
        : m_own(given ? given : L)
    {
        if (!given && inScriptHook(L)) {
            m_hooked.emplace(s_hookService.hooked);
        }
    }

    Frame frameAt(int level)
    {
        if (!m_hooked || level < m_own.depth()) {
            return Frame{m_own.thread(), m_own.level(level), m_hooked && level == m_own.depth() - 1};
        }
        return Frame{m_hooked->thread(), m_hooked->level(level - m_own.depth()), false};
    }

    int depth() { return m_own.depth() + (m_hooked ? m_hooked->depth() : 0); }

private:
    ThreadFrames m_own;
    std::optional<ThreadFrames> m_hooked;
};

// The view of the thread argument at index 1, if any, or of the running thread.
StackView viewOfArgument(lua_State* L, int argument) { return StackView(L, argument ? lua_tothread(L, 1) : nullptr); }

// Calls the library's function with the frame's level in place of the level argument, and its
// thread before it when that is another than the one the script named.
int callOnFrame(lua_State* L, Function function, const Frame& frame, int argument)
{
    lua_pushinteger(L, frame.level);
    lua_replace(L, argument + 1);
    if (argument == 0 && frame.thread != L) {
        pushThreadValue(L, frame.thread);
        lua_insert(L, 1);
    }
    return function(L);
}

// debug.getinfo([thread,] f, [what]), as in plain Lua.
int guardedGetInfo(lua_State* L)
{
    dropRunningThreadArgument(L);
    const int argument = lua_isthread(L, 1) ? 1 : 0;
    const bool named = std::strchr(luaL_optstring(L, argument + 2, "flnStu"), 'n') != nullptr;
    if (lua_isfunction(L, argument + 1)) {
        return s_getInfo(L);
    }
    const Frame frame = viewOfArgument(L, argument).frameAt(static_cast<int>(luaL_checkinteger(L, argument + 1)));
    const int results = callOnFrame(L, s_getInfo, frame, argument);
    if (frame.isHook && named && lua_istable(L, -1) && hookedRunsLua()) {
        lua_pushliteral(L, "?");
        lua_setfield(L, -2, "name");
        lua_pushliteral(L, "hook");
        lua_setfield(L, -2, "namewhat");
    }
    return results;
}

// debug.getlocal([thread,] f, local), as in plain Lua.
int guardedGetLocal(lua_State* L)
{
    dropRunningThreadArgument(L);
    const int argument = lua_isthread(L, 1) ? 1 : 0;
    luaL_checkinteger(L, argument + 2);
    if (lua_isfunction(L, argument + 1)) {
        return s_getLocal(L);
    }
    const Frame frame = viewOfArgument(L, argument).frameAt(static_cast<int>(luaL_checkinteger(L, argument + 1)));
    lua_Debug found;
    if (!lua_getstack(frame.thread, frame.level, &found)) {
        return luaL_argerror(L, argument + 1, "level out of range");
    }
    return callOnFrame(L, s_getLocal, frame, argument);
}

// debug.setlocal([thread,] level, local, value), as in plain Lua, except on the frame of a C
// function.
int guardedSetLocal(lua_State* L)
{
    dropRunningThreadArgument(L);
    const int argument = lua_isthread(L, 1) ? 1 : 0;
    const int level = static_cast<int>(luaL_checkinteger(L, argument + 1));
    luaL_checkinteger(L, argument + 2);
    const Frame frame = viewOfArgument(L, argument).frameAt(level);
    lua_Debug found;
    if (!lua_getstack(frame.thread, frame.level, &found)) {
        return luaL_argerror(L, argument + 1, "level out of range");
    }
    luaL_checkany(L, argument + 3);
    lua_getinfo(frame.thread, "S", &found);
    if (std::strcmp(found.what, "C") == 0) {
        return luaL_error(L, "debug.setlocal: the stack of a C function is not changed by scripts");
    }
    return callOnFrame(L, s_setLocal, frame, argument);
}

// debug.setupvalue(f, up, value), as in plain Lua, except on a C function.
int guardedSetUpvalue(lua_State* L)
{
    luaL_checkany(L, 3);
    const lua_Integer index = luaL_checkinteger(L, 2);
    luaL_checktype(L, 1, LUA_TFUNCTION);
    if (lua_iscfunction(L, 1) && index >= 1 && index <= INT_MAX &&
        lua_getupvalue(L, 1, static_cast<int>(index)) != nullptr) {
        return luaL_error(L, "debug.setupvalue: the upvalues of a C function are not changed by scripts");
    }
    return s_setUpvalue(L);
}

// Finds the object at objectIndex in the table on top, to that depth of nested tables, and pushes
// its dotted name, as the auxiliary library names a function in a traceback.
bool pushFieldName(lua_State* L, int objectIndex, int depth)
{
    if (depth == 0 || !lua_istable(L, -1)) {
        return false;
    }
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            if (lua_rawequal(L, objectIndex, -1)) {
                lua_pop(L, 1);
                return true;
            }
            if (pushFieldName(L, objectIndex, depth - 1)) {
                lua_remove(L, -2);
                lua_pushliteral(L, ".");
                lua_insert(L, -2);
                lua_concat(L, 3);
                return true;
            }
        }
        lua_pop(L, 1);
    }
    return false;
}

// Pushes how a traceback names the function of the frame whose function is on top; pops it.
void pushFunctionName(lua_State* L, const lua_Debug& frame)
{
    const int function = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    if (pushFieldName(L, function, 2)) {
        const char* name = lua_tostring(L, -1);
        lua_pushfstring(L, "function '%s'", std::strncmp(name, "_G.", 3) == 0 ? name + 3 : name);
    } else if (*frame.namewhat != '\0') {
        lua_pushfstring(L, "%s '%s'", frame.namewhat, frame.name);
    } else if (*frame.what == 'm') {
        lua_pushliteral(L, "main chunk");
    } else if (*frame.what != 'C') {
        lua_pushfstring(L, "function <%s:%d>", frame.short_src, frame.linedefined);
    } else {
        lua_pushliteral(L, "?");
    }
    lua_replace(L, function);
    lua_settop(L, function);
}

// The auxiliary library's traceback, over the frames the view shows.
void pushTraceback(lua_State* L, StackView& view, const char* message, int level)
{
    const int last = view.depth() - 1;
    int firstLevelsLeft = last - level > kTracebackFirstLevels + kTracebackLastLevels ? kTracebackFirstLevels : -1;
    const int top = lua_gettop(L);
    if (message) {
        lua_pushfstring(L, "%s\n", message);
    }
    luaL_checkstack(L, 10, nullptr);
    lua_pushliteral(L, "stack traceback:");
    for (; level >= 0 && level <= last; ++level) {
        if (firstLevelsLeft-- == 0) {
            lua_pushliteral(L, "\n\t...");
            level = last - kTracebackLastLevels;
            continue;
        }
        const Frame frame = view.frameAt(level);
        lua_Debug info;
        if (!lua_getstack(frame.thread, frame.level, &info) || !lua_checkstack(frame.thread, 1)) {
            break;
        }
        lua_getinfo(frame.thread, "Slntf", &info);
        if (frame.thread != L) {
            lua_xmove(frame.thread, L, 1);
        }
        const int function = lua_gettop(L);
        if (frame.isHook && hookedRunsLua()) {
            info.name = "?";
            info.namewhat = "hook";
        }
        lua_pushfstring(L, "\n\t%s:", info.short_src);
        if (info.currentline > 0) {
            lua_pushfstring(L, "%d:", info.currentline);
        }
        lua_pushliteral(L, " in ");
        lua_pushvalue(L, function);
        pushFunctionName(L, info);
        if (info.istailcall) {
            lua_pushliteral(L, "\n\t(...tail calls...)");
        }
        lua_remove(L, function);
        lua_concat(L, lua_gettop(L) - top);
    }
    lua_concat(L, lua_gettop(L) - top);
}

// debug.traceback([thread,] [message [, level]]), as in plain Lua.
int guardedTraceback(lua_State* L)
{
    dropRunningThreadArgument(L);
    const int argument = lua_isthread(L, 1) ? 1 : 0;
    lua_State* given = argument ? lua_tothread(L, 1) : nullptr;
    const char* message = lua_tostring(L, argument + 1);
    if (!message && !lua_isnoneornil(L, argument + 1)) {
        lua_pushvalue(L, argument + 1);
        return 1;
    }
    const int level = static_cast<int>(luaL_optinteger(L, argument + 2, !given || given == L ? 1 : 0));
    StackView view(L, given);
    pushTraceback(L, view, message, level);
    return 1;
}

// coroutine.running(), as in plain Lua. A coroutine of the game's that a script is handed is never
// given another function: to the script it stays what it is.
int guardedRunning(lua_State* L)
{
    int results = 2;
    if (!inScriptHook(L)) {
        results = s_running(L);
    } else {
        lua_pushboolean(L, pushThreadValue(L, s_hookService.hooked));
    }
    ScriptManager::noteHandedToScripts(lua_tothread(L, -2));
    return results;
}

// coroutine.isyieldable(), as in plain Lua: no hook can yield.
int guardedIsYieldable(lua_State* L)
{
    if (!inScriptHook(L)) {
        return s_isYieldable(L);
    }
    lua_pushboolean(L, 0);
    return 1;
}

// coroutine.status(co), as in plain Lua.
int guardedStatus(lua_State* L)
{
    if (inScriptHook(L) && lua_tothread(L, 1) == s_hookService.hooked) {
        lua_pushliteral(L, "running");
        return 1;
    }
    return s_status(L);
}

// coroutine.yield(...), as in plain Lua, where a hook is called across C and cannot yield.
int guardedYield(lua_State* L)
{
    if (!inScriptHook(L)) {
        return s_yield(L);
    }
    lua_State* main = nullptr;
    if (lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD) == LUA_TTHREAD) {
        main = lua_tothread(L, -1);
    }
    lua_pop(L, 1);
    if (s_hookService.hooked == main) {
        lua_pushliteral(L, "attempt to yield from outside a coroutine");
    } else {
        lua_pushliteral(L, "attempt to yield across a C-call boundary");
    }
    return lua_error(L);
}

} // namespace

namespace scriptguard {

int stackDepth(lua_State* thread)
{
    // lua_getstack walks the frames from the top, so the last one is found by doubling and halving.
    lua_Debug frame;
    if (!lua_getstack(thread, 0, &frame)) {
        return 0;
    }
    int present = 0;
    int absent = 1;
    while (lua_getstack(thread, absent, &frame)) {
        present = absent;
        absent *= 2;
    }
    while (absent - present > 1) {
        const int middle = present + (absent - present) / 2;
        if (lua_getstack(thread, middle, &frame)) {
            present = middle;
        } else {
            absent = middle;
        }
    }
    return absent;
}

void installDebugFunctions(lua_State* state)
{
    s_hookService = HookService{};
    // The library's own versions would let a script's hook take the guard's place.
    replaceLibraryFunction(state, LUA_DBLIBNAME, "sethook", guardedSetHook);
    replaceLibraryFunction(state, LUA_DBLIBNAME, "gethook", guardedGetHook);
    s_getInfo = replaceLibraryFunction(state, LUA_DBLIBNAME, "getinfo", guardedGetInfo);
    s_getLocal = replaceLibraryFunction(state, LUA_DBLIBNAME, "getlocal", guardedGetLocal);
    s_setLocal = replaceLibraryFunction(state, LUA_DBLIBNAME, "setlocal", guardedSetLocal);
    s_setUpvalue = replaceLibraryFunction(state, LUA_DBLIBNAME, "setupvalue", guardedSetUpvalue);
    replaceLibraryFunction(state, LUA_DBLIBNAME, "traceback", guardedTraceback);
    s_running = replaceLibraryFunction(state, LUA_COLIBNAME, "running", guardedRunning);
    s_isYieldable = replaceLibraryFunction(state, LUA_COLIBNAME, "isyieldable", guardedIsYieldable);
    s_status = replaceLibraryFunction(state, LUA_COLIBNAME, "status", guardedStatus);
    s_yield = replaceLibraryFunction(state, LUA_COLIBNAME, "yield", guardedYield);
}

void applyScriptHooks(lua_State* thread)
{
    if (!lua_checkstack(thread, 4)) {
        installGuardHook(thread);
        return;
    }
    const int top = lua_gettop(thread);
    pushThreadValue(thread, thread);
    pushScriptHook(thread, -1);
    applyHooks(thread, thread, -1);
    lua_settop(thread, top);
}

} // namespace scriptguard

void ScriptManager::clearScriptHooks(lua_State* thread)
{
    if (!thread) {
        return;
    }
    if (lua_checkstack(thread, 4)) {
        const int top = lua_gettop(thread);
        pushScriptHooks(thread);
        pushThreadValue(thread, thread);
        lua_pushnil(thread);
        lua_rawset(thread, -3);
        lua_settop(thread, top);
    }
    scriptguard::installGuardHook(thread);
}
