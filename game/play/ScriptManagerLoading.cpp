#include "game/play/ScriptManager.h"
#include "game/play/ScriptManagerGuard.h"

#include <lua.hpp>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>


// Lua 5.3 runs a precompiled chunk as it finds it, and a chunk made to lie (an upvalue or constant
// index out of range) crashes the game. So every chunk, whether the game loads it (the start-up
// and level script files) or a script does (load, loadfile, dofile, require), is read as text only.
// Native libraries are not loaded at all: one would bring back the libraries' own functions that
// the guard replaces, and anything else native with them.

namespace {

using scriptguard::Function;

const char* const kBinaryRefused = "attempt to load a binary chunk (scripts are read as text only)";

// The library's own search of package.path, filled as the searcher is installed.
Function s_searchPath = nullptr;

// The chunk's name as a log line can show it: a file or a given name as such, the text of a string
// chunk cut at its first line.
std::string chunkLabel(const char* chunkName)
{
    constexpr std::size_t kMostCharacters = 60;
    std::string label;
    if (*chunkName == '@' || *chunkName == '=') {
        ++chunkName;
    }
    for (; *chunkName && *chunkName != '\n' && label.size() < kMostCharacters; ++chunkName) {
        const unsigned char character = static_cast<unsigned char>(*chunkName);
        label += std::isprint(character) ? static_cast<char>(character) : '?';
    }
    return label;
}

// Hands Lua what another reader reads, but refuses a stream that starts as a precompiled chunk
// does: Lua reads the first byte before it looks at the mode, so no byte of such a chunk is ever
// taken as one.
struct TextOnlyReader {
    lua_Reader reader;
    void* data;
    const char* chunkName;
    bool logRefusal;
    bool started;
};

const char* readTextOnly(lua_State* L, void* data, size_t* size)
{
    auto* text = static_cast<TextOnlyReader*>(data);
    const char* piece = text->reader(L, text->data, size);
    if (text->started || !piece || *size == 0) {
        return piece;
    }
    text->started = true;
    if (*piece == LUA_SIGNATURE[0]) {
        if (text->logRefusal) {
            ScriptManager::logScriptLine("lua chunk '" + chunkLabel(text->chunkName) +
                                         "' is precompiled and is not loaded: scripts are read as text only");
        }
        lua_pushstring(L, kBinaryRefused);
        lua_error(L);
    }
    return piece;
}

int loadTextOnly(lua_State* L, lua_Reader reader, void* data, const char* chunkName, const char* mode,
                 bool logRefusal)
{
    TextOnlyReader text{reader, data, chunkName, logRefusal, false};
    return lua_load(L, readTextOnly, &text, chunkName, mode);
}

// A string chunk, read at once.
struct StringChunk {
    const char* text;
    size_t size;
};

const char* readString(lua_State*, void* data, size_t* size)
{
    auto* chunk = static_cast<StringChunk*>(data);
    *size = chunk->size;
    chunk->size = 0;
    return *size > 0 ? chunk->text : nullptr;
}

// Calls the reader function at 1 for each piece, as load does; each piece is kept at the reserved
// slot until the next.
constexpr int kReservedSlot = 5;

const char* readFromFunction(lua_State* L, void*, size_t* size)
{
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1)) {
        luaL_error(L, "reader function must return a string");
    }
    lua_replace(L, kReservedSlot);
    return lua_tolstring(L, kReservedSlot, size);
}

// A file chunk, as the auxiliary library reads one: a first line that starts with '#' is skipped
// (and its line kept), and so is a byte-order mark.
struct FileChunk {
    int pending;
    FILE* file;
    char buffer[BUFSIZ];
};

const char* readFile(lua_State*, void* data, size_t* size)
{
    auto* chunk = static_cast<FileChunk*>(data);
    if (chunk->pending > 0) {
        *size = static_cast<size_t>(chunk->pending);
        chunk->pending = 0;
    } else {
        if (std::feof(chunk->file)) {
            return nullptr;
        }
        *size = std::fread(chunk->buffer, 1, sizeof(chunk->buffer), chunk->file);
    }
    return chunk->buffer;
}

