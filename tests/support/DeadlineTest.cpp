#include "tests/support/Deadline.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a wait with a limit does when the other side never answers: it gives up once the limit has
// passed, and leaves no child behind.
TEST(Deadline, GivesUpOnAPipeNobodyWritesAndAChildThatNeverEnds)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ends[0]);
        pause();
        _exit(0);
    }
    const testsupport::Deadline deadline(std::chrono::milliseconds(300));
    std::string read;
    // The write end stays open in the child: nothing comes, and no end either.
    close(ends[1]);
    EXPECT_FALSE(deadline.readToEnd(ends[0], read));
    EXPECT_TRUE(deadline.passed());
    EXPECT_EQ(deadline.describe(), "300 ms");
    int status = 0;
    EXPECT_FALSE(deadline.reap(child, &status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1) << "the child was reaped";
    close(ends[0]);

    // A child that writes and ends is read to its end and reaped within the limit.
    ASSERT_EQ(pipe(ends), 0);
    std::fflush(nullptr);
    const pid_t writer = fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
        close(ends[0]);
        const bool sent = write(ends[1], "done", 4) == 4;
        _exit(sent ? 3 : 1);
    }
    close(ends[1]);
    const testsupport::Deadline generous;
    read.clear();
    EXPECT_TRUE(generous.readToEnd(ends[0], read));
    EXPECT_EQ(read, "done");
    EXPECT_TRUE(generous.reap(writer, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    close(ends[0]);
}

} // namespace
