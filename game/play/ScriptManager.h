#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "pzui/Utilities.h"

struct lua_State;
class ComicManager;
class GameWindow;
class LevelSelect;
class ScriptScheduler;
class ScriptableEntities;

// The one Lua state of the program: the standard libraries, the script functions of the game bound
// as globals in one fixed order, the start-up scripts, and coroutines that stay alive while the
// game holds them. Main thread only; scripts run only inside calls made on the main thread.
class ScriptManager {
public:
    // Created on first use (the game window's constructor is the first user at start-up): opens
    // the state, binds the script functions of the objects that exist from start-up and runs the
    // start-up scripts.
    static ScriptManager* getInstance();
    // A full collection, then the state is closed. Threads handed out before are gone with it, and
    // the commands that scripts started through pipes and left running are ended.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }
    // Counts the states made so far, so holders of a thread can tell that theirs is gone.
    static int getGeneration() { return s_generation; }
    // The folder the start-up scripts are read from by the next instance; empty, the default,
    // means the scripts folder of Paths.
    static void setScriptsFolder(const std::string& folder) { s_scriptsFolder = folder; }
    // The text of an error value: a string or number as such, anything else by its type name.
    static std::string errorText(lua_State* state, int index);

    // Every call or resume that the game makes into the scripts is one run, and a run has one
    // budget, shared by every coroutine it resumes and every hook a script sets: a count of
    // instructions and a second of processor time of its own, and the waiting that all the runs of
    // its frame share. The run that spends any of them is ended with an error, so a level script
    // cannot hang the game. The time is the game thread's processor time, counted from the run's
    // own start on that clock, not wall time, so that a busy machine ends nothing an idle one
    // finishes. A second is far more than a frame of level scripts takes and short enough that a
    // player sees a stall, not a hang. The runs of one frame share a second as well: once it is
    // spent, the coroutine the game is running stops where plain Lua could yield it and goes on in
    // the next frame with what it has used, and the coroutines and messages left wait for it.
    static constexpr double kRunTimeLimitSeconds = 1.0;
    // The count is a backstop for a clock that cannot be read or stands still (tests set one), and
    // must never end what the time limit lets finish: the fastest loop Lua runs, an empty one, makes
    // under 500 million instructions in a second of the development machine's processor time.
    static constexpr long long kDefaultInstructionBudget = 4000000000LL;
    // Each thread reports to the budget once per this many of its own instructions, and the limits
    // are checked at each report; they are checked as well whenever a library or game function
    // that can do much work returns, whenever a coroutine is made and whenever a hook is set.
    static constexpr int kInstructionsPerCheck = 1000;
    // What one call of a hook that a script set costs of the budget: a line hook is called for
    // nearly every instruction, and each call takes as long as some 30 to 60 plain instructions.
    static constexpr int kInstructionsPerScriptHook = 50;
    // A request to the score server blocks the game for up to 12 s; the runs of a frame may wait
    // this long in all, for the server, commands, pipes and files together.
    static constexpr double kRunWaitLimitSeconds = 15.0;
    // What the script state, with all that the game keeps for scripts, may hold while a script
    // runs. The game's start-up scripts and bindings hold under 100 KB and a level script's data
    // far less than a megabyte, so this leaves room to spare, yet one library call over all of it (a
    // sort, a full collection, a copy of a string) takes well under a second. A script that asks
    // for more gets Lua's own memory error, or the game function it calls refuses. The game's own
    // code is not bounded, so that nothing it does on the state can fail for a script's sake; what
    // a game function hands back to a script is checked as the function returns.
    static constexpr std::size_t kScriptMemoryLimitBytes = std::size_t(32) << 20;
    // The files scripts may hold open at once, and the children of the pipes they dropped that
    // may still run. Our scripts open none, and the game's own work (the player's saves, its
    // loading, the sound and display) needs a few dozen of the thousand or so descriptors a
    // process gets.
    static constexpr std::size_t kMaxScriptFiles = 64;
    static void setInstructionBudget(long long instructions) { s_instructionBudget = instructions; }
    static long long getInstructionBudget() { return s_instructionBudget; }
    // Seconds on a clock that never goes back, which times the runs and the waits. Tests put a clock
    // of their own in place of both; null puts back the game thread's processor time for the runs
    // and the steady clock for the waits.
    using RunClock = double (*)();
    static void setRunClock(RunClock clock);
    // A clock for the waits alone, in place of the run clock's; null puts the run clock's back.
    static void setWaitClock(RunClock clock);
    // Bracket every call or resume the game makes into the scripts. A script that calls back into
    // the game nests runs; only the outermost one starts with a full count of instructions and its
    // own second, as does a coroutine's first part (beginCoroutineRun). The runs of one frame (one
    // update of the timer) share its second of processor time and its waiting. An outermost run on
    // a pausable thread (a coroutine the scheduler resumes) stops, yielded with no values, once the
    // frame's second is spent; isRunPaused tells.
    static void beginGuardedRun(lua_State* thread, bool pausable = false);
    // The run of a coroutine the scheduler resumes or starts, which may stop at the frame's end.
    // Started inside a run (a script's activateScript, the starter), its first part is still a run
    // of its own, with its own count and second: the run going on is set aside until this one ends.
    // A start is a nested call, so the started one may stop at the frame's end only where its
    // starter could stop and wait with it; under a starter that cannot, it runs on to its first
    // yield, and what it runs past the frame's second counts for the starter as well. A start the
    // game makes inside a run, with no starter, may stop.
    static void beginCoroutineRun(lua_State* thread, lua_State* starter = nullptr);
    // Whether a coroutine the thread starts now may stop at the frame's end, the starter waiting
    // with it: the thread is the coroutine the game resumed, where plain Lua could yield it.
    static bool mayWaitForStart(lua_State* starter);
    // The starter is to wait, yielded as at a frame's end, for the coroutine it started to reach
    // its first yield; false when it cannot wait there, or has used its own second (then passed).
    static bool pauseForStart(lua_State* starter);
    // Ends either kind of run.
    static void endGuardedRun();
    // The coroutine's latest run stopped at a frame's end, not at a yield of its own; resumed by
    // the game with no values, it goes on with what it had used of its limits.
    static bool isRunPaused(lua_State* thread);
    // For a coroutine the game lets go of.
    static void forgetPausedRun(lua_State* thread);
    // Brackets a pass of the game over many runs in one frame (every coroutine resumed, every
    // message delivered), so that the processor clock is read at the pass's ends, not at each
    // run's.
    class ScriptPass {
    public:
        ScriptPass();
        ~ScriptPass();
        ScriptPass(const ScriptPass&) = delete;
        ScriptPass& operator=(const ScriptPass&) = delete;
    };
    // This frame's scripts have used their second or their waiting: the coroutines and messages
    // still to run wait for the next frame.
    static bool isFrameBudgetSpent();
    // Brackets a level's start: the calls the game makes into the scripts meanwhile (the tip, the
    // music, the multi-level's and the level's scripts) share a second and a waiting of their own,
    // whatever the frame's runs have spent, and what they spend is not the frame's.
    class StartCalls {
    public:
        StartCalls();
        ~StartCalls();
        StartCalls(const StartCalls&) = delete;
        StartCalls& operator=(const StartCalls&) = delete;

