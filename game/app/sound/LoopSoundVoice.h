#pragma once

#include <string>

class KSound;
class LoopSound;
class LoopSoundOwner;

// One voice of a loop sound: a looping sample that sounds for one owner at a time.
class LoopSoundVoice {
public:
    LoopSoundVoice(LoopSound* loopSound, const std::string& fileName, float baseVolume);
    ~LoopSoundVoice();
    LoopSoundVoice(const LoopSoundVoice&) = delete;
    LoopSoundVoice& operator=(const LoopSoundVoice&) = delete;

    // Loads the file the name stands for as a looping sample ("silence.wav", the stand-in for a
    // missing file, as a one-shot sample). Does nothing once loaded.
    void load();
    // Takes the owner, sets the volume and pan and plays the sample.
    void start(float volume, float pan, LoopSoundOwner* owner);
    // Play volume = volume clamped to 0..1; the engine sound follows at once.
    void setVolume(float volume);
    void setPan(float pan);
    // Plays the sample; a looping sample that is playing keeps playing and only takes the volume.
    void playSample();
    void stopSample();
    // Whether the engine sound is playing (false before it is loaded).
    bool isPlaying() const;

    LoopSound* getLoopSound() const { return m_loopSound; }
    LoopSoundOwner* getOwner() const { return m_owner; }
    void setOwner(LoopSoundOwner* owner) { m_owner = owner; }
    float getPlayVolume() const { return m_playVolume; }
    float getPan() const { return m_pan; }
    float getBaseVolume() const { return m_baseVolume; }
    bool isLoaded() const { return m_loaded; }
    const std::string& getFileName() const { return m_fileName; }
    // Null until loaded.
    KSound* getSound() const { return m_sound; }

private:
    KSound* m_sound = nullptr;
    LoopSound* m_loopSound;
    float m_playVolume = 1.0f;
    float m_pan = 0.0f;
    float m_baseVolume;
    // Not owned; told through LoopSoundOwner::onLoopSoundStopped when it loses the voice.
    LoopSoundOwner* m_owner = nullptr;
    bool m_loaded = false;
    std::string m_fileName;
};
