#include "game/play/ScriptManager.h"
#include "game/play/ScriptManagerGuard.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Lua's count hook is the only way to stop a script, but a hook belongs to one thread, counts only
// that thread's instructions, and the debug library lets a script replace it. So the guard hook is
// on every thread from its birth (a thread inherits its creator's hook, and the game's own threads
// are given it), each thread reports its instructions to one budget per run, and scripts get
// coroutine and hook functions that keep the guard under whatever they ask for.
//
// A count hook sees only instructions, and one instruction that calls into C can take long: so the
// state refuses to grow past a bound while a script runs, which bounds the work of any one library
// call, and the library functions whose work grows with what they are given check the limits as
// they return. A single call into C that never returns cannot be ended.

namespace {

using scriptguard::RunLimit;

int s_runDepth = 0;
long long s_instructionsCounted = 0;

// The first limit the latest outermost run passed; it stays passed until the next one begins.
RunLimit s_limitPassed = RunLimit::kNone;
// True while the code that runs is a script's inside a run, not the game's own: only then does the
// memory limit hold. Each run keeps what it was outside it.
bool s_scriptRunning = false;
std::vector<bool> s_scriptRunningOutsideRuns;
// What the game function that returns last refused, raised once it has returned (refuseCall).
std::string s_refusal;
bool s_refusalPending = false;
// What every keeper of the game holds for scripts (ScriptManager::KeptBytes).
std::size_t s_keptBytes = 0;

// The runs set aside while a coroutine they started runs its first part (beginCoroutineRun),
// innermost last: the depth each goes on at, with its count and the limit it had passed.
struct SetAsideCount {
    int runDepth;
    long long instructions;
    RunLimit limitPassed;
};
std::vector<SetAsideCount> s_setAsideCounts;

// A limit of the run's own: its instructions, its own second, or the frame's waiting that it
// waited past (marked as it waits).
bool budgetSpent()
{
    if (s_runDepth == 0) {
        return false;
    }
    if (s_limitPassed == RunLimit::kNone) {
        if (s_instructionsCounted > ScriptManager::getInstructionBudget()) {
            s_limitPassed = RunLimit::kInstructions;
        } else if (scriptguard::runTimeSpent()) {
            s_limitPassed = RunLimit::kTime;
        }
    }
    return s_limitPassed != RunLimit::kNone;
}

// The error that ends a run, naming the limit it passed; level 0 points at the Lua code a hook
// interrupted, level 1 at the caller of a C function. From here on every instruction of this
// thread fails, so a script that catches the error cannot go on looping.
int raiseRunEnded(lua_State* L, int level)
{
    lua_sethook(L, lua_gethook(L), lua_gethookmask(L) | LUA_MASKCOUNT, 1);
    luaL_where(L, level);
    char text[128];
    switch (s_limitPassed) {
    case RunLimit::kTime:
        std::snprintf(text, sizeof(text), "stopped after it ran for more than %g s without returning or yielding",
                      ScriptManager::kRunTimeLimitSeconds);
        break;
    case RunLimit::kWaits:
        std::snprintf(text, sizeof(text),
                      "stopped after waiting more than %g s for the score server, commands or files",
                      ScriptManager::kRunWaitLimitSeconds);
        break;
    default:
        std::snprintf(text, sizeof(text), "stopped after %lld instructions without returning or yielding",
                      ScriptManager::getInstructionBudget());
        break;
    }
    lua_pushstring(L, text);
    lua_concat(L, 2);
    return lua_error(L);
}

void endSpentRun(lua_State* L, int level)
{
    if (budgetSpent()) {
        raiseRunEnded(L, level);
    }
}

void guardHook(lua_State* L, lua_Debug*)
{
    const int count = lua_gethookcount(L);
    scriptguard::chargeInstructions(L, count);
    // A thread that was failing every instruction when its run ended goes back to its steps.
    if (count != ScriptManager::kInstructionsPerCheck) {
        scriptguard::installGuardHook(L);
    }
    scriptguard::pauseAtFrameEnd(L);
}

// coroutine.create(function), as in plain Lua, with the guard on the new coroutine.
int guardedCreate(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    // A coroutine that ends before its first report is counted by no hook, so a run that makes
    // many short ones is timed here.
    endSpentRun(L, 1);
    lua_State* coroutine = lua_newthread(L);
    scriptguard::installGuardHook(coroutine);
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
    luaL_argcheck(L, coroutine, 1, "coroutine expected");
    const int resultCount = resumeFromWrap(L, coroutine, lua_gettop(L));
    if (resultCount >= 0) {
        endSpentRun(L, 1);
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

// How pcall and xpcall finish, as in plain Lua, and then end a spent run: inside a coroutine Lua
// finishes them here after an error, not where they were called, so a loop that catches the memory
// error of each call is timed here.
int finishProtectedCall(lua_State* L, int status, lua_KContext extra)
{
    int results = 0;
    if (status != LUA_OK && status != LUA_YIELD) {
        lua_pushboolean(L, 0);
        lua_pushvalue(L, -2);
        results = 2;
    } else {
        results = lua_gettop(L) - static_cast<int>(extra);
    }
    endSpentRun(L, 1);
    return results;
}

// pcall(f [, arg1, ...]), as in plain Lua.
int checkedPcall(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    const int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 0, 0, finishProtectedCall);
    return finishProtectedCall(L, status, 0);
}

// xpcall(f, msgh [, arg1, ...]), as in plain Lua.
int checkedXpcall(lua_State* L)
{
    const int arguments = lua_gettop(L);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushboolean(L, 1);
    lua_pushvalue(L, 1);
    lua_rotate(L, 3, 2);
    const int status = lua_pcallk(L, arguments - 2, LUA_MULTRET, 2, 2, finishProtectedCall);
    return finishProtectedCall(L, status, 2);
}

// print(...), as in plain Lua. Each value's text is asked of the global tostring, which may run
// script code, so only the writes count as waiting.
int countedPrint(lua_State* L)
{
    const int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    for (int index = 1; index <= count; ++index) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, index);
        lua_call(L, 1, 1);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if (!text) {
            return luaL_error(L, "'tostring' must return a string to 'print'");
        }
        const scriptguard::WaitStart wait = scriptguard::startWait();
        if (index > 1) {
            std::fwrite("\t", 1, 1, stdout);
        }
        std::fwrite(text, 1, length, stdout);
        scriptguard::countWait(wait);
        lua_pop(L, 1);
    }
    const scriptguard::WaitStart wait = scriptguard::startWait();
    std::fwrite("\n", 1, 1, stdout);
    std::fflush(stdout);
    scriptguard::countWait(wait);
    return 0;
}

