/*
 * Bounds waits on descriptors and child processes by one fixed end time on the steady clock, which
 * changes to the system time do not move. The end is set at construction, so successive calls on
 * the same object share what is left of the limit. readToEnd waits through readable before each
 * read, while reap polls the child and checks passed between tries.
 */
#include "tests/support/Deadline.h"

#include <cerrno>
#include <csignal>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

Deadline::Deadline(std::chrono::milliseconds limit) : m_end(std::chrono::steady_clock::now() + limit), m_limit(limit) {}

bool Deadline::passed() const { return std::chrono::steady_clock::now() >= m_end; }

std::string Deadline::describe() const
{
    const auto milliseconds = m_limit.count();
    // Whole seconds are shortened: 60000 gives "60 s", while 1500 stays "1500 ms".
    return milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000) + " s" : std::to_string(milliseconds) + " ms";
}

bool Deadline::readable(int descriptor) const
{
    // The time left is worked out anew each round, so a poll interrupted by a signal does not
    // restart the limit.
    for (;;) {
        // Rounded up: rounded down, the last part of a millisecond would give up before passed() says so.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watched{descriptor, POLLIN, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.count()));
        // A hang-up counts as ready too, although only POLLIN is asked for; the read that follows
        // then gets 0 and sees the end.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool Deadline::readToEnd(int descriptor, std::string& text) const
{
    char buffer[4096];
    for (;;) {
        if (!readable(descriptor))
            return false;
        const ssize_t got = read(descriptor, buffer, sizeof(buffer));
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

bool Deadline::reap(pid_t child, int* status) const
{
    int ended = 0;
    for (;;) {
        const pid_t answer = waitpid(child, &ended, WNOHANG);
        if (answer == child)
            break;
        // When there is no such child to wait for, this returns at once and leaves status as it
        // was.
        if (answer < 0 && errno != EINTR)
            return false;
        if (passed()) {
            kill(child, SIGKILL);
            // This wait may block, since SIGKILL cannot be caught or ignored. It collects the
            // child, so no zombie stays behind, and status tells how it ended.
            waitpid(child, &ended, 0);
            if (status)
                *status = ended;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (status)
        *status = ended;
    return true;
}

} // namespace testsupport
