#pragma once

#include <memory>
#include <string>
#include <vector>

class LoopSoundOwner;
class LoopSoundVoice;

// One looping sound of the sound table, with a fixed number of voices that play the same file.
// Entities ask for a voice every update with the index they were last given, and keep the answer.
class LoopSound {
public:
    LoopSound(const std::string& fileName, int voiceCount, float baseVolume);
    ~LoopSound();
    LoopSound(const LoopSound&) = delete;
    LoopSound& operator=(const LoopSound&) = delete;

    int getVoiceCount() const { return static_cast<int>(m_voices.size()); }
    // Null outside 0..count-1.
    LoopSoundVoice* getVoice(int index) const;

    // Stores the flag; answers whether it changed.
    bool setNeeded(bool needed);
    bool isNeeded() const { return m_needed; }
    bool isLoaded() const { return m_loaded; }
    void loadIfNeeded();
    void load();

    // The voice now sounding for owner, or -1. Below volume 0.1 the given voice is stopped. The
    // owner's own voice only changes volume and pan; otherwise a free voice starts, or a louder
    // request takes over the quietest voice, whose previous owner is told.
    int play(float volume, float pan, int voiceIndex, LoopSoundOwner* owner);
    // Tells the voice's owner (LoopSoundOwner::onLoopSoundStopped), forgets it and stops the sample.
    void stopVoice(int voiceIndex);
    void stopAll();

private:
    std::vector<std::unique_ptr<LoopSoundVoice>> m_voices;
    bool m_needed = false;
    bool m_loaded = false;
};
