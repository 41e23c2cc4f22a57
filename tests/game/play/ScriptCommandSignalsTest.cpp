#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "pzui/Timer.h"
#include "tests/game/play/LevelPlayFixture.h"
#include "tests/support/Deadline.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The commands a level script runs (io.popen, os.execute) start as plain Lua's would: with the
// signals the game was given, ignored or blocked, and SIGPIPE and SIGXFSZ at their defaults
// whatever the game does about them for its own writes. So a command that writes until its reader
// has gone ends as the reader goes. Each case plays the level through the game window with the real
// frame timer.

namespace {

// What a command prints when plain Lua runs it, by the C library's popen or system as the io and os
// libraries call them: from a process like this one, with the signals a failed write raises at
// their defaults, as the system starts a program. The process is a child, so that no such signal
// can end the test.
std::string printedUnderPlainLua(bool throughPopen, const std::string& command, const std::string& outputFile)
{
    int report[2];
    if (pipe(report) != 0)
        return "(no pipe)";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        std::signal(SIGPIPE, SIG_DFL);
        std::signal(SIGXFSZ, SIG_DFL);
        std::string printed;
        char buffer[256];
        if (throughPopen) {
            FILE* output = popen(command.c_str(), "r");
            while (output && std::fgets(buffer, sizeof(buffer), output))
                printed += buffer;
            if (output)
                pclose(output);
        } else if (std::system((command + " > " + outputFile).c_str()) == 0) {
            std::ifstream in(outputFile);
            printed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const bool sent = write(report[1], printed.data(), printed.size()) == static_cast<ssize_t>(printed.size());
        _exit(sent ? 0 : 1);
    }
    close(report[1]);
    std::string printed;
    const testsupport::Deadline deadline;
    const bool reported = deadline.readToEnd(report[0], printed);
    close(report[0]);
    const bool ended = child > 0 && deadline.reap(child, nullptr);
    if (child > 0 && !(reported && ended))
        return "(the command under plain Lua did not end within " + deadline.describe() + ")";
    return printed;
}

// A launcher that passes on a signal it ignores and one it blocks, for the test's time.
class LauncherSignals {
public:
    static constexpr int kIgnored = SIGUSR1;
    static constexpr int kBlocked = SIGUSR2;

    LauncherSignals()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(kIgnored, &ignore, &m_ignoredBefore);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, kBlocked);
        pthread_sigmask(SIG_BLOCK, &blocked, &m_maskBefore);
    }
    ~LauncherSignals()
    {
        sigaction(kIgnored, &m_ignoredBefore, nullptr);
        pthread_sigmask(SIG_SETMASK, &m_maskBefore, nullptr);
    }
    LauncherSignals(const LauncherSignals&) = delete;
    LauncherSignals& operator=(const LauncherSignals&) = delete;

private:
    struct sigaction m_ignoredBefore {};
    sigset_t m_maskBefore;
};

// The processor time of the children this process has collected, and of theirs, so far.
double childrenProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Whether the process has ended: gone, or ended and not yet collected.
bool hasEnded(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // The state follows the command's name, which stands in parentheses.
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'Z';
}

// The children of the process as the system lists them.
std::vector<long> childrenOf(long pid)
{
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<long> children;
    long child = 0;
    while (list >> child)
        children.push_back(child);
    return children;
}

