#pragma once

#include "KSoundBase.h"

#include <cstdint>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

// One sound over SDL_mixer: a sample played on one of sixteen mixing channels, or a music stream
// attached from the process-wide preloaded music. The audio device is opened by the game window.
// Main thread only, except onChannelFinished, which SDL_mixer calls on its audio thread and which
// touches no sound.
class KSound : public KSoundBase {
public:
    static constexpr int kChannelCount = 16;
    static constexpr int kMusicSlotCount = 20;

    KSound();
    ~KSound() override;
    KSound(const KSound&) = delete;
    KSound& operator=(const KSound&) = delete;

    // Loads a music file once into a free slot of the process-wide music table; slots are never freed.
    static void preloadMusic(const char* path);
    // Attaches the preloaded music whose path equals name byte for byte.
    bool loadMusic(const char* name);
    // Loads a sample into memory; the second and fourth values are ignored.
    bool loadSample(const char* path, long ignoredFirst, bool loop, long ignoredSecond);

    // Volume in percent, clamped to 0..100; applied at once to the sample's channel or to the music.
    void setVolume(long volume);
    // Starts the sample; a non-looping one restarts, a looping one that plays only takes the volume.
    void playSample();
    void stopSample();
    bool isPlaying();
    // The sample's length in seconds; 0.3 without a sample or an open audio device.
    float getDuration();

    void playStream(bool loop) override;
    void stopStream() override;
    void initStream(long first, long second, long third, long fourth, long fifth, long sixth,
                    long seventh) override;
    void pause(bool paused) override;

    const std::string& getName() const { return m_name; }
    float getVolume() const { return m_volume; }
    bool isLooping() const { return m_loop; }
    // The mixing channel the sample last started on, -1 once that play has ended (or without one).
    int getChannel() const;

    // SDL_mixer's channel-finished callback: reports that the sample playing on the channel ended.
    static void onChannelFinished(int channel);

private:
    std::string m_name = "no name";
    bool m_loop = false;
    float m_volume = 1.0f;
    double m_defaultDuration = 0.3;
    _Mix_Music* m_music = nullptr; // owned by the preloaded-music table
    Mix_Chunk* m_chunk = nullptr;
    int m_channel = -1;
    // Which start on m_channel this sound's play was, counted per channel from the first.
    uint64_t m_start = 0;
};
