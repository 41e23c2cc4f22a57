#include "game/play/ScriptScheduler.h"

#include <lua.hpp>

#include <algorithm>
#include <limits>
#include <string>

#include "game/play/ScriptManager.h"

namespace {

// Starting a coroutine per message is the scheduler's main cost, so finished ones are reused, up to
// about as many as a busy frame releases.
constexpr size_t kMaxIdleThreads = 2048;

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

// What a kept value or message holds beyond its strings: the node or element that holds it.
constexpr std::size_t kKeptEntryBytes = 64;

std::size_t keptBytesOf(const ScriptValue& value)
{
    return kKeptEntryBytes + (value.type == ScriptValue::kString ? value.text.size() : 0);
}

// Null when the argument is neither a string nor a number.
const char* stringArgument(lua_State* state, int index)
{
    return lua_tolstring(state, index, nullptr);
}

} // namespace

ScriptScheduler::ScriptScheduler()
    : m_stateGeneration(ScriptManager::getGeneration())
{
}

ScriptScheduler::~ScriptScheduler()
{
    clear();
    if (slotsAreCurrent()) {
        ScriptManager* scripts = ScriptManager::getInstance();
        for (lua_State* thread : m_idleThreads) {
            scripts->closeThread(thread);
        }
    }
    m_idleThreads.clear();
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
    m_pausedMessages.clear();
    m_startsWaiting.clear();
    m_lowestFreeHint = 0;
    m_nextSlot = 0;
    m_wholeFrameRun = nullptr;
    m_releaseLater.clear();
    m_idleThreads.clear();
    m_stateGeneration = ScriptManager::getGeneration();
}

void ScriptScheduler::resume(lua_State* thread, lua_State* caller, int argumentCount, const std::string& functionName)
{
    if (m_resumeDepth == 0) {
        ++m_runsThisRound;
    }
    ++m_resumeDepth;
    ScriptManager::beginCoroutineRun(thread, caller);
    const int status = lua_resume(thread, caller, argumentCount);
    ScriptManager::endGuardedRun();
    --m_resumeDepth;
    if (status != LUA_OK && status != LUA_YIELD) {
        ScriptManager::logScriptLine("lua error in " + functionName + ": " + ScriptManager::errorText(thread, -1));
    }
    lua_settop(thread, 0);
    // A starter ended by an error as it was to wait leaves its start to go on alone.
    if (!m_startsWaiting.empty() && !ScriptManager::isRunPaused(thread)) {
        fileStartsOf(thread);
    }
}

void ScriptScheduler::startScript(const std::string& functionName, lua_State* caller)
{
    // A script that has run out of its budget is about to be ended; what it starts would only fail
    // at its first instruction.
    if (!ScriptManager::hasInstance() || ScriptManager::isRunBudgetSpent()) {
        return;
    }
    // Started by the game once the frame's scripts have spent their second, it waits for the next
    // frame as the coroutines and messages left do; even its lookup may run script code.
    if (!caller && !ScriptManager::isInsideRun() && ScriptManager::isFrameBudgetSpent()) {
        m_startsLeft.push_back(functionName);
        return;
    }
    ScriptManager* scripts = ScriptManager::getInstance();
    lua_State* state = scripts->getState();
    if (!state || !lua_checkstack(state, 1)) {
        return;
    }
    forgetSlotsOfClosedState();
    // Looked up on the thread that asks, so that a metamethod of _G runs where its errors are
    // caught and nested starts count against the C-stack limit.
    lua_State* from = caller ? caller : state;
    if (!ScriptManager::pushGlobal(from, functionName)) {
        return;
    }
    if (!lua_isfunction(from, -1)) {
        lua_pop(from, 1);
        return;
    }
    ScriptManager::logScriptLine("lua functionName: " + functionName);

    lua_State* thread = acquireThread();
    if (!thread) {
        lua_pop(from, 1);
        return;
    }
    lua_xmove(from, thread, 1);
    // Started by a run once the frame's second is spent, it begins in a later frame, as the
    // coroutines left go on: its starter waits for it when it can, and a start the game makes
    // waits in its slot. Under a starter that cannot wait it runs now, on the starter's time.
    if (ScriptManager::isInsideRun() && ScriptManager::isFrameBudgetSpent()) {
        const Slot waiting{thread, functionName, true};
        if (caller && ScriptManager::mayWaitForStart(caller)) {
            m_startsWaiting.push_back(StartWaiting{caller, waiting});
            return;
        }
        if (!caller) {
            fileInSlot(waiting);
            return;
        }
    }
    runNewCoroutine(thread, functionName, 0, caller, false);
}

