/*
 * Owns the single Lua state: the constructor makes it, binds game functions as globals and runs
 * the start-up scripts, and the destructor closes it. Binding works from one table of rows: each
 * names a global and its owner, bindRow ties it to the owner's object, and noteBinding records the
 * outcome. Rows whose objects come later are bound by the register methods. Script files run
 * through enterScripts, so their errors come back as a status. Static line counters and a saved
 * log sink cap what a level's scripts write to the log.
 */
#include "game/play/ScriptManager.h"

#include <lua.hpp>

#include "KEngine.h"
#include "game/app/input/Cheats.h"
#include "game/play/ScriptManagerGuard.h"
#include "game/play/ScriptableEntities.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Utilities.h"

namespace {

// Run once, in this order; each defines functions and data for the level scripts.
const char* const kStartupScripts[] = {"tips.lua", "comics.lua", "levelmusic.lua", "scriptlevels.lua"};

// An error outside every protected call: Lua aborts the program once this returns.
int logPanic(lua_State* state)
{
    KEngine::logMessage("script manager: unprotected script error: %s", ScriptManager::errorText(state, -1).c_str());
    return 0;
}

// Loads the file whose path the light userdata at index 1 points to as a text chunk and runs it;
// its one result is pushed.
int runTextFile(lua_State* state)
{
    const std::string& path = *static_cast<const std::string*>(scriptguard::handedArgument(state, runTextFile));
    // lua_error raises the value on top of the stack. The path is only a reference to the caller's
    // string, so a long jump out of here skips no destructor.
    if (scriptguard::loadTextFile(state, path.c_str(), "t", false) != LUA_OK) {
        return lua_error(state);
    }
    lua_call(state, 0, 1);
    return 1;
}

// The engine log lines the scripts of the level being played have caused, and those left out.
int s_scriptLinesLogged = 0;
long long s_scriptLinesLeftOut = 0;

// While a script's call or what it asked for runs, every engine log line is one the scripts caused;
// the sink that was set before is put back as the outermost such stretch ends.
int s_scriptCausedDepth = 0;
KEngine::LogSink s_sinkOutsideScripts = nullptr;

void takeScriptCausedLine(const char* line) { ScriptManager::logScriptLine(line); }

} // namespace

ScriptManager* ScriptManager::s_instance = nullptr;
int ScriptManager::s_generation = 0;
std::string ScriptManager::s_scriptsFolder;
long long ScriptManager::s_instructionBudget = ScriptManager::kDefaultInstructionBudget;
std::map<std::string, int (*)(lua_State*)> ScriptManager::s_providedFunctions;

ScriptManager* ScriptManager::getInstance()
{
    // s_instance is set only once the constructor has returned, start-up scripts included, so
    // nothing that runs in there may count on hasInstance or call getInstance.
    if (!s_instance) {
        s_instance = new ScriptManager();
    }
    return s_instance;
}

void ScriptManager::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

std::string ScriptManager::errorText(lua_State* state, int index)
{
    const int type = lua_type(state, index);
    // Only these two types convert to text, so lua_tolstring does not answer null here; the length
    // keeps zero bytes inside the message.
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return std::string(text, length);
    }
    return std::string("(error object is a ") + lua_typename(state, type) + " value)";
}

// Written past the sink, which would hand them back here.
void ScriptManager::logScriptLine(const std::string& line)
{
    // With the limit at 1000, the 1000th line is written and followed at once by the notice; the
    // 1001st is merely counted for endLevelScriptLines.
    if (s_scriptLinesLogged >= kMostScriptLinesLogged) {
        ++s_scriptLinesLeftOut;
        return;
    }
    KEngine::writeLogLine(line.c_str());
    if (++s_scriptLinesLogged == kMostScriptLinesLogged) {
        KEngine::writeLogLine(("lua: the scripts of this level have logged " + std::to_string(kMostScriptLinesLogged) +
                               " lines; later ones are left out")
                                  .c_str());
    }
}

void ScriptManager::endLevelScriptLines()
{
    if (s_scriptLinesLeftOut > 0) {
        KEngine::writeLogLine(
            ("lua: " + std::to_string(s_scriptLinesLeftOut) + " more lines of the level's scripts were left out")
                .c_str());
    }
    s_scriptLinesLogged = 0;
    s_scriptLinesLeftOut = 0;
}

