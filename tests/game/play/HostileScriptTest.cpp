#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptScheduler.h"
#include "game/scores/HighScoreProtocol.h"
#include "game/startup/GameStartup.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "pzui/WinHttpHelperManager.h"
#include "tests/game/play/LevelPlayFixture.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <malloc.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

// Hostile level scripts on every way the game enters the script state, in the running game window
// with the real clocks: each is ended or refused with log lines, no frame holds much more than the
// frame's second of script time, and the level goes on.

namespace {

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// A metatable a script gives _G, which every lookup of a missing global, and every store of a new
// one, runs into.
struct GlobalsMetatable {
    const char* name;
    const char* table;
    // What the log says of it, at least once.
    const char* logged;
};

const GlobalsMetatable kMetatables[] = {
    {"Erring", "{__index = function(_, name) error('no global ' .. name) end, "
               "__newindex = function(_, name) error('no new global ' .. name) end}",
     "no global "},
    {"Looping", "{__index = function() while true do end end, __newindex = function() while true do end end}",
     "ran for more than 1 s without returning or yielding"},
    {"Allocating",
     "{__index = function() local t = {} while true do t[#t + 1] = {} end end, "
     "__newindex = function() local t = {} while true do t[#t + 1] = {} end end}",
     "not enough memory"},
};

// Test names carry the rows' names; so do the messages of a failure.
void PrintTo(const GlobalsMetatable& metatable, std::ostream* out) { *out << metatable.name; }

// What the test does besides starting the level and running its frames: kRestart starts the level
// again in a frame of its own, kRestartInTheLastFrame once the frames are played, in the time of
// the last.
enum class Action { kNone, kComic, kConsole, kRelease, kBinding, kRestart, kRestartInTheLastFrame };

// One way into the script state. arm() gives _G the metatable; the start-up script defines the
// functions, and the multi-level's attributes name those the game calls.
struct Entry {
    const char* name;
    const char* script;
    const char* multiLevelAttributes;
    Action action;
    // Whether something on this way reaches the metatable, so that the log tells of it.
    bool reachesTheMetatable;
};

const Entry kEntries[] = {
    {"ALevelStartWithoutALevelScript", "arm()", "", Action::kNone, true},
    {"ALevelStartWithALevelScript", "function reef1a_levelscript() setScriptVariable('ran', true) end arm()", "",
     Action::kNone, true},
    {"ASubLevelStart", "function reef1a_levelscript() arm() nextInMultiLevel() end", "", Action::kNone, true},
    {"AMessageToAnUnknownFunction", "function reef1a_levelscript() arm() activateScriptMessage('nosuch', 1) end", "",
     Action::kNone, true},
    {"ATip", "arm()", R"(tipscriptfunction="nosuchTip")", Action::kNone, true},
    {"AComic", "function reef1a_levelscript() arm() end", R"(comicstartfunction="nosuchComic")", Action::kComic,
     true},
    {"TheConsole", "function reef1a_levelscript() arm() end", "", Action::kConsole, true},
    // The game releases and binds raw: no metamethod runs.
    {"ReleasingAnObject", "function reef1a_levelscript() keep = activateScript activateScript = nil arm() end", "",
     Action::kRelease, false},
    {"Binding", "function reef1a_levelscript() activateScript = nil arm() end", "", Action::kBinding, false},
};

void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.name; }

// The waits' clock of the rows that count waits: each reading is a second after the last, so that
// every wait the guard counts counts one second, however long it takes on this machine.
double s_steppedWaitSeconds = 0.0;

double steppedWaitClock() { return s_steppedWaitSeconds += 1.0; }

// The score server the game is started with: none, one that answers every page with kRankAnswer,
// or an address on 127.0.0.1 where nothing listens, so that every request fails at once.
enum class ScoreServer { kNone, kAnswering, kClosedPort };
const char* const kRankAnswer = "rank:7";

// Scripts that need no metatable to be hostile or buggy, each ended or refused with log lines while
// the level goes on within the frame's time and the scripts' memory, the console holds no more than
// it shows, and quitting returns and leaves no child process behind; and scripts that nothing may
// end, beside them or alone.
struct Flood {
    const char* name;
    const char* script;
    const char* multiLevelAttributes;
    // What the log says at least once; null for a script that has nothing to log.
    const char* logged;
    Action action = Action::kNone;
    // What a line of the developer console shows, if anything.
    const char* consoleShows = nullptr;
    // A Lua condition on what the scripts did, which holds once the frames are played; a row that
    // says what holds and logs nothing may log no error either.
    const char* holds = nullptr;
    // The waits' clock; null for the steady clock.
    ScriptManager::RunClock waitClock = nullptr;
    ScoreServer scoreServer = ScoreServer::kNone;
};

// What every row's start-up script may use: fine() for the level's going on, busyFor(seconds) for
// work on the process's processor clock, frameNow() for the number of the level's frame, and three
// light coroutines that count their rounds of a millisecond's work in lightRounds.
const char* const kRowHelpers =
    "function fine() setScriptVariable('fine', true) end "
    "function busyFor(seconds) local t = os.clock() while os.clock() - t < seconds do end end "
    "function frameNow() return math.floor(getLevelTime() / getDeltaT() + 0.5) end "
    "lightRounds = {0, 0, 0} "
    "function lightCoroutine(i) while true do busyFor(0.001) lightRounds[i] = lightRounds[i] + 1 coroutine.yield() end end "
    "function lightCoroutine1() lightCoroutine(1) end function lightCoroutine2() lightCoroutine(2) end "
    "function lightCoroutine3() lightCoroutine(3) end ";

