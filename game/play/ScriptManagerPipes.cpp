#include "game/play/ScriptManager.h"
#include "game/play/ScriptManagerGuard.h"

#include <lua.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The io library's io.popen closes a pipe with pclose, which waits for the child to end, and its
// file handles close themselves when the collector takes them: a pipe a script dropped or left
// open would hold a collection, a level's end or the closing of the state at quit for as long as
// its child runs. So scripts get pipes of the game's own, whose child the game knows: a script's
// close waits for it and answers its status as in plain Lua (a wait the guard counts), while the
// collector closes the pipe without waiting and leaves the child to be collected once it has ended,
// and closing the state ends the children still running with the processes they run. The child
// runs in the game's process group, as plain Lua's does: a terminal's Ctrl-C reaches it, and a
// command that sets the terminal up is not stopped as a background group would be; so each is
// ended by its own id, and what has left it (a daemon) may outlive the game, as under plain Lua.
// A write after the reader has gone fails with "Broken pipe" as in plain Lua: the game catches
// SIGPIPE from its start and lets it pass. The child starts as plain Lua's popen starts one: with
// the signal mask of the thread that runs the script, and with SIGPIPE and SIGXFSZ at their
// defaults, since the game catches them rather than ignoring them (an ignored signal would stay
// ignored in the child).

extern char** environ;

namespace {

// A file handle of the io library with the child at the other end; the io library sees the stream
// it begins with.
struct ScriptPipe {
    luaL_Stream stream;
    pid_t child;
};

// The children of pipes the collector closed, not yet ended and collected.
std::vector<pid_t> s_leftChildren;

// Collects the children that have ended; true when none is left.
bool collectEndedChildren()
{
    std::size_t kept = 0;
    for (const pid_t child : s_leftChildren) {
        int status = 0;
        pid_t answer = -1;
        do {
            answer = waitpid(child, &status, WNOHANG);
        } while (answer < 0 && errno == EINTR);
        // A child someone else collected (none should) is gone all the same.
        if (answer == 0) {
            s_leftChildren[kept++] = child;
        }
    }
    s_leftChildren.resize(kept);
    return s_leftChildren.empty();
}

// Hands over the child of a pipe closed without waiting, collected now if it has ended.
void leaveChild(pid_t child)
{
    if (child <= 0) {
        return;
    }
    s_leftChildren.push_back(child);
    collectEndedChildren();
}

// The children of the process, as the system lists them for each of its threads; none where it
// keeps no such list.
std::vector<pid_t> childrenOf(pid_t process)
{
    std::vector<pid_t> children;
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) {
        return children;
    }
    while (const dirent* task = readdir(folder)) {
        if (task->d_name[0] == '.') {
            continue;
        }
        std::ifstream list(tasks + "/" + task->d_name + "/children");
        long child = 0;
        while (list >> child) {
            children.push_back(static_cast<pid_t>(child));
        }
    }
    closedir(folder);
    return children;
}

// Ends a command at quit with the processes it runs (`sh -c "sleep 120"` runs sleep as a child),
// each by its own id, since its process group is the game's. Each is stopped before its children
// are read, so that it starts no more and cannot collect one whose id could then be reused; one
// that has left the command (a daemon) is not found, and outlives the game as under plain Lua.
void endWithWhatItRuns(pid_t command)
{
    // Far more than a command that some script runs would start; a bound for a fork loop.
    constexpr std::size_t kMostProcesses = 4096;
    std::vector<pid_t> processes{command};
    kill(command, SIGSTOP);
    for (std::size_t next = 0; next < processes.size() && processes.size() < kMostProcesses; ++next) {
        for (const pid_t child : childrenOf(processes[next])) {
            kill(child, SIGSTOP);
            processes.push_back(child);
        }
    }
    for (const pid_t process : processes) {
        kill(process, SIGKILL);
    }
}

// The io library's own finalizer of file handles, and the close function of its standard files.
scriptguard::Function s_libraryCollect = nullptr;
lua_CFunction s_standardClose = nullptr;

// Lets what is left to write go only as far as the reader takes it now.
void stopWaitingOnReader(int descriptor)
{
    const int flags = descriptor < 0 ? -1 : fcntl(descriptor, F_GETFL);
    if (flags >= 0) {
        fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    }
}

// The stream's end of the pipe: `sh -c command` runs with its standard output (reading) or input
// (writing) on the other end. Null, with errno set, when there is no pipe or no child.
FILE* startChild(const char* command, bool reading, pid_t& child)
{
    int ends[2];
    // Close-on-exec, so that no later child holds this pipe open and keeps its reader from the end.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return nullptr;
    }
    const int ours = reading ? ends[0] : ends[1];
    int theirs = reading ? ends[1] : ends[0];
    const int target = reading ? STDOUT_FILENO : STDIN_FILENO;
    if (theirs == target) {
        // A descriptor put onto itself would keep its close-on-exec.
        const int moved = fcntl(theirs, F_DUPFD_CLOEXEC, 3);
        const int error = errno;
        close(theirs);
        if (moved < 0) {
            close(ours);
            errno = error;
            return nullptr;
        }
        theirs = moved;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, target);
    posix_spawnattr_init(&attributes);
    char shell[] = "sh";
    char option[] = "-c";
    char* const arguments[] = {shell, option, const_cast<char*>(command), nullptr};
    const int spawnError = posix_spawn(&child, "/bin/sh", &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(theirs);
    if (spawnError != 0) {
        close(ours);
        errno = spawnError;
        return nullptr;
    }
    FILE* stream = fdopen(ours, reading ? "r" : "w");
    if (!stream) {
        const int error = errno;
        close(ours);
        leaveChild(child);
        errno = error;
    }
    return stream;
}

