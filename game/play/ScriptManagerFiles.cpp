#include "game/play/ScriptManager.h"
#include "game/play/ScriptManagerGuard.h"

#include <lua.hpp>

#include <cerrno>
#include <cstring>

// The files scripts hold open are capped, so that a script cannot take the descriptors that the
// player's saves and the game's own loading need. A file counts from the call that opened it until
// it is closed, by the script, by a line iterator at its end, or by the collector. The children of
// the pipes the collector closed count as many again until they end, so that a script cannot fill
// the system with processes by dropping pipes.

namespace {

// Its address is the registry key of the set of the file handles scripts opened; its keys are weak,
// so a handle the collector takes leaves it.
const char kScriptFilesKey = 0;

scriptguard::Function s_open = nullptr;
scriptguard::Function s_tmpfile = nullptr;
scriptguard::Function s_lines = nullptr;
scriptguard::Function s_input = nullptr;
scriptguard::Function s_output = nullptr;

// Counts the files still open and forgets the closed ones, so that a script that opens and closes
// many files does not make each count walk them all.
std::size_t countOpenFiles(lua_State* L)
{
    std::size_t count = 0;
    luaL_checkstack(L, 4, nullptr);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kScriptFilesKey) == LUA_TTABLE) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            lua_pop(L, 1);
            const auto* stream = static_cast<const luaL_Stream*>(luaL_testudata(L, -1, LUA_FILEHANDLE));
            if (stream && stream->closef) {
                ++count;
            } else {
                // Clearing a field the walk has reached is allowed during lua_next.
                lua_pushvalue(L, -1);
                lua_pushnil(L);
                lua_rawset(L, -4);
            }
        }
    }
    lua_pop(L, 1);
    return count;
}

// Whether a script may open one more file; the files it dropped without closing are collected
// first when it may not.
bool roomForAnotherFile(lua_State* L)
{
    if (countOpenFiles(L) < ScriptManager::kMaxScriptFiles) {
        return true;
    }
    lua_gc(L, LUA_GCCOLLECT, 0);
    return countOpenFiles(L) < ScriptManager::kMaxScriptFiles;
}

// Counts the value at the index among the scripts' files when it is a file handle.
void rememberFile(lua_State* L, int index)
{
    index = lua_absindex(L, index);
    if (!luaL_testudata(L, index, LUA_FILEHANDLE)) {
        return;
    }
    luaL_checkstack(L, 3, nullptr);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kScriptFilesKey) == LUA_TTABLE) {
        lua_pushvalue(L, index);
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// As the io library answers when the system has no descriptor left.
int answerNoFile(lua_State* L, const char* name)
{
    lua_pushnil(L);
    if (name) {
        lua_pushfstring(L, "%s: %s", name, std::strerror(EMFILE));
    } else {
        lua_pushstring(L, std::strerror(EMFILE));
    }
    lua_pushinteger(L, EMFILE);
    return 3;
}

// As the io library answers when the system makes no more processes.
int answerNoChild(lua_State* L, const char* command)
{
    lua_pushnil(L);
    lua_pushfstring(L, "%s: %s", command, std::strerror(EAGAIN));
    lua_pushinteger(L, EAGAIN);
    return 3;
}

int raiseNoFile(lua_State* L, const char* name) { return luaL_error(L, "%s: %s", name, std::strerror(EMFILE)); }

// io.open(filename [, mode]) and io.tmpfile(), as in plain Lua.
template <scriptguard::Function* Original>
int cappedNamedOpen(lua_State* L)
{
    if (!roomForAnotherFile(L)) {
        return answerNoFile(L, luaL_checkstring(L, 1));
    }
    const int results = (*Original)(L);
    rememberFile(L, -results);
    return results;
}

// io.popen(prog [, mode]), as in plain Lua.
int cappedPipeOpen(lua_State* L)
{
    if (!roomForAnotherFile(L)) {
        return answerNoFile(L, luaL_checkstring(L, 1));
    }
    if (scriptguard::collectLeftChildren() >= ScriptManager::kMaxScriptFiles) {
        return answerNoChild(L, luaL_checkstring(L, 1));
    }
    const int results = scriptguard::openPipe(L);
    rememberFile(L, -results);
    return results;
}

int cappedTmpfile(lua_State* L)
{
    if (!roomForAnotherFile(L)) {
        return answerNoFile(L, nullptr);
    }
    const int results = s_tmpfile(L);
    rememberFile(L, -results);
    return results;
}

// io.lines([filename, ...]): a file name opens a file, which the iterator holds.
int cappedLines(lua_State* L)
{
    const bool opens = lua_type(L, 1) == LUA_TSTRING;
    if (opens && !roomForAnotherFile(L)) {
        return raiseNoFile(L, lua_tostring(L, 1));
    }
    const int results = s_lines(L);
    if (opens && results >= 1 && lua_getupvalue(L, -results, 1)) {
        rememberFile(L, -1);
        lua_pop(L, 1);
    }
    return results;
}

// io.input([file]) and io.output([file]): a file name opens the new default file.
template <scriptguard::Function* Original>
int cappedDefaultFile(lua_State* L)
{
    const bool opens = lua_type(L, 1) == LUA_TSTRING;
    if (opens && !roomForAnotherFile(L)) {
        return raiseNoFile(L, lua_tostring(L, 1));
    }
    const int results = (*Original)(L);
    if (opens && results >= 1) {
        rememberFile(L, -results);
    }
    return results;
}

} // namespace

namespace scriptguard {

void installFileCap(lua_State* state)
{
    makeWeakKeyedTable(state, &kScriptFilesKey);
    s_open = replaceLibraryFunction(state, LUA_IOLIBNAME, "open", cappedNamedOpen<&s_open>);
    installPipes(state);
    replaceLibraryFunction(state, LUA_IOLIBNAME, "popen", cappedPipeOpen);
    s_tmpfile = replaceLibraryFunction(state, LUA_IOLIBNAME, "tmpfile", cappedTmpfile);
    s_lines = replaceLibraryFunction(state, LUA_IOLIBNAME, "lines", cappedLines);
    s_input = replaceLibraryFunction(state, LUA_IOLIBNAME, "input", cappedDefaultFile<&s_input>);
    s_output = replaceLibraryFunction(state, LUA_IOLIBNAME, "output", cappedDefaultFile<&s_output>);
}

} // namespace scriptguard
