#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/play/ScriptManager.h"
#include "game/play/ScriptMessage.h"
#include "game/play/ScriptValue.h"

struct lua_State;

// The level scripts' coroutines, the messages that start more of them later, and the script
// variables, which last for the whole run of the program. The game window owns one for its whole
// life. Main thread only; scripts may call back into it while it resumes or delivers.
class ScriptScheduler {
public:
    // The messages that may wait at once: our levels queue none, and a frame delivers this many in
    // well under a millisecond. A script that queues past it is refused.
    static constexpr size_t kMaxQueuedMessages = 1000;

    ScriptScheduler();
    // Releases the coroutines and leaves the script functions bound to it answering nothing.
    ~ScriptScheduler();

    // Starts a coroutine on the global function of that name and runs it to its first yield, as a
    // run of its own; a name that is no global function starts nothing, nor does a script that has
    // spent its run's instructions. caller is the script state that asks, when a script does (the
    // starter), so that nested starts stay within the script library's C-stack limit. A start is
    // a nested call: when the frame's second runs out before the coroutine reaches its first
    // yield, a starter that can stop there waits with it (starterWaits), and both go on in the
    // next frame, the started one first. Once the frame's scripts have spent their second, the
    // coroutine waits for a later frame: its starter with it; one the game starts inside a run in
    // its slot; one the game starts outside every run is started in the next frame.
    void startScript(const std::string& functionName, lua_State* caller = nullptr);
    // The same with the message's function and arguments; a name that is no global function makes
    // a coroutine that fails at once.
    void startScriptWithArgs(const ScriptMessage& message, lua_State* caller = nullptr);
    // The lowest empty slot, a new one appended when none is empty.
    int firstFreeSlot();
    // Resumes every yielded coroutine once, starts those waiting to start, and releases the ones
    // that are no longer yielded. The messages have their turn in the same round, after the last
    // slot and before the first. Once the frame's scripts have spent their second, the run going
    // on stops where it may yield and the coroutines and messages left wait for the next frame,
    // which goes on where this one stopped: a frame is one round from there, so that every one
    // gets its turn whatever the ones before it spend. A frame that went the whole round leaves
    // the next to begin at the first slot. A round gives each coroutine that waits as it begins
    // one turn: one started during it has its set-up at once and its next turn in the next round,
    // whatever slot it takes. A run stopped at a frame's end that has used a whole frame's second
    // (a chain of starts waiting on its set-ups) keeps its place and goes on after the others.
    void resumeAll();
    // The messages' turn, when the round that resumeAll went began at the first slot and ends with
    // it: starts a coroutine for every message queued before the turn, oldest first. Messages
    // queued during the turn wait for the next one, so that a script that keeps queueing itself
    // cannot hold the frame. A turn stopped at the frame's end is finished first in the next
    // frame, the message stopped part way going on where it stopped, before the coroutines.
    void deliverMessages();
    // Drops the queued messages and every coroutine; the variables stay.
    void clear();

    void queueMessage(const ScriptMessage& message) { m_messages.push_back(message); }
    // The messages not yet started, those of a turn stopped at a frame's end included.
    int getQueuedMessageCount() const { return static_cast<int>(m_messages.size() + m_delivering.size()); }
    int getSlotCount() const { return static_cast<int>(m_slots.size()); }
    int getRunningCount() const;
    // Null when no variable has that name.
    const ScriptValue* findVariable(const std::string& name) const;

    // For the script function activateScript, once the start has returned: true when the
    // coroutine the starter started has not reached its first yield and the starter waits for it,
    // paused as at a frame's end, to goOnWithStart when it is resumed.
    bool starterWaits(lua_State* starter);
    // Goes on with what the starter started, first thing as the starter is resumed.
    void goOnWithStart(lua_State* starter);
    // What the starter started goes on in its slot, without it: for a starter ended as it was to
    // wait, and for activateScript when the start raises an error, which the starter may catch,
    // instead of returning.
    void fileStartsOf(lua_State* starter);

    // Script functions. "activateScript" (name): startScript before the call returns (see
    // starterWaits).
    // "activateScriptMessage" (name, values...): queues a message with the values up to the first
    // one that is no string, number or boolean; refused while kMaxQueuedMessages wait to start.
    // "setScriptVariable" (name, value): stores a string, number or boolean; any other value, nil
    // included, erases the variable. What messages and variables hold counts against the scripts'
    // memory, and a call that would pass its bound is refused. "getScriptVariable" (name): the
    // stored value, or nothing.
    int activateScript(lua_State* state);
    int activateScriptMessage(lua_State* state);
    int setScriptVariable(lua_State* state);
    int getScriptVariable(lua_State* state);

