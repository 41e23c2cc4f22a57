#pragma once

#include <memory>
#include <string>
#include <vector>

class SoundSample;

// One short sound of the sound table, with its voices (one per "sample" of the file). It decides
// which voice a request plays on, drops near-duplicate requests and lets a louder request take
// over the quietest voice.
class SoundEffect {
public:
    static constexpr double kDefaultMinTimeApart = 0.1;

    SoundEffect();
    ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    void addSample(const std::string& fileName, float sampleVolume);
    int getSampleCount() const { return static_cast<int>(m_voices.size()); }
    SoundSample* getSample(int index) const;

    double getMinTimeApart() const { return m_minTimeApart; }
    void setMinTimeApart(double seconds) { m_minTimeApart = seconds; }

    // Stores the flag; answers whether it changed.
    bool setNeeded(bool needed);
    bool isNeeded() const { return m_needed; }
    bool isLoaded() const { return m_loaded; }
    void loadIfNeeded();
    // Loads every voice not loaded yet.
    void load();

    // The voice that started, or null when the request was too quiet, a near-duplicate, or found
    // every voice busy with louder sounds (or the sound has no voices).
    SoundSample* play(float volume, float pan);
    bool isPlaying() const;
    void stop();

private:
    std::vector<std::unique_ptr<SoundSample>> m_voices;
    double m_minTimeApart = kDefaultMinTimeApart;
    bool m_needed = false;
    bool m_loaded = false;
};