void ScriptManager::beginScriptCausedLines()
{
    // Only the step from 0 to 1 saves and replaces the sink. Saving again in a nested stretch
    // would store takeScriptCausedLine itself, and the outer sink would be lost.
    if (s_scriptCausedDepth++ == 0) {
        s_sinkOutsideScripts = KEngine::getLogSink();
        KEngine::setLogSink(takeScriptCausedLine);
    }
}

void ScriptManager::endScriptCausedLines()
{
    if (s_scriptCausedDepth > 0 && --s_scriptCausedDepth == 0) {
        KEngine::setLogSink(s_sinkOutsideScripts);
    }
}

ScriptManager::ScriptManager()
{
    ++s_generation;
    s_scriptLinesLogged = 0;
    s_scriptLinesLeftOut = 0;
    // The allocator counts into m_memoryInUse, which as a member lives until after the destructor
    // has closed the state.
    m_state = lua_newstate(&ScriptManager::allocate, &m_memoryInUse);
    if (!m_state) {
        KEngine::logMessage("%s", "script manager: the script state could not be made");
        return;
    }
    lua_atpanic(m_state, logPanic);
    // The order matters: the guard works on the opened libraries, bindings with an owner need the
    // game tables for their records, and the start-up scripts may use the globals bound before
    // them. The thread anchor comes last, as those scripts start no coroutines of the game's.
    openStandardLibraries();
    installScriptGuard();
    makeGameTables();
    bindStartupGlobals();
    runStartupScripts();
    makeThreadAnchor();
}

ScriptManager::~ScriptManager()
{
    if (m_state) {
        lua_gc(m_state, LUA_GCCOLLECT, 0);
        lua_close(m_state);
        m_state = nullptr;
    }
    // Comes after lua_close, which runs the remaining finalizers, and is reached even when no
    // state was ever made.
    scriptguard::endLeftChildren();
}

void ScriptManager::openStandardLibraries()
{
    // One by one rather than luaL_openlibs, which in some builds of the library also opens
    // compatibility libraries that scripts must not come to rely on.
    const luaL_Reg libraries[] = {
        {"_G", luaopen_base},
        {LUA_LOADLIBNAME, luaopen_package},
        {LUA_COLIBNAME, luaopen_coroutine},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_IOLIBNAME, luaopen_io},
        {LUA_OSLIBNAME, luaopen_os},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_UTF8LIBNAME, luaopen_utf8},
        {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const luaL_Reg& library : libraries) {
        // The 1 also stores the library as a global; the copy left on the stack is popped to keep
        // the stack level.
        luaL_requiref(m_state, library.name, library.func, 1);
        lua_pop(m_state, 1);
    }
}

void ScriptManager::bindStartupGlobals()
{
    PZUI::ConsolePrompt* console = Manager::hasInstance() ? Manager::getInstance()->getConsolePrompt() : nullptr;
    if (!console) {
        KEngine::logMessage("%s", "script manager: no console prompt, so cout, reload and load are not bound");
    }
    bool entitiesBound = false;
    for (const GlobalRow& row : globalRows()) {
        switch (row.owner) {
        case Owner::kNone:
            bindRow(row, nullptr);
            break;
        case Owner::kManager:
            bindRow(row, this);
            break;
        case Owner::kConsole:
            bindRow(row, console);
            break;
        case Owner::kEntities:
            // registerEntities binds all entity rows in one pass, so the first such row triggers
            // it and later ones are skipped.
            if (!entitiesBound) {
                registerEntities(ScriptableEntities::getInstance());
                entitiesBound = true;
            }
            break;
        default:
            // Bound by their objects as start-up makes them.
            break;
        }
    }
}

void ScriptManager::runStartupScripts()
{
    std::string folder = s_scriptsFolder.empty() ? Paths::getInstance()->getScriptsFolder() : s_scriptsFolder;
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    for (const char* name : kStartupScripts) {
        // The result is ignored: a script that is missing or fails does not keep the later ones
        // from running.
        runScriptFile(folder + name);
    }
}

bool ScriptManager::runScriptFile(const std::string& path)
{
    if (!m_state || path.empty() || !fileExists(path)) {
        return false;
    }
    if (!lua_checkstack(m_state, 4)) {
        return false;
    }
    const int top = lua_gettop(m_state);
    // Lua gets only the address of the path, which is enough because the call ends before the
    // caller's string can go.
    lua_pushlightuserdata(m_state, const_cast<std::string*>(&path));
    const int status = enterScripts(m_state, runTextFile, 1, 1);
    if (status != LUA_OK) {
        KEngine::logMessage("script '%s': %s", path.c_str(), errorText(m_state, -1).c_str());
    }
    // Drops the one result or the error value alike; it must follow errorText, which reads the
    // error from the stack.
    lua_settop(m_state, top);
    return status == LUA_OK;
}