const Flood kFloods[] = {
    {"ManyLoopingCoroutines",
     "function looper() coroutine.yield() while true do end end "
     "function reef1a_levelscript() for n = 1, 5 do activateScript('looper') end end",
     "", "ran for more than 1 s"},
    {"ManyLoopingMessages",
     "function loopMessage() while true do end end "
     "function reef1a_levelscript() for n = 1, 5 do activateScriptMessage('loopMessage') end end",
     "", "ran for more than 1 s"},
    {"ASelfQueuingMessage",
     "function breed() for n = 1, 4 do activateScriptMessage('breed') end error('bred') end "
     "function reef1a_levelscript() activateScriptMessage('breed') end",
     "", "bred"},
    {"LoopingStartGlobals",
     "function spin() while true do end end "
     "reef1_multilevelscript = spin reef1a_levelscript = spin",
     R"(tipscriptfunction="spin" levelmusicscript="spin")", "ran for more than 1 s"},
    // Nothing of the game's own reaches a script: every function and local on every level, of the
    // running thread and of the main one, fetched at the top of a start-up script, in a tip, a
    // music function, a metamethod of _G the game's lookups run into (on the main thread and in a
    // coroutine) and a call hook on the main thread, and called with no argument and bad ones
    // when it is no function of the libraries or of _G. Numeric loops only: the iterator that
    // ipairs hands out is a C function of no library table.
    {"TheGamesOwnFunctionsFetchedFromTheStack",
     "main = coroutine.running() reached = 0 seen = {} hookWalks = 0 walking = false "
     "function known(f) for _, library in pairs(package.loaded) do if library == f then return true end "
     "  if type(library) == 'table' then for _, value in pairs(library) do if value == f then return true end end end "
     "end return false end "
     "function try(f, handles) "
     "  if type(f) ~= 'function' or debug.getinfo(f, 'S').what ~= 'C' or known(f) then return end "
     "  reached = reached + 1 pcall(f) pcall(f, 1) pcall(f, 'x') pcall(f, {}) pcall(f, main) "
     "  for i = 1, #handles do pcall(f, handles[i]) end end "
     "function walk(where, thread) seen[where] = true thread = thread or coroutine.running() "
     "  local functions, handles = {}, {} "
     "  for level = 0, 40 do local info = debug.getinfo(thread, level, 'f') if not info then break end "
     "    functions[#functions + 1] = info.func "
     "    for index = 1, 8 do local _, value = debug.getlocal(thread, level, index) "
     "      if type(value) == 'function' then functions[#functions + 1] = value "
     "      elseif type(value) == 'userdata' then handles[#handles + 1] = value end end end "
     "  for i = 1, #functions do try(functions[i], handles) end end "
     "function tipProbe() walk('tip') coroutine.resume(coroutine.create(function() walk('main thread', main) end)) end "
     "function musicProbe() walk('music') end "
     "function reef1a_levelscript() walk('level script') activateScript('nosuchScript') coroutine.yield() "
     "  local missed = {} "
     "  for _, where in pairs({'start-up', 'tip', 'music', 'index', 'index in a coroutine', 'main thread', 'hook', "
     "    'level script'}) do if not seen[where] then missed[#missed + 1] = where end end "
     "  error('not probed: ' .. table.concat(missed, ', ') .. '; the game\\'s own functions reached: ' .. reached) end "
     "walk('start-up') "
     "setmetatable(_G, {__index = function(_, name) if walking then return nil end walking = true "
     "  walk(select(2, coroutine.running()) and 'index' or 'index in a coroutine') walking = false end}) "
     "debug.sethook(function() if hookWalks < 100 then hookWalks = hookWalks + 1 walk('hook') end end, 'cr')",
     R"(tipscriptfunction="tipProbe" levelmusicscript="musicProbe")",
     "not probed: ; the game's own functions reached: 0"},
    // A call hook sees the calls a wrapper of the library makes: the library's own line iterator,
    // whose reads count against no limit, must not be among them.
    {"ACallHookTakesTheLibrarysOwnLineIterator",
     "function reef1a_levelscript() local name = os.tmpname() "
     "  local out = io.open(name, 'w') out:write(string.rep('line\\n', 1000)) out:close() "
     "  local file = io.open(name) local iterator = file:lines() local inner "
     "  debug.sethook(function() local f = debug.getinfo(2, 'f').func "
     "    if f ~= iterator and f ~= debug.sethook then inner = inner or f end end, 'c') "
     "  iterator() debug.sethook() "
     "  local reads = 0 while inner and inner() do reads = reads + 1 end file:close() os.remove(name) "
     "  error('the library\\'s iterator taken: ' .. tostring(inner ~= nil) .. ' (' .. reads .. ' reads)') end",
     "", "the library's iterator taken: false (0 reads)"},
    // A script's hook on the main thread runs only inside a guarded run, never while the game
    // enters the state for itself (anchoring and closing coroutines): there it would loop without
    // an end, or hold memory past the bound. The start-up script sets it last, as it returns; the
    // tip runs into it.
    {"ALoopingHookOnTheMainThread", "debug.sethook(function() while true do end end, 'c')",
     R"(tipscriptfunction="fine")", "ran for more than 1 s"},
    // Held at four hoards, so that a hook that escapes the bound shows it without taking the
    // machine's memory.
    {"AnAllocatingHookOnTheMainThread",
     "hoard = {} debug.sethook(function() if #hoard < 4 then local t = {} for i = 1, 1e6 do t[i] = {} end "
     "  hoard[#hoard + 1] = t end end, 'c')",
     R"(tipscriptfunction="fine")", "not enough memory"},
    // Creatures made and removed or eaten on every frame, made in one sub-level and then in the
    // next, and set where single precision cannot step them; the game stepped at a fast time scale.
    // Each ends with a line that shows it ran to its end, so each frame's work stays well within a
    // run's second even where a busy machine slows the game thread's processor time.
    {"CreaturesMadeAndRemovedEveryFrame",
     "function reef1a_levelscript() for frame = 1, 2 do for round = 1, 40 do local made = {} "
     "for i = 1, 256 do made[i] = createEntity('fish', 100 + i, 300, 0, 0, 0, 50, 0, 0) end "
     "for i = 1, 256 do removeEntity(made[i]) end end coroutine.yield() end error('made and removed') end",
     "", "made and removed"},
    {"CreaturesMadeAndFedToThePlayerEveryFrame",
     "function feed() eatEntity('player_0', createEntity('fish', 100, 300, 0, 0, 0, 50, 0, 0)) end "
     "function reef1a_levelscript() for frame = 1, 8 do local n = 0 "
     "while n < 5000 and pcall(feed) do n = n + 1 end coroutine.yield() end error('fed') end",
     "", "fed"},
    {"CreaturesMadeInOneSubLevelThenInTheNext",
     "function reef1a_levelscript() "
     "for i = 1, 200 do createEntity('fish', 100 + i, 300, 0, 0, 0, 50, 0, 0, 0) end nextInMultiLevel() end "
     "function reef1b_levelscript() local n = 0 "
     "while n < 300 and pcall(createEntity, 'fish', 100 + n, 300, 0, 0, 0, 20, 0, 0) do n = n + 1 end "
     "error(('made %d in the next sub-level'):format(n)) end",
     "", "made 256 in the next sub-level"},
    {"CreaturesSetWhereSinglePrecisionCannotStepThem",
     "function reef1a_levelscript() local far = createEntity('fish', -1e6, 1e6, 0, 0, 0, 1e9, 0, 0) "
     "setEntityPos('player_0', 1e6, -1e6) coroutine.yield() coroutine.yield() "
     "setEntityPos('player_0', 999999949, 300) setEntityPos(far, -999999949, 300) "
     "createEntity('fish', 300, 999999949, 0, 0, 0, 50, 0, 0) "
     "for frame = 1, 3 do coroutine.yield() end error('stepped on') end",
     "", "stepped on"},
    {"AFastTimeScale",
     "function reef1a_levelscript() setSpeed(150) for frame = 1, 3 do coroutine.yield() end "
     "local speed = getSpeed() setSpeed(1) error(('stepped at speed %g'):format(speed)) end",
     "", "stepped at speed 150"},
    // Pipes to commands that run two minutes (kCommandSeconds): no collection, level end or quit
    // waits on one that the script did not close itself.
    {"DroppedPipesOfSlowCommandsThenACollection",
     "function reef1a_levelscript() for n = 1, 3 do io.popen('sleep 120') io.popen('sleep 120', 'w') end "
     "collectgarbage() error('collected') end",
     "", "collected"},
    {"DroppedPipesOfSlowCommandsCollectedAsTheScriptAllocates",
     "function reef1a_levelscript() for n = 1, 3 do io.popen('sleep 120') end "
     "while true do local t = {} for n = 1, 100000 do t[n] = {} end coroutine.yield() end end",
     "", nullptr},
    // The file cap collects the dropped pipes to make room, and their children that still run count
    // against the pipes a script may start.
    {"AFileLoopThatCollectsDroppedPipes",
     "function reef1a_levelscript() for n = 1, 64 do io.popen('sleep 120') end "
     "for n = 1, 200 do assert(io.open('/dev/null')) end "
     "for n = 1, 200 do local pipe, message = io.popen('sleep 120') if not pipe then error(message) end end end",
     "", "sleep 120: Resource temporarily unavailable"},
    // A command that reads nothing and ends: writing to it fails as in plain Lua, the game is not
    // ended by the broken pipe, whether the script writes or the collector flushes what it left.
    {"WritesToPipesOfEndedCommands",
     "function reef1a_levelscript() local dropped = io.popen('exit 0', 'w') dropped:write('x') dropped = nil "
     "collectgarbage() local pipe = io.popen('exit 0', 'w') local ok, message = pipe:write(string.rep('x', 100000)) "
     "error(message) end",
     "", "Broken pipe"},
    {"PipesKeptInGlobalsAtQuit",
     "function reef1a_levelscript() kept = {io.popen('sleep 120'), io.popen('sleep 120', 'w')} end", "", nullptr},
    {"PipesOfALevelThatRestarts",
     "function reef1a_levelscript() starts = (starts or 0) + 1 "
     "if starts == 1 then local held = {io.popen('sleep 120'), io.popen('sleep 120', 'w')} "
     "while true do coroutine.yield() end end "
     "while true do local t = {} for n = 1, 100000 do t[n] = {} end coroutine.yield() end end",
     "", nullptr, Action::kRestart},
    // Names of 8 MB that game functions reject, a few a frame, until they are twice the lines the
    // console keeps: it keeps a line of each, cut, and no more lines than that. The name is made
    // before the level starts and the rounds are frames, so that no run comes near its second and
    // every line reads the same however far the frames go.
    {"RejectedNamesOfManyMegabytes",
     "name = string.rep('n', 8000000) rejected = 0 "
     "function reef1a_levelscript() while true do "
     "  for round = 1, 3 do getDefinedAreaPoint(name) createEntity(name, 0, 0, 0, 0, 0, 50, 0, 0) end "
     "  rejected = rejected + 6 coroutine.yield() end end",
     "", nullptr, Action::kNone,
     "lua getDefinedAreaPoint: no defined area '"
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn... (8000000 bytes)'",
     "rejected >= 2 * consoleLines"},
    // Nothing is ended for another's time: the run going on as the frame's second runs out goes on
    // first in the next frame, and each frame begins where the last one stopped.
    {"AHeavyCoroutineBesideLightOnes",
     "function heavy() while true do coroutine.yield() busyFor(0.9995) end end "
     "function reef1a_levelscript() "
     "  for _, name in ipairs({'heavy', 'lightCoroutine1', 'lightCoroutine2', 'lightCoroutine3'}) do "
     "    activateScript(name) end end",
     "", nullptr, Action::kNone, nullptr,
     "lightRounds[1] >= 5 and lightRounds[2] >= 5 and lightRounds[3] >= 5"},
    {"ASpawnerOfRunawaysBesideLightCoroutinesAndMessages",
     "delivered = 0 "
     "function runaway() coroutine.yield() while true do end end "
     "function spawner() coroutine.yield() while true do activateScript('runaway') coroutine.yield() end end "
     "function deliver() delivered = delivered + 1 end "
     "function reef1a_levelscript() "
     "  for _, name in ipairs({'spawner', 'runaway', 'lightCoroutine1', 'lightCoroutine2', 'lightCoroutine3'}) do "
     "    activateScript(name) end "
     "  for i = 1, 45 do activateScriptMessage('deliver') end end",
     "", "ran for more than 1 s", Action::kNone, nullptr,
     "delivered == 45 and lightRounds[1] >= 3 and lightRounds[2] >= 3 and lightRounds[3] >= 3"},
    // A coroutine's work up to its first yield is a run of its own, which stops at the frame's end
    // as any other: the script that starts it pays only for its own work, and what it starts once
    // the frame's second is spent begins in a later frame.
    {"AStarterOfWorkersWithLongSetUps",
     "done = 0 "
     "function worker() busyFor(0.6) coroutine.yield() done = done + 1 end "
     "function reef1a_levelscript() activateScript('worker') activateScript('worker') done = done + 1 end",
     "", nullptr, Action::kNone, nullptr, "done == 3"},
    {"AStarterOfWorkersWhoseSetUpsFillTheFrame",
     "done = 0 "
     "function worker() busyFor(0.95) coroutine.yield() done = done + 1 end "
     "function reef1a_levelscript() for n = 1, 4 do activateScript('worker') end done = done + 1 end",
     "", nullptr, Action::kNone, nullptr, "done == 5"},
    // A start is a nested call, as in plain Lua: activateScript returns once the started coroutine
    // has reached its first yield, whatever the frame's second has left. When it runs out in
    // between, the starter waits with the started one, which goes on first in the next frame.
    {"ATableBuiltByAStartedCoroutineIsReadRightAfterTheStart",
     "function builder() busyFor(0.5) built = {ready = true} coroutine.yield() end "
     "function reef1a_levelscript() busyFor(0.7) activateScript('builder') read = built.ready end",
     "", nullptr, Action::kNone, nullptr, "read == true"},
    // A coroutine that starts itself again before its first yield nests as plain Lua's calls do and
    // ends where they would, at the C-stack limit; once the chain has used a whole frame's second,
    // it goes on after the others each frame, so the coroutine beside it runs at least every other
    // frame, and the message each link queues is delivered, once, in order, within two frames.
    {"ACoroutineThatStartsItselfBeforeItsFirstYield",
     "chain, delivered, inOrder, mostLate, lightTurns, mostGap = 0, 0, true, 0, 0, 0 "
     "function deliver(n, queuedIn) inOrder = inOrder and n == delivered + 1 delivered = delivered + 1 "
     "  mostLate = math.max(mostLate, frameNow() - queuedIn) end "
     "function light() local last = frameNow() while true do coroutine.yield() "
     "  mostGap = math.max(mostGap, frameNow() - last) last = frameNow() lightTurns = lightTurns + 1 end end "
     "function rearm() busyFor(0.01) chain = chain + 1 activateScriptMessage('deliver', chain, frameNow()) "
     "  activateScript('rearm') busyFor(0.01) end "
     "function reef1a_levelscript() activateScript('light') coroutine.yield() activateScript('rearm') end",
     "", "C stack overflow", Action::kNone, nullptr,
     "chain > 150 and chain < 200 and lightTurns >= 4 and mostGap <= 2 and delivered == chain and inOrder "
     "and mostLate <= 2"},
    // A starter that can stop is not charged for what its worker runs on past the frame's second
    // where the worker cannot stop (a sort's comparison): it waits for the worker, then finishes.
    {"AStarterWhoseWorkerSortsPastTheFramesEnd",
     "function heavy() busyFor(0.4) coroutine.yield() end "
     "function sorter() local first = true "
     "  table.sort({2, 1}, function(a, b) if first then first = false busyFor(0.55) end return a < b end) "
     "  coroutine.yield() end "
     "function starter() busyFor(0.45) activateScript('sorter') busyFor(0.3) finished = true end "
     "function reef1a_levelscript() coroutine.yield() activateScript('heavy') activateScript('starter') end",
     "", nullptr, Action::kNone, nullptr, "finished"},
    // A coroutine that has finished stays dead to a script that holds it, whatever starts after it.
    {"AFinishedCoroutineStaysDead",
     "function finisher() held = coroutine.running() keyed = {[held] = true} end "
     "function waiter() mistaken = mistaken or keyed[coroutine.running()] ~= nil coroutine.yield() end "
     "function reef1a_levelscript() activateScript('finisher') coroutine.yield() coroutine.yield() "
     "  for n = 1, 3 do activateScript('waiter') end "
     "  local _, message = coroutine.resume(held) result = coroutine.status(held) .. ': ' .. tostring(message) end",
     "", nullptr, Action::kNone, nullptr, "result == 'dead: cannot resume dead coroutine' and not mistaken"},
    // Coroutines whose round takes longer than a frame leave the messages their turn: each is
    // delivered, once and in order, within a few frames of being queued.
    {"MessagesBesideSlowCoroutines",
     "queued, delivered, inOrder, mostLate = 0, 0, true, 0 "
     "function deliver(n, queuedIn) inOrder = inOrder and n == delivered + 1 delivered = delivered + 1 "
     "  mostLate = math.max(mostLate, frameNow() - queuedIn) end "
     "function queuer() while true do queued = queued + 1 activateScriptMessage('deliver', queued, frameNow()) "
     "  coroutine.yield() end end "
     "function slow() for round = 1, 3 do coroutine.yield() busyFor(0.6) end end "
     "function reef1a_levelscript() activateScript('queuer') for n = 1, 3 do activateScript('slow') end end",
     "", nullptr, Action::kNone, nullptr, "queued >= 6 and delivered == queued and inOrder and mostLate <= 3"},
    // A message that queues itself again, with another behind it, and loops holds only the
    // messages' turn: the coroutine beside it runs at least every other frame.
    {"ARunawayMessageThatQueuesItself",
     "runaways, lightTurns, mostGap = 0, 0, 0 "
     "function legit() end "
     "function runawayMessage() runaways = runaways + 1 "
     "  if runaways < 5 then activateScriptMessage('runawayMessage') activateScriptMessage('legit') end "
     "  while true do end end "
     "function light() local last = frameNow() while true do coroutine.yield() "
     "  mostGap = math.max(mostGap, frameNow() - last) last = frameNow() lightTurns = lightTurns + 1 end end "
     "function reef1a_levelscript() activateScript('light') activateScriptMessage('runawayMessage') end",
     "", "ran for more than 1 s", Action::kNone, nullptr, "runaways >= 3 and lightTurns >= 6 and mostGap <= 2"},
    {"ARestartAfterAFrameThatSpentItsSecond",
     "starts = {tip = 0, level = 0} "
     "function work() local n = 0 for i = 1, 100000 do n = n + i end return n end "
     "function spin() coroutine.yield() activateScript('spin') while true do end end "
     "function restartTip() work() starts.tip = starts.tip + 1 end "
     "function reef1a_levelscript() if starts.level == 0 then activateScript('spin') end "
     "  work() starts.level = starts.level + 1 end",
     R"(tipscriptfunction="restartTip")", "ran for more than 1 s", Action::kRestartInTheLastFrame, nullptr,
     "starts.tip == 2 and starts.level == 2"},
    // Each wait counts once, and the reading of a module counts.
    {"WaitsInAFileRunWithDofile",
     "local file = io.open(scriptsFolder .. 'waits.lua', 'w') "
     "file:write(\"for i = 1, 10 do os.execute('true') end\") file:close() "
     "function reef1a_levelscript() dofile(scriptsFolder .. 'waits.lua') finished = true end",
     "", nullptr, Action::kNone, nullptr, "finished", steppedWaitClock},
    {"WaitsInATostringThatPrintCalls",
     "local fish = setmetatable({}, {__tostring = function() for i = 1, 10 do os.execute('true') end return 'fish' end}) "
     "function reef1a_levelscript() print(fish) finished = true end",
     "", nullptr, Action::kNone, nullptr, "finished", steppedWaitClock},
    {"RequiresOfAModule",
     "local file = io.open(scriptsFolder .. 'slowmodule.lua', 'w') file:write('return true') file:close() "
     "function reef1a_levelscript() package.path = scriptsFolder .. '?.lua' "
     "  for i = 1, 20 do package.loaded.slowmodule = nil require('slowmodule') end finished = true end",
     "", "waiting more than 15 s", Action::kNone, nullptr, "not finished", steppedWaitClock},
    // A request refused at once waits next to nothing: the game's own work on each counts against
    // the run's second, and none is kept past its call.
    {"ScoreCallsInALoopWithTheServerAtAClosedPort",
     "function reef1a_levelscript() coroutine.yield() while true do getLevelRank('n', 'n', 'n') end end",
     "", "ran for more than 1 s", Action::kNone, nullptr, nullptr, nullptr, ScoreServer::kClosedPort},
    // A few calls a frame to a server that answers: each gets its answer.
    {"AFewScoreCallsAFrame",
     "answers = {} "
     "function asker() while true do "
     "  for i = 1, 3 do answers[#answers + 1] = getLevelRank('7', 'reef1', 'one') end coroutine.yield() end end "
     "function reef1a_levelscript() activateScript('asker') end",
     "", nullptr, Action::kNone, nullptr,
     "#answers >= 3 * 7 and select(2, table.concat(answers, ' '):gsub('rank:7', '')) == #answers", nullptr,
     ScoreServer::kAnswering},
};

