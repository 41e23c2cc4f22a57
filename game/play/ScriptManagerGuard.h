#pragma once

#include <cstddef>
#include <vector>

struct lua_State;

// The parts of the script manager's guard that its files share (ScriptManagerGuard.cpp,
// ScriptManagerTime.cpp, ScriptManagerDebug.cpp, ScriptManagerEntry.cpp,
// ScriptManagerMetatables.cpp, ScriptManagerLoading.cpp, ScriptManagerFiles.cpp,
// ScriptManagerPipes.cpp, ScriptManager.cpp); nothing else includes this.
namespace scriptguard {

using Function = int (*)(lua_State*);

// Puts the function in the library table (a global) under that name; the library's own function
// that was there, or null when it was none.
Function replaceLibraryFunction(lua_State* state, const char* library, const char* name, Function function);

// A new table in the registry under the key, whose keys are weak: what it maps a value to goes
// with the value.
void makeWeakKeyedTable(lua_State* state, const void* key);

// The count hook alone, as every thread has it while no script hook is set.
void installGuardHook(lua_State* thread);
bool hasPlainGuardHook(lua_State* thread);
// Counts the thread's instructions to the run, then raises the error that ends the run when it has
// spent its budget, naming the Lua code a hook interrupted; from then on every instruction of the
// thread fails.
void chargeInstructions(lua_State* thread, int instructions);
// The same check with nothing counted, from a C function: the error names the place of the Lua
// code at that level.
void checkRunLimits(lua_State* state, int level);
// From a count or line hook, as its last act: yields the coroutine the game resumed when the
// frame's scripts have spent their second and it may yield here, so that it goes on in the next
// frame with what it has used.
void pauseAtFrameEnd(lua_State* thread);
// Inside a guarded run.
bool inRun();

// The limits of a run; the first one it passes ends it.
enum class RunLimit { kNone, kInstructions, kTime, kWaits };
void passLimit(RunLimit limit);

// The time of the runs (ScriptManagerTime.cpp). An outermost run begins: the instructions it has
// counted so far, which a coroutine paused at a frame's end brings back; only the run on a
// pausable thread may pause.
long long beginRunTime(lua_State* thread, bool pausable);
void endRunTime();
// A coroutine paused at a frame's end is resumed inside another run, as part of it.
void joinRun(lua_State* thread);
// A coroutine a run starts runs its first part as a run of its own, which may pause where its
// starter could: the run going on is set aside meanwhile, and taken back as the started one
// returns. The starter pays for none of the started one's time, but for what one that could not
// pause ran on past the frame's second. The instructions the started run has counted.
long long setRunAside(lua_State* thread, bool pausable);
void takeRunBack();
// Whether the outermost run has used its own second.
bool runTimeSpent();
// Whether the thread is the coroutine the game resumed, standing where plain Lua could yield it.
bool mayPause(lua_State* thread);
// Whether the thread is to yield now for the frame's end; its run's use so far is kept for when it
// goes on. A run that has used its own second by then is not paused: its time limit is passed.
bool pausesAtFrameEnd(lua_State* thread, long long instructions);
// The same for a starter that waits for the coroutine it started, whatever the frame's time.
bool pausesForStart(lua_State* thread, long long instructions);
// A new state starts with no frame spent and nothing paused.
void resetRunTime();

// A wait on the system inside a run: the wall time between the two counts once against the
// waiting of the frame's runs, less what waits counted inside it, and the run passes its waiting
// limit when the frame's waiting is spent. A start outside every run counts nothing.
struct WaitStart {
    double seconds = -1.0;
    double countedBefore = 0.0;
};
WaitStart startWait();
void countWait(const WaitStart& start);

// True while a script's code runs inside a guarded run, not the game's own code: only then may a
// hook a script set run.
bool scriptCodeRuns();

// The game's own helpers: the C functions it calls through ScriptManager::enterScripts and
// enterAsGame to do its work on the state inside a protected call (ScriptManagerEntry.cpp). Plain
// Lua, which the game would call straight from C, has no frames for them, so the debug library
// shows scripts none of their frames and hands them none of their functions.

// Whether the function is a helper the game is calling now.
bool isHelperRunning(Function function);
// The frames of the helpers running on the thread, each as the count of frames below it, appended
// in the order the game entered them.
void appendHelperFrames(lua_State* thread, std::vector<int>& framesBelow);
// What the game handed the helper that runs: the light userdata of its one argument, or null for
// a helper it calls with none. Raises an error for a call that is not the one the game made, so a
// helper never reads what a script gave it.
const void* handedArgument(lua_State* state, Function helper);
// The count of the thread's frames, the levels lua_getstack answers (ScriptManagerDebug.cpp).
int stackDepth(lua_State* thread);

// Debug and coroutine functions that keep the guard under a script's hooks, show the hooked code
// to them, show no helper of the game's and change no C function's upvalues or stack
// (ScriptManagerDebug.cpp).
void installDebugFunctions(lua_State* state);
// Hooks the thread as the hook record its script set asks, or with the count alone without one.
void applyScriptHooks(lua_State* thread);

// Metatable functions that make no finalizer and change no metatable of the libraries'
// (ScriptManagerMetatables.cpp).
void installMetatableRules(lua_State* state);
// The file metatable that scripts see holds the methods that file handles have, as in plain Lua,
// so that none of the library's own is reached past the guard's: once those are in place.
void shareFileMethods(lua_State* state);

// The files scripts hold open are capped (ScriptManagerFiles.cpp).
void installFileCap(lua_State* state);

// Scripts' pipes are the game's own, and no finalizer of a file waits on a child or a reader
// (ScriptManagerPipes.cpp). Puts that finalizer in place of the io library's.
void installPipes(lua_State* state);
// io.popen(prog [, mode]), as in plain Lua, on a pipe whose child the game knows.
int openPipe(lua_State* L);
// Collects the children of the pipes the collector closed that have ended since; how many still
// run.
std::size_t collectLeftChildren();
// Ends the children still running, with whatever they started, and collects them: once the state
// that made them is closed, never waiting on one.
void endLeftChildren();

// Chunks are read as text only and no native library is loaded (ScriptManagerLoading.cpp).
void installTextOnlyLoading(lua_State* state);
// Loads the file as a text chunk (stdin for a null path), as luaL_loadfilex does; a precompiled
// file is refused, with one log line when asked for. The status, with the chunk or the message
// pushed.
int loadTextFile(lua_State* state, const char* path, const char* mode, bool logRefusal);

} // namespace scriptguard