// The library functions whose one call can take long: their work grows with the strings, tables,
// files or heap they are given, they resume a coroutine, or they wait on the system (a child
// process, a pipe, a file). Each is called by a function of the same name in the same frame, so
// its errors read as in plain Lua; only functions without upvalues can be called so. A call that
// waits and runs script code as well (dofile, print) counts only its waits itself, so that neither
// the script's running nor the waits of the calls it makes count as its own waiting.
enum class CallKind {
    // Checked as it returns.
    kWork,
    // Its wall time counts against the frame's waiting as well.
    kWait,
    // A wait that answers a line iterator, which is made to count its own waits (see lineIterator).
    kLines,
    // coroutine.resume: a coroutine the game paused at a frame's end goes on in the script's run.
    kResume,
};
struct LibraryCall {
    const char* library;
    const char* name;
    CallKind kind;
};
// Stands for the methods of file handles.
constexpr const char* kFileMethods = "FILE*";
constexpr CallKind kWork = CallKind::kWork;
constexpr CallKind kWait = CallKind::kWait;
constexpr LibraryCall kCheckedLibraryCalls[] = {
    {"_G", "collectgarbage", kWork}, {"_G", "dofile", kWork}, {"_G", "load", kWork}, {"_G", "loadfile", kWait},
    {"_G", "print", kWork}, {"_G", "tonumber", kWork}, {"package", "searchpath", kWait},
    {"string", "byte", kWork}, {"string", "char", kWork}, {"string", "dump", kWork}, {"string", "find", kWork},
    {"string", "format", kWork}, {"string", "gsub", kWork}, {"string", "lower", kWork}, {"string", "match", kWork},
    {"string", "pack", kWork}, {"string", "packsize", kWork}, {"string", "rep", kWork}, {"string", "reverse", kWork},
    {"string", "sub", kWork}, {"string", "unpack", kWork}, {"string", "upper", kWork},
    {"table", "concat", kWork}, {"table", "insert", kWork}, {"table", "move", kWork}, {"table", "pack", kWork},
    {"table", "remove", kWork}, {"table", "sort", kWork}, {"table", "unpack", kWork},
    {"utf8", "char", kWork}, {"utf8", "codepoint", kWork}, {"utf8", "len", kWork}, {"utf8", "offset", kWork},
    {"coroutine", "resume", CallKind::kResume},
    {"io", "close", kWait}, {"io", "flush", kWait}, {"io", "input", kWait}, {"io", "lines", CallKind::kLines},
    {"io", "open", kWait}, {"io", "output", kWait}, {"io", "popen", kWait}, {"io", "read", kWait},
    {"io", "tmpfile", kWait}, {"io", "write", kWait},
    {"os", "execute", kWait}, {"os", "remove", kWait}, {"os", "rename", kWait}, {"os", "tmpname", kWait},
    {kFileMethods, "close", kWait}, {kFileMethods, "flush", kWait}, {kFileMethods, "lines", CallKind::kLines},
    {kFileMethods, "read", kWait}, {kFileMethods, "seek", kWait}, {kFileMethods, "setvbuf", kWait},
    {kFileMethods, "write", kWait},
};
constexpr std::size_t kCheckedLibraryCallCount = sizeof(kCheckedLibraryCalls) / sizeof(kCheckedLibraryCalls[0]);