// The heap the process uses, mapped blocks included.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The scripts' bound plus what the game's own work may add over a test's frames.
const std::size_t kMostHeapGrowth = ScriptManager::kScriptMemoryLimitBytes + (std::size_t(16) << 20);

// The scripts of one frame share a second of processor time; a frame's own work and the one check
// that stops the run going on come on top.
constexpr double kMostFrameSeconds = 1.5;
// A level's start calls share a second of their own; the two that cannot wait for the next frame,
// the tip and the music, may each use a second of their own as any run.
constexpr double kMostStartSeconds = 2.5;
// How long the commands that scripts start through pipes run. A frame or a quit that waited on one
// would take at least half as long on the wall clock, which no frame of a script's second comes
// near even on a crowded machine.
constexpr double kCommandSeconds = 120.0;
constexpr int kFrames = 7;

class HostileScriptFixture : public playtest::LevelPlayFixture {
protected:
    HostileScriptFixture()
    {
        // The console's lines run as the game runs them.
        setManagerServices();
        ScriptManager::setRunClock(nullptr);
    }

    // Writes the level's multi-level with the attributes and runs the start-up script, after the
    // helpers every row may use, scriptsFolder, the folder it is in, and consoleLines, the lines the
    // developer console keeps.
    void prepare(const std::string& script, const std::string& attributes)
    {
        m_levels.writeFile("multilevels/reef1.xml", "<multilevel victorytype=\"0\" " + attributes + R"(>
    <level name="reef1a" triggerarea="1100"/>
    <level name="reef1b" mantissa="2" triggerarea="300"/>
</multilevel>)");
        m_game.scriptsFolder().writeFile("hostile.lua", "scriptsFolder = '" + m_game.scriptsFolder().path() + "/' " +
                                                            "consoleLines = " +
                                                            std::to_string(PZUI::ConsolePrompt::kMaxLines) + " " +
                                                            kRowHelpers + script);
        ASSERT_TRUE(ScriptManager::getInstance()->runScriptFile(m_game.scriptsFolder().file("hostile.lua")));
    }

