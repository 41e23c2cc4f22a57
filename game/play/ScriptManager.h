#pragma once

#include <cstddef>
#include <map>
#include <new>
#include <string>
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
    // A full collection, then the state is closed. Threads handed out before are gone with it.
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
    // budget, shared by every coroutine it resumes and every hook a script sets: processor time, a
    // count of instructions and time spent waiting for the score server. The run that spends any of
    // them is ended with an error, so a level script cannot hang the game.
    // The time is the game thread's processor time, not wall time, so that a busy machine ends
    // nothing an idle one finishes. A second is far more than a level script's resume takes and
    // short enough that a player sees a stall, not a hang.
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
    // A request to the score server blocks the game for up to 12 s; a run may wait this long in all.
    static constexpr double kRunWaitLimitSeconds = 15.0;
    // What the script state may hold while a script runs. The game's start-up scripts and bindings
    // hold under 100 KB and a level script's data far less than a megabyte, so this leaves room to
    // spare, yet one library call over all of it (a sort, a full collection, a copy of a string)
    // takes well under a second. A script that asks for more gets Lua's own memory error. The game's
    // own code is not bounded, so that nothing it does on the state can fail for a script's sake.
    static constexpr std::size_t kScriptMemoryLimitBytes = std::size_t(32) << 20;
    static void setInstructionBudget(long long instructions) { s_instructionBudget = instructions; }
    static long long getInstructionBudget() { return s_instructionBudget; }
    // Seconds on a clock that never goes back, which times the runs and the waits. Tests put a clock
    // of their own in place of both; null puts back the game thread's processor time for the runs
    // and the steady clock for the waits.
    using RunClock = double (*)();
    static void setRunClock(RunClock clock);
    // Bracket every call or resume the game makes into the scripts. A script that calls back into
    // the game nests runs; only the outermost one starts with a full budget.
    static void beginGuardedRun(lua_State* thread);
    static void endGuardedRun();
    // Bracket a request to the score server inside a script's call. The begin answers how many
    // seconds the request may still wait (nothing is sent at 0 or less); the wait counts against
    // the run's waits, never against its processor time.
    static double beginScoreServerWait();
    static void endScoreServerWait();
    // Inside a run that has spent its budget: the game starts no more scripts until it returns.
    static bool isRunBudgetSpent();
    // What the latest outermost run has counted so far, coroutines and hooks included.
    static long long getInstructionsCounted();
    // For a coroutine the game gives another function: a hook its last script set goes, the
    // guard stays.
    static void clearScriptHooks(lua_State* thread);
    // For a game function that refuses what a script asks of it (a cap reached): once the function
    // has returned and its own frames are gone, the script that called it gets the message as an
    // error it can catch. A game function never raises a Lua error itself.
    static void refuseCall(const std::string& message);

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
    // Calls the global function of that name with no arguments and no results through
    // scriptPcall; false, with nothing called, for an empty name or one that names no function,
    // and false after a failure, which is logged. The main stack is left as it was.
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
    // Pushes a new userdata of that size with the metatable of that class of binding record; null
    // without a state.
    void* pushBindingRecord(std::size_t size, const void* recordClass);
    void bindTopAsClosure(const char* name, int (*thunk)(lua_State*), const void* object, const void* recordClass);
    void noteBinding(const char* name, bool bound, const void* object, int (*thunk)(lua_State*),
                     const void* recordClass);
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

    lua_State* m_state = nullptr;
    std::size_t m_memoryInUse = 0;
    std::vector<GlobalBinding> m_bindingOrder;
    struct BoundGlobal {
        size_t orderIndex = 0;
        const void* object = nullptr;
        int (*thunk)(lua_State*) = nullptr;
        const void* recordClass = nullptr;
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
    const void* recordClass = bindingClass<MemberBinding<T>>();
    void* memory = pushBindingRecord(sizeof(MemberBinding<T>), recordClass);
    if (!memory) {
        return;
    }
    new (memory) MemberBinding<T>{BindingRecord{object}, member};
    bindTopAsClosure(name, &ScriptManager::luaMemberThunk<T>, object, recordClass);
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
