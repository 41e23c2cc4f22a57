#include "KSound.h"

#include "tests/support/Deadline.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

// A 16-bit stereo PCM WAV of silence-free samples (a square wave), frames long at 44100 Hz.
std::string makeWav(int frames)
{
    const std::uint32_t dataSize = static_cast<std::uint32_t>(frames) * 4;
    std::string wav;
    auto put32 = [&wav](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
    auto put16 = [&wav](std::uint16_t v) { wav.push_back(static_cast<char>(v)); wav.push_back(static_cast<char>(v >> 8)); };
    wav += "RIFF";
    put32(36 + dataSize);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);          // PCM
    put16(2);          // stereo
    put32(44100);
    put32(44100 * 4);  // bytes per second
    put16(4);          // bytes per frame
    put16(16);         // bits per sample
    wav += "data";
    put32(dataSize);
    for (int i = 0; i < frames; ++i) {
        const std::uint16_t sample = (i / 50) % 2 ? 0x2000 : 0xE000;
        put16(sample);
        put16(sample);
    }
    return wav;
}

std::vector<std::string> logLines;

void captureLog(void*, int, SDL_LogPriority, const char* message)
{
    logLines.emplace_back(message);
}

bool logged(const std::string& line)
{
    for (const std::string& l : logLines) {
        if (l == line)
            return true;
    }
    return false;
}

const int kFrameBytes = 4; // 16-bit stereo
const int kBufferFrames = 512;

// The audio device as the game window opens it, on SDL's disk driver writing into a pipe that the
// test reads: the mixer can only run as far ahead of the test as the pipe and one buffer allow, so
// reading its output is the audio clock, and nothing waits for real time to pass.
class KSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        signal(SIGPIPE, SIG_IGN);
        const std::string pipePath = s_dir->file("mixer-output");
        unlink(pipePath.c_str());
        ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
        // Opened before the device, without waiting for a writer, so the device's open finds a reader.
        m_output = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(m_output, 0);
        fcntl(m_output, F_SETPIPE_SZ, 4096);
        m_pipeBytes = fcntl(m_output, F_GETPIPE_SZ);
        ASSERT_GT(m_pipeBytes, 0);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", pipePath.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, 0x8010, 2, kBufferFrames), 0) << Mix_GetError();
        fcntl(m_output, F_SETFL, fcntl(m_output, F_GETFL) & ~O_NONBLOCK);
        // Until the pipe is full the mixer runs free: a short piece started then could play to its
        // end before the test looks, on a busy machine. Once it is full, the mixer waits for reads.
        int queued = 0;
        const testsupport::Deadline deadline;
        while (ioctl(m_output, FIONREAD, &queued) == 0 && queued < m_pipeBytes && !deadline.passed())
            SDL_Delay(1);
        ASSERT_GE(queued, m_pipeBytes) << "the mixer did not fill its pipe within " << deadline.describe();
        SDL_LogSetOutputFunction(&captureLog, nullptr);
        logLines.clear();
    }

    void TearDown() override
    {
        Mix_HaltMusic();
        closeAudio();
        SDL_Quit();
    }

    // One folder for the whole suite: music paths stay the same from test to test.
    static void SetUpTestSuite()
    {
        s_dir = new TempDir();
        s_dir->writeFile("short.wav", makeWav(kShortFrames));
        s_dir->writeFile("second.wav", makeWav(44100));
        s_dir->writeFile("long.wav", makeWav(44100 * 4));
    }

    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // Lets the mixer play at least this many more frames. What it mixed earlier may still sit in the
    // pipe, in the writer's stdio buffer and in the buffer being written, so that much is read on top.
    void advanceAudio(int frames)
    {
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

    // As the game window does when it is destroyed. The pipe closes first: the mixer's thread may be
    // waiting to write into it.
    void closeAudio()
    {
        if (m_output >= 0)
            close(m_output);
        m_output = -1;
        Mix_CloseAudio();
    }

    static std::string path(const char* name) { return s_dir->file(name); }

    static constexpr int kShortFrames = 2205; // 0.05 s
    static TempDir* s_dir;
    int m_output = -1;
    int m_pipeBytes = 0;
};