void ScriptScheduler::startScriptWithArgs(const ScriptMessage& message, lua_State* caller)
{
    if (!ScriptManager::hasInstance()) {
        return;
    }
    forgetSlotsOfClosedState();
    lua_State* thread = acquireThread();
    if (!thread) {
        return;
    }
    const int argumentCount = static_cast<int>(message.arguments.size());
    if (!lua_checkstack(thread, argumentCount + 1)) {
        ScriptManager::logScriptLine("lua " + message.functionName + ": too many message arguments (" +
                                     std::to_string(argumentCount) + ")");
        releaseThread(thread);
        closeReleasedThreads();
        return;
    }
    // A name that is no function is left to fail at the resume, which logs it; a lookup that
    // fails is logged as it fails.
    lua_State* from = caller ? caller : ScriptManager::getInstance()->getState();
    if (!ScriptManager::pushGlobal(from, message.functionName)) {
        releaseThread(thread);
        closeReleasedThreads();
        return;
    }
    lua_xmove(from, thread, 1);
    for (const ScriptValue& argument : message.arguments) {
        pushScriptValue(thread, argument);
    }
    runNewCoroutine(thread, message.functionName, argumentCount, caller, caller == nullptr);
}

void ScriptScheduler::runNewCoroutine(lua_State* thread, const std::string& functionName, int argumentCount,
                                      lua_State* caller, bool isMessage)
{
    const int clearsBefore = m_clearCount;
    resume(thread, caller, argumentCount, functionName);
    if (m_clearCount != clearsBefore) {
        // The level it belonged to ended while it ran.
        releaseThread(thread);
    } else if (isMessage && ScriptManager::isRunPaused(thread)) {
        m_pausedMessages.push_back(Slot{thread, functionName});
    } else if (caller && ScriptManager::isRunPaused(thread)) {
        // Stopped at the frame's end where its starter can stop: the starter waits with it, as
        // the call that started it has not returned.
        m_startsWaiting.push_back(StartWaiting{caller, Slot{thread, functionName}});
    } else {
        fileInSlot(Slot{thread, functionName});
    }
    closeReleasedThreads();
}

std::vector<ScriptScheduler::StartWaiting>::iterator ScriptScheduler::findStartOf(lua_State* starter)
{
    return std::find_if(m_startsWaiting.begin(), m_startsWaiting.end(),
                        [starter](const StartWaiting& waiting) { return waiting.starter == starter; });
}

bool ScriptScheduler::starterWaits(lua_State* starter)
{
    const auto found = findStartOf(starter);
    if (found == m_startsWaiting.end()) {
        return false;
    }
    if (ScriptManager::pauseForStart(starter)) {
        return true;
    }
    // The starter has used its own second: it is ended, and what it started goes on alone.
    fileStartsOf(starter);
    return false;
}

void ScriptScheduler::goOnWithStart(lua_State* starter)
{
    const auto found = findStartOf(starter);
    if (found == m_startsWaiting.end()) {
        return;
    }
    const Slot started = found->started;
    m_startsWaiting.erase(found);
    if (!started.waitsToStart && !ScriptManager::isRunPaused(started.thread)) {
        // A script that holds it resumed it meanwhile, to its first yield or its end.
        fileInSlot(started);
        return;
    }
    runNewCoroutine(started.thread, started.functionName, 0, starter, false);
}