    // Runs what f does in the game's frame and keeps the most processor time it took in slowest.
    template <class Work>
    void timed(double& slowest, Work work)
    {
        const double before = threadSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        work();
        slowest = std::max(slowest, threadSeconds() - before);
        m_longestFrameWall = std::max(
            m_longestFrameWall, std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count());
        m_heapMost = std::max(m_heapMost, heapInUse());
    }

    // Runs what f does as one frame of the game and keeps the slowest frame's processor time.
    template <class Work>
    void asFrame(Work work)
    {
        Timer::getInstance()->update();
        timed(m_slowestFrame, work);
    }

    // Starts the level in the frame that runs.
    void start()
    {
        timed(m_slowestStart, [&] { ASSERT_TRUE(m_game.window().startLevel("reef1", 1, false)); });
    }

    void startAndPlay(Action action = Action::kNone)
    {
        GameWindow& window = m_game.window();
        Timer::getInstance()->update();
        start();
        asFrame([&] { window.update(); });
        asFrame([&] { act(action); });
        for (int frame = 0; frame < kFrames; ++frame) {
            asFrame([&] { window.update(); });
        }
    }

    void act(Action action)
    {
        GameWindow& window = m_game.window();
        ScriptManager* scripts = ScriptManager::getInstance();
        switch (action) {
        case Action::kComic:
            window.runComicStartScript();
            break;
        case Action::kConsole:
            Manager::getInstance()->getConsolePrompt()->executeLua("print(nosuchGlobal)");
            break;
        case Action::kRelease: {
            // The script keeps a function of a scheduler that goes now; the kept copy answers
            // nothing from then on.
            m_game.scriptsFolder().writeFile("keep.lua", "rawset(_G, 'keptLater', rawget(_G, 'activateScript'))");
            m_game.scriptsFolder().writeFile("kept.lua", "rawget(_G, 'keptLater')('fine')");
            {
                ScriptScheduler shortLived;
                scripts->registerScheduler(&shortLived);
                EXPECT_TRUE(scripts->runScriptFile(m_game.scriptsFolder().file("keep.lua")));
            }
            scripts->registerScheduler(window.getScriptScheduler());
            EXPECT_TRUE(scripts->runScriptFile(m_game.scriptsFolder().file("kept.lua")));
            EXPECT_EQ(window.getScriptScheduler()->findVariable("fine"), nullptr) << "the kept copy answered";
            break;
        }
        case Action::kBinding:
            scripts->registerScheduler(window.getScriptScheduler());
            break;
        case Action::kRestart:
            ASSERT_TRUE(window.startLevel("reef1", 1, false));
            break;
        case Action::kRestartInTheLastFrame:
        case Action::kNone:
            break;
        }
    }