TempDir* KSoundTest::s_dir = nullptr;

} // namespace

// The music table is process-wide and never freed. Every music test preloads only paths out of
// this test's twenty, so the tests pass in any order and in one process.
TEST_F(KSoundTest, MusicTableKeepsOneSlotPerPathAndHoldsTwenty)
{
    const std::string music = path("second.wav");
    KSound::preloadMusic(music.c_str());
    KSound::preloadMusic(music.c_str());
    EXPECT_TRUE(logged("Already have " + music));

    // 19 more distinct paths fill the table; a missing file still takes its slot.
    KSound::preloadMusic(path("short.wav").c_str());
    for (int i = 1; i <= KSound::kMusicSlotCount - 2; ++i)
        KSound::preloadMusic(path(("missing" + std::to_string(i) + ".ogg").c_str()).c_str());
    EXPECT_TRUE(logged("Failed to load file " + path("missing1.ogg")));
    EXPECT_FALSE(logged("Out of preloadedMusic slots"));
    KSound::preloadMusic(path("one-too-many.ogg").c_str());
    EXPECT_TRUE(logged("Out of preloadedMusic slots"));

    KSound sound;
    EXPECT_TRUE(sound.loadMusic(path("missing18.ogg").c_str()));
    EXPECT_FALSE(sound.loadMusic(path("one-too-many.ogg").c_str()));
    EXPECT_TRUE(logged("Music needs to be preloaded " + path("one-too-many.ogg")));

    // Names match byte for byte: a different letter case is another name.
    std::string upper = music;
    upper.replace(upper.size() - 10, 10, "SECOND.WAV");
    EXPECT_FALSE(sound.loadMusic(upper.c_str()));

    // A slot whose file failed attaches nothing playable.
    ASSERT_TRUE(sound.loadMusic(path("missing2.ogg").c_str()));
    sound.playStream(false);
    EXPECT_FALSE(sound.isPlaying());

    ASSERT_TRUE(sound.loadMusic(music.c_str()));
    EXPECT_EQ(sound.getName(), music);
}

TEST_F(KSoundTest, MusicPlaysOnceOrLoopsUntilStopped)
{
    const std::string music = path("short.wav");
    KSound::preloadMusic(music.c_str());
    KSound once;
    ASSERT_TRUE(once.loadMusic(music.c_str()));
    once.playStream(false);
    EXPECT_TRUE(once.isPlaying());
    advanceAudio(kShortFrames + 2 * kBufferFrames);
    EXPECT_FALSE(once.isPlaying()) << "a single play ends by itself";

    KSound looping;
    ASSERT_TRUE(looping.loadMusic(music.c_str()));
    looping.setVolume(40);
    EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(0.4f * 128.0f));
    looping.playStream(true);
    advanceAudio(6 * kShortFrames);
    EXPECT_TRUE(looping.isPlaying());
    looping.stopStream();
    EXPECT_FALSE(looping.isPlaying());
}

