#include "game/play/ScriptScheduler.h"

#include <lua.hpp>

#include "KEngine.h"
#include "game/play/ScriptManager.h"

namespace {

// A string, number or boolean argument as a script value; false for any other value or none.
// Numbers come before strings, so a numeric string is taken as its number.
bool readScriptValue(lua_State* state, int index, ScriptValue& value)
{
    if (lua_type(state, index) == LUA_TBOOLEAN) {
        value = ScriptValue::ofBoolean(lua_toboolean(state, index) != 0);
        return true;
    }
    if (lua_isnumber(state, index)) {
        value = ScriptValue::ofNumber(lua_tonumberx(state, index, nullptr));
        return true;
    }
    if (lua_isstring(state, index)) {
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        value = ScriptValue::ofString(std::string(text, length));
        return true;
    }
    return false;
}

void pushScriptValue(lua_State* state, const ScriptValue& value)
{
    switch (value.type) {
    case ScriptValue::kString:
        lua_pushlstring(state, value.text.data(), value.text.size());
        break;
    case ScriptValue::kNumber:
        lua_pushnumber(state, value.number);
        break;
    case ScriptValue::kBoolean:
        lua_pushboolean(state, value.flag ? 1 : 0);
        break;
    default:
        lua_pushnil(state);
        break;
    }
}

// Null when the argument is neither a string nor a number.
const char* stringArgument(lua_State* state, int index)
{
    return lua_tolstring(state, index, nullptr);
}

// After a yield the yielded values are dropped, as the next resume passes none; after an error the
// error is logged and dropped. The coroutine's stack is left empty either way.
int resumeThread(lua_State* thread, lua_State* caller, int argumentCount, const std::string& functionName)
{
    const int status = lua_resume(thread, caller, argumentCount);
    if (status != LUA_OK && status != LUA_YIELD) {
        const int type = lua_type(thread, -1);
        const char* message = (type == LUA_TSTRING || type == LUA_TNUMBER) ? lua_tostring(thread, -1)
                                                                           : lua_typename(thread, type);
        KEngine::logMessage("lua error in %s: %s", functionName.c_str(), message ? message : "");
    }
    lua_settop(thread, 0);
    return status;
}

} // namespace

ScriptScheduler::ScriptScheduler()
    : m_stateGeneration(ScriptManager::getGeneration())
{
}

ScriptScheduler::~ScriptScheduler()
{
    clear();
    if (ScriptManager::hasInstance()) {
        ScriptManager::getInstance()->releaseObject(this);
    }
}

bool ScriptScheduler::slotsAreCurrent() const
{
    return ScriptManager::hasInstance() && m_stateGeneration == ScriptManager::getGeneration();
}

void ScriptScheduler::forgetSlotsOfClosedState()
{
    if (slotsAreCurrent()) {
        return;
    }
    // Their state is closed, and the coroutines with it.
    m_slots.clear();
    m_releaseLater.clear();
    m_stateGeneration = ScriptManager::getGeneration();
}

void ScriptScheduler::startScript(const std::string& functionName, lua_State* caller)
{
    if (!ScriptManager::hasInstance()) {
        return;
    }
    ScriptManager* scripts = ScriptManager::getInstance();
    lua_State* state = scripts->getState();
    if (!state || !lua_checkstack(state, 1)) {
        return;
    }
    forgetSlotsOfClosedState();
    lua_getglobal(state, functionName.c_str());
    const bool isFunction = lua_isfunction(state, -1);
    lua_pop(state, 1);
    if (!isFunction) {
        return;
    }
    KEngine::logMessage("lua functionName: %s", functionName.c_str());

    lua_State* thread = scripts->newThread();
    if (!thread) {
        return;
    }
    lua_getglobal(thread, functionName.c_str());
    runNewCoroutine(thread, functionName, 0, caller);
}

void ScriptScheduler::startScriptWithArgs(const ScriptMessage& message, lua_State* caller)
{
    if (!ScriptManager::hasInstance()) {
        return;
    }
    ScriptManager* scripts = ScriptManager::getInstance();
    forgetSlotsOfClosedState();
    lua_State* thread = scripts->newThread();
    if (!thread) {
        return;
    }
    const int argumentCount = static_cast<int>(message.arguments.size());
    if (!lua_checkstack(thread, argumentCount + 1)) {
        KEngine::logMessage("lua %s: too many message arguments (%d)", message.functionName.c_str(), argumentCount);
        scripts->closeThread(thread);
        return;
    }
    lua_getglobal(thread, message.functionName.c_str());
    for (const ScriptValue& argument : message.arguments) {
        pushScriptValue(thread, argument);
    }
    runNewCoroutine(thread, message.functionName, argumentCount, caller);
}