// The library's own functions, filled as the guard is installed; every state opens the same ones.
lua_CFunction s_libraryFunctions[kCheckedLibraryCallCount] = {};

// The library's line iterator, which every iterator that io.lines and a file's lines make runs
// with upvalues of its own; filled as the first is made.
lua_CFunction s_readLine = nullptr;

// A line iterator of the library reads as it is called, after the call that made it has returned,
// so it is wrapped in one that counts its waits. The wrapper carries the library's upvalues and runs
// its function in its own frame: no call of it stands on the stack for a hook or a traceback to hand
// a script, which could then read uncounted, and its errors name the script's line and the
// iterator as plain Lua's do.
int lineIterator(lua_State* L)
{
    const scriptguard::WaitStart waitStart = scriptguard::startWait();
    const int results = s_readLine(L);
    scriptguard::countWait(waitStart);
    endSpentRun(L, 1);
    return results;
}

// Puts a counting iterator in place of the library's at the top of the stack.
void wrapLineIterator(lua_State* L)
{
    const lua_CFunction iterator = lua_tocfunction(L, -1);
    if (!s_readLine) {
        s_readLine = iterator;
    }
    if (!iterator || iterator != s_readLine) {
        return;
    }
    const int function = lua_gettop(L);
    luaL_checkstack(L, 1, nullptr);
    int upvalueCount = 0;
    while (lua_getupvalue(L, function, upvalueCount + 1)) {
        lua_pop(L, 1);
        ++upvalueCount;
    }
    // The library's iterator reads every one of them.
    luaL_checkstack(L, upvalueCount, "too many arguments");
    for (int upvalue = 1; upvalue <= upvalueCount; ++upvalue) {
        lua_getupvalue(L, function, upvalue);
    }
    lua_pushcclosure(L, lineIterator, upvalueCount);
    lua_replace(L, function);
}

template <std::size_t Index>
int checkedLibraryCall(lua_State* L)
{
    constexpr CallKind kind = kCheckedLibraryCalls[Index].kind;
    if constexpr (kind == CallKind::kWork || kind == CallKind::kResume) {
        if constexpr (kind == CallKind::kResume) {
            scriptguard::joinRun(lua_tothread(L, 1));
        }
        const int results = s_libraryFunctions[Index](L);
        endSpentRun(L, 1);
        return results;
    } else {
        const scriptguard::WaitStart waitStart = scriptguard::startWait();
        const int results = s_libraryFunctions[Index](L);
        scriptguard::countWait(waitStart);
        if (kind == CallKind::kLines && results == 1) {
            wrapLineIterator(L);
        }
        endSpentRun(L, 1);
        return results;
    }
}