void ScriptScheduler::fileStartsOf(lua_State* starter)
{
    for (auto found = findStartOf(starter); found != m_startsWaiting.end(); found = findStartOf(starter)) {
        const Slot started = found->started;
        m_startsWaiting.erase(found);
        fileInSlot(started);
    }
}

void ScriptScheduler::fileInSlot(Slot slot)
{
    slot.round = m_round;
    m_slots[static_cast<size_t>(firstFreeSlot())] = std::move(slot);
}

int ScriptScheduler::firstFreeSlot()
{
    // Every slot below the hint is taken, so a frame's many starts do not each scan from 0.
    for (size_t i = m_lowestFreeHint; i < m_slots.size(); ++i) {
        if (!m_slots[i].thread) {
            m_lowestFreeHint = i;
            return static_cast<int>(i);
        }
    }
    m_slots.emplace_back();
    m_lowestFreeHint = m_slots.size() - 1;
    return static_cast<int>(m_lowestFreeHint);
}

void ScriptScheduler::emptySlot(size_t index)
{
    if (m_slots[index].thread == m_wholeFrameRun) {
        m_wholeFrameRun = nullptr;
    }
    m_slots[index] = Slot{};
    m_lowestFreeHint = std::min(m_lowestFreeHint, index);
}

void ScriptScheduler::resumeAll()
{
    if (!ScriptManager::hasInstance()) {
        return;
    }
    forgetSlotsOfClosedState();
    const ScriptManager::ScriptPass pass;
    ++m_round;
    m_runsThisRound = 0;
    m_messagesTurnLeft = false;
    // The starts the game made after the last frame's second was spent go first.
    if (startLeftScripts()) {
        runRound();
    }
    closeReleasedThreads();
}

void ScriptScheduler::runRound()
{
    // The last frame stopped in the messages' turn: it is finished, then the slots from the first.
    if (m_messagesFirst) {
        if (!deliverTurn()) {
            return;
        }
        m_messagesFirst = false;
        if (resumeSlots(0, std::numeric_limits<size_t>::max())) {
            m_nextSlot = 0;
        }
        return;
    }
    const size_t first = m_nextSlot < m_slots.size() ? m_nextSlot : 0;
    // The run stopped where the round begins has used a whole frame's second: it keeps its place,
    // and the others have their turn first, as they would with a heavy coroutine's next turn.
    const bool wholeFrameRunFirst = m_wholeFrameRun && first == m_nextSlot && m_slots[first].thread == m_wholeFrameRun;
    const size_t begin = wholeFrameRunFirst ? first + 1 : first;
    if (!resumeSlots(begin, std::numeric_limits<size_t>::max())) {
        return;
    }
    if (begin == 0) {
        // The round ends with the messages, in deliverMessages, so that what the coroutines queued
        // in this frame is delivered in it.
        m_nextSlot = 0;
        m_messagesTurnLeft = true;
        return;
    }
    // Begun part way along the slots: the messages' turn comes after the last one, then the slots
    // below where the round began.
    if (!deliverTurn()) {
        m_messagesFirst = true;
        return;
    }
    if (!resumeSlots(0, first)) {
        return;
    }
    if (wholeFrameRunFirst && !resumeSlots(first, first + 1)) {
        return;
    }
    m_nextSlot = 0;
}

bool ScriptScheduler::startLeftScripts()
{
    while (!m_startsLeft.empty()) {
        if (ScriptManager::isFrameBudgetSpent()) {
            return false;
        }
        const std::string functionName = std::move(m_startsLeft.front());
        m_startsLeft.pop_front();
        startScript(functionName);
    }
    return true;
}

