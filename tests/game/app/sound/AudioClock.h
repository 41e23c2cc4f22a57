#pragma once

#include "tests/support/Deadline.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace soundtest {

// The audio device on SDL's disk driver, writing into a pipe that the test reads: the mixer can
// only run as far ahead of the test as the pipe and its buffers allow, so reading its output is
// the audio clock, and nothing waits for real time to pass. Made before the window that opens the
// device, and closed before that window closes it (the mixer may be waiting to write).
class AudioClock {
public:
    AudioClock()
    {
        std::signal(SIGPIPE, SIG_IGN);
        const std::string pipePath = m_dir.file("mixer-output");
        if (mkfifo(pipePath.c_str(), 0600) != 0)
            return;
        // Opened before the device, without waiting for a writer, so the device's open finds a reader.
        m_output = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
        if (m_output < 0)
            return;
        fcntl(m_output, F_SETPIPE_SZ, 4096);
        m_pipeBytes = fcntl(m_output, F_GETPIPE_SZ);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", pipePath.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }

    ~AudioClock()
    {
        closeClock();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }

    AudioClock(const AudioClock&) = delete;
    AudioClock& operator=(const AudioClock&) = delete;

    // Lets the mixer play at least this many more frames of the game window's device (44100 Hz,
    // 16-bit stereo, 2048-frame buffers). What it mixed earlier may still sit in the pipe, in the
    // writer's stdio buffer and in the buffers being written, so that much is read on top.
    void advanceAudio(int frames)
    {
        ASSERT_GE(m_output, 0) << "no audio pipe";
        fcntl(m_output, F_SETFL, fcntl(m_output, F_GETFL) & ~O_NONBLOCK);
        const size_t waiting = static_cast<size_t>(m_pipeBytes) + BUFSIZ + 2 * kBufferFrames * kFrameBytes;
        std::vector<char> sink(static_cast<size_t>(frames) * kFrameBytes + waiting);
        size_t done = 0;
        const testsupport::Deadline deadline;
        while (done < sink.size()) {
            ASSERT_TRUE(deadline.readable(m_output))
                << "the mixer wrote " << done << " of " << sink.size() << " bytes within " << deadline.describe();
            const ssize_t n = read(m_output, sink.data() + done, sink.size() - done);
            ASSERT_GT(n, 0) << "the mixer stopped writing";
            done += static_cast<size_t>(n);
        }
    }

    void closeClock()
    {
        if (m_output >= 0)
            close(m_output);
        m_output = -1;
    }

    static constexpr int kFramesPerSecond = 44100;

private:
    static constexpr int kFrameBytes = 4;
    static constexpr int kBufferFrames = 2048;

    testsupport::TempDir m_dir;
    int m_output = -1;
    int m_pipeBytes = 0;
};

} // namespace soundtest
