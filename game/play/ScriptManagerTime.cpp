#include "game/play/ScriptManager.h"
#include "game/play/ScriptManagerGuard.h"
#include "pzui/Timer.h"

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <unordered_map>
#include <vector>

// The time of the runs. Each run has a second of the game thread's processor time of its own,
// counted from its own start, and is ended only once it has used that. The runs of one frame
// share a second as well, which decides how far the frame goes: once it is spent, the coroutine
// the game is running stops at the next point where plain Lua could yield it and goes on in the
// next frame with what it has used, and the coroutines and messages still to run wait. Waiting on
// the system is counted apart, once, against the frame's waiting.

namespace {

using scriptguard::RunLimit;

// Null: the runs are timed by the game thread's processor time and the waits by the steady clock,
// or by the run clock a test set.
ScriptManager::RunClock s_testClock = nullptr;
ScriptManager::RunClock s_testWaitClock = nullptr;

// One frame's budget, shared by its runs. The frame is the timer's update.
struct FrameBudget {
    double processorSeconds = 0.0;
    double waitedSeconds = 0.0;
    // Set once the frame's second or its waiting has been found spent.
    bool spent = false;
};
uint64_t s_frame = 0;
FrameBudget s_budget;
// Inside a level's start calls, which have a budget of their own.
bool s_inStartCalls = false;
// Inside a pass the game asks whether the frame is spent before each coroutine and message. A run
// that was checked on the way (at a hook, or as a long call or a game function returned) may have
// been long, so the clock is looked at on the next ask; runs that were never checked are short,
// and the clock is looked at on one ask in this many.
constexpr int kShortRunsPerClockLook = 16;
int s_asksWithoutLook = 0;
bool s_checkedSinceLook = true;

// A stretch is the game's work in scripts between two readings of the processor clock: a pass over
// many runs (ScriptManager::ScriptPass), or one outermost run outside a pass.
int s_stretchDepth = 0;
double s_stretchStartSeconds = 0.0;
// The coarse wall time before which the frame cannot have used its second (see frameTimeSpent).
double s_frameReadDue = 0.0;

// The latest reading of the processor clock, and the coarse wall time read just before it.
double s_lastReadSeconds = 0.0;
double s_lastReadWall = -1.0;

// The outermost run: its start on the processor clock, less what it used before a pause; the
// coarse wall time before which it cannot have used its second; the coroutine the game resumed,
// when the run may stop at the frame's end.
double s_runStartSeconds = 0.0;
double s_runReadDue = 0.0;
lua_State* s_pausableThread = nullptr;

// What each run stopped at a frame's end had used, by its coroutine, for when it goes on.
struct PausedRun {
    double seconds;
    long long instructions;
};
std::unordered_map<lua_State*, PausedRun> s_pausedRuns;

// The runs set aside, innermost last, while the coroutines they started run their first parts:
// each one's start as it stood, whether it may pause, the processor clock and the frame's use as it
// was set aside, and whether the started one may stop at the frame's end. A started one that may
// not is a link of a chain of starts, which is bounded as one run by the second of the run that
// began it: what that run had used of its own as it began the chain, and the frame's use past
// which the chain's time counts against it as well.
struct SetAsideRun {
    double runStartSeconds;
    lua_State* pausableThread;
    double setAsideSeconds;
    double frameSecondsUsed;
    bool startedMayPause;
    double chainBeganAfterSeconds = 0.0;
    double chainChargedFrom = 0.0;
};
std::vector<SetAsideRun> s_setAsideRuns;

// Every wait counted so far, so that a wait counts only what the waits inside it did not.
double s_waitsCounted = 0.0;
double s_scoreWaitStartRunSeconds = 0.0;
scriptguard::WaitStart s_scoreWait;

double secondsOf(const timespec& time) { return static_cast<double>(time.tv_sec) + time.tv_nsec * 1e-9; }

double threadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return secondsOf(now);
}

double coarseWallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return secondsOf(now);
}

// How far the coarse wall clock may be behind: its step, and as much again for a late tick.
double coarseWallLag()
{
    static const double lag = [] {
        timespec step{};
        clock_getres(CLOCK_MONOTONIC_COARSE, &step);
        return 2.0 * secondsOf(step);
    }();
    return lag;
}

double runClockSeconds() { return s_testClock ? s_testClock() : threadProcessorSeconds(); }