template <std::size_t... Index>
constexpr std::array<lua_CFunction, sizeof...(Index)> checkedLibraryCallsOf(std::index_sequence<Index...>)
{
    return {{&checkedLibraryCall<Index>...}};
}

constexpr std::array<lua_CFunction, kCheckedLibraryCallCount> kCheckedLibraryCallFunctions =
    checkedLibraryCallsOf(std::make_index_sequence<kCheckedLibraryCallCount>());

// Pushes the table the call's function is in, or nil.
void pushLibrary(lua_State* L, const LibraryCall& call)
{
    if (call.library != kFileMethods) {
        lua_getglobal(L, call.library);
        return;
    }
    if (luaL_getmetatable(L, LUA_FILEHANDLE) == LUA_TTABLE) {
        lua_getfield(L, -1, "__index");
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    lua_pushnil(L);
}

// Puts each function of kCheckedLibraryCalls in place of the library's own.
void checkLibraryCalls(lua_State* L)
{
    for (std::size_t index = 0; index < kCheckedLibraryCallCount; ++index) {
        const LibraryCall& call = kCheckedLibraryCalls[index];
        pushLibrary(L, call);
        if (lua_type(L, -1) == LUA_TTABLE) {
            lua_getfield(L, -1, call.name);
            lua_CFunction original = lua_tocfunction(L, -1);
            const bool hasUpvalues = lua_getupvalue(L, -1, 1) != nullptr;
            lua_pop(L, hasUpvalues ? 2 : 1);
            if (original && !hasUpvalues && original != kCheckedLibraryCallFunctions[index]) {
                s_libraryFunctions[index] = original;
                lua_pushcfunction(L, kCheckedLibraryCallFunctions[index]);
                lua_setfield(L, -2, call.name);
            }
        }
        lua_pop(L, 1);
    }
}

} // namespace

namespace scriptguard {

Function replaceLibraryFunction(lua_State* state, const char* library, const char* name, Function function)
{
    Function original = nullptr;
    if (lua_getglobal(state, library) == LUA_TTABLE) {
        lua_getfield(state, -1, name);
        original = lua_tocfunction(state, -1);
        lua_pop(state, 1);
        lua_pushcfunction(state, function);
        lua_setfield(state, -2, name);
    }
    lua_pop(state, 1);
    return original;
}

void makeWeakKeyedTable(lua_State* state, const void* key)
{
    lua_newtable(state);
    lua_createtable(state, 0, 1);
    lua_pushliteral(state, "k");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    lua_rawsetp(state, LUA_REGISTRYINDEX, key);
}

void installGuardHook(lua_State* thread)
{
    lua_sethook(thread, guardHook, LUA_MASKCOUNT, ScriptManager::kInstructionsPerCheck);
}

bool hasPlainGuardHook(lua_State* thread)
{
    return lua_gethook(thread) == guardHook && lua_gethookcount(thread) == ScriptManager::kInstructionsPerCheck;
}

void chargeInstructions(lua_State* thread, int instructions)
{
    if (s_runDepth == 0) {
        // Code the game runs outside every run is a test's own.
        return;
    }
    s_instructionsCounted += instructions;
    endSpentRun(thread, 0);
}

void checkRunLimits(lua_State* state, int level) { endSpentRun(state, level); }

void pauseAtFrameEnd(lua_State* thread)
{
    if (s_runDepth == 0 || s_limitPassed != RunLimit::kNone) {
        return;
    }
    if (pausesAtFrameEnd(thread, s_instructionsCounted)) {
        // Plain Lua lets a count or line hook yield, with no values, as its last act.
        lua_yield(thread, 0);
        return;
    }
    // Found to have used its own second as the frame's ran out.
    if (s_limitPassed != RunLimit::kNone) {
        raiseRunEnded(thread, 0);
    }
}

bool inRun() { return s_runDepth > 0; }

void passLimit(RunLimit limit)
{
    if (s_runDepth > 0 && s_limitPassed == RunLimit::kNone) {
        s_limitPassed = limit;
    }
}

bool scriptCodeRuns() { return s_runDepth > 0 && s_scriptRunning; }

} // namespace scriptguard