// Whether the process ends within a time no busy machine nears once it has been killed.
bool endsSoon(long pid)
{
    const auto start = std::chrono::steady_clock::now();
    const timespec pause{0, 10000000};
    while (!hasEnded(pid) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        nanosleep(&pause, nullptr);
    return hasEnded(pid);
}

class ScriptCommandSignalsTest : public playtest::LevelPlayFixture {
protected:
    // Runs the start-up script, which defines reef1a_levelscript, and starts the level.
    void startLevelWith(const std::string& script)
    {
        m_game.scriptsFolder().writeFile("commands.lua",
                                         "scriptsFolder = '" + m_game.scriptsFolder().path() + "/' " + script);
        ASSERT_TRUE(ScriptManager::getInstance()->runScriptFile(m_game.scriptsFolder().file("commands.lua")));
        Timer::getInstance()->update();
        ASSERT_TRUE(m_game.window().startLevel("reef1", 1, false));
    }

    // Plays one frame on the real frame timer; how long it took on the wall clock.
    double playFrame()
    {
        const auto before = std::chrono::steady_clock::now();
        Timer::getInstance()->update();
        m_game.window().update();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    }

    // Plays frames until the script has set the global, at most the count given; the longest frame.
    double playUntilSet(const char* global, int mostFrames)
    {
        double longest = 0.0;
        for (int frame = 0; frame < mostFrames && !isSet(global); ++frame)
            longest = std::max(longest, playFrame());
        return longest;
    }

    bool isSet(const char* global)
    {
        lua_State* L = ScriptManager::getInstance()->getState();
        lua_getglobal(L, global);
        const bool set = !lua_isnil(L, -1);
        lua_pop(L, 1);
        return set;
    }

    std::string globalText(const char* global)
    {
        lua_State* L = ScriptManager::getInstance()->getState();
        lua_getglobal(L, global);
        const char* text = lua_tostring(L, -1);
        const std::string copy = text ? text : "(not set)";
        lua_pop(L, 1);
        return copy;
    }
};

// A command reads its own dispositions and mask: as under plain Lua, with the launcher's ignored
// and blocked signals as they were given and the failed-write signals at their defaults.
TEST_F(ScriptCommandSignalsTest, ACommandStartsWithTheSignalsPlainLuaGivesIt)
{
    // The shell's own process reads them: a command it forks would show what the shell changed.
    const std::string readSignals = "exec grep -E '^Sig(Blk|Ign)' /proc/self/status";
    struct Way {
        const char* name;
        bool throughPopen;
        std::string reading;
    };
    const Way ways[] = {
        {"io.popen", true, "local pipe = io.popen(\"" + readSignals + "\") seen = pipe:read('a') pipe:close()"},
        {"os.execute", false,
         "os.execute(\"" + readSignals + " > \" .. scriptsFolder .. 'seen') "
         "local file = io.open(scriptsFolder .. 'seen') seen = file:read('a') file:close()"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        LauncherSignals launcher;
        const std::string plainLua =
            printedUnderPlainLua(way.throughPopen, readSignals, m_game.scriptsFolder().file("plain"));
        ASSERT_NE(plainLua.find("SigIgn:"), std::string::npos) << plainLua;
        startLevelWith("seen = nil function reef1a_levelscript() coroutine.yield() " + way.reading + " end");
        playUntilSet("seen", 10);
        EXPECT_EQ(globalText("seen"), plainLua);
    }
}

// A command compares its process group with its parent's: the same under plain Lua, through
// io.popen as through os.execute, so a terminal's Ctrl-C reaches it and a command that sets the
// terminal up is not stopped as a background group would be.
TEST_F(ScriptCommandSignalsTest, ACommandRunsInItsParentsProcessGroupAsUnderPlainLua)
{
    // The fields of /proc/<pid>/stat after the command's name: the state, the parent, the group.
    const std::string compareGroups = "group() { sed 's/.*) //' /proc/$1/stat | cut -d ' ' -f 3; }; "
                                      "if [ $(group $$) = $(group $PPID) ]; then echo same; else echo apart; fi";
    struct Way {
        const char* name;
        bool throughPopen;
        std::string reading;
    };
    const Way ways[] = {
        {"io.popen", true, "local pipe = io.popen(command) seen = pipe:read('a') pipe:close()"},
        {"os.execute", false,
         "os.execute(command .. ' > ' .. scriptsFolder .. 'seen') "
         "local file = io.open(scriptsFolder .. 'seen') seen = file:read('a') file:close()"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string plainLua =
            printedUnderPlainLua(way.throughPopen, compareGroups, m_game.scriptsFolder().file("plain"));
        ASSERT_EQ(plainLua, "same\n");
        m_game.scriptsFolder().writeFile("command.txt", compareGroups);
        startLevelWith("seen = nil local file = io.open(scriptsFolder .. 'command.txt') command = file:read('a') "
                       "file:close() function reef1a_levelscript() coroutine.yield() " +
                       way.reading + " end");
        playUntilSet("seen", 10);
        EXPECT_EQ(globalText("seen"), plainLua);
    }
}

// A shell loop that writes until its reader has gone, into `head -n 1`: the loop ends with head, and
// the call returns at once, as in plain Lua. Its processor time is capped, so that a loop left to
// spin ends the test instead of holding it. What tells the two apart is the processor time the
// command used, which a busy machine does not stretch as it does the wall time: next to nothing when
// the loop ends with head, the whole cap when it spins.
TEST_F(ScriptCommandSignalsTest, AShellLoopWritingIntoHeadEndsWithHead)
{
    constexpr int kSpinCapSeconds = 6;
    startLevelWith("function reef1a_levelscript() coroutine.yield() "
                   "os.execute('ulimit -t " +
                   std::to_string(kSpinCapSeconds) +
                   "; while :; do echo x; done 2>/dev/null | head -n 1 >/dev/null') returned = true end");
    const double childrenBefore = childrenProcessorSeconds();
    const double longestFrame = playUntilSet("returned", 10);
    const double commandSeconds = childrenProcessorSeconds() - childrenBefore;
    ASSERT_TRUE(isSet("returned"));
    EXPECT_LT(commandSeconds, kSpinCapSeconds / 2.0) << "the loop went on after head had ended";
    RecordProperty("commandProcessorSeconds", std::to_string(commandSeconds));
    RecordProperty("longestFrameSeconds", std::to_string(longestFrame));
}

// A pipe a script keeps open until the game quits: its command is ended, and with it the process
// the shell runs for it (`sleep`, a child of `sh -c`), which would otherwise hold the game's
// standard error, and whatever waits on that, for two minutes.
TEST_F(ScriptCommandSignalsTest, ACommandRunningAtQuitEndsWithWhatItRuns)
{
    // The no-op after sleep keeps the shell from running it in its own place.
    startLevelWith("function reef1a_levelscript() coroutine.yield() "
                   "kept = io.popen('echo $$; sleep 120; :') shell = tonumber(kept:read('l')) "
                   "while true do coroutine.yield() end end");
    playUntilSet("shell", 10);
    ASSERT_TRUE(isSet("shell"));
    const long shell = std::stol(globalText("shell"));
    std::vector<long> run;
    const timespec pause{0, 10000000};
    for (int look = 0; look < 2000 && run.empty(); ++look) {
        run = childrenOf(shell);
        nanosleep(&pause, nullptr);
    }
    ASSERT_EQ(run.size(), 1u) << "the shell runs no sleep";

    ScriptManager::deleteInstance();
    EXPECT_TRUE(endsSoon(shell)) << "the command runs on after the quit";
    EXPECT_TRUE(endsSoon(run.front())) << "what the command runs goes on after the quit";
    if (!hasEnded(run.front()))
        kill(static_cast<pid_t>(run.front()), SIGKILL);
}

// A pipe dropped from a command that writes without end: once the collection has closed it, the
// command ends at its next write, as in plain Lua, instead of spinning until the game quits.
TEST_F(ScriptCommandSignalsTest, TheCommandOfADroppedPipeEndsAfterTheCollection)
{
    startLevelWith("function reef1a_levelscript() coroutine.yield() "
                   "local pipe = io.popen('echo $$; while :; do echo x; done 2>/dev/null') "
                   "looper = tonumber(pipe:read('l')) pipe = nil collectgarbage() "
                   "while true do coroutine.yield() end end");
    playUntilSet("looper", 10);
    ASSERT_TRUE(isSet("looper"));
    const long looper = std::stol(globalText("looper"));
    const auto collected = std::chrono::steady_clock::now();
    const timespec pause{0, 10000000};
    while (std::chrono::steady_clock::now() - collected < std::chrono::seconds(1)) {
        playFrame();
        nanosleep(&pause, nullptr);
    }
    EXPECT_TRUE(hasEnded(looper)) << "the command still runs a second after its pipe was collected";
}

} // namespace