void ScriptManager::registerEntities(ScriptableEntities* entities) { bindRows(Owner::kEntities, entities); }

void ScriptManager::registerScheduler(ScriptScheduler* scheduler) { bindRows(Owner::kScheduler, scheduler); }

void ScriptManager::registerGameWindow(GameWindow* gameWindow) { bindRows(Owner::kGameWindow, gameWindow); }

void ScriptManager::registerComics(ComicManager* comics) { bindRows(Owner::kComics, comics); }

void ScriptManager::registerLevelSelect(LevelSelect* levelSelect) { bindRows(Owner::kLevelSelect, levelSelect); }

void ScriptManager::bindRows(Owner owner, void* object)
{
    for (const GlobalRow& row : globalRows()) {
        if (row.owner == owner) {
            bindRow(row, object);
        }
    }
}

void ScriptManager::provideWrapped(const std::string& name, int (*function)(lua_State*))
{
    // A name handed over again replaces the earlier function; a global already bound keeps its old
    // one until it is bound anew.
    s_providedFunctions[name] = function;
}

void ScriptManager::bindRow(const GlobalRow& row, void* object)
{
    int (*function)(lua_State*) = row.function;
    if (!function) {
        auto provided = s_providedFunctions.find(row.name);
        function = provided == s_providedFunctions.end() ? nullptr : provided->second;
    }
    // Without a state, a function or the object an owned row needs, only the note is made; the
    // name still gets its place in the binding order.
    if (!m_state || !function || (row.owner != Owner::kNone && !object)) {
        noteBinding(row.name, false, nullptr);
        return;
    }
    if (row.owner == Owner::kNone) {
        bindFunction(row.name, function);
        return;
    }
    // The record is built in place in the memory bindGlobal hands back and holds only a pointer,
    // so it needs no destructor call.
    if (void* memory = bindGlobal(row.name, function, sizeof(BindingRecord), ownerClass(row.owner), object)) {
        new (memory) BindingRecord{object};
    }
}

void ScriptManager::bindFunction(const char* name, int (*function)(lua_State*))
{
    bindGlobal(name, function, 0, nullptr, nullptr);
}

// The first note of a name fixes its place in the order. If a name was noted third as unbound and
// its object registers later, the entry at index 2 turns bound and nothing is appended.
void ScriptManager::noteBinding(const char* name, bool bound, const void* object)
{
    auto found = m_boundGlobals.find(name);
    if (found == m_boundGlobals.end()) {
        found = m_boundGlobals.emplace(name, BoundGlobal{m_bindingOrder.size(), nullptr}).first;
        m_bindingOrder.push_back(GlobalBinding{name, false});
    }
    found->second.object = object;
    m_bindingOrder[found->second.orderIndex].bound = bound;
}

void* ScriptManager::testBindingRecord(lua_State* state, int index, const void* recordClass)
{
    // lua_getmetatable pushes nothing when it fails, so this exit leaves the stack as it was.
    if (!recordClass || lua_type(state, index) != LUA_TUSERDATA || !lua_checkstack(state, 2) ||
        !lua_getmetatable(state, index)) {
        return nullptr;
    }
    lua_rawgetp(state, LUA_REGISTRYINDEX, recordClass);
    // Both metatables are now on the stack, and being the same table as the one registered under
    // recordClass proves the class; the two are popped on either outcome.
    const bool ofThatClass = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return ofThatClass ? lua_touserdata(state, index) : nullptr;
}

void* ScriptManager::bindingRecord(lua_State* state, const void* recordClass)
{
    // The debug library could put any value in a closure's upvalue: only a record of the class the
    // function casts it to is read.
    void* record = testBindingRecord(state, lua_upvalueindex(1), recordClass);
    if (!record) {
        luaL_error(state, "a game function was called with a binding that is not its own");
    }
    return record;
}

int ScriptManager::levels(lua_State* /*state*/)
{
    Cheats::getInstance()->unlockLevels();
    return 0;
}

int ScriptManager::fps(lua_State* /*state*/)
{
    if (Manager::hasInstance()) {
        Manager::getInstance()->toggleFrameRateLabels();
    }
    return 0;
}
