#pragma once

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
    // budget, shared by every coroutine it resumes and every hook a script sets: a time and a count
    // of instructions. The run that spends either is ended with an error, so a level script cannot
    // hang the game.
    // How fast Lua runs depends on what a loop does: measured on the development machine while
    // other builds kept its 8 cores busy, 340 million instructions a second in an empty loop, 220
    // to 290 million in arithmetic and calls, 75 million calling the game's functions, 5 to 15
    // million making tables and strings. So no count of instructions is a steady length of frozen
    // picture, and the clock decides. A second is far more than a level script's resume takes and
    // short enough that a player sees a stall, not a hang.
    static constexpr double kRunTimeLimitSeconds = 1.0;
    // The count is the backstop that does not depend on the machine or its load. A loop of 20
    // million iterations runs to its end under it when each iteration takes up to 7 instructions
    // (a counting while loop on a global takes 6, a for loop adding into a global 4), and it ends
    // the fastest runaways in about half a second, before the clock does.
    static constexpr int kDefaultInstructionBudget = 150000000;
    // Each thread reports to the budget once per this many of its own instructions, and the clock
    // is read at each report. A thread that ends between two reports takes the rest uncounted, so
    // starting a thread's count afresh (a new coroutine, a hook set again) costs this much of the
    // budget up front.
    static constexpr int kInstructionsPerCheck = 1000;
    // What one call of a hook that a script set costs of the budget: a line hook is called for
    // nearly every instruction, and each call takes as long as some 30 to 60 plain instructions.
    static constexpr int kInstructionsPerScriptHook = 50;
    static void setInstructionBudget(int instructions) { s_instructionBudget = instructions; }
    static int getInstructionBudget() { return s_instructionBudget; }
    // Seconds on a clock that never goes back, which times the runs. Tests put a clock of their own
    // in its place; null puts the steady clock back.
    using RunClock = double (*)();
    static void setRunClock(RunClock clock);
    // Bracket every call or resume the game makes into the scripts. A script that calls back into
    // the game nests runs; only the outermost one starts with a full budget.
    static void beginGuardedRun(lua_State* thread);
    static void endGuardedRun();
    // Bracket a wait of the game's own inside a script's call (a request to the score server may
    // take seconds): the script does not run meanwhile, so the clock of its run does not count it.
    static void beginUncountedWait();
    static void endUncountedWait();
    // Inside a run that has spent its budget: the game starts no more scripts until it returns.
    static bool isRunBudgetSpent();
    // What the latest outermost run has counted so far, coroutines and hooks included.
    static long long getInstructionsCounted();
    // For a coroutine the game gives another function: a hook its last script set goes, the
    // guard stays.
    static void clearScriptHooks(lua_State* thread);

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
    // registers. A global whose function was never handed over stays unbound. A member function is
    // handed over as memberFunction<&Class::member>; the row's object is then of that class.
    static void provideFunction(const std::string& name, int (*function)(lua_State*));
    template <auto Member>
    static int memberFunction(lua_State* state);

    // Binds a plain function to a global.
    void bindFunction(const char* name, int (*function)(lua_State*));
    // Binds a member function of an object that outlives every script call to a global.
    template <class T>
    void bindMember(const char* name, T* object, int (T::*member)(lua_State*));

    // What a member binding keeps in its closure: the object first, null once it is released.
    struct BindingRecord {
        void* object;
    };

    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

private:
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

    void openStandardLibraries();
    // Puts the guard on the main state, from which every thread inherits it, gives scripts the
    // coroutine and hook functions that keep it and metatable functions that give them no
    // finalizer, and loads no native library for them.
    void installScriptGuard();
    void bindStartupGlobals();
    void runStartupScripts();
    void bindRows(Owner owner, void* object);
    void bindRow(const GlobalRow& row, void* object);
    // Pushes a new userdata of that size for a binding record; null without a state.
    void* pushBindingRecord(std::size_t size);
    void bindTopAsClosure(const char* name, int (*thunk)(lua_State*), const void* object);
    void noteBinding(const char* name, bool bound, const void* object, int (*thunk)(lua_State*));
    static void* upvalueRecord(lua_State* state);

    lua_State* m_state = nullptr;
    std::vector<GlobalBinding> m_bindingOrder;
    struct BoundGlobal {
        size_t orderIndex = 0;
        const void* object = nullptr;
        int (*thunk)(lua_State*) = nullptr;
    };
    std::map<std::string, BoundGlobal> m_boundGlobals;

    static ScriptManager* s_instance;
    static int s_generation;
    static std::string s_scriptsFolder;
    static int s_instructionBudget;
    static std::map<std::string, int (*)(lua_State*)> s_providedFunctions;
};

template <class T>
void ScriptManager::bindMember(const char* name, T* object, int (T::*member)(lua_State*))
{
    void* memory = pushBindingRecord(sizeof(MemberBinding<T>));
    if (!memory) {
        return;
    }
    new (memory) MemberBinding<T>{BindingRecord{object}, member};
    bindTopAsClosure(name, &ScriptManager::luaMemberThunk<T>, object);
}

template <class T>
int ScriptManager::luaMemberThunk(lua_State* state)
{
    auto* binding = static_cast<MemberBinding<T>*>(upvalueRecord(state));
    if (!binding || !binding->record.object) {
        return 0;
    }
    return (static_cast<T*>(binding->record.object)->*binding->member)(state);
}

template <auto Member>
int ScriptManager::memberFunction(lua_State* state)
{
    using Object = typename MemberClass<decltype(Member)>::type;
    auto* record = static_cast<BindingRecord*>(upvalueRecord(state));
    if (!record || !record->object) {
        return 0;
    }
    return (static_cast<Object*>(record->object)->*Member)(state);
}