void ScriptManager::installScriptGuard()
{
    s_runDepth = 0;
    s_instructionsCounted = 0;
    s_limitPassed = RunLimit::kNone;
    s_setAsideCounts.clear();
    scriptguard::resetRunTime();
    s_scriptRunning = false;
    s_scriptRunningOutsideRuns.clear();
    s_refusal.clear();
    s_refusalPending = false;
    scriptguard::installGuardHook(m_state);
    // The library's own versions would let a script's coroutines start without the guard; they
    // are reachable from nowhere else.
    scriptguard::replaceLibraryFunction(m_state, LUA_COLIBNAME, "create", guardedCreate);
    scriptguard::replaceLibraryFunction(m_state, LUA_COLIBNAME, "wrap", guardedWrap);
    scriptguard::replaceLibraryFunction(m_state, "_G", "pcall", checkedPcall);
    scriptguard::replaceLibraryFunction(m_state, "_G", "xpcall", checkedXpcall);
    scriptguard::replaceLibraryFunction(m_state, "_G", "print", countedPrint);
    scriptguard::installDebugFunctions(m_state);
    scriptguard::installMetatableRules(m_state);
    scriptguard::installTextOnlyLoading(m_state);
    scriptguard::installFileCap(m_state);
    // Last, so that the functions put in place above are the ones checked.
    checkLibraryCalls(m_state);
    scriptguard::shareFileMethods(m_state);
}

void* ScriptManager::allocate(void* userData, void* block, std::size_t oldSize, std::size_t newSize)
{
    std::size_t& memoryInUse = *static_cast<std::size_t*>(userData);
    // For a new block Lua passes the kind of object in oldSize, not a size.
    const std::size_t heldSize = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        memoryInUse -= heldSize;
        return nullptr;
    }
    if (newSize > heldSize && s_scriptRunning &&
        memoryInUse - heldSize + newSize + s_keptBytes > kScriptMemoryLimitBytes) {
        // Lua collects all it can and asks once more before it raises its memory error.
        return nullptr;
    }
    void* resized = std::realloc(block, newSize);
    if (!resized) {
        // Lua takes a block made smaller as always given: the old one serves.
        return newSize <= heldSize ? block : nullptr;
    }
    memoryInUse = memoryInUse - heldSize + newSize;
    return resized;
}

ScriptManager::GameCode::GameCode()
    : m_scriptWasRunning(s_scriptRunning)
{
    s_scriptRunning = false;
}

ScriptManager::GameCode::~GameCode() { s_scriptRunning = m_scriptWasRunning; }

void ScriptManager::refuseCall(const std::string& message)
{
    if (!s_refusalPending) {
        s_refusal = message;
        s_refusalPending = true;
    }
}

std::size_t ScriptManager::getKeptBytes() { return s_keptBytes; }

std::size_t ScriptManager::getScriptMemoryInUse()
{
    return (s_instance ? s_instance->m_memoryInUse : 0) + s_keptBytes;
}

std::string ScriptManager::memoryFullMessage(const char* function)
{
    return std::string(function) + ": not enough memory (scripts may hold " +
           std::to_string(kScriptMemoryLimitBytes >> 20) + " MB)";
}

bool ScriptManager::KeptBytes::charge(std::size_t bytes)
{
    const auto fits = [bytes] { return getScriptMemoryInUse() + bytes <= kScriptMemoryLimitBytes; };
    if (!fits() && s_instance && s_instance->m_state) {
        lua_gc(s_instance->m_state, LUA_GCCOLLECT, 0);
    }
    if (!fits()) {
        return false;
    }
    m_held += bytes;
    s_keptBytes += bytes;
    return true;
}