double waitClockSeconds()
{
    if (s_testWaitClock) {
        return s_testWaitClock();
    }
    if (s_testClock) {
        return s_testClock();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The thread's processor time costs a system call to read, about as long as a thousand
// instructions run, while the coarse wall clock costs next to nothing. A thread runs no longer
// than the wall time that passes, so the processor time is read again only once the wall clock,
// less what it may lag, says a limit could have been reached.
double readProcessorClock()
{
    if (s_testClock) {
        return s_testClock();
    }
    s_lastReadWall = coarseWallSeconds();
    s_lastReadSeconds = threadProcessorSeconds();
    return s_lastReadSeconds;
}

// Where a run that starts now starts on the processor clock, or a little after: inside a pass the
// clock is read only when the coarse wall clock has moved since the last reading; until it moves,
// less than its lag has passed since, so the run is counted from that reading plus the lag and is
// never ended before it has used its second.
double runStartSeconds(double wallNow)
{
    if (s_testClock || wallNow != s_lastReadWall) {
        return readProcessorClock();
    }
    return s_lastReadSeconds + coarseWallLag();
}

// The coarse wall time from which, having used that much, a second could be used up.
double readDue(double wallNow, double usedSeconds)
{
    return wallNow + (ScriptManager::kRunTimeLimitSeconds - usedSeconds) - coarseWallLag();
}

// A new frame starts with its whole budget; the children of dropped pipes that have ended are
// collected once a frame.
void followFrame()
{
    const uint64_t frame = Timer::getUpdateCount();
    if (frame != s_frame) {
        s_frame = frame;
        s_budget = FrameBudget{};
        scriptguard::collectLeftChildren();
    }
}

void beginStretch()
{
    if (s_stretchDepth++ > 0) {
        return;
    }
    followFrame();
    s_stretchStartSeconds = readProcessorClock();
    s_frameReadDue = readDue(coarseWallSeconds(), s_budget.processorSeconds);
    s_checkedSinceLook = true;
    // Spent before the stretch, by a call the game made outside every pass.
    if (s_budget.processorSeconds > ScriptManager::kRunTimeLimitSeconds) {
        s_budget.spent = true;
    }
}

void endStretch()
{
    if (s_stretchDepth == 0 || --s_stretchDepth > 0) {
        return;
    }
    s_budget.processorSeconds += readProcessorClock() - s_stretchStartSeconds;
}

// What the frame's runs have used of its second, up to the processor clock's reading now, inside a
// stretch.
double frameSecondsUsed(double now) { return s_budget.processorSeconds + now - s_stretchStartSeconds; }

bool frameTimeSpent()
{
    if (s_stretchDepth == 0) {
        followFrame();
        return s_budget.processorSeconds > ScriptManager::kRunTimeLimitSeconds;
    }
    const double wallNow = coarseWallSeconds();
    if (!s_testClock && wallNow < s_frameReadDue) {
        return false;
    }
    const double usedSeconds = frameSecondsUsed(readProcessorClock());
    s_frameReadDue = readDue(wallNow, usedSeconds);
    return usedSeconds > ScriptManager::kRunTimeLimitSeconds;
}

bool frameWaitsSpent()
{
    if (s_stretchDepth == 0) {
        followFrame();
    }
    return s_budget.waitedSeconds >= ScriptManager::kRunWaitLimitSeconds;
}

bool frameSpent()
{
    if (!s_budget.spent) {
        s_budget.spent = frameWaitsSpent() || frameTimeSpent();
    }
    return s_budget.spent;
}

double runSecondsUsed() { return std::max(0.0, readProcessorClock() - s_runStartSeconds); }

// The chain of starts the running run is a link of, if any.
const SetAsideRun* runningChain()
{
    return !s_setAsideRuns.empty() && !s_setAsideRuns.back().startedMayPause ? &s_setAsideRuns.back() : nullptr;
}

// What the run going on has used of its second, up to the processor clock's reading now: its own
// time, or, in a chain, the time of the run that began it, if that is more.
double runSecondsUsedAt(double now)
{
    double used = std::max(0.0, now - s_runStartSeconds);
    if (const SetAsideRun* chain = runningChain()) {
        used = std::max(used, chain->chainBeganAfterSeconds +
                                  std::max(0.0, frameSecondsUsed(now) - chain->chainChargedFrom));
    }
    return used;
}

// Keeps what the run has used for when the thread goes on, unless it has used its own second by
// now: then it passes its time limit instead.
bool pauseRun(lua_State* thread, long long instructions)
{
    const double usedSeconds = runSecondsUsed();
    if (usedSeconds > ScriptManager::kRunTimeLimitSeconds) {
        scriptguard::passLimit(RunLimit::kTime);
        return false;
    }
    s_pausedRuns[thread] = PausedRun{usedSeconds, instructions};
    s_pausableThread = nullptr;
    return true;
}

// The run a coroutine stopped at a frame's end had, which it goes on with; none for one that never
// stopped.
PausedRun takePausedRun(lua_State* thread)
{
    PausedRun used{0.0, 0};
    const auto found = s_pausedRuns.find(thread);
    if (found != s_pausedRuns.end()) {
        used = found->second;
        s_pausedRuns.erase(found);
    }
    return used;
}

} // namespace

namespace scriptguard {

long long beginRunTime(lua_State* thread, bool pausable)
{
    const bool inPass = s_stretchDepth > 0;
    beginStretch();
    const double wallNow = coarseWallSeconds();
    s_runStartSeconds = inPass ? runStartSeconds(wallNow) : s_stretchStartSeconds;
    s_pausableThread = pausable ? thread : nullptr;
    const PausedRun used = takePausedRun(thread);
    s_runStartSeconds -= used.seconds;
    s_runReadDue = readDue(wallNow, used.seconds);
    return used.instructions;
}

long long setRunAside(lua_State* thread, bool pausable)
{
    // Read exactly at both ends, never from the coarse clock: a run that starts many coroutines
    // would otherwise be let off more than they used.
    const double now = readProcessorClock();
    SetAsideRun aside{s_runStartSeconds, s_pausableThread, now, frameSecondsUsed(now), pausable};
    if (!pausable) {
        if (const SetAsideRun* chain = runningChain()) {
            aside.chainBeganAfterSeconds = chain->chainBeganAfterSeconds;
            aside.chainChargedFrom = chain->chainChargedFrom;
        } else {
            aside.chainBeganAfterSeconds = std::max(0.0, now - s_runStartSeconds);
            aside.chainChargedFrom = std::max(aside.frameSecondsUsed, ScriptManager::kRunTimeLimitSeconds);
        }
    }
    s_setAsideRuns.push_back(aside);
    const PausedRun used = takePausedRun(thread);
    s_runStartSeconds = now - used.seconds;
    s_runReadDue = readDue(coarseWallSeconds(), runSecondsUsedAt(now));
    s_pausableThread = pausable ? thread : nullptr;
    return used.instructions;
}

void takeRunBack()
{
    if (s_setAsideRuns.empty()) {
        return;
    }
    const SetAsideRun aside = s_setAsideRuns.back();
    s_setAsideRuns.pop_back();
    const double now = readProcessorClock();
    // The started coroutine's time is its own. Under a starter that cannot stop, it could not stop
    // either: what it ran on past the frame's second counts for the starter as well, so that starts
    // nested in one another cannot stretch a frame by a second each. One that could stop has
    // stopped there, and its starter waits with it.
    double pastFrameEnd = 0.0;
    if (!aside.startedMayPause) {
        const double frameEnd = std::max(aside.frameSecondsUsed, ScriptManager::kRunTimeLimitSeconds);
        pastFrameEnd = std::max(0.0, frameSecondsUsed(now) - frameEnd);
    }
    const double started = now - aside.setAsideSeconds;
    s_runStartSeconds = aside.runStartSeconds + std::max(0.0, started - pastFrameEnd);
    s_pausableThread = aside.pausableThread;
    s_runReadDue = readDue(coarseWallSeconds(), runSecondsUsedAt(now));
}

void endRunTime()
{
    s_pausableThread = nullptr;
    endStretch();
}

void joinRun(lua_State* thread)
{
    // A paused coroutine that an outer run resumes goes on as part of that run.
    s_pausedRuns.erase(thread);
}

bool runTimeSpent()
{
    s_checkedSinceLook = true;
    const double wallNow = coarseWallSeconds();
    if (!s_testClock && wallNow < s_runReadDue) {
        return false;
    }
    const double usedSeconds = runSecondsUsedAt(readProcessorClock());
    s_runReadDue = readDue(wallNow, usedSeconds);
    return usedSeconds > ScriptManager::kRunTimeLimitSeconds;
}

bool mayPause(lua_State* thread)
{
    // Only the coroutine the game resumed, where plain Lua could yield it: not inside a call from
    // C that cannot be left, and not in a coroutine of the script's own, which would see a yield
    // of its own that it never made.
    return thread && thread == s_pausableThread && lua_isyieldable(thread);
}

bool pausesAtFrameEnd(lua_State* thread, long long instructions)
{
    // The frame's second and the run's own can run out together (a run that began the frame): the
    // run has then used its own, and is ended for it rather than paused.
    return mayPause(thread) && frameSpent() && pauseRun(thread, instructions);
}

bool pausesForStart(lua_State* thread, long long instructions)
{
    return mayPause(thread) && pauseRun(thread, instructions);
}

WaitStart startWait()
{
    if (!inRun()) {
        return WaitStart{};
    }
    return WaitStart{waitClockSeconds(), s_waitsCounted};
}

void countWait(const WaitStart& start)
{
    if (start.seconds < 0.0 || !inRun()) {
        return;
    }
    const double nested = s_waitsCounted - start.countedBefore;
    const double waited = std::max(0.0, waitClockSeconds() - start.seconds - nested);
    s_waitsCounted += waited;
    if (s_stretchDepth == 0) {
        followFrame();
    }
    s_budget.waitedSeconds += waited;
    if (s_budget.waitedSeconds >= ScriptManager::kRunWaitLimitSeconds) {
        passLimit(RunLimit::kWaits);
    }
}

void resetRunTime()
{
    s_stretchDepth = 0;
    s_budget = FrameBudget{};
    s_inStartCalls = false;
    s_pausableThread = nullptr;
    s_pausedRuns.clear();
    s_setAsideRuns.clear();
}

} // namespace scriptguard

void ScriptManager::setRunClock(RunClock clock)
{
    s_testClock = clock;
    s_lastReadWall = -1.0;
}

void ScriptManager::setWaitClock(RunClock clock) { s_testWaitClock = clock; }

ScriptManager::ScriptPass::ScriptPass() { beginStretch(); }

ScriptManager::ScriptPass::~ScriptPass() { endStretch(); }

ScriptManager::StartCalls::StartCalls()
    : m_active(!s_inStartCalls && !scriptguard::inRun() && s_stretchDepth == 0)
{
    if (!m_active) {
        return;
    }
    followFrame();
    s_inStartCalls = true;
    m_frameProcessorSeconds = s_budget.processorSeconds;
    m_frameWaitedSeconds = s_budget.waitedSeconds;
    m_frameSpent = s_budget.spent;
    s_budget = FrameBudget{};
}

ScriptManager::StartCalls::~StartCalls()
{
    if (!m_active) {
        return;
    }
    s_inStartCalls = false;
    s_budget = FrameBudget{m_frameProcessorSeconds, m_frameWaitedSeconds, m_frameSpent};
}

bool ScriptManager::isFrameBudgetSpent()
{
    if (s_stretchDepth == 0) {
        followFrame();
    } else if (!s_budget.spent && !s_testClock && !s_checkedSinceLook &&
               ++s_asksWithoutLook < kShortRunsPerClockLook) {
        return false;
    }
    s_asksWithoutLook = 0;
    s_checkedSinceLook = false;
    return frameSpent();
}

bool ScriptManager::isRunPaused(lua_State* thread) { return s_pausedRuns.count(thread) > 0; }

void ScriptManager::forgetPausedRun(lua_State* thread) { s_pausedRuns.erase(thread); }

double ScriptManager::beginScoreServerWait()
{
    if (!scriptguard::inRun()) {
        return std::numeric_limits<double>::infinity();
    }
    s_scoreWaitStartRunSeconds = runClockSeconds();
    s_scoreWait = scriptguard::startWait();
    const double left = kRunWaitLimitSeconds - s_budget.waitedSeconds;
    if (left <= 0.0) {
        // The run asks to wait past the frame's waiting.
        scriptguard::passLimit(RunLimit::kWaits);
    }
    return left;
}

void ScriptManager::endScoreServerWait()
{
    if (!scriptguard::inRun()) {
        return;
    }
    // The game's own work on the request (making it, a connection refused at once, reading the
    // answer) stays on the run's second and the frame's, as any game function's work does; only
    // the wall time left beside it was spent waiting on the server, so no second counts twice.
    s_scoreWait.seconds += runClockSeconds() - s_scoreWaitStartRunSeconds;
    scriptguard::countWait(s_scoreWait);
}