    private:
        // Only the outermost, outside every run.
        bool m_active;
        double m_frameProcessorSeconds = 0.0;
        double m_frameWaitedSeconds = 0.0;
        bool m_frameSpent = false;
    };

    // The one way the game enters the script state: calls the function pushed on the thread under
    // its arguments inside a protected call, as one guarded run (nested in the run going on, if
    // any), and answers as lua_pcall, with the results or the error value pushed. Whatever script
    // code it reaches (the function, a metamethod of _G) runs under the guard, and an error or a
    // limit ends only this call. The thread is the main state or the running one, with room made
    // for one more value than the call pushes.
    static int callGuarded(lua_State* thread, int argumentCount, int resultCount);
    // The same for a C function of the game's that reaches script code. The function is a helper of
    // the game's own: scripts see neither its frame nor it, and it takes its arguments (none, or one
    // light userdata) through scriptguard::handedArgument, which refuses any call but this one.
    static int enterScripts(lua_State* thread, int (*function)(lua_State*), int argumentCount, int resultCount);
    // The same for the game's own work on the state that runs no script code (a store, a release):
    // a protected call outside the memory limit, in which no hook a script set runs.
    static int enterAsGame(lua_State* thread, int (*function)(lua_State*), int argumentCount, int resultCount);
    // Pushes the global of that name as a script reading it would, through enterScripts: true with
    // the value pushed; false, logged as "lua <name>: <error>", with nothing pushed.
    static bool pushGlobal(lua_State* thread, const std::string& name);
    // Bracket a request to the score server inside a script's call. The begin answers how many
    // seconds the request may still wait (nothing is sent at 0 or less, and the run is ended). The
    // game's own processor time in the request counts against the run's second, as any game
    // function's work does, and the wall time beside it against the frame's waiting. The library
    // calls that wait on the system (commands, pipes, files, modules) count their wall time against
    // the same waiting, each wait once.
    static double beginScoreServerWait();
    static void endScoreServerWait();
    // The engine log lines that scripts cause (a start, a failed coroutine or message, a failed
    // lookup or call, a refused chunk, and every line logged while a run goes on, whatever floor of
    // the game writes it: a game function's refusal, a missing path or picture, a shape the physics
    // cannot make): a level's first kMostScriptLinesLogged are written, then one line that says the
    // rest are left out, and at the level's end (endLevelScriptLines, as the scheduler lets go of the
    // level's scripts) one that says how many were.
    static constexpr int kMostScriptLinesLogged = 1000;
    static void logScriptLine(const std::string& line);
    static void endLevelScriptLines();
    // Brackets game code that acts, outside any run, on what a script asked for earlier (the
    // picture a tip names): the lines it logs count as the scripts' lines.
    class ScriptCausedLines {
    public:
        ScriptCausedLines() { beginScriptCausedLines(); }
        ~ScriptCausedLines() { endScriptCausedLines(); }
        ScriptCausedLines(const ScriptCausedLines&) = delete;
        ScriptCausedLines& operator=(const ScriptCausedLines&) = delete;
    };
    // Whether a script was handed the coroutine (coroutine.running), and so may hold it: it must
    // stay what it is to that script, and dead once it has finished.
    static bool mayBeHeldByScripts(lua_State* thread);
    static void noteHandedToScripts(lua_State* thread);