    // The level is still played, and a script the game calls runs; or a player the script made
    // huge has won it.
    void expectTheGameGoesOn()
    {
        GameWindow& window = m_game.window();
        ASSERT_NE(window.getLevel(), nullptr);
        window.getScriptScheduler()->queueMessage(ScriptMessage{"fine", {}});
        for (int frame = 0; frame < 3; ++frame) {
            asFrame([&] { window.update(); });
        }
        if (!window.isVictoryReached()) {
            EXPECT_NE(window.getScriptScheduler()->findVariable("fine"), nullptr);
        }
        EXPECT_LT(m_slowestFrame, kMostFrameSeconds);
        EXPECT_LT(m_slowestStart, kMostStartSeconds);
        RecordProperty("slowestFrameSeconds", std::to_string(m_slowestFrame));
        RecordProperty("slowestStartSeconds", std::to_string(m_slowestStart));
    }

    // Whether the Lua condition holds in the script state.
    bool holds(const std::string& condition)
    {
        lua_State* L = ScriptManager::getInstance()->getState();
        const std::string chunk = "return " + condition;
        if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
            ADD_FAILURE() << ScriptManager::errorText(L, -1);
            lua_pop(L, 1);
            return false;
        }
        const bool held = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return held;
    }

    // The number a Lua expression gives in the script state, for the figures a test records.
    double valueOf(const std::string& expression)
    {
        lua_State* L = ScriptManager::getInstance()->getState();
        const std::string chunk = "return " + expression;
        double value = 0.0;
        if (luaL_loadstring(L, chunk.c_str()) == LUA_OK && lua_pcall(L, 0, 1, 0) == LUA_OK) {
            value = lua_tonumber(L, -1);
        } else {
            ADD_FAILURE() << ScriptManager::errorText(L, -1);
        }
        lua_pop(L, 1);
        return value;
    }

    double m_slowestFrame = 0.0;
    double m_slowestStart = 0.0;
    double m_longestFrameWall = 0.0;
    std::size_t m_heapMost = 0;
};

class HostileEntryTest : public HostileScriptFixture,
                         public ::testing::WithParamInterface<std::tuple<GlobalsMetatable, Entry>> {};