void ScriptScheduler::runNewCoroutine(lua_State* thread, const std::string& functionName, int argumentCount,
                                      lua_State* caller)
{
    const int clearsBefore = m_clearCount;
    ++m_resumeDepth;
    resumeThread(thread, caller, argumentCount, functionName);
    --m_resumeDepth;
    if (m_clearCount != clearsBefore) {
        // The level it belonged to ended while it ran.
        releaseThread(thread);
    } else {
        const int slot = firstFreeSlot();
        m_slots[static_cast<size_t>(slot)] = Slot{thread, functionName};
    }
    closeReleasedThreads();
}

int ScriptScheduler::firstFreeSlot()
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].thread) {
            return static_cast<int>(i);
        }
    }
    m_slots.emplace_back();
    return static_cast<int>(m_slots.size() - 1);
}

void ScriptScheduler::resumeAll()
{
    if (!ScriptManager::hasInstance()) {
        return;
    }
    forgetSlotsOfClosedState();
    // Scripts may start coroutines while this runs: the slot list can grow or move, so nothing of
    // it is held across a resume.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        lua_State* thread = m_slots[i].thread;
        if (!thread) {
            continue;
        }
        if (lua_status(thread) == LUA_YIELD) {
            const std::string functionName = m_slots[i].functionName;
            ++m_resumeDepth;
            resumeThread(thread, nullptr, 0, functionName);
            --m_resumeDepth;
            if (i >= m_slots.size() || m_slots[i].thread != thread) {
                // Cleared while it ran.
                closeReleasedThreads();
                continue;
            }
        }
        if (lua_status(thread) != LUA_YIELD) {
            m_slots[i] = Slot{};
            releaseThread(thread);
        }
    }
    closeReleasedThreads();
}

void ScriptScheduler::deliverMessages()
{
    m_delivering.swap(m_messages);
    while (!m_delivering.empty()) {
        const ScriptMessage message = std::move(m_delivering.front());
        m_delivering.pop_front();
        startScriptWithArgs(message);
    }
}

void ScriptScheduler::clear()
{
    ++m_clearCount;
    m_messages.clear();
    m_delivering.clear();
    if (slotsAreCurrent()) {
        for (const Slot& slot : m_slots) {
            if (slot.thread) {
                releaseThread(slot.thread);
            }
        }
    }
    m_slots.clear();
    closeReleasedThreads();
}

void ScriptScheduler::releaseThread(lua_State* thread)
{
    m_releaseLater.push_back(thread);
}

void ScriptScheduler::closeReleasedThreads()
{
    // A coroutine that is still running somewhere up the C stack must stay anchored until its
    // resume returns, or the collector could take it from under itself.
    if (m_resumeDepth > 0 || m_releaseLater.empty()) {
        return;
    }
    if (slotsAreCurrent()) {
        ScriptManager* scripts = ScriptManager::getInstance();
        for (lua_State* thread : m_releaseLater) {
            scripts->closeThread(thread);
        }
    }
    m_releaseLater.clear();
}

int ScriptScheduler::getRunningCount() const
{
    int count = 0;
    for (const Slot& slot : m_slots) {
        if (slot.thread) {
            ++count;
        }
    }
    return count;
}

const ScriptValue* ScriptScheduler::findVariable(const std::string& name) const
{
    auto found = m_variables.find(name);
    return found == m_variables.end() ? nullptr : &found->second;
}

int ScriptScheduler::activateScript(lua_State* state)
{
    const char* functionName = stringArgument(state, 1);
    if (functionName) {
        startScript(functionName, state);
    }
    return 0;
}

int ScriptScheduler::activateScriptMessage(lua_State* state)
{
    const char* functionName = stringArgument(state, 1);
    if (!functionName) {
        return 0;
    }
    ScriptMessage message;
    message.functionName = functionName;
    ScriptValue value;
    for (int index = 2; readScriptValue(state, index, value); ++index) {
        message.arguments.push_back(value);
    }
    m_messages.push_back(std::move(message));
    return 0;
}

int ScriptScheduler::setScriptVariable(lua_State* state)
{
    const char* name = stringArgument(state, 1);
    if (!name) {
        return 0;
    }
    ScriptValue value;
    if (readScriptValue(state, 2, value)) {
        m_variables[name] = value;
    } else {
        m_variables.erase(name);
    }
    return 0;
}

int ScriptScheduler::getScriptVariable(lua_State* state)
{
    const char* name = stringArgument(state, 1);
    if (!name) {
        return 0;
    }
    const ScriptValue* value = findVariable(name);
    if (!value) {
        return 0;
    }
    pushScriptValue(state, *value);
    return 1;
}