bool ScriptScheduler::resumeSlots(size_t begin, size_t end)
{
    // Scripts may start coroutines while this runs: the slot list can grow or move, so nothing of
    // it is held across a resume.
    for (size_t i = begin; i < end && i < m_slots.size(); ++i) {
        lua_State* thread = m_slots[i].thread;
        // One started during this round has its next turn in the next.
        if (!thread || m_slots[i].round == m_round) {
            continue;
        }
        if (m_slots[i].waitsToStart || lua_status(thread) == LUA_YIELD) {
            // The rest wait for the next frame, which begins here.
            if (ScriptManager::isFrameBudgetSpent()) {
                m_nextSlot = i;
                return false;
            }
            m_slots[i].waitsToStart = false;
            const std::string functionName = m_slots[i].functionName;
            const bool beginsTheFrame = m_runsThisRound == 0;
            resume(thread, nullptr, 0, functionName);
            if (i >= m_slots.size() || m_slots[i].thread != thread) {
                // Cleared while it ran.
                closeReleasedThreads();
                continue;
            }
            if (ScriptManager::isRunPaused(thread)) {
                // Stopped where it began, at the frame's end: it has used the frame's whole second.
                if (beginsTheFrame) {
                    m_wholeFrameRun = thread;
                }
                m_nextSlot = i;
                return false;
            }
            if (thread == m_wholeFrameRun) {
                m_wholeFrameRun = nullptr;
            }
        }
        if (lua_status(thread) != LUA_YIELD) {
            emptySlot(i);
            releaseThread(thread);
        }
    }
    return true;
}

void ScriptScheduler::deliverMessages()
{
    if (!ScriptManager::hasInstance() || !m_messagesTurnLeft) {
        return;
    }
    m_messagesTurnLeft = false;
    const ScriptManager::ScriptPass pass;
    if (!deliverTurn()) {
        m_messagesFirst = true;
    }
    closeReleasedThreads();
}

bool ScriptScheduler::deliverTurn()
{
    forgetSlotsOfClosedState();
    // A turn takes the messages queued by now, unless it has the last one's left to finish: those
    // queued meanwhile wait for the next turn, so that messages that queue more cannot keep the
    // turn from ending.
    if (m_pausedMessages.empty() && m_delivering.empty()) {
        m_delivering.swap(m_messages);
    }
    // Messages stopped part way at a frame's end go on first, in their order.
    while (!m_pausedMessages.empty()) {
        if (ScriptManager::isFrameBudgetSpent()) {
            return false;
        }
        const Slot paused = m_pausedMessages.front();
        m_pausedMessages.pop_front();
        if (lua_status(paused.thread) != LUA_YIELD) {
            // A script resumed it to its end meanwhile.
            releaseThread(paused.thread);
            continue;
        }
        const int clearsBefore = m_clearCount;
        const bool beginsTheFrame = m_runsThisRound == 0;
        resume(paused.thread, nullptr, 0, paused.functionName);
        if (m_clearCount != clearsBefore) {
            releaseThread(paused.thread);
            return true;
        }
        if (ScriptManager::isRunPaused(paused.thread)) {
            if (beginsTheFrame) {
                // It has used the frame's whole second: it goes on as a coroutine, after the
                // others, and the rest of its turn does not wait for it.
                m_wholeFrameRun = paused.thread;
                fileInSlot(paused);
            } else {
                m_pausedMessages.push_front(paused);
            }
            return false;
        }
        // Yielded of its own, it goes on as any coroutine.
        fileInSlot(paused);
    }
    while (!m_delivering.empty()) {
        if (ScriptManager::isFrameBudgetSpent()) {
            return false;
        }
        const ScriptMessage message = std::move(m_delivering.front());
        m_delivering.pop_front();
        m_keptBytes.release(message.keptBytes);
        startScriptWithArgs(message);
        if (!m_pausedMessages.empty()) {
            return false;
        }
    }
    return true;
}