int fileError(lua_State* L, const char* what, int nameIndex)
{
    const char* reason = std::strerror(errno);
    const char* name = lua_tostring(L, nameIndex) + 1;
    lua_pushfstring(L, "cannot %s %s: %s", what, name, reason);
    lua_remove(L, nameIndex);
    return LUA_ERRFILE;
}

int skipByteOrderMark(FileChunk& chunk)
{
    const char* mark = "\xEF\xBB\xBF";
    chunk.pending = 0;
    int character = 0;
    do {
        character = std::getc(chunk.file);
        if (character == EOF || character != *reinterpret_cast<const unsigned char*>(mark)) {
            return character;
        }
        chunk.buffer[chunk.pending++] = static_cast<char>(character);
    } while (*++mark != '\0');
    chunk.pending = 0;
    return std::getc(chunk.file);
}

bool skipComment(FileChunk& chunk, int& character)
{
    character = skipByteOrderMark(chunk);
    if (character != '#') {
        return false;
    }
    do {
        character = std::getc(chunk.file);
    } while (character != EOF && character != '\n');
    character = std::getc(chunk.file);
    return true;
}

// As load's tail: the chunk, given the environment at envIndex, or nil and the message.
int loadResults(lua_State* L, int status, int envIndex)
{
    if (status == LUA_OK) {
        if (envIndex != 0) {
            lua_pushvalue(L, envIndex);
            if (!lua_setupvalue(L, -2, 1)) {
                lua_pop(L, 1);
            }
        }
        return 1;
    }
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// load(chunk [, chunkname [, mode [, env]]]), as in plain Lua, for text only.
int textLoad(lua_State* L)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    const char* mode = luaL_optstring(L, 3, "bt");
    const int envIndex = !lua_isnone(L, 4) ? 4 : 0;
    int status = LUA_OK;
    if (text) {
        const char* chunkName = luaL_optstring(L, 2, text);
        StringChunk chunk{text, length};
        status = loadTextOnly(L, readString, &chunk, chunkName, mode, true);
    } else {
        const char* chunkName = luaL_optstring(L, 2, "=(load)");
        luaL_checktype(L, 1, LUA_TFUNCTION);
        lua_settop(L, kReservedSlot);
        status = loadTextOnly(L, readFromFunction, nullptr, chunkName, mode, true);
    }
    return loadResults(L, status, envIndex);
}

// loadfile([filename [, mode [, env]]]), as in plain Lua, for text only.
int textLoadFile(lua_State* L)
{
    const char* path = luaL_optstring(L, 1, nullptr);
    const char* mode = luaL_optstring(L, 2, nullptr);
    const int envIndex = !lua_isnone(L, 3) ? 3 : 0;
    return loadResults(L, scriptguard::loadTextFile(L, path, mode, true), envIndex);
}

int dofileResults(lua_State* L, int, lua_KContext) { return lua_gettop(L) - 1; }

// dofile([filename]), as in plain Lua, for text only. Only the reading counts as its waiting: the
// chunk it runs is the script's running, and the calls that chunk makes count their own waits.
int textDoFile(lua_State* L)
{
    const char* path = luaL_optstring(L, 1, nullptr);
    lua_settop(L, 1);
    const scriptguard::WaitStart wait = scriptguard::startWait();
    const int status = scriptguard::loadTextFile(L, path, nullptr, true);
    scriptguard::countWait(wait);
    if (status != LUA_OK) {
        return lua_error(L);
    }
    scriptguard::checkRunLimits(L, 1);
    lua_callk(L, 0, LUA_MULTRET, 0, dofileResults);
    return dofileResults(L, 0, 0);
}