TEST_F(KSoundTest, LoadsSamplesAndMeasuresThem)
{
    KSound missing;
    EXPECT_EQ(missing.getName(), "no name");
    EXPECT_FLOAT_EQ(missing.getDuration(), 0.3f);
    EXPECT_FALSE(missing.loadSample(path("missing.wav").c_str(), 100, false, 1));
    EXPECT_TRUE(logged("Fialed to load file " + path("missing.wav")));
    EXPECT_EQ(missing.getName(), path("missing.wav"));
    missing.playSample();
    EXPECT_FALSE(missing.isPlaying());
    EXPECT_EQ(missing.getChannel(), -1);
    EXPECT_FLOAT_EQ(missing.getDuration(), 0.3f);

    KSound second;
    ASSERT_TRUE(second.loadSample(path("second.wav").c_str(), 100, true, 1));
    EXPECT_TRUE(second.isLooping());
    EXPECT_FLOAT_EQ(second.getDuration(), 1.0f);

    struct VolumeCase {
        long percent;
        float volume;
    };
    for (const VolumeCase& c : {VolumeCase{150, 1.0f}, VolumeCase{-5, 0.0f}, VolumeCase{50, 0.5f}, VolumeCase{100, 1.0f}}) {
        second.setVolume(c.percent);
        EXPECT_FLOAT_EQ(second.getVolume(), c.volume) << c.percent;
    }

    second.initStream(0, 0, 0, 0, 0, 0, 0);
    second.pause(true);
    EXPECT_TRUE(logged("!!!KSound::initStream stub."));
    EXPECT_TRUE(logged("!!!KSound::pause stub."));
}

TEST_F(KSoundTest, PlaysStopsAndRestartsSamples)
{
    KSound effect;
    ASSERT_TRUE(effect.loadSample(path("long.wav").c_str(), 100, false, 1));
    effect.setVolume(25);
    effect.playSample();
    ASSERT_TRUE(effect.isPlaying());
    const int channel = effect.getChannel();
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    effect.setVolume(50);
    EXPECT_EQ(Mix_Volume(channel, -1), 64) << "the playing channel takes a new volume at once";

    // Playing again restarts it: still one channel in use.
    effect.playSample();
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);

    KSound loop;
    ASSERT_TRUE(loop.loadSample(path("short.wav").c_str(), 100, true, 1));
    loop.playSample();
    const int loopChannel = loop.getChannel();
    ASSERT_GE(loopChannel, 0);
    EXPECT_NE(loopChannel, effect.getChannel());
    loop.setVolume(10);
    loop.playSample(); // a playing loop only takes the volume
    EXPECT_EQ(loop.getChannel(), loopChannel);
    EXPECT_EQ(Mix_Volume(loopChannel, -1), static_cast<int>(0.1f * 128.0f));
    EXPECT_EQ(Mix_Playing(-1), 2);
    advanceAudio(4 * kShortFrames);
    EXPECT_TRUE(loop.isPlaying()) << "a loop outlasts its length";
    EXPECT_TRUE(effect.isPlaying());

    effect.stopSample();
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(effect.getChannel(), -1);
    EXPECT_TRUE(loop.isPlaying()) << "stopping one sound leaves the other";
    loop.stopSample();
    EXPECT_FALSE(loop.isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(KSoundTest, SampleThatEndsByItselfGivesUpItsChannel)
{
    KSound blip;
    ASSERT_TRUE(blip.loadSample(path("short.wav").c_str(), 100, false, 1));
    blip.playSample();
    ASSERT_GE(blip.getChannel(), 0);
    EXPECT_TRUE(blip.isPlaying());
    advanceAudio(kShortFrames + 2 * kBufferFrames);
    EXPECT_EQ(blip.getChannel(), -1) << "the audio thread's report of its end clears it";
    EXPECT_FALSE(blip.isPlaying());

    // The channel now belongs to the next sound; stopping the finished one must not touch it.
    KSound next;
    ASSERT_TRUE(next.loadSample(path("long.wav").c_str(), 100, false, 1));
    next.playSample();
    blip.stopSample();
    EXPECT_TRUE(next.isPlaying());
}

// SDL_mixer marks a channel free before it reports the end of its sample, so a sound can start on a
// channel whose report is still on its way. Here every channel ends at once with the reports held
// back, new loops start in the gap, and the reports then arrive, some before the new starts and
// some after: each new loop must keep its channel and stop when told.
TEST_F(KSoundTest, SoundStartedAsAnotherEndsKeepsItsChannel)
{
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<KSound>> ending;
        std::vector<std::unique_ptr<KSound>> starting;
        for (int i = 0; i < KSound::kChannelCount; ++i) {
            ending.push_back(std::make_unique<KSound>());
            starting.push_back(std::make_unique<KSound>());
            ASSERT_TRUE(ending.back()->loadSample(path("long.wav").c_str(), 100, true, 1));
            ASSERT_TRUE(starting.back()->loadSample(path("short.wav").c_str(), 100, true, 1));
            ending.back()->playSample();
        }
        ASSERT_EQ(Mix_Playing(-1), KSound::kChannelCount);

        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(&KSound::onChannelFinished);
        auto reportLate = [round](int channel) { return (channel + round) % 4 != 0; };
        for (int channel = 0; channel < KSound::kChannelCount; ++channel) {
            if (!reportLate(channel))
                KSound::onChannelFinished(channel);
        }
        for (auto& sound : starting)
            sound->playSample();
        for (int channel = 0; channel < KSound::kChannelCount; ++channel) {
            if (reportLate(channel))
                KSound::onChannelFinished(channel);
        }

        for (int i = 0; i < KSound::kChannelCount; ++i) {
            EXPECT_TRUE(starting[i]->isPlaying()) << i;
            EXPECT_FALSE(ending[i]->isPlaying()) << i;
            EXPECT_EQ(ending[i]->getChannel(), -1) << i;
            ending[i]->stopSample();
        }
        EXPECT_EQ(Mix_Playing(-1), KSound::kChannelCount) << "stopping an ended sound stops nothing else";
        for (auto& sound : starting)
            sound->stopSample();
        EXPECT_EQ(Mix_Playing(-1), 0) << "every loop stops when told";
    }
}