// The pipe's close function, for a close the script asks for (file:close(), io.close()): as pclose,
// it waits for the child and answers its status as the io library does.
int closePipe(lua_State* L)
{
    auto* pipe = static_cast<ScriptPipe*>(luaL_checkudata(L, 1, LUA_FILEHANDLE));
    const pid_t child = pipe->child;
    pipe->child = -1;
    const int closed = std::fclose(pipe->stream.f);
    const int closeError = errno;
    int status = 0;
    pid_t waited = -1;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0) {
        return luaL_execresult(L, -1);
    }
    // As pclose: a failed flush shows when the child ended well.
    if (status == 0 && closed != 0) {
        errno = closeError;
        return luaL_execresult(L, -1);
    }
    return luaL_execresult(L, status);
}

// The finalizer of every file handle. One that a script opened is closed without waiting on a
// reader or a child: what is left to write goes only as far as the reader takes it now, and a
// pipe's child is left to end. The standard files are the library's to finalize.
int collectFile(lua_State* L)
{
    auto* stream = static_cast<luaL_Stream*>(luaL_testudata(L, 1, LUA_FILEHANDLE));
    if (!stream || !stream->closef || !stream->f || stream->closef == s_standardClose) {
        return s_libraryCollect ? s_libraryCollect(L) : 0;
    }
    // A file the script opened may be a FIFO as well.
    stopWaitingOnReader(fileno(stream->f));
    if (stream->closef != closePipe) {
        return s_libraryCollect ? s_libraryCollect(L) : 0;
    }
    auto* pipe = reinterpret_cast<ScriptPipe*>(stream);
    stream->closef = nullptr;
    std::fclose(stream->f);
    leaveChild(pipe->child);
    pipe->child = -1;
    return 0;
}

} // namespace

namespace scriptguard {

void installPipes(lua_State* state)
{
    if (lua_getglobal(state, LUA_IOLIBNAME) == LUA_TTABLE && lua_getfield(state, -1, "stdout") == LUA_TUSERDATA) {
        if (const auto* standard = static_cast<const luaL_Stream*>(luaL_testudata(state, -1, LUA_FILEHANDLE))) {
            s_standardClose = standard->closef;
        }
    }
    lua_pop(state, 2);
    if (luaL_getmetatable(state, LUA_FILEHANDLE) == LUA_TTABLE) {
        lua_getfield(state, -1, "__gc");
        const Function libraryCollect = lua_tocfunction(state, -1);
        lua_pop(state, 1);
        if (libraryCollect && libraryCollect != collectFile) {
            s_libraryCollect = libraryCollect;
        }
        lua_pushcfunction(state, collectFile);
        lua_setfield(state, -2, "__gc");
    }
    lua_pop(state, 1);
}

// A script's io.popen.
int openPipe(lua_State* L)
{
    const char* command = luaL_checkstring(L, 1);
    const char* mode = luaL_optstring(L, 2, "r");
    auto* pipe = static_cast<ScriptPipe*>(lua_newuserdata(L, sizeof(ScriptPipe)));
    pipe->stream.f = nullptr;
    pipe->stream.closef = nullptr;
    pipe->child = -1;
    luaL_setmetatable(L, LUA_FILEHANDLE);
    luaL_argcheck(L, (mode[0] == 'r' || mode[0] == 'w') && mode[1] == '\0', 2, "invalid mode");
    // What the script wrote before comes before what the child writes, as the io library has it.
    std::fflush(nullptr);
    pipe->stream.f = startChild(command, mode[0] == 'r', pipe->child);
    if (!pipe->stream.f) {
        return luaL_fileresult(L, 0, command);
    }
    pipe->stream.closef = closePipe;
    return 1;
}

std::size_t collectLeftChildren()
{
    if (!s_leftChildren.empty()) {
        collectEndedChildren();
    }
    return s_leftChildren.size();
}

void endLeftChildren()
{
    if (s_leftChildren.empty()) {
        return;
    }
    for (const pid_t child : s_leftChildren) {
        endWithWhatItRuns(child);
    }
    // A killed process is gone as soon as the system has run its end, which it does at once unless
    // it is inside a call that nothing interrupts (a stalled disk): then it stays for the next
    // state to collect, or the system's once the game has ended.
    constexpr int kLooks = 1000;
    const timespec pause{0, 1000000};
    for (int look = 0; look < kLooks && !collectEndedChildren(); ++look) {
        nanosleep(&pause, nullptr);
    }
}

} // namespace scriptguard