void ScriptScheduler::clear()
{
    ++m_clearCount;
    for (const std::deque<ScriptMessage>* queue : {&m_messages, &m_delivering}) {
        for (const ScriptMessage& message : *queue) {
            m_keptBytes.release(message.keptBytes);
        }
    }
    m_messages.clear();
    m_delivering.clear();
    if (slotsAreCurrent()) {
        for (const Slot& slot : m_pausedMessages) {
            releaseThread(slot.thread);
        }
        for (const StartWaiting& waiting : m_startsWaiting) {
            releaseThread(waiting.started.thread);
        }
        for (const Slot& slot : m_slots) {
            if (slot.thread) {
                releaseThread(slot.thread);
            }
        }
    }
    m_slots.clear();
    m_pausedMessages.clear();
    m_startsWaiting.clear();
    m_startsLeft.clear();
    m_lowestFreeHint = 0;
    m_nextSlot = 0;
    m_wholeFrameRun = nullptr;
    m_messagesFirst = false;
    m_messagesTurnLeft = false;
    closeReleasedThreads();
    ScriptManager::endLevelScriptLines();
}

lua_State* ScriptScheduler::acquireThread()
{
    if (!m_idleThreads.empty()) {
        lua_State* thread = m_idleThreads.back();
        m_idleThreads.pop_back();
        return thread;
    }
    return ScriptManager::getInstance()->newThread();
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
            ScriptManager::forgetPausedRun(thread);
            // Only a coroutine that returned normally, runs nowhere and was never handed to a
            // script can take another function: one a script holds stays dead to it, and a failed
            // one is dead for good.
            lua_Debug frame;
            const bool reusable = lua_status(thread) == LUA_OK && lua_getstack(thread, 0, &frame) == 0 &&
                                  !ScriptManager::mayBeHeldByScripts(thread) &&
                                  m_idleThreads.size() < kMaxIdleThreads;
            if (reusable) {
                // A script may have hooked its own coroutine; the next function starts clean.
                ScriptManager::clearScriptHooks(thread);
                lua_settop(thread, 0);
                m_idleThreads.push_back(thread);
            } else {
                scripts->closeThread(thread);
            }
        }
    }
    m_releaseLater.clear();
}

int ScriptScheduler::getRunningCount() const
{
    int count = static_cast<int>(m_pausedMessages.size() + m_startsWaiting.size());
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
    if (m_messages.size() + m_delivering.size() >= kMaxQueuedMessages) {
        ScriptManager::refuseCall("activateScriptMessage: " + std::to_string(kMaxQueuedMessages) +
                                  " messages wait already");
        return 0;
    }
    ScriptMessage message;
    message.functionName = functionName;
    // Charged value by value, so that many copies of one long string are refused before they are
    // made.
    const auto keep = [&](std::size_t bytes) {
        if (!m_keptBytes.charge(bytes)) {
            m_keptBytes.release(message.keptBytes);
            ScriptManager::refuseCall(ScriptManager::memoryFullMessage("activateScriptMessage"));
            return false;
        }
        message.keptBytes += bytes;
        return true;
    };
    if (!keep(kKeptEntryBytes + message.functionName.size())) {
        return 0;
    }
    ScriptValue value;
    for (int index = 2; readScriptValue(state, index, value); ++index) {
        if (!keep(keptBytesOf(value))) {
            return 0;
        }
        message.arguments.push_back(std::move(value));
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
    const std::string key = name;
    auto found = m_variables.find(key);
    const std::size_t heldBefore = found == m_variables.end() ? 0 : key.size() + keptBytesOf(found->second);
    ScriptValue value;
    if (!readScriptValue(state, 2, value)) {
        if (found != m_variables.end()) {
            m_variables.erase(found);
        }
        m_keptBytes.release(heldBefore);
        return 0;
    }
    const std::size_t heldAfter = key.size() + keptBytesOf(value);
    if (heldAfter > heldBefore && !m_keptBytes.charge(heldAfter - heldBefore)) {
        ScriptManager::refuseCall(ScriptManager::memoryFullMessage("setScriptVariable"));
        return 0;
    }
    m_keptBytes.release(heldBefore > heldAfter ? heldBefore - heldAfter : 0);
    m_variables[key] = std::move(value);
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