// require's searcher of Lua files along package.path, as in plain Lua, for text only; its upvalue
// is the package table, as the library's searchers have it. Its search and its reading count as
// the waiting of the run that requires.
int searchTextModule(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "path");
    if (!lua_isstring(L, -1)) {
        return luaL_error(L, "'package.path' must be a string");
    }
    // With the name and the path as its arguments, in this frame: a call of it would stand on the
    // stack for a call hook to hand a script.
    const scriptguard::WaitStart wait = scriptguard::startWait();
    if (s_searchPath(L) < 2) {
        lua_pushnil(L);
    }
    if (lua_isnil(L, -2)) {
        scriptguard::countWait(wait);
        scriptguard::checkRunLimits(L, 1);
        // Where it looked.
        return 1;
    }
    lua_pop(L, 1);
    const char* path = lua_tostring(L, -1);
    const int status = scriptguard::loadTextFile(L, path, nullptr, true);
    scriptguard::countWait(wait);
    if (status == LUA_OK) {
        scriptguard::checkRunLimits(L, 1);
        lua_pushstring(L, path);
        return 2;
    }
    return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, path, lua_tostring(L, -1));
}

int refusedLoadLib(lua_State* L)
{
    return luaL_error(L, "package.loadlib: native libraries are not loaded by scripts");
}

// Lua 5.3 searches for a module in this order: preload, Lua files, native libraries, native
// libraries by their root name. Preload stays and Lua files are read as text; the rest go.
void keepTextSearchers(lua_State* L)
{
    const int top = lua_gettop(L);
    if (lua_getglobal(L, LUA_LOADLIBNAME) == LUA_TTABLE && lua_getfield(L, -1, "searchers") == LUA_TTABLE) {
        for (lua_Integer index = luaL_len(L, -1); index > 2; --index) {
            lua_pushnil(L);
            lua_rawseti(L, -2, index);
        }
        if (lua_getfield(L, -2, "searchpath") == LUA_TFUNCTION) {
            s_searchPath = lua_tocfunction(L, -1);
        }
        lua_pop(L, 1);
        if (s_searchPath) {
            lua_pushvalue(L, -2);
            lua_pushcclosure(L, searchTextModule, 1);
        } else {
            lua_pushnil(L);
        }
        lua_rawseti(L, -2, 2);
    }
    lua_settop(L, top);
}

} // namespace

namespace scriptguard {

void installTextOnlyLoading(lua_State* state)
{
    replaceLibraryFunction(state, "_G", "load", textLoad);
    replaceLibraryFunction(state, "_G", "loadfile", textLoadFile);
    replaceLibraryFunction(state, "_G", "dofile", textDoFile);
    replaceLibraryFunction(state, LUA_LOADLIBNAME, "loadlib", refusedLoadLib);
    keepTextSearchers(state);
}

int loadTextFile(lua_State* state, const char* path, const char* mode, bool logRefusal)
{
    FileChunk chunk{};
    const int nameIndex = lua_gettop(state) + 1;
    if (path) {
        lua_pushfstring(state, "@%s", path);
        chunk.file = std::fopen(path, "r");
        if (!chunk.file) {
            return fileError(state, "open", nameIndex);
        }
    } else {
        lua_pushliteral(state, "=stdin");
        chunk.file = stdin;
    }
    int character = 0;
    if (skipComment(chunk, character)) {
        chunk.buffer[chunk.pending++] = '\n';
    }
    if (character != EOF) {
        chunk.buffer[chunk.pending++] = static_cast<char>(character);
    }
    const int status = loadTextOnly(state, readFile, &chunk, lua_tostring(state, -1), mode, logRefusal);
    const bool readFailed = std::ferror(chunk.file) != 0;
    if (path) {
        std::fclose(chunk.file);
    }
    if (readFailed) {
        lua_settop(state, nameIndex);
        return fileError(state, "read", nameIndex);
    }
    lua_remove(state, nameIndex);
    return status;
}

} // namespace scriptguard