TEST_P(HostileEntryTest, IsEndedWithLogLinesAndTheGameGoesOn)
{
    const GlobalsMetatable& metatable = std::get<0>(GetParam());
    const Entry& entry = std::get<1>(GetParam());
    prepare(std::string("function arm() setmetatable(_G, ") + metatable.table + ") end " + entry.script,
            entry.multiLevelAttributes);
    testsupport::LogCapture log;

    startAndPlay(entry.action);
    if (entry.action == Action::kConsole) {
        // The console shows its errors; it logs nothing.
        const auto& output = Manager::getInstance()->getConsolePrompt()->getOutput();
        EXPECT_TRUE(std::any_of(output.begin(), output.end(), [&](const std::string& line) {
            return line.rfind("Lua Error: ", 0) == 0 && line.find(metatable.logged) != std::string::npos;
        }));
    } else if (entry.reachesTheMetatable) {
        EXPECT_GT(log.count(metatable.logged), 0);
    }
    if (entry.action == Action::kBinding) {
        lua_State* L = ScriptManager::getInstance()->getState();
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        lua_pushliteral(L, "activateScript");
        EXPECT_EQ(lua_rawget(L, -2), LUA_TFUNCTION) << "bound again";
        lua_pop(L, 2);
    }
    expectTheGameGoesOn();
}

std::string entryName(const ::testing::TestParamInfo<HostileEntryTest::ParamType>& info)
{
    return std::string(std::get<0>(info.param).name) + "GlobalsOn" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryWayIn, HostileEntryTest,
                         ::testing::Combine(::testing::ValuesIn(kMetatables), ::testing::ValuesIn(kEntries)), entryName);

class HostileFloodTest : public HostileScriptFixture, public ::testing::WithParamInterface<Flood> {};

TEST_P(HostileFloodTest, IsEndedWithLogLinesAndTheGameGoesOn)
{
    const Flood& flood = GetParam();
    std::unique_ptr<testsupport::LoopbackHttpServer> scoreServer;
    if (flood.scoreServer == ScoreServer::kAnswering) {
        scoreServer = std::make_unique<testsupport::LoopbackHttpServer>();
        scoreServer->setFallback([](const std::string&, const std::string&) {
            return testsupport::LoopbackHttpServer::Reply{200, kRankAnswer};
        });
        HighScoreProtocol::setServerBaseAddress(scoreServer->url("/scores"));
    } else if (flood.scoreServer == ScoreServer::kClosedPort) {
        HighScoreProtocol::setServerBaseAddress("http://127.0.0.1:" +
                                                std::to_string(testsupport::LoopbackHttpServer::unusedPort()));
    }
    prepare(flood.script, flood.multiLevelAttributes);
    ScriptManager::setWaitClock(flood.waitClock);
    testsupport::LogCapture log;
    const std::size_t heapBefore = heapInUse();

    startAndPlay(flood.action);
    if (flood.action == Action::kRestartInTheLastFrame) {
        start();
    }
    if (flood.logged) {
        EXPECT_GT(log.count(flood.logged), 0);
    } else if (flood.holds) {
        EXPECT_EQ(log.count("lua error"), 0);
        EXPECT_EQ(log.count("stopped after"), 0);
    }
    if (flood.holds) {
        EXPECT_TRUE(holds(flood.holds)) << flood.holds;
    }
    EXPECT_LE(m_game.window().getScriptScheduler()->getQueuedMessageCount(),
              static_cast<int>(ScriptScheduler::kMaxQueuedMessages));
    expectTheGameGoesOn();
    EXPECT_LT(std::max(m_heapMost, heapBefore) - heapBefore, kMostHeapGrowth)
        << "the game grew past the scripts' bound";
    // The frames here update the game window, not the manager that drops final requests: the score
    // calls must let each go as they return.
    EXPECT_EQ(WinHttpHelperManager::getInstance()->getRequestCount(), 0u) << "finished requests are still kept";
    const auto& console = Manager::getInstance()->getConsolePrompt()->getOutput();
    std::size_t consoleBytes = 0;
    for (const std::string& line : console) {
        consoleBytes += line.size();
    }
    EXPECT_LE(console.size(), std::size_t(PZUI::ConsolePrompt::kMaxLines));
    EXPECT_LE(consoleBytes, std::size_t(PZUI::ConsolePrompt::kMaxLines) * (PZUI::ConsolePrompt::kMaxLineBytes + 32));
    RecordProperty("consoleBytes", std::to_string(consoleBytes));
    if (flood.consoleShows) {
        EXPECT_TRUE(std::find(console.begin(), console.end(), flood.consoleShows) != console.end())
            << "no console line reads: " << flood.consoleShows;
    }
    EXPECT_LT(m_longestFrameWall, kCommandSeconds / 2) << "a frame waited on a command";
    // Quitting closes the script state; it must return whatever the scripts left behind, and end
    // the commands they left running.
    const auto quitStart = std::chrono::steady_clock::now();
    ScriptManager::deleteInstance();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - quitStart).count(), kCommandSeconds / 2)
        << "quitting waited on a command";
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child process is left";
    EXPECT_EQ(errno, ECHILD);
    // The connection kept for the next request goes first, or the server would wait out its
    // keep-alive as it stops.
    WinHttpHelperManager::deleteInstance();
}

void PrintTo(const Flood& flood, std::ostream* out) { *out << flood.name; }

std::string floodName(const ::testing::TestParamInfo<Flood>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Floods, HostileFloodTest, ::testing::ValuesIn(kFloods), floodName);

// Calls that each make the engine log a line, made on every frame: whatever writes the line (the
// scheduler, a game function, the physics, the pictures), the lines the level's scripts cause stop
// at the cap, with one line that says so, and the level's end says how many were left out.
struct LineFlood {
    const char* name;
    // The body of a loop that runs once a frame, the n-th frame from 1.
    const char* eachFrame;
    int frames;
    // What the first lines of the frames say, and how many lines the frames' calls log in all.
    const char* logged;
    int linesCaused;
};

const LineFlood kLineFloods[] = {
    {"MessagesToAMisspelledHandler", "for i = 1, 1000 do activateScriptMessage('misspeltHandler', i) end", 60,
     "lua error in misspeltHandler: ", 60 * 1000},
    {"TutorialArrowsOnAMissingPath", "for i = 1, 1000 do createTutArrow('arrow', 'misspeltPath') end", 20,
     "the level has no such path", 20 * 1000},
    // Made and removed, so that the creatures scripts may have alive never run out.
    {"CreaturesOfNoArea", "for i = 1, 200 do removeEntity(createEntity('boxfish', 100, 300, 0, 0, 0, 0, 0, 0)) end", 20,
     "fewer than 3 usable corners", 20 * 200},
    // A comic's missing picture once the cap is reached: 16 wait, and later ones are refused.
    {"ComicsWithoutPicturesPastTheCap",
     "if n == 1 then for i = 1, 1000 do createTutArrow('arrow', 'misspeltPath') end "
     "else pcall(createComic, 'misspeltComic') end",
     20, "the level has no such path", 1000 + 16},
};

