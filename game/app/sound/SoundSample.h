#pragma once

#include "pzui/EggTimer.h"

#include <string>

class KSound;

// One voice of a sound effect. It counts as playing from play until its timer has run for the
// sample's length (or until it is stopped), whatever the mixing channel does.
class SoundSample : public PZUI::EggTimer {
public:
    SoundSample(const std::string& fileName, float sampleVolume);
    // Stops the timer and frees the engine sound.
    ~SoundSample() override;

    // Loads the file the name stands for (a .wav, else an .ogg, else "silence.wav") as a one-shot
    // sample; the timer's duration becomes its length. Does nothing once loaded.
    void load();
    // Restarts the voice at volume (clamped to 0..1) and pan (clamped to -1..1).
    void play(float volume, float pan);
    // Stops the engine sound and the timer; the voice no longer counts as playing.
    void stop();
    // The timer's end: the voice stops counting as playing.
    void onTimerEnd();

    const std::string& getFileName() const { return m_fileName; }
    bool isPlaying() const { return m_playing; }
    bool isLoaded() const { return m_loaded; }
    float getPlayVolume() const { return m_playVolume; }
    float getPan() const { return m_pan; }
    float getSampleVolume() const { return m_sampleVolume; }
    // Null until loaded.
    KSound* getSound() const { return m_sound; }

    // Whole percent for the engine: sample volume x play volume in single precision, times the
    // effect volume x 100, truncated toward zero and kept within 0..100.
    static long engineVolume(float baseVolume, float playVolume, double effectVolume);

protected:
    void onTimeUp() override { onTimerEnd(); }

private:
    KSound* m_sound = nullptr;
    bool m_playing = false;
    float m_playVolume = 1.0f;
    float m_pan = 0.0f;
    float m_sampleVolume;
    bool m_loaded = false;
    std::string m_fileName;
};