void ScriptManager::KeptBytes::release(std::size_t bytes)
{
    bytes = std::min(bytes, m_held);
    m_held -= bytes;
    s_keptBytes -= std::min(bytes, s_keptBytes);
}

bool ScriptManager::failsAfterGameFunction(lua_State* state)
{
    // What the function handed back counts against the bound as a script's own memory does.
    if (!s_refusalPending && s_scriptRunning && getScriptMemoryInUse() > kScriptMemoryLimitBytes) {
        lua_gc(state, LUA_GCCOLLECT, 0);
        if (getScriptMemoryInUse() > kScriptMemoryLimitBytes) {
            s_refusal = "not enough memory";
            s_refusalPending = true;
        }
    }
    return s_refusalPending || budgetSpent();
}

void ScriptManager::afterGameFunction(lua_State* state)
{
    if (!failsAfterGameFunction(state)) {
        return;
    }
    if (s_refusalPending) {
        luaL_where(state, 1);
        lua_pushlstring(state, s_refusal.data(), s_refusal.size());
        s_refusal.clear();
        s_refusalPending = false;
        lua_concat(state, 2);
        lua_error(state);
    }
    endSpentRun(state, 1);
}

void ScriptManager::beginGuardedRun(lua_State* thread, bool pausable)
{
    if (s_runDepth == 0) {
        s_limitPassed = RunLimit::kNone;
        // A refusal left by a game function that no script called is no script's.
        s_refusal.clear();
        s_refusalPending = false;
        s_instructionsCounted = scriptguard::beginRunTime(thread, pausable);
    } else if (thread) {
        scriptguard::joinRun(thread);
    }
    enterRun(thread);
}

void ScriptManager::beginCoroutineRun(lua_State* thread, lua_State* starter)
{
    if (s_runDepth == 0) {
        beginGuardedRun(thread, true);
        return;
    }
    // A start the game makes inside a run has no starter to wait for it.
    const bool pausable = !starter || scriptguard::mayPause(starter);
    s_setAsideCounts.push_back(SetAsideCount{s_runDepth, s_instructionsCounted, s_limitPassed});
    s_limitPassed = RunLimit::kNone;
    s_instructionsCounted = scriptguard::setRunAside(thread, pausable);
    enterRun(thread);
}

bool ScriptManager::mayWaitForStart(lua_State* starter)
{
    return s_runDepth > 0 && s_limitPassed == RunLimit::kNone && scriptguard::mayPause(starter);
}

bool ScriptManager::pauseForStart(lua_State* starter)
{
    return mayWaitForStart(starter) && scriptguard::pausesForStart(starter, s_instructionsCounted);
}

void ScriptManager::enterRun(lua_State* thread)
{
    // A thread left failing every instruction by the last run's end, or carrying a script's hook,
    // gets its hooks set anew; a plain guarded one keeps its count.
    if (thread && !scriptguard::hasPlainGuardHook(thread)) {
        const GameCode gameCode;
        scriptguard::applyScriptHooks(thread);
    }
    s_scriptRunningOutsideRuns.push_back(s_scriptRunning);
    s_scriptRunning = true;
    if (s_runDepth++ == 0) {
        beginScriptCausedLines();
    }
}

void ScriptManager::endGuardedRun()
{
    if (s_runDepth > 0 && --s_runDepth == 0) {
        scriptguard::endRunTime();
        endScriptCausedLines();
    }
    if (!s_setAsideCounts.empty() && s_setAsideCounts.back().runDepth == s_runDepth) {
        scriptguard::takeRunBack();
        s_instructionsCounted = s_setAsideCounts.back().instructions;
        s_limitPassed = s_setAsideCounts.back().limitPassed;
        s_setAsideCounts.pop_back();
    }
    if (s_scriptRunningOutsideRuns.empty()) {
        s_scriptRunning = false;
        return;
    }
    s_scriptRunning = s_scriptRunningOutsideRuns.back();
    s_scriptRunningOutsideRuns.pop_back();
}

bool ScriptManager::isRunBudgetSpent() { return budgetSpent(); }

bool ScriptManager::isInsideRun() { return scriptguard::inRun(); }

long long ScriptManager::getInstructionsCounted() { return s_instructionsCounted; }
