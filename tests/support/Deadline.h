#pragma once

#include <chrono>
#include <string>

#include <sys/types.h>

namespace testsupport {

// A limit on how long a test waits for what runs beside it: the mixer's thread, a child process, a
// server, the network. The limits are far above what a busy machine takes when nothing is wrong; they
// are there so that a case that would hang fails instead, with a message naming what it waited for.
// What a test steps itself (updates, frames) is bounded by a count of steps, not by a deadline.
class Deadline {
public:
    static constexpr std::chrono::seconds kGenerous{60};

    explicit Deadline(std::chrono::milliseconds limit = kGenerous);

    bool passed() const;
    // The limit, for messages: "60 s".
    std::string describe() const;
    // Waits until the descriptor has bytes to read or its writers have closed it; false when the
    // deadline passes first.
    bool readable(int descriptor) const;
    // Reads what the descriptor gives until its writers close it; false when the deadline passes first
    // or a read fails (what came so far stays in text).
    bool readToEnd(int descriptor, std::string& text) const;
    // Waits for the child to end and reaps it; when the deadline passes first, kills it, reaps it and
    // returns false.
    bool reap(pid_t child, int* status) const;

private:
    std::chrono::steady_clock::time_point m_end;
    std::chrono::milliseconds m_limit;
};

} // namespace testsupport
