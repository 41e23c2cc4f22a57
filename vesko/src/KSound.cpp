#include "KSound.h"

#include "KEngine.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace {

struct PreloadedMusic {
    bool used = false;
    std::string path;
    Mix_Music* music = nullptr; // null when the file could not be loaded
};

// SDL_mixer reports the end of every sample it plays exactly once per channel, on its audio thread
// (or inside Mix_HaltChannel), and only after it has already marked the channel free. A report
// names a channel, not a start, so a report that arrives after the channel was taken again must not
// be read as the end of the new sample. Counting keeps them apart: the n-th start on a channel has
// ended once n reports for that channel have arrived.
std::atomic<uint64_t> endsReported[KSound::kChannelCount] = {};
uint64_t startsMade[KSound::kChannelCount] = {}; // main thread only

PreloadedMusic preloadedMusic[KSound::kMusicSlotCount];
Mix_Music* currentMusic = nullptr;

// SDL_mixer's channel calls read freed memory once the device has been closed, so every one of
// them asks first.
bool mixerOpen()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

int mixerVolume(float volume)
{
    return static_cast<int>(volume * 128.0f);
}

// Opening the audio device resets SDL_mixer's channel count, so this is checked again before a
// sample starts.
void ensureChannels()
{
    if (mixerOpen() && Mix_AllocateChannels(-1) < KSound::kChannelCount)
        Mix_AllocateChannels(KSound::kChannelCount);
}

void setUpMixerOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ensureChannels();
    Mix_ChannelFinished(&KSound::onChannelFinished);
}

} // namespace

KSound::KSound()
{
    setUpMixerOnce();
}

KSound::~KSound()
{
    // Freeing the chunk halts every channel still playing it; the reports only count, so they never
    // reach this object.
    m_channel = -1;
    if (m_chunk)
        Mix_FreeChunk(m_chunk);
    m_chunk = nullptr;
    m_music = nullptr;
}

void KSound::preloadMusic(const char* path)
{
    if (!path)
        return;
    for (const PreloadedMusic& slot : preloadedMusic) {
        if (slot.used && slot.path == path) {
            KEngine::logMessage("Already have %s", path);
            return;
        }
    }
    for (PreloadedMusic& slot : preloadedMusic) {
        if (slot.used)
            continue;
        slot.used = true;
        slot.path = path;
        slot.music = Mix_LoadMUS(path);
        if (!slot.music)
            KEngine::logMessage("Failed to load file %s", path);
        return;
    }
    KEngine::logMessage("Out of preloadedMusic slots");
}

bool KSound::loadMusic(const char* name)
{
    if (name) {
        for (const PreloadedMusic& slot : preloadedMusic) {
            if (slot.used && slot.path == name) {
                m_music = slot.music;
                m_name = name;
                return true;
            }
        }
    }
    KEngine::logMessage("Music needs to be preloaded %s", name ? name : "");
    return false;
}

bool KSound::loadSample(const char* path, long, bool loop, long)
{
    if (m_chunk) {
        stopSample();
        Mix_FreeChunk(m_chunk);
        m_chunk = nullptr;
    }
    m_name = path ? path : "";
    m_loop = loop;
    if (path)
        m_chunk = Mix_LoadWAV(path);
    if (!m_chunk) {
        KEngine::logMessage("Fialed to load file %s", m_name.c_str());
        return false;
    }
    return true;
}

void KSound::setVolume(long volume)
{
    m_volume = std::clamp(static_cast<float>(volume) / 100.0f, 0.0f, 1.0f);
    const int channel = getChannel();
    if (m_chunk && channel >= 0 && mixerOpen())
        Mix_Volume(channel, mixerVolume(m_volume));
    if (m_music)
        Mix_VolumeMusic(mixerVolume(m_volume));
}

void KSound::playSample()
{
    if (!m_chunk || !mixerOpen())
        return;
    const int playingOn = getChannel();
    if (playingOn >= 0) {
        if (m_loop) {
            Mix_Volume(playingOn, mixerVolume(m_volume));
            return;
        }
        stopSample();
    }

    ensureChannels();
    // SDL_mixer takes the first free channel under its own lock, so the choice never falls between
    // a channel going free and the report of its end. Every channel it could take gets the volume
    // first: the sample must not start at the volume of whatever played there before.
    for (int candidate = 0; candidate < kChannelCount; ++candidate) {
        if (!Mix_Playing(candidate))
            Mix_Volume(candidate, mixerVolume(m_volume));
    }
    const int channel = Mix_PlayChannel(-1, m_chunk, m_loop ? -1 : 0);
    m_channel = -1;
    if (channel < 0)
        return;
    if (channel >= kChannelCount) {
        Mix_HaltChannel(channel);
        return;
    }
    m_channel = channel;
    m_start = ++startsMade[channel];
    Mix_Volume(channel, mixerVolume(m_volume));
}

void KSound::stopSample()
{
    if (!m_chunk)
        return;
    const int channel = getChannel();
    m_channel = -1;
    // A channel whose sample ended is left alone: another sound may be playing there by now.
    if (channel >= 0 && mixerOpen())
        Mix_HaltChannel(channel);
}

bool KSound::isPlaying()
{
    const int channel = getChannel();
    if (channel >= 0 && mixerOpen() && Mix_Playing(channel))
        return true;
    return m_music && Mix_PlayingMusic() && currentMusic == m_music;
}

float KSound::getDuration()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!m_chunk || !Mix_QuerySpec(&frequency, &format, &channels))
        return static_cast<float>(m_defaultDuration);
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    if (bytesPerSample <= 0 || channels <= 0 || frequency <= 0)
        return static_cast<float>(m_defaultDuration);
    return static_cast<float>(static_cast<double>(m_chunk->alen) / bytesPerSample / channels / frequency);
}

void KSound::playStream(bool loop)
{
    if (!m_music)
        return;
    Mix_PlayMusic(m_music, loop ? -1 : 1);
    currentMusic = m_music;
    Mix_VolumeMusic(mixerVolume(m_volume));
}

void KSound::stopStream()
{
    if (!Mix_PlayingMusic())
        return;
    Mix_HaltMusic();
    Mix_PauseMusic();
    Mix_RewindMusic();
}

void KSound::initStream(long, long, long, long, long, long, long)
{
    KEngine::logMessage("!!!KSound::initStream stub.");
}

void KSound::pause(bool)
{
    KEngine::logMessage("!!!KSound::pause stub.");
}

int KSound::getChannel() const
{
    if (m_channel < 0 || m_channel >= kChannelCount)
        return -1;
    return endsReported[m_channel].load() < m_start ? m_channel : -1;
}

void KSound::onChannelFinished(int channel)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    endsReported[channel].fetch_add(1);
}
