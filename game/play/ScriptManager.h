#pragma once

#include <cstddef>
#include <new>

#include "pzui/Utilities.h"

struct lua_State;

// The one Lua state of the program: the standard libraries, the script functions of the game bound
// as globals, and coroutines that stay alive while the game holds them. Main thread only; scripts
// run only inside calls made on the main thread.
class ScriptManager {
public:
    // Created on first use: opens the state and binds the script functions.
    static ScriptManager* getInstance();
    // A full collection, then the state is closed. Threads handed out before are gone with it.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }
    // Counts the states made so far, so holders of a thread can tell that theirs is gone.
    static int getGeneration() { return s_generation; }

    lua_State* getState() const { return m_state; }

    // A new coroutine of the state, kept from the collector until closeThread. The main stack is
    // left as it was.
    lua_State* newThread();
    // Lets the collector take the coroutine; one the manager does not hold changes nothing.
    void closeThread(lua_State* thread);

    // Script functions carried by the manager: "levels" opens every level, "fps" toggles the
    // frame-rate labels.
    int levels(lua_State* state);
    int fps(lua_State* state);

    // Binds a plain function to a global.
    void bindFunction(const char* name, int (*function)(lua_State*));
    // Binds a member function of an object that outlives every script call to a global.
    template <class T>
    void bindMember(const char* name, T* object, int (T::*member)(lua_State*));

    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

private:
    ScriptManager();
    ~ScriptManager();

    template <class T>
    struct MemberBinding {
        T* object;
        int (T::*member)(lua_State*);
    };

    template <class T>
    static int luaMemberThunk(lua_State* state);

    // Pushes a new userdata of that size and returns its memory, for bindMember.
    void* pushBindingRecord(std::size_t size);
    void bindTopAsClosure(const char* name, int (*thunk)(lua_State*));
    static void* upvalueRecord(lua_State* state);
    void bindScriptFunctions();

    lua_State* m_state = nullptr;

    static ScriptManager* s_instance;
    static int s_generation;
};

template <class T>
void ScriptManager::bindMember(const char* name, T* object, int (T::*member)(lua_State*))
{
    void* memory = pushBindingRecord(sizeof(MemberBinding<T>));
    if (!memory) {
        return;
    }
    new (memory) MemberBinding<T>{object, member};
    bindTopAsClosure(name, &ScriptManager::luaMemberThunk<T>);
}

template <class T>
int ScriptManager::luaMemberThunk(lua_State* state)
{
    auto* binding = static_cast<MemberBinding<T>*>(upvalueRecord(state));
    if (!binding || !binding->object) {
        return 0;
    }
    return (binding->object->*binding->member)(state);
}