    // Inside a run that has spent its budget: the game starts no more scripts until it returns.
    static bool isRunBudgetSpent();
    // Inside a guarded run, a script's or one the game nests in it.
    static bool isInsideRun();
    // What the latest outermost run has counted so far, coroutines and hooks included.
    static long long getInstructionsCounted();
    // For a coroutine the game gives another function: a hook its last script set goes, the
    // guard stays.
    static void clearScriptHooks(lua_State* thread);
    // For a game function that refuses what a script asks of it (a cap reached): once the function
    // has returned and its own frames are gone, the script that called it gets the message as an
    // error it can catch. A game function never raises a Lua error itself.
    static void refuseCall(const std::string& message);

    // What one keeper of the game holds for scripts (their variables and messages, emitters,
    // tutorial arrows, comics), charged against the bound of the script state's memory together
    // with the state itself: a game function charges what it is about to keep and refuses the
    // script's call when the charge is refused; the keeper gives the bytes back as it lets go, and
    // all of them as it goes.
    class KeptBytes {
    public:
        KeptBytes() = default;
        ~KeptBytes() { releaseAll(); }
        KeptBytes(const KeptBytes&) = delete;
        KeptBytes& operator=(const KeptBytes&) = delete;

        // False, with nothing charged, when the state and all the game keeps for scripts would
        // pass the bound even after a full collection.
        bool charge(std::size_t bytes);
        void release(std::size_t bytes);
        void releaseAll() { release(m_held); }
        std::size_t held() const { return m_held; }

    private:
        std::size_t m_held = 0;
    };
    // What all the keepers hold for scripts together.
    static std::size_t getKeptBytes();
    // The state's own memory and what the keepers hold, against kScriptMemoryLimitBytes.
    static std::size_t getScriptMemoryInUse();
    // The message of a call refused for the bound, as refuseCall takes it.
    static std::string memoryFullMessage(const char* function);

    // Marks the game's own code inside a run, for as long as it lives: the memory limit does not
    // hold there, as none of that code is written to be cut short by a Lua error. Every script
    // function of the game is wrapped in one (gameFunction, memberFunction).
    class GameCode {
    public:
        GameCode();
        ~GameCode();
        GameCode(const GameCode&) = delete;
        GameCode& operator=(const GameCode&) = delete;

    private:
        bool m_scriptWasRunning;
    };

    lua_State* getState() const { return m_state; }

    // Runs one Lua file on the main state; false when the path is empty, the file is missing, or
    // it fails to load or run (logged). Its result or error is popped.
    bool runScriptFile(const std::string& path);
    // Calls the global function of that name with no arguments and no results, the lookup and the
    // call together one guarded run; false, with nothing called, for an empty name or one that
    // names no function, and false after a failure, which is logged. The main stack is left as it
    // was.
    bool callFunction(const std::string& name);

    // A new coroutine of the state, kept from the collector until closeThread; null before the
    // start-up scripts have run. The main stack is left as it was.
    lua_State* newThread();
    // Lets the collector take the coroutine; one the manager does not hold changes nothing.
    void closeThread(lua_State* thread);