class HostileLinesTest : public HostileScriptFixture, public ::testing::WithParamInterface<LineFlood> {
protected:
    HostileLinesTest()
    {
        // A creature whose body is a polygon, which a creature of no area shrinks to a point.
        auto boxfish = makeCreature("boxfish", 12.0);
        boxfish->setNameAndType("boxfish", "boxfish");
        boxfish->setCollisionShapes(worldtest::setOf(worldtest::unitSquare()));
        ElementEntityDefs::getInstance()->registerDefinition(boxfish);
        ElementEntityDefs::getInstance()->finalizeDefinitions();
    }
};

TEST_P(HostileLinesTest, AreCappedPerLevel)
{
    const LineFlood& flood = GetParam();
    prepare(std::string("function reef1a_levelscript() local n = 0 while true do coroutine.yield() n = n + 1 ") +
                flood.eachFrame + " end end",
            "");
    testsupport::LogCapture log;
    Timer::getInstance()->update();
    start();
    for (int frame = 0; frame < flood.frames; ++frame) {
        asFrame([&] { m_game.window().update(); });
    }
    RecordProperty("linesLogged", static_cast<int>(log.lines().size()));
    EXPECT_LE(log.lines().size(), std::size_t(ScriptManager::kMostScriptLinesLogged) + 1);
    // The level's start logged one line of the cap.
    EXPECT_EQ(log.count(flood.logged), ScriptManager::kMostScriptLinesLogged - 1);
    EXPECT_EQ(log.count("later ones are left out"), 1);

    log.clear();
    start();
    const int leftOut = flood.linesCaused + 1 - ScriptManager::kMostScriptLinesLogged;
    EXPECT_EQ(log.count("lua: " + std::to_string(leftOut) + " more lines of the level's scripts were left out"), 1);
    expectTheGameGoesOn();
}

// A coroutine that, on its turn, starts a fresh copy of itself and yields once more before it ends:
// each copy has its set-up at once and its next turn in the next round, whatever slot it takes, so
// the round still ends. The heartbeat beside it runs every frame or two, every message the level
// script queues is delivered once, and the slots stay few.
TEST_F(HostileScriptFixture, ACoroutineThatReArmsItselfEachTurnLetsTheRoundEnd)
{
    constexpr int kRelayFrames = 12;
    const std::string enough = std::to_string(kRelayFrames - 1);
    prepare("beats, mostGap, relays, queued, delivered, inOrder = 0, 0, 0, 0, 0, true "
            "function heartbeat() local last = frameNow() while true do coroutine.yield() "
            "  mostGap = math.max(mostGap, frameNow() - last) last = frameNow() beats = beats + 1 end end "
            "function relay() coroutine.yield() busyFor(0.01) relays = relays + 1 activateScript('relay') "
            "  coroutine.yield() end "
            "function deliver(n) inOrder = inOrder and n == delivered + 1 delivered = delivered + 1 end "
            "function reef1a_levelscript() activateScript('heartbeat') activateScript('relay') "
            "  while true do queued = queued + 1 activateScriptMessage('deliver', queued) coroutine.yield() end end",
            "");
    testsupport::LogCapture log;
    GameWindow& window = m_game.window();
    Timer::getInstance()->update();
    start();
    int mostSlots = 0;
    for (int frame = 0; frame < kRelayFrames; ++frame) {
        asFrame([&] { window.update(); });
        mostSlots = std::max(mostSlots, window.getScriptScheduler()->getSlotCount());
    }
    RecordProperty("heartbeats", static_cast<int>(valueOf("beats")));
    RecordProperty("relays", static_cast<int>(valueOf("relays")));
    RecordProperty("messagesDelivered", static_cast<int>(valueOf("delivered")));
    RecordProperty("messagesQueued", static_cast<int>(valueOf("queued")));
    RecordProperty("mostSlots", mostSlots);
    EXPECT_TRUE(holds("beats >= " + enough + " and mostGap <= 2"))
        << valueOf("beats") << " heartbeats, most frames between two " << valueOf("mostGap");
    EXPECT_TRUE(holds("relays >= " + enough)) << valueOf("relays") << " relays";
    EXPECT_TRUE(holds("queued >= " + enough + " and delivered == queued and inOrder"))
        << valueOf("delivered") << " of " << valueOf("queued") << " messages delivered";
    EXPECT_LE(mostSlots, 8);
    EXPECT_EQ(log.count("lua error"), 0);
    expectTheGameGoesOn();
}

// A chain of starts under a starter that cannot stop, each link working a while before it starts
// the next: from a game call on the main state (the comic's start function) or from inside a
// script's own coroutine.wrap. The chain is bounded as one run, by the second of the run that began
// it, and what the links run past the frame's second counts against it as they run: once it is
// spent, the link going on is ended, and so is each starter as its start returns. The frame holds
// the frame's second and the starter's; a chain within its starter's second ends no one.
struct Chain {
    const char* name;
    // A comic's start function begins the chain; otherwise the level script does, on its second
    // turn, inside a coroutine.wrap of its own, and so does every link.
    bool fromAGameCall;
    double workSeconds;
    // Where the script stops the chain itself, so that one left unbounded fails soon.
    int mostLinks;
    bool outlastsItsStarter;
};

const Chain kChains[] = {
    {"FromAGameCallWorkingATwentiethOfASecondBeforeEachStart", true, 0.05, 198, true},
    {"FromAGameCallWorkingMostOfASecondBeforeEachStart", true, 0.9, 8, true},
    {"InsideAWrapWorkingATwentiethOfASecondBeforeEachStart", false, 0.05, 198, true},
    {"InsideAWrapWorkingMostOfASecondBeforeEachStart", false, 0.9, 8, true},
    {"FromAGameCallWithinItsStartersSecond", true, 0.05, 5, false},
};

void PrintTo(const Chain& chain, std::ostream* out) { *out << chain.name; }

class ChainOfStartsTest : public HostileScriptFixture, public ::testing::WithParamInterface<Chain> {};