    ScriptScheduler(const ScriptScheduler&) = delete;
    ScriptScheduler& operator=(const ScriptScheduler&) = delete;

private:
    struct Slot {
        lua_State* thread = nullptr;
        std::string functionName;
        // Made once the frame's second was spent, with its function and no run yet.
        bool waitsToStart = false;
        // The round it was filed in, which gives it no turn.
        unsigned round = 0;
    };

    // A coroutine started by a script that waits for it to reach its first yield.
    struct StartWaiting {
        lua_State* starter;
        Slot started;
    };

    // Resumes the coroutine as one run, its starter's thread as the caller when it has one. After an
    // error the error is logged; the coroutine's stack is left empty.
    void resume(lua_State* thread, lua_State* caller, int argumentCount, const std::string& functionName);
    // Resumes a coroutine whose function and arguments are pushed, then files it in a slot, or, for
    // a message stopped at the frame's end, among the messages to go on first, or, when its starter
    // can wait for it, among the starts waiting.
    void runNewCoroutine(lua_State* thread, const std::string& functionName, int argumentCount,
                         lua_State* caller, bool isMessage);
    std::vector<StartWaiting>::iterator findStartOf(lua_State* starter);
    // Puts the coroutine in the lowest free slot, its next turn in the next round.
    void fileInSlot(Slot slot);
    // This frame's round from where the last one stopped (see resumeAll).
    void runRound();
    // Resumes or starts the coroutines of the slots from begin up to end; false when the frame's
    // second ran out first, with m_nextSlot where the next frame begins.
    bool resumeSlots(size_t begin, size_t end);
    // The messages' turn (see deliverMessages); false when the frame's second ran out first.
    bool deliverTurn();
    // The starts left by the last frame; false when the frame's second ran out first.
    bool startLeftScripts();
    // False when the script state the slots were made in has been closed since.
    void emptySlot(size_t index);
    bool slotsAreCurrent() const;
    void forgetSlotsOfClosedState();
    // A finished coroutine that no script was handed, kept for reuse, when there is one, else a new
    // one; null when the state can make none.
    lua_State* acquireThread();
    // Coroutines leave their slot at once but are let go of, or kept for reuse, only once no
    // resume of this scheduler is running.
    void releaseThread(lua_State* thread);
    void closeReleasedThreads();

    std::vector<Slot> m_slots;
    std::deque<ScriptMessage> m_messages;
    // The messages of the turn that runs, or that a frame's end stopped, still to start.
    std::deque<ScriptMessage> m_delivering;
    // The coroutines of that turn's messages stopped part way at a frame's end, in their order.
    std::deque<Slot> m_pausedMessages;
    // The functions the game started once its frame's second was spent, to start in the next.
    std::deque<std::string> m_startsLeft;
    // The coroutines stopped at a frame's end, or not begun, before their first yield, whose
    // starters wait for them.
    std::vector<StartWaiting> m_startsWaiting;
    std::map<std::string, ScriptValue> m_variables;
    // What the variables and the queued messages of scripts hold of the scripts' memory.
    ScriptManager::KeptBytes m_keptBytes;
    std::vector<lua_State*> m_releaseLater;
    // Coroutines that ended normally and no script has seen, still anchored, ready to run another
    // function.
    std::vector<lua_State*> m_idleThreads;
    size_t m_lowestFreeHint = 0;
    // Where the next frame begins: at this slot, or with the messages when the last frame stopped
    // among them; and whether this frame's round has the messages' turn left for deliverMessages.
    size_t m_nextSlot = 0;
    bool m_messagesFirst = false;
    bool m_messagesTurnLeft = false;
    // Counts the frames' rounds (resumeAll); and the runs this frame's round has made so far, so
    // that a run that goes on from the frame's beginning to its end is known to have used a whole
    // frame's second.
    unsigned m_round = 0;
    int m_runsThisRound = 0;
    // The run stopped at a frame's end, in its slot, that has used a whole frame's second: until
    // its turn ends it goes on after the others.
    lua_State* m_wholeFrameRun = nullptr;
    int m_stateGeneration = 0;
    int m_resumeDepth = 0;
    int m_clearCount = 0;
};