    // Bind the script functions that the object carries, in their fixed order. Each object must
    // outlive every script call, or hand itself to releaseObject as it goes. A null object binds
    // nothing.
    void registerEntities(ScriptableEntities* entities);
    void registerScheduler(ScriptScheduler* scheduler);
    void registerGameWindow(GameWindow* gameWindow);
    void registerComics(ComicManager* comics);
    void registerLevelSelect(LevelSelect* levelSelect);
    // The script functions bound to the object answer nothing from now on.
    void releaseObject(const void* object);

    struct GlobalBinding {
        std::string name;
        bool bound = false;
    };
    // Every script global of the game walked so far, in binding order; one is not bound while
    // its function is still to come or its object is missing.
    const std::vector<GlobalBinding>& getBindingOrder() const { return m_bindingOrder; }

    // Script functions carried by the manager: "levels" opens every level, "fps" toggles the
    // frame-rate labels.
    int levels(lua_State* state);
    int fps(lua_State* state);
    // Developer functions on the running game window, which do nothing (or answer 0) without
    // one. "bigger" ([player index]) triples the area of that player's creature, of every one
    // for no index or -1; "mult" (factor, [player index]) multiplies it by the factor; both mark
    // the level as cheated even when no creature matches. "getGooArea" ([player index, 0]): that
    // creature's area, 0 without one. "addSpecialEaten" (count): counts that many special
    // creatures eaten.
    int bigger(lua_State* state);
    int mult(lua_State* state);
    int getGooArea(lua_State* state);
    int addSpecialEaten(lua_State* state);
    // "BrivoAlert" (message): shows and logs nothing.
    int BrivoAlert(lua_State* state);

    // Script functions of the floors above play, which the fixed order names but play does not
    // know: the online scores' "printWebsite" and the rest, which start-up hands over before the
    // first instance binds them, and the level select's "loadLevel", which it hands over as it
    // registers. A global whose function was never handed over stays unbound. A member function's
    // row has an object of the member's class.
    template <int (*Function)(lua_State*)>
    static void provideFunction(const std::string& name)
    {
        provideWrapped(name, &gameFunction<Function>);
    }
    template <auto Member>
    static void provideMember(const std::string& name)
    {
        provideWrapped(name, &memberFunction<Member>);
    }

    // Binds a function to a global as it is; it is the function's own task to be a whole script
    // function of the game (gameFunction does it for one).
    void bindFunction(const char* name, int (*function)(lua_State*));
    // Binds a member function of an object that outlives every script call to a global.
    template <class T>
    void bindMember(const char* name, T* object, int (T::*member)(lua_State*));

    // What a member binding keeps in its closure: the object first, null once it is released. Its
    // metatable, one of the game's own for each class, tells whose record it is.
    struct BindingRecord {
        void* object;
    };

    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

private:
    // The script function that calls the plain function as game code, then ends the run if it has
    // spent its budget meanwhile.
    template <int (*Function)(lua_State*)>
    static int gameFunction(lua_State* state);
    // The same for a member function, on the object of the closure's binding record; a record
    // that is not one of the member's class is refused with an error.
    template <auto Member>
    static int memberFunction(lua_State* state);
    // The scheduler's activateScript, which returns once the coroutine it started has reached its
    // first yield or ended: until then a starter that can wait yields, and goes on in continueStart
    // as it is resumed (the library's continuation of a C function).
    static int startFunction(lua_State* state);
    static int continueStart(lua_State* state, int status, std::intptr_t context);
    // The start, or the part that goes on with it, then the wait.
    static int startStep(lua_State* state, bool goesOn);

    ScriptManager();
    ~ScriptManager();

    // Who carries a script global; kNone for plain functions.
    enum class Owner { kNone, kManager, kConsole, kEntities, kScheduler, kGameWindow, kComics, kLevelSelect };
    struct GlobalRow {
        const char* name;
        Owner owner;
        // Null for a function handed over from above (provideFunction).
        int (*function)(lua_State*);
    };
    // Every script global of the game, in binding order.
    static const std::vector<GlobalRow>& globalRows();
    // The class of the objects of that owner's rows, as bindingClass names it.
    static const void* ownerClass(Owner owner);

    template <class T>
    struct MemberBinding {
        BindingRecord record;
        int (T::*member)(lua_State*);
    };

    template <class T>
    static int luaMemberThunk(lua_State* state);
    template <class>
    struct MemberClass;
    template <class T>
    struct MemberClass<int (T::*)(lua_State*)> {
        using type = T;
    };
    // A key of its own for each class of binding record: the registry holds the class's metatable
    // under it.
    template <class T>
    static const void* bindingClass()
    {
        static const char key = 0;
        return &key;
    }
    static void provideWrapped(const std::string& name, int (*function)(lua_State*));