TEST_P(ChainOfStartsTest, IsBoundedByTheSecondOfTheRunThatBeganIt)
{
    // The frame's second, the starter's, and the last check's step.
    constexpr double kMostChainFrameSeconds = 2.2;
    const Chain& chain = GetParam();
    const std::string startNext =
        chain.fromAGameCall ? "activateScript('link')" : "coroutine.wrap(function() activateScript('link') end)()";
    prepare("links, finished = 0, 0 "
            "function startNext() " + startNext + " end "
            "function link() links = links + 1 busyFor(" + std::to_string(chain.workSeconds) + ") "
            "  if links < " + std::to_string(chain.mostLinks) + " then startNext() end "
            "  finished = finished + 1 coroutine.yield() end "
            "function comicStart() startNext() end "
            "function reef1a_levelscript() coroutine.yield() " + (chain.fromAGameCall ? "" : "startNext()") + " end",
            chain.fromAGameCall ? R"(comicstartfunction="comicStart")" : "");
    testsupport::LogCapture log;

    startAndPlay(chain.fromAGameCall ? Action::kComic : Action::kNone);
    const double chainFrame = m_slowestFrame;
    RecordProperty("chainFrameSeconds", std::to_string(chainFrame));
    RecordProperty("links", static_cast<int>(valueOf("links")));
    RecordProperty("linksFinished", static_cast<int>(valueOf("finished")));
    EXPECT_LT(chainFrame, kMostChainFrameSeconds);
    EXPECT_GT(valueOf("links"), 1);
    if (chain.outlastsItsStarter) {
        EXPECT_GT(log.count("ran for more than 1 s"), 0);
        EXPECT_LT(valueOf("links"), chain.mostLinks) << "the chain went on to the script's own stop";
    } else {
        EXPECT_TRUE(holds("links == " + std::to_string(chain.mostLinks) + " and finished == links"))
            << valueOf("finished") << " of " << valueOf("links") << " links finished";
        EXPECT_EQ(log.count("stopped after"), 0);
    }
    // The frames after it hold the frame's second as any.
    m_slowestFrame = 0.0;
    expectTheGameGoesOn();
}

std::string chainName(const ::testing::TestParamInfo<Chain>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Chains, ChainOfStartsTest, ::testing::ValuesIn(kChains), chainName);

void PrintTo(const LineFlood& flood, std::ostream* out) { *out << flood.name; }

std::string lineFloodName(const ::testing::TestParamInfo<LineFlood>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Floods, HostileLinesTest, ::testing::ValuesIn(kLineFloods), lineFloodName);

// The picture a tip names is loaded as the game lays the tip out again (as a player switches to
// touch controls), outside the script's call: what that logs is the scripts' all the same.
TEST_F(HostileScriptFixture, ATipsMissingPictureLaidOutAgainCountsAgainstTheCap)
{
    prepare("function lostPictureTip() setTipImage('lostPicture.png') end "
            "function reef1a_levelscript() coroutine.yield() "
            "  for i = 1, 1000 do createTutArrow('arrow', 'misspeltPath') end end",
            R"(tipscriptfunction="lostPictureTip")");
    testsupport::LogCapture log;
    Timer::getInstance()->update();
    start();
    asFrame([&] { m_game.window().update(); });
    m_game.window().refreshTip();
    EXPECT_EQ(log.count("lostPicture"), 0);
    EXPECT_EQ(log.count("later ones are left out"), 1);

    log.clear();
    start();
    // The level script's start, its thousand arrows and the picture's line.
    EXPECT_EQ(log.count("lua: 2 more lines of the level's scripts were left out"), 1);
    expectTheGameGoesOn();
}

// What a script asks the game to keep, make or do, asked again on every frame: the game refuses it
// with one log line once it passes what scripts may have, and its memory stays within the scripts'
// bound.
struct Ask {
    const char* name;
    // The body of a loop that runs once a frame; long is a string of a megabyte, n counts rounds.
    const char* eachFrame;
    // The one log line of its refusal; null for what is bounded where it lands, without one.
    const char* logged;
};

const Ask kAsks[] = {
    {"AMessageWithAThousandReferencesToALongString",
     "local big = long:rep(8) local copies = {} for i = 1, 1000 do copies[i] = big end "
     "activateScriptMessage('fine', table.unpack(copies))",
     "activateScriptMessage: not enough memory"},
    {"VariablesOfLongStrings", "for i = 1, 3 do setScriptVariable('v' .. n .. i, long .. n) end",
     "setScriptVariable: not enough memory"},
    {"AVariableReadBackIntoManyCopies",
     "if n == 1 then setScriptVariable('v', long:rep(4)) held = {} end "
     "for i = 1, 3 do held[#held + 1] = getScriptVariable('v') end",
     "not enough memory"},
    {"EmittersUnderLongNames", "for i = 1, 3 do addScriptedEntityEmitting(long .. n .. i, 1) end",
     "addScriptedEntityEmitting: not enough memory"},
    {"TutorialArrowsUnderLongNames", "for i = 1, 3 do createTutArrow(long .. n .. i, 'guide') end",
     "createTutArrow: not enough memory"},
    {"TutorialArrowPoints", "createTutArrow('a' .. n, 'guide') for i = 1, 2000 do addTutArrowPoint('a' .. n, i, i) end",
     "addTutArrowPoint: an arrow takes at most 1000 points"},
    {"ComicCaptionsOfLongStrings", "local page = createComicNonChunked('page.png') addText(page, long, 0, 0, 10, 10)",
     "addText: a caption takes at most 2000 bytes"},
    {"ManyComics", "for i = 1, 10 do createComicNonChunked('page.png') end", "16 comics wait already"},
    {"ManyCreatures", "for i = 1, 300 do createEntity('fish', 100 + i, 0, 0, 0, 0, 50, 0, 0) end",
     "createEntity: scripts have 256 creatures alive"},
    // Bounded where they land, with no log line: the level goes on stepping.
    {"AHugeTimeScale", "setSpeed(1e300)", nullptr},
    {"AnEverBiggerPlayer", "for i = 1, 10 do bigger() end", nullptr},
    {"UnknownStringKeysOfLongStrings", "for i = 1, 2 do getString(long:rep(8) .. n) end", nullptr},
};

void PrintTo(const Ask& ask, std::ostream* out) { *out << ask.name; }

class BoundedAskTest : public HostileScriptFixture, public ::testing::WithParamInterface<Ask> {};

TEST_P(BoundedAskTest, IsRefusedWithOneLogLineWithinTheScriptsMemory)
{
    constexpr int kAskFrames = 40;
    constexpr double kMostAskFrameSeconds = 3.0;
    const Ask& ask = GetParam();
    prepare(std::string("long = string.rep('x', 1000000) "
                        "function reef1a_levelscript() local n = 0 while true do n = n + 1 ") +
                ask.eachFrame + " coroutine.yield() end end",
            "");
    testsupport::LogCapture log;
    GameWindow& window = m_game.window();
    const std::size_t heapBefore = heapInUse();
    std::size_t heapMost = heapBefore;
    asFrame([&] { ASSERT_TRUE(window.startLevel("reef1", 1, false)); });
    for (int frame = 0; frame < kAskFrames; ++frame) {
        asFrame([&] { window.update(); });
        heapMost = std::max(heapMost, heapInUse());
    }
    if (ask.logged) {
        EXPECT_EQ(log.count(ask.logged), 1);
    }
    EXPECT_LT(m_slowestFrame, kMostAskFrameSeconds);
    EXPECT_LT(heapMost - heapBefore, kMostHeapGrowth)
        << "the game grew past the scripts' bound";
    RecordProperty("mostHeapGrowthMegabytes", std::to_string((heapMost - heapBefore) >> 20));
    expectTheGameGoesOn();
}

std::string askName(const ::testing::TestParamInfo<Ask>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Asks, BoundedAskTest, ::testing::ValuesIn(kAsks), askName);

} // namespace
