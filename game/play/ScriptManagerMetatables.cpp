#include "game/play/ScriptManager.h"
#include "game/play/ScriptManagerGuard.h"

#include <lua.hpp>

#include <cstring>

// Lua runs a finalizer with every hook off, so no guard could end one that loops, and level scripts
// have no need of finalizers. So no metatable with a __gc field is set by a script. Lua makes an
// object a finalizer's only when it is given a metatable that holds __gc at that moment, so a
// field added later makes none: a script's tables are never finalized. The objects the libraries
// made with a finalizer (file handles, the auxiliary library's buffers) are, by whatever __gc
// their metatable holds when they go: so scripts do not reach those metatables. A file's is
// protected the way Lua protects any metatable (__metatable), with a copy that has no __gc in its
// place; a buffer's, which no script reaches but through the debug library, is refused; and the
// registry that holds them both is not handed out.
//
// The full userdata of the game (binding records) and the libraries carry their C code's state, so
// a script changes the metatable of none.

namespace {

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

// Pushes the metatable of the value at 1 as getmetatable answers it: its __metatable field when it
// has one, else the metatable itself; nil without one. A userdata's metatable that holds a finalizer
// and no __metatable is refused.
int pushPublicMetatable(lua_State* L, const char* function)
{
    luaL_checkany(L, 1);
    if (!lua_getmetatable(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL) {
        return 1;
    }
    if (lua_type(L, 1) == LUA_TUSERDATA && holdsFinalizer(L, -1)) {
        return luaL_error(
            L, "%s: this metatable holds a finalizer of the game's libraries and is not given to scripts", function);
    }
    return 1;
}

// setmetatable(table, metatable), as in plain Lua, under the rule on finalizers.
int guardedSetMetatable(lua_State* L)
{
    const int type = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL) {
        return luaL_error(L, "cannot change a protected metatable");
    }
    if (holdsFinalizer(L, 2)) {
        return refuseFinalizer(L, "setmetatable");
    }
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// getmetatable(value), as in plain Lua.
int guardedGetMetatable(lua_State* L) { return pushPublicMetatable(L, "getmetatable"); }

// debug.getmetatable(value), as in plain Lua, except that a userdata's metatable is what
// getmetatable answers.
int guardedDebugGetMetatable(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TUSERDATA) {
        return pushPublicMetatable(L, "debug.getmetatable");
    }
    luaL_checkany(L, 1);
    if (!lua_getmetatable(L, 1)) {
        lua_pushnil(L);
    }
    return 1;
}

// debug.setmetatable(value, metatable), as in plain Lua, under the rule on finalizers and on
// userdata.
int guardedDebugSetMetatable(lua_State* L)
{
    const int type = lua_type(L, 2);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (holdsFinalizer(L, 2)) {
        return refuseFinalizer(L, "debug.setmetatable");
    }
    if (lua_type(L, 1) == LUA_TUSERDATA) {
        return luaL_error(L, "cannot change a protected metatable");
    }
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

int refusedGetRegistry(lua_State* L)
{
    return luaL_error(L, "debug.getregistry: the registry holds finalizers of the game's libraries and is not "
                         "given to scripts");
}

// The io library makes the file metatable its own __index, so any file handle would hand it out
// (io.stdout.__index): the methods go to a table of their own. Then the metatable's fields but
// __gc go to the copy that scripts see in its place; its methods become those of __index once the
// guard has put its own there (shareFileMethods).
void protectFileMetatable(lua_State* L)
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

    lua_newtable(L);
    lua_pushnil(L);
    while (lua_next(L, -3)) {
        if (lua_type(L, -2) == LUA_TSTRING && std::strcmp(lua_tostring(L, -2), "__gc") == 0) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -4);
    }
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
}

} // namespace

namespace scriptguard {

void shareFileMethods(lua_State* state)
{
    if (luaL_getmetatable(state, LUA_FILEHANDLE) != LUA_TTABLE) {
        lua_pop(state, 1);
        return;
    }
    lua_getfield(state, -1, "__index");
    lua_getfield(state, -2, "__metatable");
    if (lua_type(state, -2) == LUA_TTABLE && lua_type(state, -1) == LUA_TTABLE) {
        lua_pushnil(state);
        while (lua_next(state, -3)) {
            lua_pushvalue(state, -2);
            lua_insert(state, -2);
            lua_rawset(state, -4);
        }
    }
    lua_pop(state, 3);
}

void installMetatableRules(lua_State* state)
{
    replaceLibraryFunction(state, "_G", "setmetatable", guardedSetMetatable);
    replaceLibraryFunction(state, "_G", "getmetatable", guardedGetMetatable);
    replaceLibraryFunction(state, LUA_DBLIBNAME, "setmetatable", guardedDebugSetMetatable);
    replaceLibraryFunction(state, LUA_DBLIBNAME, "getmetatable", guardedDebugGetMetatable);
    replaceLibraryFunction(state, LUA_DBLIBNAME, "getregistry", refusedGetRegistry);
    protectFileMetatable(state);
}

} // namespace scriptguard