    void openStandardLibraries();
    void bindStartupGlobals();
    void runStartupScripts();
    void bindRows(Owner owner, void* object);
    void bindRow(const GlobalRow& row, void* object);
    // Stores the function as the global of that name, raw; for a member binding (a record size
    // above 0) as a closure over a new record of that class, listed under its object for
    // releaseObject. The record's memory, for the caller to fill, or null (a plain binding, or one
    // that could not be made, which is logged).
    void* bindGlobal(const char* name, int (*function)(lua_State*), std::size_t recordSize, const void* recordClass,
                     const void* object);
    void noteBinding(const char* name, bool bound, const void* object);
    // The registry tables of the game's own: the binding records of each object, and the anchor
    // of the game's coroutines (made after the start-up scripts, which start none).
    void makeGameTables();
    void makeThreadAnchor();
    // The binding record of that class at the index, or null for any other value.
    static void* testBindingRecord(lua_State* state, int index, const void* recordClass);
    // The running closure's binding record; raises an error when it is not of that class.
    static void* bindingRecord(lua_State* state, const void* recordClass);

    // Puts the guard on the main state, from which every thread inherits it, and gives scripts
    // library functions that keep it (ScriptManagerGuard.cpp and the files beside it).
    void installScriptGuard();
    // The state's allocator: it counts what the state holds and refuses to grow past the limit
    // while a script, not the game, runs.
    static void* allocate(void* userData, void* block, std::size_t oldSize, std::size_t newSize);
    // After a game function: raises the refusal it made, if any, or, inside a run, the error that
    // ends the run when it has spent its budget.
    static void afterGameFunction(lua_State* state);
    // Whether afterGameFunction is to raise an error now.
    static bool failsAfterGameFunction(lua_State* state);
    // What every kind of run does as it begins, once its count and time are set.
    static void enterRun(lua_State* thread);
    // From the first to the last, every engine log line goes through logScriptLine.
    static void beginScriptCausedLines();
    static void endScriptCausedLines();

    lua_State* m_state = nullptr;
    std::size_t m_memoryInUse = 0;
    // The game's coroutines that a script was handed, until the game lets go of them.
    std::unordered_set<const lua_State*> m_threadsHanded;
    std::vector<GlobalBinding> m_bindingOrder;
    struct BoundGlobal {
        size_t orderIndex = 0;
        const void* object = nullptr;
    };
    std::map<std::string, BoundGlobal> m_boundGlobals;

    static ScriptManager* s_instance;
    static int s_generation;
    static std::string s_scriptsFolder;
    static long long s_instructionBudget;
    static std::map<std::string, int (*)(lua_State*)> s_providedFunctions;
};

template <class T>
void ScriptManager::bindMember(const char* name, T* object, int (T::*member)(lua_State*))
{
    // No script can call the closure before its record is filled: the game holds the only thread.
    if (void* memory = bindGlobal(name, &ScriptManager::luaMemberThunk<T>, sizeof(MemberBinding<T>),
                                  bindingClass<MemberBinding<T>>(), object)) {
        new (memory) MemberBinding<T>{BindingRecord{object}, member};
    }
}

// The error of a wrong record is raised before the game code starts, and the run's end after it
// has finished, so that no error ever passes over the game's own frames.
template <class T>
int ScriptManager::luaMemberThunk(lua_State* state)
{
    auto* binding = static_cast<MemberBinding<T>*>(bindingRecord(state, bindingClass<MemberBinding<T>>()));
    if (!binding->record.object) {
        return 0;
    }
    int results = 0;
    {
        const GameCode gameCode;
        results = (static_cast<T*>(binding->record.object)->*binding->member)(state);
    }
    afterGameFunction(state);
    return results;
}

template <int (*Function)(lua_State*)>
int ScriptManager::gameFunction(lua_State* state)
{
    int results = 0;
    {
        const GameCode gameCode;
        results = Function(state);
    }
    afterGameFunction(state);
    return results;
}

template <auto Member>
int ScriptManager::memberFunction(lua_State* state)
{
    using Object = typename MemberClass<decltype(Member)>::type;
    auto* record = static_cast<BindingRecord*>(bindingRecord(state, bindingClass<Object>()));
    if (!record->object) {
        return 0;
    }
    int results = 0;
    {
        const GameCode gameCode;
        results = (static_cast<Object*>(record->object)->*Member)(state);
    }
    afterGameFunction(state);
    return results;
}