TEST_F(KSoundTest, DestroyingAPlayingSoundStopsItsChannelSafely)
{
    int channel = -1;
    {
        KSound doomed;
        ASSERT_TRUE(doomed.loadSample(path("long.wav").c_str(), 100, true, 1));
        doomed.playSample();
        channel = doomed.getChannel();
        ASSERT_GE(channel, 0);
    }
    EXPECT_EQ(Mix_Playing(channel), 0);

    KSound after;
    ASSERT_TRUE(after.loadSample(path("short.wav").c_str(), 100, false, 1));
    after.playSample();
    EXPECT_EQ(after.getChannel(), channel);
    advanceAudio(kShortFrames + 2 * kBufferFrames);
    EXPECT_FALSE(after.isPlaying());
}

TEST_F(KSoundTest, SixteenChannelsAtMost)
{
    std::vector<std::unique_ptr<KSound>> sounds;
    for (int i = 0; i < KSound::kChannelCount + 1; ++i) {
        sounds.push_back(std::make_unique<KSound>());
        ASSERT_TRUE(sounds.back()->loadSample(path("long.wav").c_str(), 100, true, 1));
        sounds.back()->playSample();
    }
    for (int i = 0; i < KSound::kChannelCount; ++i)
        EXPECT_TRUE(sounds[i]->isPlaying()) << i;
    EXPECT_FALSE(sounds.back()->isPlaying());
    EXPECT_EQ(sounds.back()->getChannel(), -1);
}

TEST_F(KSoundTest, ClosedAudioDeviceSilencesEverySound)
{
    KSound effect;
    ASSERT_TRUE(effect.loadSample(path("long.wav").c_str(), 100, true, 1));
    effect.playSample();
    ASSERT_TRUE(effect.isPlaying());

    closeAudio();
    EXPECT_EQ(effect.getChannel(), -1) << "closing halts every channel";
    EXPECT_FALSE(effect.isPlaying());
    effect.setVolume(50);
    effect.playSample();
    EXPECT_FALSE(effect.isPlaying());
    effect.stopSample();
    EXPECT_FLOAT_EQ(effect.getDuration(), 0.3f);

    KSound unopened;
    EXPECT_FALSE(unopened.loadSample(path("short.wav").c_str(), 100, false, 1));
}
